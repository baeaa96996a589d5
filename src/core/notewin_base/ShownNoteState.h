#pragma once

#include "core/model/NoteItem.h"

#include <QString>
#include <QStringList>

#include <optional>

// What every window that shows a note knows of it: the main window's preview
// and each note window hold one. The shared note code reaches it through the
// window, whichever kind it is.
struct ShownNoteState
{
    // The shown note has unsaved edits.
    bool isNoteDirty = false;
    // The unsaved edit was the user's (a code-made change never counts).
    bool KeyDownByUser = false;
    // Relative path of the shown note; empty while none is shown.
    QString CurrentFilePath;
    // The shown note as last read or saved; empty while none is shown.
    std::optional<NoteItem> CurrentNoteItem;
    // Fields edited since the note was shown or saved, each name once.
    QStringList ModFieldNames;
    // The to-dos were put in an order of the user's since the note was shown
    // or saved: the list's sort gives no such order, the save keeps it.
    bool toDoOrderEdited = false;
};
