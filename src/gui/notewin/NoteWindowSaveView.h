#pragma once

#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/SaveOutcome.h"

class NoteWindow;

// A note window's saves: its fields read once, the save run through the
// window's services, and the outcome applied to the window (the saved record,
// the title it is shown under).
class NoteWindowSaveView final
{
public:
    explicit NoteWindowSaveView(NoteWindow& window);

    // A save in a mode of SaveInteraction; a window without the save service
    // writes nothing.
    SaveOutcome save(int mode);
    NoteFields fields() const;

private:
    void apply(const SaveOutcome& outcome);
    void showTitleOf(const NoteItem& saved);

    NoteWindow& m_window;
};
