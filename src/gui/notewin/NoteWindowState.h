#pragma once

#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/ShownNoteState.h"

#include <QString>
#include <QStringList>

#include <optional>

// A note window's state besides its controls. The note it shows is its own
// copy (`shown`), never shared with the caller that handed it over. The
// creation number and the change guard live on ListedWindow, where the
// Window menu reads them.
struct NoteWindowState
{
    ShownNoteState shown; // CurrentNoteItem, CurrentFilePath, isNoteDirty, ModFieldNames
    QString PageSetup;
    QString HasFocus; // "theCategory", "theTitle", "theNotes" or "ToDoString"
    QString TriggerUndo;
    bool MouseDownInKnob = false;
    int LastAttListBoxHeight = 0;
    int y_offset = 0;
    QString LastCat;
    QString LastTitleCat;
    int FindInNote_TextStartLoc = 0;
    bool isOptionReturn = false;
    bool isOptionShiftReturn = false;
    bool StopCloseDueToModal = false;
    // The notes locked while this window showed an encrypted note: its fields
    // are empty and CurrentNoteItem is gone until the notes are unlocked.
    bool emptiedByLock = false;
    // A new note's fields as the window proposed them from the main window;
    // none once the window shows a stored note.
    std::optional<DirtyComparison::Fields> proposed;
};
