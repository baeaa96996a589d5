/*
 * Compares a linked to-do with its calendar copy and reports it as same, changed, gone or
 * unavailable. Failures are not shown from within a check: their reasons are queued and told
 * together once the event loop runs again. A reason already told or waiting is not queued again.
 */
#include "core/notewin_base/ExchangeToDoCheck.h"

#include "core/todos/CalendarExchange.h"
#include "core/todos/CalendarFollow.h"

#include <QTimer>

ExchangeToDoCheck::ExchangeToDoCheck(CalendarExchange& exchange, std::function<DialogSeam&()> dialogs, QObject* parent)
    : QObject(parent)
    , m_exchange(exchange)
    , m_dialogs(std::move(dialogs))
{
}

ToDoCalendarCheck::Answer ExchangeToDoCheck::check(const ToDoObject& toDo)
{
    using Kind = CalendarFollow::CalendarSide::Kind;
    const CalendarFollow::CalendarSide side = CalendarFollow::calendarSide(m_exchange, toDo);
    switch (side.kind) {
    case Kind::Same:
        return { Outcome::Same, {} };
    case Kind::Newer:
        return { Outcome::Changed, side.copy };
    case Kind::Gone:
        return { Outcome::Gone, {} };
    case Kind::Unavailable:
        break;
    }
    noteUnavailable(side.reason);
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
    // The final wording is what gets compared, so all failures without a reason count as one.
    const QString said = reason.isEmpty() ? tr("The calendars folder could not be read.") : reason;
    if (m_told.contains(said) || m_pending.contains(said)) {
        return;
    }
    // Only the first waiting reason sets the timer; later ones join the same notice.
    if (m_pending.isEmpty()) {
        QTimer::singleShot(0, this, &ExchangeToDoCheck::tellPending);
    }
    m_pending.append(said);
}

void ExchangeToDoCheck::tellPending()
{
    // The queue is emptied and the reasons marked as told before the notice opens, so a check made
    // while it is open cannot repeat them, and a new reason sets a timer of its own.
    const QStringList reasons = std::exchange(m_pending, {});
    for (const QString& reason : reasons) {
        m_told.insert(reason);
    }
    if (!reasons.isEmpty()) {
        m_dialogs().showNotice(unavailableNotice(reasons));
    }
}
