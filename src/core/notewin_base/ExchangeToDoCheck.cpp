#include "core/notewin_base/ExchangeToDoCheck.h"

#include "core/todos/CalendarExchange.h"

#include <QTimer>

ExchangeToDoCheck::ExchangeToDoCheck(CalendarExchange& exchange, std::function<DialogSeam&()> dialogs, QObject* parent)
    : QObject(parent)
    , m_exchange(exchange)
    , m_dialogs(std::move(dialogs))
{
}

ToDoCalendarCheck::Answer ExchangeToDoCheck::check(const ToDoObject& toDo)
{
    // The exchange drops a gone to-do's link on its copy: the filler decides
    // what the note keeps.
    ToDoObject copy = toDo;
    QString reason;
    switch (m_exchange.refresh(copy, &reason)) {
    case CalendarExchange::RefreshOutcome::NotLinked:
    case CalendarExchange::RefreshOutcome::Same:
        return { Outcome::Same, {} };
    case CalendarExchange::RefreshOutcome::Replaced:
        // The newer side wins: a note written after its calendar copy (a tick
        // whose calendar write a crash cut off) keeps what it holds, and the
        // next send brings the calendar along; a copy changed in the calendar
        // since the note was written, or one whose time is not known,
        // replaces the note's record.
        if (copy.lastModDate > 0 && toDo.lastModDate > copy.lastModDate) {
            return { Outcome::Same, {} };
        }
        return { Outcome::Changed, copy };
    case CalendarExchange::RefreshOutcome::LinkDropped:
        return { Outcome::Gone, {} };
    case CalendarExchange::RefreshOutcome::Unavailable:
        break;
    }
    noteUnavailable(reason);
    return { Outcome::Unavailable, {} };
}

NoticeRequest ExchangeToDoCheck::unavailableNotice(const QStringList& reasons)
{
    NoticeRequest notice;
    notice.icon = DialogIcon::Caution;
    notice.message = tr("The calendar could not be read, so linked to-dos are shown as the note holds them. Their "
                        "links are kept.");
    notice.explanation = reasons.join(QLatin1Char('\n'));
    return notice;
}

void ExchangeToDoCheck::noteUnavailable(const QString& reason)
{
    const QString said = reason.isEmpty() ? tr("The calendars folder could not be read.") : reason;
    if (m_told.contains(said) || m_pending.contains(said)) {
        return;
    }
    if (m_pending.isEmpty()) {
        QTimer::singleShot(0, this, &ExchangeToDoCheck::tellPending);
    }
    m_pending.append(said);
}

void ExchangeToDoCheck::tellPending()
{
    const QStringList reasons = std::exchange(m_pending, {});
    for (const QString& reason : reasons) {
        m_told.insert(reason);
    }
    if (!reasons.isEmpty()) {
        m_dialogs().showNotice(unavailableNotice(reasons));
    }
}
