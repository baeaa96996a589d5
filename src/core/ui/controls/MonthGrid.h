#pragma once

#include <QDate>
#include <QStringList>

// One month laid out on the calendar sheet's 37 day cells: rows of seven
// under the weekday letters, row 6 with two cells. Cells count from 1, row by
// row; the first column is the locale's first day of the week.
namespace MonthGrid {

constexpr int CellCount = 37;

// "w1d1" to "w5d7", then "w6d1" and "w6d2": the day button of a cell.
QString cellName(int cell);

// The one-letter weekday headings from the given first day of the week.
QStringList weekdayLetters(Qt::DayOfWeek firstDay);

struct Layout
{
    int month = 0;
    int year = 0;
    int days = 0; // the month's length
    QStringList captions; // one per cell, the day number or empty for no day
    int pressedCell = 0; // 0 when no cell is pressed
    int downDay = 0; // the selected day number; 0 leaves the earlier one

    bool operator==(const Layout&) const = default;
};

// Lays out `month` of `year` with `day` pressed; day 0 stands for today's day
// number. A day the month lacks presses nothing but is still the selected
// day; a negative day presses nothing and leaves the selected day.
Layout SetDays(int month, int year, int day, const QDate& today, Qt::DayOfWeek firstDay);

} // namespace MonthGrid
