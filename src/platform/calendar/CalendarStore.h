#pragma once

#include "platform/calendar/CalendarToDo.h"

#include <QList>
#include <QStringList>

#include <optional>

// The user's calendars as a store of to-dos. The real store (iCalendar
// files) comes with calendar exchange; until then only the fake exists.
class CalendarStore
{
public:
    virtual ~CalendarStore() = default;

    virtual QStringList calendarNames(QString* error) = 0;

    // nullopt with an empty error: no such to-do.
    virtual std::optional<CalendarToDo> toDo(const QString& uid, QString* error) = 0;

    // Creates the to-do when its uid is empty; answers the uid it is stored
    // under, or empty text on failure.
    virtual QString saveToDo(const CalendarToDo& toDo, QString* error) = 0;

    virtual bool deleteToDo(const QString& uid, QString* error) = 0;

    // Modification times in the order of uids; an invalid time for a uid the
    // store does not hold.
    virtual QList<QDateTime> modificationTimes(const QStringList& uids, QString* error) = 0;
};
