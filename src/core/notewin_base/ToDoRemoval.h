#pragma once

#include "core/todos/ToDoObject.h"

#include <QList>
#include <QString>
#include <QStringList>

class NoteItem;

// Removing to-dos from a note by the rows of a main-window list that show
// them: each row takes the first to-do of its priority, text and due day.
namespace ToDoRemoval {

// What a row shows of its to-do.
struct Row
{
    QString bullets; // "•", "••", "•••", "-" or empty
    QString text;
    // As the row holds it: month/day/year from a to-do list, year-month-day
    // from the to-do view, "9999-01-01" or empty when the to-do has none.
    QString due;
};

// The row's priority as ToDoPriority ranks a to-do's word (0 none, 1 low to
// 3 high): 0 for empty or "-", one to three bullets for 1 to 3; -1 for
// anything else, which matches no to-do.
int rankOfBullets(const QString& bullets);

// The first 10 characters of a due text; "9999-01-01" becomes empty.
QString cleanDue(const QString& due);

// Whether the due texts agree: both empty (or "9999-01-01"), or both dates
// of the same day. A row without a due date also agrees with a to-do whose
// due text is no date, which the view files under "No Due Date"; otherwise a
// text that is no date agrees with nothing.
bool dueAgrees(const QString& rowDue, const QString& storedDue);

bool matches(const ToDoObject& toDo, const Row& row);

// The first to-do that the row shows; -1 when none does.
int find(const QList<ToDoObject>& toDos, const Row& row);

struct Outcome
{
    QList<int> removedRows; // the rows whose to-do went, in the given order
    QList<ToDoObject> removed; // their to-dos, as the note held them
    QList<int> removedPositions; // their places in the note as it was read
};

// Takes out of the note the to-do each row shows, row by row, so that two
// rows alike take two to-dos alike; the note's to-do state follows when any
// went. A row that finds none is left out of the outcome.
Outcome apply(NoteItem& note, const QList<Row>& rows);

// The to-do view's rule for the due-date group row above a removed to-do
// row: paths holds every row's path cell before the removal (empty on a group
// row). The group row goes too when the row after the removed one is a group
// row as well, or the removed row was the table's last and not its first.
bool leavesGroupEmpty(const QStringList& paths, int removedRow);

} // namespace ToDoRemoval
