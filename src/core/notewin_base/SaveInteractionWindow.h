#pragma once

#include <QString>
#include <QStringList>

class NoteFieldSource;
class NoteItem;

// What the save command needs of the window that saves, beside the fields
// the note writer reads (NoteFieldSource). The main window (for its preview)
// and the note windows implement it; a window that shows no note says so
// through NoteFieldSource::windowKind() and is refused.
class SaveInteractionWindow
{
public:
    virtual ~SaveInteractionWindow() = default;

    // The fields the writer reads; usually the window itself.
    virtual NoteFieldSource& fieldSource() = 0;

    // The sortable creation date shown (theDateCreated); "theCreationDate"
    // while no note was ever shown.
    virtual QString creationText() const = 0;
    // Fields edited since the note was shown or saved ("Status" after a
    // click on a status button of a note window).
    virtual QStringList ModFieldNames() const = 0;

    // Clears the window's flag before the writer reads it (a note that left
    // the status filter is saved unflagged).
    virtual void Set_theFlagged(bool flagged) = 0;
    // Main window only: empties the preview's attachment list, so that a
    // duplicate is written without attachments.
    virtual void dropAttachmentRows() = 0;
    // The saved record becomes the window's note: CurrentNoteItem is the
    // record, CurrentFilePath its Path (ManageCurrentGlobals with 1).
    virtual void takeSavedNote(const NoteItem& saved) = 0;
    // The window's change-event guard (KillChangeEvent), raised while the
    // browser is refilled after a save.
    virtual void Set_KillChangeEvent(bool kill) = 0;
    // Note window only: its title becomes the saved note's display name.
    virtual void showTitleOf(const NoteItem& saved) = 0;
    // Note window only: a new note window opens on the duplicate just saved.
    virtual void openNoteWindow(const NoteItem& note) = 0;
};
