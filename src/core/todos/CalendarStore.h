#pragma once

#include "core/todos/CalendarToDo.h"

#include <QList>
#include <QStringList>
#include <QUuid>

#include <optional>

// The user's calendars as a store of to-dos. Every call that fails fills
// *error with a message for the user; "no such to-do" is not a failure but
// an answer with an empty error, so that callers tell a to-do that is gone
// from a store they cannot reach.
class CalendarStore
{
public:
    virtual ~CalendarStore() = default;

    // False, with the reason, while the store cannot be reached at all (its
    // folder is missing); every other call then fails with that reason.
    virtual bool available(QString* error) = 0;

    // In ascending order.
    virtual QStringList calendarNames(QString* error) = 0;

    // nullopt with an empty error: no such to-do.
    virtual std::optional<CalendarToDo> toDo(const QString& uid, QString* error) = 0;

    // Creates the to-do in the calendar it names when its uid is empty;
    // otherwise updates the to-do with that uid, moving it when it names
    // another calendar (an empty name keeps it where it is). Answers the uid
    // it is stored under; empty text on failure, or with an empty error when
    // the store holds no to-do with that uid.
    virtual QString saveToDo(const CalendarToDo& toDo, QString* error) = 0;

    // A uid for a to-do about to be created, in the store's own form; asks
    // nothing of the calendars.
    virtual QString newUid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

    // Creates the to-do under the uid it carries (one of the store's own when
    // it carries none) in the calendar it names. A to-do the store holds under
    // that uid already is updated instead, so that a create repeated after a
    // crash makes no second copy. Answers the uid; empty text on failure.
    virtual QString createToDo(const CalendarToDo& toDo, QString* error) = 0;

    // False with an empty error: no such to-do.
    virtual bool deleteToDo(const QString& uid, QString* error) = 0;

    // Modification times in the order of uids; an invalid time for a uid the
    // store does not hold.
    virtual QList<QDateTime> modificationTimes(const QStringList& uids, QString* error) = 0;
};
