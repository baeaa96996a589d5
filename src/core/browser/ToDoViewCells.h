#pragma once

#include "core/todos/ToDoSortOrder.h"

#include <QString>

class ToDoEntry;
struct hdObject;

// The cells of the details table's to-do view (DetailsColumn::ToDoCell),
// worked out from a to-do entry when asked for; the entry is never changed.
// Cells not listed here are empty in both kinds of row.
namespace ToDoViewCells {

// Cell 2: the check box, ticked when the to-do is done; its text is empty.
bool isChecked(const ToDoEntry& entry);

// Cell 11 of a to-do row: "yyyy-MM-dd" of its due day, "9999-01-01" when it
// has none. A group's rows all share their group's dueKey, which is cheaper.
QString dueKey(const ToDoEntry& entry);

// Cell 16 as the view is filled: the due key, the status digit ("0" open,
// "1" done) and the priority digit ("0" high to "3" none).
QString groupingKey(const ToDoEntry& entry);

// Any cell 0 to 16 of a to-do row: 0 the to-do's text, 3 the bullets, 4 the
// category, 5 the title, 7 the note's path, 8 the note's encryption text,
// 11 the due key, 15 the calendar link, 16 the sort key of order.
QString text(const ToDoEntry& entry, int column, ToDoSortOrder order);

// A group's folder row: its label in cell 0, every other cell empty (cell 7
// among them, which tells a folder row from a to-do row).
QString groupText(const hdObject& group, int column);

} // namespace ToDoViewCells
