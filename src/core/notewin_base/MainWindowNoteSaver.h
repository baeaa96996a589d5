#pragma once

#include "core/mainwin/PreviewSink.h"
#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/ShownNoteState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class DialogSeam;
class NoteCipher;

// Decides what happens to the edits pending in the main window's preview
// before the preview shows another note, when its text closes or when the
// user saves: it asks the user on the dialog seam when it must and reads the
// shown note's file, and returns a plan that the main window carries out. It
// never touches the window; the window saves through the save command itself.
//
// Edits are never dropped without the user's word: whenever they cannot be
// saved, the user is told and chooses between dropping them and keeping
// them (Cancel).
class MainWindowNoteSaver
{
    Q_DECLARE_TR_FUNCTIONS(MainWindowNoteSaver)

public:
    using FlushResult = PreviewSink::FlushResult;
    using FlushMode = PreviewSink::FlushMode;

    // The main window as a flush reads it, once, before anything is asked.
    struct PreviewState
    {
        ShownNoteState shown; // the dirty pair, current note and path
        // The stored path of the note the preview shows;
        // empty when it shows none or a new note.
        QString panePath;
        bool indexLoading = false;
        // The index no longer agrees with the notes folder and must be
        // rebuilt before notes are saved into it.
        bool indexNeedsRebuild = false;
        // A note window shows the note at panePath.
        bool openInNoteWindow = false;
        // Act even when the preview's text was not edited by the user.
        bool force = false;
    };

    // What the window does next.
    struct Plan
    {
        enum class Step
        {
            Finish, // nothing more: result says how the flush ended
            Forget, // no note is shown: the dirty pair goes down, nothing to save
            Discard, // the user dropped the edits: the preview shows the current note again, clean
            TakeIntoNote, // record becomes the current note and path, unwritten
            Save, // fields are saved with saveMode (SaveInteraction's modes)
        };

        Step step = Step::Finish;
        FlushResult result = FlushResult::NothingToSave; // for Finish
        // For TakeIntoNote: the note as its file holds it, with the preview's edits.
        std::optional<NoteItem> record;
        int saveMode = 0;
        // For Save: an update carries the updated record as its current note.
        NoteFields fields;
    };

    // cipher opens an encrypted note's stored record; null: none can be
    // opened. readQuietly reads the shown note's file at its path, without a
    // question or a message for a missing or empty file.
    using QuietRead = std::function<std::optional<NoteItem>(const QString& path)>;
    MainWindowNoteSaver(DialogSeam& dialogs, const NoteCipher* cipher, QuietRead readQuietly);

    // The preview holds edits a flush may save: only then does the window
    // read its fields for flush().
    static bool hasEditsToSave(const PreviewState& preview);

    // AskFirst asks the user before saving; TakeIntoNote asks too, and "Save"
    // only takes the edits into the current note; SaveNow saves at once.
    // fields are the preview's, with its web addresses marked; a saved note
    // keeps its file's values in the fields the preview does not edit, and
    // gets now as its modification time.
    Plan flush(FlushMode mode, const PreviewState& preview, const NoteFields& fields, const QDateTime& now);

    // Puts down the dirty pair and nothing else: the note's edited field names stay.
    static void clearDirtyPair(ShownNoteState& shown);

    // The edited field that says the shown note's to-dos hold changes the
    // file has not (a quick to-do whose save did not happen).
    static QString toDosFieldName() { return QStringLiteral("ToDoListBox"); }

    static QString questionMessage();
    static QString questionExplanation();
    static QString loadingMessage();
    static QString rebuildMessage();
    static QString noteWindowMessage();
    static QString fileGoneMessage();
    static QString keptExplanation();

private:
    // What the note's file and the user's answers allow; an update or a
    // take-in carries the stored note (an encrypted note's fields still sealed).
    struct Decision
    {
        enum class Step
        {
            Finish,
            Forget,
            Discard,
            Update,
            TakeIntoNote,
            SaveAsNew,
        };
        Step step = Step::Finish;
        FlushResult result = FlushResult::NothingToSave;
        std::optional<NoteItem> stored;
    };

    static Decision finish(FlushResult result);
    Decision decide(FlushMode mode, const PreviewState& preview);
    // The note as its file holds it with the preview's text, style runs and
    // modification time, and the shown note's to-dos when they were changed
    // and not saved (toDosFieldName() among the edited fields); none when it
    // cannot be opened (the user was told).
    std::optional<NoteItem> updatedRecord(const NoteItem& stored, const NoteFields& pane, const QDateTime& now);
    Decision decideForShownNote(const PreviewState& preview);
    Decision decideForNewNote(const PreviewState& preview);
    std::optional<Decision> askFirst();
    Decision blocked(const QString& message);
    Decision fileGone();

    DialogSeam& m_dialogs;
    const NoteCipher* m_cipher;
    QuietRead m_readQuietly;
    FlushMode m_mode = FlushMode::AskFirst;
};
