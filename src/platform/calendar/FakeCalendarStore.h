/*
 * Keeps to-dos in a map by uid, with public members so that a caller can fill and inspect the
 * store directly. Only deleteToDo() reports an error; the other calls leave theirs untouched.
 */
#pragma once

#include "platform/calendar/CalendarStore.h"

#include <QMap>

// An in-memory calendar store; `deleted` records what was deleted.
class FakeCalendarStore : public CalendarStore
{
public:
    QStringList names { QStringLiteral("Home"), QStringLiteral("Work") };
    QMap<QString, CalendarToDo> toDos;
    QStringList deleted;
    int nextUid = 1;

    QStringList calendarNames(QString*) override { return names; }

    std::optional<CalendarToDo> toDo(const QString& uid, QString*) override
    {
        const auto found = toDos.constFind(uid);
        return found == toDos.constEnd() ? std::nullopt : std::optional<CalendarToDo>(*found);
    }

    QString saveToDo(const CalendarToDo& toDo, QString*) override
    {
        CalendarToDo stored = toDo;
        // The first to-do without a uid becomes "fake-1", the next "fake-2"; a uid already in the
        // map has its to-do replaced.
        if (stored.uid.isEmpty()) {
            stored.uid = QStringLiteral("fake-%1").arg(nextUid++);
        }
        toDos.insert(stored.uid, stored);
        return stored.uid;
    }

    bool deleteToDo(const QString& uid, QString* error) override
    {
        // Recorded before the lookup, so a failed deletion is listed too.
        deleted.append(uid);
        if (toDos.remove(uid) == 0) {
            if (error) {
                *error = QStringLiteral("No to-do %1").arg(uid);
            }
            return false;
        }
        return true;
    }

    QList<QDateTime> modificationTimes(const QStringList& uids, QString*) override
    {
        QList<QDateTime> times;
        for (const QString& uid : uids) {
            // An unknown uid adds a default to-do's time, keeping the list in step with uids.
            times.append(toDos.value(uid).modified);
        }
        return times;
    }
};
