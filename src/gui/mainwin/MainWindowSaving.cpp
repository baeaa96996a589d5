#include "gui/mainwin/MainWindowSaving.h"

#include "core/app/ScopedFlag.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/SaveInteraction.h"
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
#include "gui/mainwin/BrowserFollow.h"
#include "gui/notewin_base/BookSave.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/WebAddressStyling.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTextDocument>
#include <QTreeView>

namespace {

// The dirty pair down, and nothing else: the note's edited field names stay.
void putDownDirtyPair(ShownNoteState& shown)
{
    shown.isNoteDirty = false;
    shown.KeyDownByUser = false;
}

} // namespace

MainWindowSaving::MainWindowSaving(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
    , m_refresh(window)
{
}

PreviewSink::FlushResult MainWindowSaving::savePreview(PreviewSink::FlushMode mode)
{
    NoteBook* book = bookForSave();
    const FlushState state = previewState();
    NoteFields fields;
    if (NoteBook::hasEditsToSave(state)) {
        // Styling only: the plain text stays, so the note is not marked edited.
        ::FormatURLs(WebAddressMode::Format, *m_window.controls().theNotes);
        fields = previewFields();
    }
    PreviewSink::FlushResult result = PreviewSink::FlushResult::NothingToSave;
    if (book) {
        // The preview takes the save before the browser follows it.
        const NoteBook::Hold hold(book);
        result = carryOut(book->flush(mode, state, fields, saveContext()));
    } else if (NoteBook::hasEditsToSave(state)) {
        // No notes folder is open: nothing can be written, and the edits stay.
        result = PreviewSink::FlushResult::Failed;
    }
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
    NoteBook* book = bookForSave();
    if (!book) {
        SaveOutcome refused;
        refused.result = SaveOutcome::Result::Refused;
        applySave(refused);
        return refused;
    }
    SaveContext context = saveContext();
    context.dropAttachments = dropAttachments;
    const NoteBook::Hold hold(book);
    const SaveOutcome outcome = saveThroughBook(*book, fields, mode, context).save;
    applySave(outcome);
    return outcome;
}

ToDoSaveOutcome MainWindowSaving::saveToDo(const ToDoObject& toDo, int position)
{
    NoteBook* book = bookForSave();
    if (!book) {
        ToDoSaveOutcome refused;
        refused.save.result = SaveOutcome::Result::Refused;
        applySave(refused.save);
        return refused;
    }
    if (book->savesWaitForRebuild()) {
        QApplication::beep();
    }
    const NoteBook::Hold hold(book);
    ToDoSaveOutcome outcome;
    {
        const WaitPointer wait;
        outcome = book->saveToDo(previewFields(), toDo, position, saveContext());
    }
    applySave(outcome.save);
    if (outcome.links) {
        applySave(*outcome.links);
    }
    return outcome;
}

void MainWindowSaving::applySave(const SaveOutcome& outcome)
{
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
    // The browser follows the book's announcement of the save.
    m_window.controls().BottomBar->update();
}

NoteBook* MainWindowSaving::bookForSave()
{
    MainWindowLoading& loading = m_window.loading();
    NoteBook* book = loading.noteBook();
    if (!book || !loading.store()) {
        return nullptr;
    }
    watchIndexWriter(*loading.store());
    return book;
}

SaveContext MainWindowSaving::saveContext() const
{
    return BrowserFollow::contextOf(m_refresh);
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

FlushState MainWindowSaving::previewState() const
{
    FlushState state;
    state.shown = *m_window.shownNote();
    state.panePath = m_window.previewPane() ? m_window.previewPane()->shownPath() : QString();
    state.openInNoteWindow = !state.panePath.isEmpty() && m_app.CheckForThisNoteWindow(state.panePath) != nullptr;
    return state;
}

PreviewSink::FlushResult MainWindowSaving::carryOut(const FlushOutcome& flushed)
{
    using Step = FlushOutcome::Step;
    ShownNoteState& shown = *m_window.shownNote();
    switch (flushed.step) {
    case Step::Finish:
        break;
    case Step::Forget:
        putDownDirtyPair(shown);
        break;
    case Step::Discard:
        dropPaneEdits();
        putDownDirtyPair(shown);
        break;
    case Step::TakeIntoNote:
        shown.CurrentNoteItem = flushed.record;
        shown.CurrentFilePath = flushed.record->Path;
        putDownDirtyPair(shown);
        break;
    case Step::Save:
        // The dirty pair goes down before the refresh shows the note again,
        // so that the preview does not ask about the same edits; a save that
        // did not complete leaves it up.
        if (flushed.save->isSaved()) {
            putDownDirtyPair(shown);
        }
        applySave(*flushed.save);
        break;
    }
    return flushed.result;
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
