#include "core/todos/CalendarFollow.h"

CalendarFollow::Outcome CalendarFollow::send(CalendarExchange& exchange,
                                             QList<ToDoObject>& toDos,
                                             CalendarExchange::NoteKind note,
                                             std::optional<int> only)
{
    Outcome outcome;
    const int first = only.value_or(0);
    const int last = only ? *only + 1 : int(toDos.size());
    for (int position = std::max(first, 0); position < std::min(last, int(toDos.size())); ++position) {
        ToDoObject& toDo = toDos[position];
        const QString before = toDo.iCalUID;
        QString reason;
        switch (exchange.SendUpdateToIcal(toDo, note, &reason)) {
        case CalendarExchange::SendOutcome::Sent:
        case CalendarExchange::SendOutcome::LinkDropped:
            outcome.sent.append(position);
            if (toDo.iCalUID != before) {
                outcome.relinked.append(position);
            }
            break;
        case CalendarExchange::SendOutcome::Failed:
            outcome.failed.append({ position, reason });
            break;
        case CalendarExchange::SendOutcome::Withheld:
            outcome.withheld.append(position);
            break;
        case CalendarExchange::SendOutcome::NotSent:
            break;
        }
    }
    return outcome;
}

CalendarFollow::Removal CalendarFollow::remove(CalendarExchange& exchange, const QList<ToDoObject>& removed)
{
    Removal removal;
    if (!exchange.isOn()) {
        return removal;
    }
    removal.uids = CalendarExchange::linkedUids(removed);
    if (!removal.uids.isEmpty()) {
        removal.behindRunningJob = exchange.isRemoving();
        exchange.iCal_Remove(removal.uids);
    }
    return removal;
}
