#include "gui/mainwin/MainWindowSaving.h"

#include "core/app/ScopedFlag.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/MainWindowNoteSaver.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/SaveRefresh.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "core/text/StyleRunString.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/app/WaitPointer.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/WebAddressStyling.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTextDocument>
#include <QTreeView>

MainWindowSaving::MainWindowSaving(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
    , m_refresh(window)
{
}

PreviewSink::FlushResult MainWindowSaving::savePreview(PreviewSink::FlushMode mode)
{
    BrowserPane* browser = m_window.browserPane();
    NoteFileReader reader(
        m_app.QuillmarDocsPath, m_app.dialogs(), browser ? browser->readerHooks() : NoteFileReader::Hooks());
    MainWindowNoteSaver saver(m_app.dialogs(), &m_app.noteCipher(), reader);
    const MainWindowNoteSaver::PreviewState state = previewState();
    NoteFields fields;
    if (MainWindowNoteSaver::hasEditsToSave(state)) {
        // Styling only: the plain text stays, so the note is not marked edited.
        ::FormatURLs(WebAddressMode::Format, *m_window.controls().theNotes);
        fields = previewFields();
    }
    const PreviewSink::FlushResult result = carryOut(saver.flush(mode, state, fields, QDateTime::currentDateTime()));
    // The bar's Save button and the menus follow a dirty state the saver cleared.
    if (PreviewPane* preview = m_window.previewPane(); preview && !m_window.shownNote()->isNoteDirty) {
        preview->editing().markClean();
    }
    return result;
}

bool MainWindowSaving::saveShownStatus()
{
    return saveNote(SaveInteraction::UpdateExisting).isSaved();
}

SaveOutcome MainWindowSaving::saveNote(int mode, bool dropAttachments)
{
    return saveNote(mode, previewFields(), dropAttachments);
}

SaveOutcome MainWindowSaving::saveNote(int mode, const NoteFields& fields, bool dropAttachments)
{
    const SaveOutcome outcome = save(fields, mode, dropAttachments);
    if (outcome.isSaved()) {
        if (outcome.unflag) {
            m_window.controls().theFlaggedCanvas->setHidden(true);
        }
        m_window.shownNote()->CurrentFilePath = outcome.saved->Path;
        m_window.setAttachmentRows(outcome.attachmentRows);
        // A failed attachment is an edit not saved yet: the preview stays dirty.
        if (outcome.allAttachmentsStored) {
            m_window.noteSaved();
        }
        if (outcome.savedAsNew) {
            m_refresh.ManageCurrentGlobals(-1, nullptr);
        }
        takeSavedNote(*outcome.saved);
    }
    refreshAfter(outcome, m_window.KillChangeEvent);
    return outcome;
}

SaveOutcome MainWindowSaving::save(const NoteFields& fields, int mode, bool dropAttachments)
{
    SaveOutcome refused;
    refused.result = SaveOutcome::Result::Refused;
    MainWindowLoading& loading = m_window.loading();
    NoteStore* store = loading.store();
    if (!store) {
        return refused;
    }
    if (loading.indexNeedsRebuild() && !m_window.state().isIndexLoading) {
        QApplication::beep();
        NoticeRequest notice;
        notice.message = MainWindowNoteSaver::rebuildMessage();
        notice.icon = DialogIcon::Caution;
        m_app.dialogs().showNotice(notice);
        refused.current = fields.current;
        return refused;
    }
    watchIndexWriter(*store);
    const WaitPointer wait;
    NoteSaver writer(*store, m_app.dialogs(), &m_app.noteCipher(), loading.thisIndex());
    writer.setIndexRebuilding(m_window.state().isIndexRebuilding);
    return SaveInteraction(writer, m_app.dialogs())
        .SaveNote_Interaction(mode, fields, SaveBrowserState::of(m_refresh), dropAttachments);
}

SaveRefresh::Result MainWindowSaving::refreshAfter(const SaveOutcome& outcome, bool& killChangeEvent)
{
    SaveRefresh::Result result;
    if (outcome.isSaved()) {
        const WaitPointer wait;
        SaveRefresh refresh({ m_refresh,
                              m_window.loading().thisIndex(),
                              m_app.dialogs(),
                              &m_app.noteCipher(),
                              m_app.QuillmarDocsPath });
        result = refresh.apply(outcome.refresh, *outcome.saved, killChangeEvent);
    }
    m_window.controls().BottomBar->update();
    return result;
}

NoteFields MainWindowSaving::previewFields() const
{
    NoteFields fields = m_window.shownFields(NoteFields::Window::Main);
    fields.createdText = m_window.controls().theDateCreated->text();
    return fields;
}

void MainWindowSaving::watchIndexWriter(NoteStore& store)
{
    IndexWriter& writer = store.indexWriter();
    if (m_watchedWriter == &writer) {
        return;
    }
    m_watchedWriter = &writer;
    // The writer says once when a background write fails; saves go on.
    QObject::connect(&writer, &IndexWriter::writeFailed, &m_window, [dialogs = &m_app.dialogs()](const QString& why) {
        NoticeRequest notice;
        notice.message = IndexWriter::failureMessage();
        notice.explanation = why;
        notice.icon = DialogIcon::Caution;
        dialogs->showNotice(notice);
    });
}

MainWindowNoteSaver::PreviewState MainWindowSaving::previewState() const
{
    MainWindowNoteSaver::PreviewState state;
    state.shown = *m_window.shownNote();
    state.panePath = m_window.controls().previewPanePath->text();
    state.indexLoading = m_window.state().isIndexLoading;
    state.indexNeedsRebuild = m_window.loading().indexNeedsRebuild();
    state.openInNoteWindow = !state.panePath.isEmpty() && m_app.CheckForThisNoteWindow(state.panePath) != nullptr;
    return state;
}

PreviewSink::FlushResult MainWindowSaving::carryOut(const MainWindowNoteSaver::Plan& plan)
{
    using Step = MainWindowNoteSaver::Plan::Step;
    ShownNoteState& shown = *m_window.shownNote();
    switch (plan.step) {
    case Step::Finish:
        return plan.result;
    case Step::Forget:
        MainWindowNoteSaver::clearDirtyPair(shown);
        return PreviewSink::FlushResult::NothingToSave;
    case Step::Discard:
        dropPaneEdits();
        MainWindowNoteSaver::clearDirtyPair(shown);
        return PreviewSink::FlushResult::Discarded;
    case Step::TakeIntoNote:
        shown.CurrentNoteItem = plan.record;
        shown.CurrentFilePath = plan.record->Path;
        MainWindowNoteSaver::clearDirtyPair(shown);
        return PreviewSink::FlushResult::Saved;
    case Step::Save:
        break;
    }
    return saveFlushed(plan.saveMode, plan.fields);
}

// The dirty pair is down while the save runs, so that the preview shown again
// by its refresh does not ask about the same edits; a save that does not
// complete puts the pair back.
PreviewSink::FlushResult MainWindowSaving::saveFlushed(int mode, const NoteFields& fields)
{
    const ShownNoteState before = *m_window.shownNote();
    MainWindowNoteSaver::clearDirtyPair(*m_window.shownNote());
    if (saveNote(mode, fields).isSaved()) {
        return PreviewSink::FlushResult::Saved;
    }
    ShownNoteState& after = *m_window.shownNote();
    after.isNoteDirty = before.isNoteDirty;
    after.KeyDownByUser = before.KeyDownByUser;
    return PreviewSink::FlushResult::Failed;
}

// After "Don't Save": the preview shows the current note's text and style runs
// again (empty without a current note), set under the change guard, so that
// no later save of the main window writes the dropped edits.
void MainWindowSaving::dropPaneEdits()
{
    const ShownNoteState& shown = *m_window.shownNote();
    QTextDocument& document = *m_window.controls().theNotes->document();
    ScopedFlag guard(m_window.KillChangeEvent);
    if (shown.CurrentNoteItem) {
        StyleRunString::SetStyleString(document, shown.CurrentNoteItem->Note, shown.CurrentNoteItem->StyleString);
    } else {
        document.clear();
    }
    document.clearUndoRedoStacks();
}

void MainWindowSaving::takeSavedNote(const NoteItem& saved)
{
    if (PreviewPane* preview = m_window.previewPane()) {
        preview->ManageCurrentGlobals(1, &saved);
    }
}
