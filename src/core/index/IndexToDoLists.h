#pragma once

#include <QList>
#include <QStringList>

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
};
