#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class NoteItem;
struct ShownNoteState;

// What the preview saver needs of the main window: the preview's pending
// text, the main window's note state, and the save command on the main
// window.
class PreviewSaverView
{
public:
    virtual ~PreviewSaverView() = default;

    // The main window's dirty pair, current note and path.
    virtual ShownNoteState& shownNote() = 0;
    // The stored path of the note the preview shows (previewPanePath); empty
    // when it shows none or a new note.
    virtual QString previewPanePath() const = 0;

    // The preview's text (theNotes): plain, CR line ends; its style-run
    // string and its style data.
    virtual QString paneText() const = 0;
    virtual QString paneStyleString() const = 0;
    virtual QByteArray paneStyleData() const = 0;
    // Marks the web addresses in the preview's text; may do nothing.
    virtual void FormatURLs() = 0;
    // After "Don't Save": the preview shows the current note's text and
    // style runs again (empty without a current note), set under the change
    // guard, so that no later save of the main window writes the dropped edits.
    virtual void dropPaneEdits() = 0;

    virtual bool isIndexLoading() const = 0;
    // The index no longer agrees with the notes folder and must be rebuilt
    // before notes are saved into it.
    virtual bool indexNeedsRebuild() const = 0;
    // A note window shows the note at this stored path.
    virtual bool isOpenInNoteWindow(const QString& storedPath) const = 0;
    // The note file at a stored path read into a record as stored (the
    // fields of an encrypted note still sealed). Quiet about a missing or
    // empty file; a file that is not a note is reported by the reader.
    virtual std::optional<NoteItem> readNoteFile(const QString& storedPath) = 0;
    virtual QDateTime now() const = 0;

    // The save command on the main window; true when the note was written.
    virtual bool SaveNote_Interaction(int mode) = 0;
};
