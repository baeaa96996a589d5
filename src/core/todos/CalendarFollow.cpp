#include "core/todos/CalendarFollow.h"

#include <algorithm>

QList<CalendarFollow::Creation> CalendarFollow::chooseUids(CalendarExchange& exchange,
                                                           QList<ToDoObject>& toDos,
                                                           CalendarExchange::NoteKind note,
                                                           std::optional<int> only)
{
    QList<Creation> created;
    const int first = only.value_or(0);
    const int last = only ? *only + 1 : int(toDos.size());
    for (int position = std::max(first, 0); position < std::min(last, int(toDos.size())); ++position) {
        ToDoObject& toDo = toDos[position];
        const QString marker = toDo.iCalUID;
        const QString calendarName = exchange.chooseUid(toDo, note);
        if (toDo.iCalUID != marker) {
            created.append({ position, marker, calendarName });
        }
    }
    return created;
}

CalendarFollow::Outcome CalendarFollow::send(CalendarExchange& exchange,
                                             QList<ToDoObject>& toDos,
                                             CalendarExchange::NoteKind note,
                                             std::optional<int> only,
                                             const QList<Creation>& created)
{
    Outcome outcome;
    const int first = only.value_or(0);
    const int last = only ? *only + 1 : int(toDos.size());
    for (int position = std::max(first, 0); position < std::min(last, int(toDos.size())); ++position) {
        ToDoObject& toDo = toDos[position];
        const QString before = toDo.iCalUID;
        const auto creation = std::find_if(
            created.cbegin(), created.cend(), [&](const Creation& each) { return each.position == position; });
        QString reason;
        if (creation != created.cend()) {
            switch (exchange.createInIcal(toDo, creation->calendarName, note, &reason)) {
            case CalendarExchange::SendOutcome::Sent:
                outcome.sent.append(position);
                break;
            case CalendarExchange::SendOutcome::Failed:
                // The note keeps the marker, and the next send tries again.
                toDo.iCalUID = creation->marker;
                outcome.relinked.append(position);
                outcome.failed.append({ position, reason });
                break;
            case CalendarExchange::SendOutcome::Withheld:
                outcome.withheld.append(position);
                break;
            case CalendarExchange::SendOutcome::LinkDropped:
            case CalendarExchange::SendOutcome::NotSent:
                break;
            }
            continue;
        }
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
