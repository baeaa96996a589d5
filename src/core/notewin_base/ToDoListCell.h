#pragma once

#include <QString>
#include <QStringList>

// The 14 cells of a row of a to-do list, the same in the note window's list
// and the preview's. Cells a list does not show are kept all the same.
namespace ToDoListCell {

enum : int
{
    Check = 1, // the check box; its text stays empty, its state follows Done
    Text = 2,
    Done = 3, // "true" or "false"
    Priority = 5, // "•", "••", "•••" or "-"
    DueDate = 6, // as stored, month/day/year, or empty
    Link = 7, // calendar link, "NEW2DO <calendar>" marker, or empty
    CalendarName = 8, // set only by the note window's calendar pop-up
    SortKey = 9,
    Changed = 10, // "true" once edited in the note window, until sent to the calendar
    Position = 11, // index of the to-do in the note's ToDos; empty for a new row
    Completed = 12,
    Path = 13, // the note's relative path
};

constexpr int kCount = 14;

inline QString cell(const QStringList& row, int column)
{
    return column < row.size() ? row.at(column) : QString();
}

inline bool isDone(const QStringList& row)
{
    return cell(row, Done).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace ToDoListCell
