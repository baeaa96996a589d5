#include "core/todos/CalendarFollow.h"

#include <algorithm>
#include <utility>

namespace {

// The positions a call covers, from first to before last: only, or every to-do without it.
std::pair<int, int> covered(const QList<ToDoObject>& toDos, std::optional<int> only)
{
    const int count = int(toDos.size());
    return { std::max(only.value_or(0), 0), std::min(only ? *only + 1 : count, count) };
}

} // namespace

QList<CalendarFollow::Creation> CalendarFollow::chooseUids(CalendarExchange& exchange,
                                                           QList<ToDoObject>& toDos,
                                                           CalendarExchange::NoteKind note,
                                                           std::optional<int> only)
{
    QList<Creation> created;
    const auto [first, last] = covered(toDos, only);
    for (int position = first; position < last; ++position) {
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
    const auto [first, last] = covered(toDos, only);
    for (int position = first; position < last; ++position) {
        ToDoObject& toDo = toDos[position];
        const QString before = toDo.iCalUID;
        const auto creation = std::find_if(
            created.cbegin(), created.cend(), [&](const Creation& each) { return each.position == position; });
        QString reason;
        const CalendarExchange::SendOutcome result = creation != created.cend()
            ? exchange.createInIcal(toDo, creation->calendarName, note, &reason)
            : exchange.SendUpdateToIcal(toDo, note, &reason);
        if (creation != created.cend() && result == CalendarExchange::SendOutcome::Failed) {
            // The note keeps the marker, and the next send tries again.
            toDo.iCalUID = creation->marker;
        }
        switch (result) {
        case CalendarExchange::SendOutcome::Sent:
        case CalendarExchange::SendOutcome::LinkDropped:
            outcome.sent.append(position);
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
        if (toDo.iCalUID != before) {
            outcome.relinked.append(position);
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
