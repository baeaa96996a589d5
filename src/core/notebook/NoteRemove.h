#pragma once

#include <QStringList>

// What NoteBook::remove is told by the window that asks, and what it gives back.
namespace NoteRemove {

struct Context
{
    // A note window shows the note the preview shows: nothing is deleted.
    bool previewOpenInWindow = false;
    // Those of the paths that a row of the browser lists: a note the index
    // no longer knows goes from the lists without a word.
    QStringList listed;
};

struct Outcome
{
    // The last note given went (or was a row the index did not know): the
    // window's command counts as done. False when it was refused, cancelled
    // or failed; the user was told.
    bool lastRemoved = false;
    // The notes that went, as given.
    QStringList removed;
};

} // namespace NoteRemove
