/*
 * Keeps a note's to-dos and their calendar copies in step through a CalendarExchange, holding no
 * state of its own. Writing takes two steps around the saving of the note: chooseUids turns
 * markers into uids and records what it changed, then send uses that record to create those copies
 * and updates the other linked ones. Reading back goes through calendarSide, which decides the
 * newer side, and takeCalendarChanges, which merges field by field. Results name to-dos by
 * position, so the list must keep its order between the steps.
 */
#include "core/todos/CalendarFollow.h"

#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

#include <algorithm>
#include <utility>

namespace {

// A priority as a note's word or as a list row's bullets, as a rank (0 for none).
int priorityRank(const QString& priority)
{
    if (const int rank = ToDoPriority::rankOf(priority); rank > 0) {
        return rank;
    }
    // The empty text needs its own test: it has 0 bullets and size 0, so the comparison alone
    // would take it for bullets.
    const bool bullets = !priority.isEmpty() && priority.count(QChar(0x2022)) == priority.size();
    return bullets ? ToDoPriority::rankOf(ToDoPriority::wordOf(priority)) : 0;
}

// The positions a call covers, from first to before last: only, or every to-do without it.
std::pair<int, int> covered(const QList<ToDoObject>& toDos, std::optional<int> only)
{
    const int count = int(toDos.size());
    // Both ends are clamped, so a position outside the list gives an empty range: with three
    // to-dos, 1 gives 1 to 2, 5 gives 5 to 3 and -1 gives 0 to 0, and the last two run no loop.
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
        // A changed link is the sign that a uid was chosen; for other to-dos the exchange leaves
        // the link alone and nothing is recorded.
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
        // For a to-do in created this is already the chosen uid, not the marker, so giving the
        // marker back below counts as a relink, while a copy created under the chosen uid does
        // not.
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
    // linkedUids is static and asks no settings, so the switch has to be tested here.
    if (!exchange.isOn()) {
        return removal;
    }
    removal.uids = CalendarExchange::linkedUids(removed);
    if (!removal.uids.isEmpty()) {
        // Asked before iCal_Remove, because afterwards the answer would also cover the job just
        // started.
        removal.behindRunningJob = exchange.isRemoving();
        exchange.iCal_Remove(removal.uids);
    }
    return removal;
}

CalendarFollow::CalendarSide CalendarFollow::calendarSide(CalendarExchange& exchange, const ToDoObject& toDo)
{
    // The exchange drops a gone to-do's link on its copy: the caller decides
    // what the note keeps.
    CalendarSide side;
    side.copy = toDo;
    switch (exchange.refresh(side.copy, &side.reason)) {
    case CalendarExchange::RefreshOutcome::NotLinked:
    case CalendarExchange::RefreshOutcome::Same:
        return { CalendarSide::Kind::Same, {}, {} };
    case CalendarExchange::RefreshOutcome::Replaced:
        // A note written after its calendar copy (a tick whose calendar write
        // a crash cut off) keeps what it holds, and the next send brings the
        // calendar along; a copy changed in the calendar since the note was
        // written, or one whose time is not known, is the newer side.
        if (side.copy.lastModDate > 0 && toDo.lastModDate > side.copy.lastModDate) {
            return { CalendarSide::Kind::Same, {}, {} };
        }
        side.kind = CalendarSide::Kind::Newer;
        side.reason.clear();
        return side;
    case CalendarExchange::RefreshOutcome::LinkDropped:
        return { CalendarSide::Kind::Gone, {}, {} };
    case CalendarExchange::RefreshOutcome::Unavailable:
        break;
    }
    return { CalendarSide::Kind::Unavailable, {}, side.reason };
}

ToDoObject CalendarFollow::withCalendarChanges(CalendarExchange& exchange,
                                               const ToDoObject& before,
                                               const ToDoObject& mine,
                                               CalendarExchange::NoteKind note)
{
    const std::optional<CalendarExchange::Link> link = CalendarExchange::parseLink(before.iCalUID);
    // A marker parses to a link with an empty uid, so it has no copy to read. A link that differs
    // between before and mine would have the merge compare against another to-do's copy.
    if (!exchange.isOn() || note == CalendarExchange::NoteKind::Encrypted || !link || link->uid.isEmpty()
        || before.iCalUID != mine.iCalUID) {
        return mine;
    }
    // The copy is weighed against before, the record as the note held it, so the user's edit plays
    // no part in which side is newer.
    const CalendarSide side = calendarSide(exchange, before);
    return side.kind == CalendarSide::Kind::Newer ? takeCalendarChanges(before, mine, side.copy) : mine;
}

bool CalendarFollow::takeNewerCopies(CalendarExchange& exchange,
                                     QList<ToDoObject>& toDos,
                                     CalendarExchange::NoteKind note)
{
    bool taken = false;
    for (ToDoObject& toDo : toDos) {
        // Passing the same record twice makes each field count as untouched, so a newer copy
        // replaces text, due day, priority, status and completion day.
        const ToDoObject merged = withCalendarChanges(exchange, toDo, toDo, note);
        // The completion day is compared on its own, so that a change in it alone still counts as
        // taken.
        if (!merged.isSame(toDo) || merged.completedDate != toDo.completedDate) {
            toDo = merged;
            taken = true;
        }
    }
    return taken;
}

ToDoObject
CalendarFollow::takeCalendarChanges(const ToDoObject& before, const ToDoObject& mine, const ToDoObject& calendars)
{
    // Starting from mine keeps whatever is not assigned below, the link and calendar name among
    // them.
    ToDoObject merged = mine;
    if (mine.todoText == before.todoText) {
        merged.todoText = calendars.todoText;
    }
    if (ToDoDue::keyOf(mine.dueDate) == ToDoDue::keyOf(before.dueDate)) {
        merged.dueDate = calendars.dueDate;
    }
    // Ranks are compared, not text, so a priority rewritten from its word to the matching bullets
    // is no edit by the user.
    if (priorityRank(mine.priority) == priorityRank(before.priority)) {
        // In the note's own words: a calendar says "low" or "no priority".
        merged.priority = ToDoPriority::wordOf(ToDoPriority::bulletsOf(calendars.priority));
    }
    // Status and completion day come from the same side, decided by the status alone; taken apart,
    // a reopened to-do could carry a completion day.
    if (mine.status == before.status) {
        merged.status = calendars.status;
        merged.completedDate = calendars.completedDate;
    }
    return merged;
}

// Status and completion day are left out, so two records that differ only in being done count as
// the same here.
bool CalendarFollow::sameDetails(const ToDoObject& a, const ToDoObject& b)
{
    return a.todoText == b.todoText && ToDoDue::keyOf(a.dueDate) == ToDoDue::keyOf(b.dueDate)
        && priorityRank(a.priority) == priorityRank(b.priority);
}
