#pragma once

#include <QList>
#include <QStringList>

#include <memory>

// A note's to-dos as six parallel lists, element j of each belonging to to-do j.
// An entry, its search record and every to-do row copied from it share one
// instance, so a change to a to-do text is seen through all of them.
struct IndexToDoLists
{
    QStringList toDoStrings;
    QList<bool> toDoStatuses; // true when done
    QStringList toDoExternalUIDs;
    QStringList toDoPriorities;
    QStringList toDoDueDates;
    QList<double> ToDoLastModDates;

    int count() const { return toDoStatuses.size(); }

    // One empty instance for every entry built without to-dos, which at a
    // hundred thousand notes saves megabytes. Nothing may write into it: an
    // entry that gains to-dos is built again with lists of its own.
    static const std::shared_ptr<IndexToDoLists>& sharedEmpty()
    {
        static const auto empty = std::make_shared<IndexToDoLists>();
        return empty;
    }
};
