#pragma once

#include "core/index/IndexTextList.h"

#include <memory>

// A note's to-dos as six parallel lists, element j of each belonging to to-do j,
// each list eight bytes and one block (see IndexList), the texts UTF-8.
// An entry, its search record and every to-do row copied from it share one
// instance, so a change to a to-do text is seen through all of them.
struct IndexToDoLists
{
    IndexTextList toDoStrings;
    IndexList<bool> toDoStatuses; // true when done
    IndexTextList toDoExternalUIDs;
    IndexTextList toDoPriorities; // shared among entries (the arrays' pool)
    IndexTextList toDoDueDates; // shared among entries (the arrays' pool)
    IndexList<double> ToDoLastModDates;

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
