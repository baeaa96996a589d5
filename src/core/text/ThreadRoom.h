#pragma once

#include <QtGlobal>

// A buffer kept per thread for one use (named by the tag type Use): what one
// note's work fills, the next note's reuses instead of allocating its own.
// Nothing may keep a view into it past the work that filled it.
template <typename Use, typename Room> Room& threadRoom()
{
    thread_local Room room;
    return room;
}

// Lets go of a room kept per thread that a huge note grew, so that one such
// note does not stay in every worker's memory.
template <typename Room> void letGoOfHugeRoom(Room& room)
{
    constexpr qsizetype kLargestKeptRoom = 1024 * 1024;
    if (room.capacity() > kLargestKeptRoom) {
        room = Room();
    }
}
