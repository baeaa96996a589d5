#pragma once

#include "core/notewin_base/PreviewSaverView.h"
#include "core/mainwin/PreviewSink.h"
#include "core/notewin_base/SaveInteractionWindow.h"
#include "gui/mainwin/MainWindowSaveRefresh.h"

#include <QPointer>

class App;
class IndexWriter;
class MainWindow;
class NoteStore;

// Saving the note the main window's preview shows: the preview saver that
// runs before the note is replaced or left and behind the Save commands,
// and the save command itself, which refreshes the browser afterwards. Both
// run on the GUI thread and return when the save is done.
class MainWindowSaving final : public PreviewSaverView, public SaveInteractionWindow
{
public:
    MainWindowSaving(MainWindow& window, App& app);

    // The preview's pending edits saved, taken into the current note or dropped, as the mode says.
    PreviewSink::FlushResult savePreview(PreviewSink::FlushMode mode);
    // The save command on the main window (modes of SaveInteraction).
    SaveNote_Interaction_Result saveNote(int mode, bool dropAttachments = false);
    // The same command for another window that shows a note (a note window).
    SaveNote_Interaction_Result saveNoteOf(SaveInteractionWindow& window, int mode);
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
    SaveNote_Interaction_Result SaveNote_Interaction(int mode) override { return saveNote(mode); }

    // SaveInteractionWindow
    NoteFieldSource& fieldSource() override;
    QString creationText() const override;
    QStringList ModFieldNames() const override;
    void Set_theFlagged(bool flagged) override;
    void dropAttachmentRows() override;
    void takeSavedNote(const NoteItem& saved) override;
    void Set_KillChangeEvent(bool kill) override;
    void showTitleOf(const NoteItem&) override { }
    void openNoteWindow(const NoteItem& note) override;

    // Shows the notice of a failed background index write, once per
    // failure, whatever queued the write (a save, a deletion, a rename):
    // connected when the window's store is made.
    void watchIndexWriter(NoteStore& store);

private:
    SaveNote_Interaction_Result runSave(SaveInteractionWindow& window, int mode, bool dropAttachments);

    MainWindow& m_window;
    App& m_app;
    MainWindowSaveRefresh m_refresh;
    QPointer<IndexWriter> m_watchedWriter;
};
