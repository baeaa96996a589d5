#pragma once

#include "core/todos/ToDoObject.h"

#include <QString>
#include <QStringList>

// A to-do as a row of one of the main window's to-do lists hands it on, in
// place of the row's numbered cells: the record the row shows, the note it
// belongs to and its place there.
struct ToDoRow
{
    // As the row shows it, a tick's new state already in. Its due text is
    // the row's: month/day/year from a to-do list, the year-month-day key
    // ("9999-01-01" for none) from the to-do view.
    ToDoObject toDo;
    QString notePath; // the note's stored path; empty: the note the list shows
    int position = -1; // its index in the note's ToDos; -1 where the list does not know it

    // A row of a to-do list (ToDoListCell cells).
    static ToDoRow ofListCells(const QStringList& cells);
};
