#pragma once

#include "core/notewin_base/PreviewSaverView.h"
#include "core/mainwin/PreviewSink.h"
#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/SaveOutcome.h"
#include "core/notewin_base/SaveRefresh.h"
#include "gui/mainwin/MainWindowSaveRefresh.h"

#include <QPointer>

class App;
class IndexWriter;
class MainWindow;
class NoteStore;

// Saving the note the main window's preview shows: the preview saver that
// runs before the note is replaced or left and behind the Save commands,
// and the save command itself, which reads the preview's fields once, runs
// the save and applies its outcome, refreshing the browser. Note windows run
// their saves through save() and refreshAfter() too. Everything runs on the
// GUI thread and returns when the save is done.
class MainWindowSaving final : public PreviewSaverView
{
public:
    MainWindowSaving(MainWindow& window, App& app);

    // The preview's pending edits saved, taken into the current note or dropped, as the mode says.
    PreviewSink::FlushResult savePreview(PreviewSink::FlushMode mode);
    // The save command on the main window (modes of SaveInteraction), its
    // outcome applied to the preview and the browser.
    SaveOutcome saveNote(int mode, bool dropAttachments = false);
    // The save of any window's fields, and the browser's refresh after it; the
    // window applies the rest of the outcome itself.
    SaveOutcome save(const NoteFields& fields, int mode, bool dropAttachments = false);
    SaveRefresh::Result refreshAfter(const SaveOutcome& outcome, bool& killChangeEvent);
    // The preview's fields as a save takes them.
    NoteFields previewFields() const;
    // The main window's browser as the save command and new notes read it.
    const SaveRefreshView& browserView() const { return m_refresh; }

    // PreviewSaverView
    ShownNoteState& shownNote() override;
    QString previewPanePath() const override;
    QString paneText() const override;
    QString paneStyleString() const override;
    QByteArray paneStyleData() const override;
    void FormatURLs() override;
    void dropPaneEdits() override;
    bool isIndexLoading() const override;
    bool indexNeedsRebuild() const override;
    bool isOpenInNoteWindow(const QString& storedPath) const override;
    std::optional<NoteItem> readNoteFile(const QString& storedPath) override;
    QDateTime now() const override;
    bool SaveNote_Interaction(int mode) override { return saveNote(mode).isSaved(); }

    // Shows the notice of a failed background index write, once per
    // failure, whatever queued the write (a save, a deletion, a rename):
    // connected when the window's store is made.
    void watchIndexWriter(NoteStore& store);

private:
    void takeSavedNote(const NoteItem& saved);

    MainWindow& m_window;
    App& m_app;
    MainWindowSaveRefresh m_refresh;
    QPointer<IndexWriter> m_watchedWriter;
};
