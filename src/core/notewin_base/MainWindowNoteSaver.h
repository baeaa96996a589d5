#pragma once

#include "core/mainwin/PreviewSink.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class DialogSeam;
class NoteCipher;
class NoteItem;
class PreviewSaverView;

// Saves the edits pending in the main window's preview before the preview
// shows another note, when its text closes or when the user saves. It takes
// a fresh record of the shown note from its file, puts the preview's text,
// style runs and a new modification time into it, and either saves it
// through the save command (updating the note's file) or only installs it as
// the main window's current note. One object serves one save; run() returns
// when it is done.
//
// Edits are never dropped without the user's word: whenever they cannot be
// saved, the user is told and chooses between dropping them and keeping
// them (Cancel). Only Discarded and Saved clear the dirty state; Discarded
// also takes the edits out of the preview, so no later save writes them.
// Failed means the save command refused or failed and has told the user.
class MainWindowNoteSaver
{
    Q_DECLARE_TR_FUNCTIONS(MainWindowNoteSaver)

public:
    // cipher opens an encrypted note's stored record; null: none can be opened.
    MainWindowNoteSaver(PreviewSaverView& view, DialogSeam& dialogs, const NoteCipher* cipher);

    // Act even when the preview's text was not edited by the user.
    bool ForceSave = false;

    // AskFirst asks the user before saving; TakeIntoNote asks too, then
    // installs the updated record as the main window's current note and path
    // without writing it (the caller saves it itself); SaveNow saves at once.
    PreviewSink::FlushResult run(PreviewSink::FlushMode mode);

    static QString questionMessage();
    static QString questionExplanation();
    static QString loadingMessage();
    static QString rebuildMessage();
    static QString noteWindowMessage();
    static QString fileGoneMessage();
    static QString keptExplanation();

private:
    using FlushResult = PreviewSink::FlushResult;
    using FlushMode = PreviewSink::FlushMode;

    FlushResult runForShownNote(const QString& path);
    FlushResult runForNewNote();
    std::optional<FlushResult> askFirst();
    FlushResult blocked(const QString& message);
    FlushResult fileGone();
    FlushResult discard();
    std::optional<NoteItem> updatedRecord(const NoteItem& stored);
    FlushResult save(const NoteItem& record);
    FlushResult saveAsNew();

    PreviewSaverView& m_view;
    DialogSeam& m_dialogs;
    const NoteCipher* m_cipher;
    FlushMode m_mode = FlushMode::AskFirst;
};
