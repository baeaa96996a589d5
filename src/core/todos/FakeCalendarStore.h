#pragma once

#include "core/todos/CalendarStore.h"

#include <QMap>

// An in-memory calendar store; `deleted` records what was deleted. Setting
// `unavailable` to a message makes every call fail with it; `failSaves`
// makes creating and updating fail while reading still works.
class FakeCalendarStore : public CalendarStore
{
public:
    QStringList names { QStringLiteral("Home"), QStringLiteral("Work") };
    QMap<QString, CalendarToDo> toDos;
    QStringList deleted;
    int nextUid = 1;
    QString unavailable;
    QString failSaves;
    int saves = 0; // calls of saveToDo and createToDo

    bool available(QString* error) override { return !failed(unavailable, error); }

    QStringList calendarNames(QString* error) override
    {
        if (failed(unavailable, error)) {
            return {};
        }
        QStringList sorted = names;
        sorted.sort();
        return sorted;
    }

    std::optional<CalendarToDo> toDo(const QString& uid, QString* error) override
    {
        if (failed(unavailable, error)) {
            return std::nullopt;
        }
        const auto found = toDos.constFind(uid);
        return found == toDos.constEnd() ? std::nullopt : std::optional<CalendarToDo>(*found);
    }

    QString saveToDo(const CalendarToDo& toDo, QString* error) override
    {
        if (refused(error)) {
            return {};
        }
        if (!toDo.uid.isEmpty() && !toDos.contains(toDo.uid)) {
            return {};
        }
        return kept(toDo);
    }

    QString newUid() override { return QStringLiteral("fake-%1").arg(nextUid++); }

    QString createToDo(const CalendarToDo& toDo, QString* error) override
    {
        return refused(error) ? QString() : kept(toDo);
    }

    bool deleteToDo(const QString& uid, QString* error) override
    {
        if (failed(unavailable, error)) {
            return false;
        }
        deleted.append(uid);
        return toDos.remove(uid) != 0;
    }

    QList<QDateTime> modificationTimes(const QStringList& uids, QString* error) override
    {
        if (failed(unavailable, error)) {
            return {};
        }
        QList<QDateTime> times;
        for (const QString& uid : uids) {
            times.append(toDos.value(uid).modified);
        }
        return times;
    }

private:
    // A save or create counted, and refused while saves fail.
    bool refused(QString* error)
    {
        ++saves;
        return failed(unavailable, error) || failed(failSaves, error);
    }

    // Stored under its uid (a new one when it has none), in its calendar or
    // the one that held it.
    QString kept(CalendarToDo stored)
    {
        if (stored.uid.isEmpty()) {
            stored.uid = newUid();
        } else if (stored.calendarName.isEmpty()) {
            stored.calendarName = toDos.value(stored.uid).calendarName;
        }
        toDos.insert(stored.uid, stored);
        return stored.uid;
    }

    static bool failed(const QString& message, QString* error)
    {
        if (message.isEmpty()) {
            return false;
        }
        if (error) {
            *error = message;
        }
        return true;
    }
};
