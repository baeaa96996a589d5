#include "core/todos/CalendarFollow.h"

#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

namespace {

// A priority as a note's word or as a list row's bullets, as a rank (0 for none).
int priorityRank(const QString& priority)
{
    if (const int rank = ToDoPriority::rankOf(priority); rank > 0) {
        return rank;
    }
    const bool bullets = !priority.isEmpty() && priority.count(QChar(0x2022)) == priority.size();
    return bullets ? ToDoPriority::rankOf(ToDoPriority::wordOf(priority)) : 0;
}

} // namespace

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

ToDoObject
CalendarFollow::takeCalendarChanges(const ToDoObject& before, const ToDoObject& mine, const ToDoObject& calendars)
{
    ToDoObject merged = mine;
    if (mine.todoText == before.todoText) {
        merged.todoText = calendars.todoText;
    }
    if (ToDoDue::keyOf(mine.dueDate) == ToDoDue::keyOf(before.dueDate)) {
        merged.dueDate = calendars.dueDate;
    }
    if (priorityRank(mine.priority) == priorityRank(before.priority)) {
        // In the note's own words: a calendar says "low" or "no priority".
        merged.priority = ToDoPriority::wordOf(ToDoPriority::bulletsOf(calendars.priority));
    }
    if (mine.status == before.status) {
        merged.status = calendars.status;
        merged.completedDate = calendars.completedDate;
    }
    return merged;
}

bool CalendarFollow::sameDetails(const ToDoObject& a, const ToDoObject& b)
{
    return a.todoText == b.todoText && ToDoDue::keyOf(a.dueDate) == ToDoDue::keyOf(b.dueDate)
        && priorityRank(a.priority) == priorityRank(b.priority);
}
