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
    int saves = 0; // calls of saveToDo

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
        ++saves;
        if (failed(unavailable, error) || failed(failSaves, error)) {
            return {};
        }
        CalendarToDo stored = toDo;
        if (stored.uid.isEmpty()) {
            stored.uid = QStringLiteral("fake-%1").arg(nextUid++);
        } else if (!toDos.contains(stored.uid)) {
            return {};
        } else if (stored.calendarName.isEmpty()) {
            stored.calendarName = toDos.value(stored.uid).calendarName;
        }
        toDos.insert(stored.uid, stored);
        return stored.uid;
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
