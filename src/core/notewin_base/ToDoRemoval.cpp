/*
 * Finds the to-dos that list rows show and takes them out of a note. apply() runs find() for each
 * row on the list that earlier rows have already shortened, and find() returns the first to-do for
 * which matches() sees the same priority rank, text and due day. leavesGroupEmpty() touches no
 * note and works on the path cells alone.
 */
#include "core/notewin_base/ToDoRemoval.h"

#include "core/model/NoteItem.h"
#include "core/notewin_base/ToDoTick.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

#include <numeric>

namespace ToDoRemoval {

int rankOfBullets(const QString& bullets)
{
    if (bullets.isEmpty() || bullets == QLatin1String("-")) {
        return 0;
    }
    if (bullets.count(QChar(0x2022)) != bullets.size()) {
        return -1;
    }
    // Rank 0 here means that no priority has this many bullets; it becomes -1 so that the row
    // cannot pass for one without a priority.
    const int rank = ToDoPriority::rankOf(ToDoPriority::wordOf(bullets));
    return rank == 0 ? -1 : rank;
}

QString cleanDue(const QString& due)
{
    const QString cut = due.left(10);
    return cut == ToDoDue::noDueKey() ? QString() : cut;
}

bool dueAgrees(const QString& rowDue, const QString& storedDue)
{
    return ToDoTick::dueAgrees(cleanDue(rowDue), storedDue);
}

bool matches(const ToDoObject& toDo, const Row& row)
{
    const int rank = rankOfBullets(row.bullets);
    return rank >= 0 && ToDoPriority::rankOf(toDo.priority) == rank
        && toDo.todoText.compare(row.text, Qt::CaseInsensitive) == 0 && dueAgrees(row.due, toDo.dueDate);
}

int find(const QList<ToDoObject>& toDos, const Row& row)
{
    for (int i = 0; i < toDos.size(); ++i) {
        if (matches(toDos.at(i), row)) {
            return i;
        }
    }
    return -1;
}

Outcome apply(NoteItem& note, const QList<Row>& rows)
{
    Outcome outcome;
    // The place each to-do left has in the note as read.
    QList<int> places(note.ToDos.size());
    std::iota(places.begin(), places.end(), 0);
    for (int r = 0; r < rows.size(); ++r) {
        const int position = find(note.ToDos, rows.at(r));
        if (position < 0) {
            continue;
        }
        outcome.removedRows.append(r);
        outcome.removed.append(note.ToDos.takeAt(position));
        outcome.removedPositions.append(places.takeAt(position));
    }
    if (!outcome.removed.isEmpty()) {
        note.ToDoState = ToDoTick::stateOf(note.ToDos);
    }
    return outcome;
}

bool leavesGroupEmpty(const QStringList& paths, int removedRow)
{
    const int above = removedRow - 1;
    // With the paths "", "a", "", "b", removing row 1 or row 3 empties its group; a path in the
    // row above means the group still has a to-do.
    if (above < 0 || removedRow >= paths.size() || !paths.at(above).isEmpty()) {
        return false;
    }
    const int next = removedRow + 1;
    return next < paths.size() ? paths.at(next).isEmpty() : true;
}

} // namespace ToDoRemoval
