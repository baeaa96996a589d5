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
    QDateTime modified;

    bool operator==(const CalendarToDo&) const = default;
};
