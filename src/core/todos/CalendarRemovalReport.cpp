/*
 * Turns the error text of a finished calendar deletion job into a caution notice for the user.
 */
#include "core/todos/CalendarRemovalReport.h"

#include "core/todos/CalendarExchange.h"

CalendarRemovalReport::CalendarRemovalReport(CalendarExchange& exchange,
                                             std::function<DialogSeam&()> dialogs,
                                             QObject* parent)
    : QObject(parent)
    , m_dialogs(std::move(dialogs))
{
    // With this object as the receiver, Qt ends the connection when either side is destroyed.
    connect(&exchange, &CalendarExchange::removalFinished, this, &CalendarRemovalReport::removalFinished);
}

void CalendarRemovalReport::removalFinished(const QStringList&, const QString& error)
{
    if (error.isEmpty()) {
        return;
    }
    NoticeRequest notice;
    notice.icon = DialogIcon::Caution;
    notice.message = error;
    m_dialogs().showNotice(notice);
}
