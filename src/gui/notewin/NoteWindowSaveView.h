#pragma once

#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/SaveOutcome.h"

class NoteWindow;

// A note window's saves: its fields read once, the save run through the
// notes folder's note book, and the outcome applied to the window (the saved
// record, the to-dos' calendar links, the title it is shown under) and shown
// in the main window's browser.
class NoteWindowSaveView final
{
public:
    explicit NoteWindowSaveView(NoteWindow& window);

    // A save in a mode of SaveInteraction; a window without a note book
    // writes nothing.
    SaveOutcome save(int mode, bool unattended = false);
    NoteFields fields() const;

private:
    void apply(const SaveOutcome& outcome);
    void showTitleOf(const NoteItem& saved);

    NoteWindow& m_window;
};
