#include "core/browser/ToDoViewCells.h"

#include "core/browser/DetailsColumn.h"
#include "core/browser/ToDoViewSort.h"
#include "core/browser/hdObject.h"
#include "core/index/dObject.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

namespace ToDoViewCells {

bool isChecked(const ToDoEntry& entry)
{
    return entry.toDoStatus;
}

QString dueKey(const ToDoEntry& entry)
{
    return ToDoDue::keyOf(entry.toDoDueDate);
}

// A done to-do of high priority due on 2026-03-09 gives "2026-03-0910". The due key comes first
// and has a fixed width, so comparing these keys as text ranks the day before the status and the
// status before the priority.
QString groupingKey(const ToDoEntry& entry)
{
    return dueKey(entry) + (entry.toDoStatus ? QLatin1Char('1') : QLatin1Char('0'))
        + ToDoPriority::viewSortDigit(entry.toDoPriority);
}

QString text(const ToDoEntry& entry, int column, ToDoSortOrder order)
{
    switch (column) {
    case DetailsColumn::DueDateOrText:
        return entry.toDoDisplayName;
    case DetailsColumn::Priority:
        return ToDoPriority::bulletsOf(entry.toDoPriority);
    case DetailsColumn::ToDoCategory:
        return entry.cName;
    case DetailsColumn::ToDoTitle:
        return entry.tName;
    case DetailsColumn::ToDoPath:
        return entry.Path;
    case DetailsColumn::ToDoEncrypted:
        return entry.Encrypted;
    case DetailsColumn::DueKey:
        return dueKey(entry);
    case DetailsColumn::ToDoLink:
        return entry.toDoExternalUID;
    case DetailsColumn::SortKey:
        return ToDoViewSort::keyOf(entry, dueKey(entry), order);
    // The check box column ends here too; its state comes from isChecked.
    default:
        return QString();
    }
}

QString groupText(const hdObject& group, int column)
{
    return column == DetailsColumn::DueDateOrText ? group.index : QString();
}

} // namespace ToDoViewCells
