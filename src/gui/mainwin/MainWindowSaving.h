#pragma once

#include "core/mainwin/PreviewSink.h"
#include "core/notebook/NoteSave.h"
#include "core/notewin_base/NoteFields.h"
#include "gui/mainwin/MainWindowSaveRefresh.h"
#include "gui/mainwin/PreviewSaving.h"

#include <QPointer>

class App;
class IndexWriter;
class MainWindow;
class NoteBook;
class NoteStore;

// Saving the note the main window's preview shows: the flush that runs
// before the note is replaced or left and behind the Save commands, and the
// save command itself. Each reads the preview's fields once, calls the note
// book once and applies its outcome; the browser follows what the book
// announces (BrowserFollow) once the preview has taken it. Everything runs
// on the GUI thread and returns when the save is done.
class MainWindowSaving final : public PreviewSaving
{
public:
    MainWindowSaving(MainWindow& window, App& app);

    // The preview's pending edits saved, taken into the current note or dropped, as the mode says.
    PreviewSink::FlushResult savePreview(PreviewSink::FlushMode mode) override;
    bool saveShownStatus() override;
    // The save command on the main window (modes of SaveInteraction), its
    // outcome applied to the preview and the browser.
    SaveOutcome saveNote(int mode, bool dropAttachments = false);
    SaveOutcome saveNote(int mode, const NoteFields& fields, bool dropAttachments = false);
    // The quick to-do: the shown note saved with toDo at position (-1: a
    // new one) and its calendar step, each write applied as a save's.
    ToDoSaveOutcome saveToDo(const ToDoObject& toDo, int position);
    // The browser as a save of any window takes it, read now.
    SaveContext saveContext() const;
    // The preview's fields as a save takes them.
    NoteFields previewFields() const;
    // The main window's browser as the save command and new notes read it.
    const SaveRefreshView& browserView() const { return m_refresh; }

    // Shows the notice of a failed background index write, once per
    // failure, whatever queued the write (a save, a deletion, a rename):
    // connected when the window's store is made.
    void watchIndexWriter(NoteStore& store);

private:
    // The note book, ready for a save: null while no store is open.
    NoteBook* bookForSave();
    FlushState previewState() const;
    PreviewSink::FlushResult carryOut(const FlushOutcome& flushed);
    void applySave(const SaveOutcome& outcome);
    void dropPaneEdits();
    void takeSavedNote(const NoteItem& saved);

    MainWindow& m_window;
    App& m_app;
    MainWindowSaveRefresh m_refresh;
    QPointer<IndexWriter> m_watchedWriter;
};
