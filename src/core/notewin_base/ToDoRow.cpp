#include "core/notewin_base/ToDoRow.h"

#include "core/notewin_base/ToDoListCell.h"
#include "core/todos/ToDoPriority.h"

ToDoRow ToDoRow::ofListCells(const QStringList& cells)
{
    using namespace ToDoListCell;
    ToDoRow row;
    row.toDo.todoText = cell(cells, Text);
    row.toDo.status = isDone(cells);
    row.toDo.priority = ToDoPriority::wordOf(cell(cells, Priority));
    row.toDo.dueDate = cell(cells, DueDate);
    row.toDo.iCalUID = cell(cells, Link);
    row.toDo.iCalCalName = cell(cells, CalendarName);
    row.toDo.completedDate = cell(cells, Completed);
    row.notePath = cell(cells, Path);
    bool known = false;
    const int position = cell(cells, Position).toInt(&known);
    // A cell that is no number must give -1, since toInt() alone returns 0, which is the first
    // to-do's place.
    row.position = known ? position : -1;
    return row;
}
