#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// One to-do as the calendar keeps it.
struct CalendarToDo
{
    QString uid;
    QString calendarName; // not part of the file: the calendar that holds it
    QString text;
    QString priority; // "low", "medium", "high", or empty for none
    QDate due; // null: no due date
    QDate completed; // null: not done
    // The moment it was done, when that is known (a tick sent at once):
    // written as its COMPLETED time. Otherwise, and on reading, none: the day
    // alone is written, at noon.
    QDateTime completedAt;
    QDateTime modified;

    bool operator==(const CalendarToDo&) const = default;
};
