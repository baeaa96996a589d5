#pragma once

#include "core/model/NoteItem.h"

#include <optional>

// What the save command tells its caller. Only a ResultCode of 1 is a save:
// every other way out leaves the window's unsaved changes and dirty state as
// they were.
struct SaveNote_Interaction_Result
{
    static constexpr int Saved = 1;
    static constexpr int NotWritten = -1;
    static constexpr int RefusedWhileLoading = 0;

    int ResultCode = RefusedWhileLoading;
    // The window's note when the command stopped before writing (none when
    // the writer failed); after a save the record written and read back;
    // after a duplicate the note duplicated.
    std::optional<NoteItem> CurrentNoteItem;
    // The duplicate written by a save as new from the File menu; else none.
    std::optional<NoteItem> NewNoteItem;

    bool saved() const { return ResultCode == Saved; }
};
