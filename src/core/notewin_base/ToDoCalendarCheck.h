#pragma once

#include "core/todos/ToDoObject.h"

// What the to-do list filler asks of the calendar about a linked to-do while
// calendar exchange is on; without it the filler shows the note's records.
class ToDoCalendarCheck
{
public:
    enum class Outcome
    {
        Same, // the calendar's copy shows the same to-do (or there is nothing to ask)
        Changed, // the copy differs: it replaces the note's record
        Gone, // the calendar has no such to-do: the row shows no link
        Unavailable, // the calendar cannot be read: the row keeps its link
    };
    struct Answer
    {
        Outcome outcome = Outcome::Unavailable;
        ToDoObject copy; // set with Changed
    };

    virtual ~ToDoCalendarCheck() = default;

    // Asked only for to-dos whose link is not empty; a link still waiting to
    // be created in a calendar is the implementation's to answer Same.
    virtual Answer check(const ToDoObject& toDo) = 0;
};
