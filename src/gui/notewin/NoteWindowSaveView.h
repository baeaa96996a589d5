#pragma once

#include "core/notewin_base/SaveInteractionWindow.h"

class NoteWindow;

// A note window as the save command sees it: its fields, and what a save
// tells it back (the saved record, the title it is shown under).
class NoteWindowSaveView final : public SaveInteractionWindow
{
public:
    explicit NoteWindowSaveView(NoteWindow& window);

    NoteFieldSource& fieldSource() override;
    QString creationText() const override;
    QStringList ModFieldNames() const override;
    void Set_theFlagged(bool flagged) override;
    void dropAttachmentRows() override { }
    void takeSavedNote(const NoteItem& saved) override;
    void Set_KillChangeEvent(bool kill) override;
    void showTitleOf(const NoteItem& saved) override;
    void openNoteWindow(const NoteItem& note) override;

private:
    NoteWindow& m_window;
};
