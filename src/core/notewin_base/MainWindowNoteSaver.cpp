#include "core/notewin_base/MainWindowNoteSaver.h"

#include "core/app/DialogSeam.h"
#include "core/notewin_base/PreviewSaverView.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/NoteWindowServices.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"

namespace {

void clearDirtyPair(ShownNoteState& shown)
{
    shown.isNoteDirty = false;
    shown.KeyDownByUser = false;
}

} // namespace

MainWindowNoteSaver::MainWindowNoteSaver(PreviewSaverView& view, DialogSeam& dialogs, const NoteCipher* cipher)
    : m_view(view)
    , m_dialogs(dialogs)
    , m_cipher(cipher)
{
}

QString MainWindowNoteSaver::questionMessage()
{
    return tr("Changes were made to the note in the Main Window.  Do you want to save them?");
}

QString MainWindowNoteSaver::questionExplanation()
{
    return tr("If you don't save, your changes will be lost. ");
}

QString MainWindowNoteSaver::loadingMessage()
{
    return tr("You cannot edit a note while the index is loading.");
}

QString MainWindowNoteSaver::rebuildMessage()
{
    return tr("The changes to the note in the Main Window cannot be saved until the index has been rebuilt.");
}

QString MainWindowNoteSaver::noteWindowMessage()
{
    return tr("The note in the Main Window is open in a note window, so the changes made in the Main Window cannot be "
              "saved.");
}

QString MainWindowNoteSaver::fileGoneMessage()
{
    return tr("The file of the note in the Main Window is missing or cannot be read, so your changes cannot be saved "
              "to it.");
}

QString MainWindowNoteSaver::keptExplanation()
{
    return tr("Choose Cancel to keep your changes in the Main Window, or Don't Save to drop them.");
}

PreviewSink::FlushResult MainWindowNoteSaver::run()
{
    ShownNoteState& shown = m_view.shownNote();
    if (!((shown.isNoteDirty && shown.KeyDownByUser) || ForceSave)) {
        return FlushResult::NothingToSave;
    }
    const QString path = m_view.previewPanePath();
    if (!path.isEmpty()) {
        return runForShownNote(path);
    }
    if (!shown.CurrentNoteItem && shown.isNoteDirty) {
        return runForNewNote();
    }
    // No note is shown: there is nothing to lose.
    clearDirtyPair(shown);
    ForceSave = false;
    return FlushResult::NothingToSave;
}

PreviewSink::FlushResult MainWindowNoteSaver::runForShownNote(const QString& path)
{
    if (m_view.isIndexLoading()) {
        return blocked(loadingMessage());
    }
    if (m_view.indexNeedsRebuild()) {
        return blocked(rebuildMessage());
    }
    if (m_view.isOpenInNoteWindow(path)) {
        return blocked(noteWindowMessage());
    }
    const std::optional<NoteItem> stored = m_view.readNoteFile(path);
    if (!stored) {
        return fileGone();
    }
    if (const std::optional<FlushResult> answer = askFirst()) {
        return *answer;
    }
    m_view.FormatURLs();
    const std::optional<NoteItem> record = updatedRecord(*stored);
    if (!record) {
        return FlushResult::Failed;
    }
    if (UpdateNoteItemOnly) {
        ShownNoteState& shown = m_view.shownNote();
        shown.CurrentNoteItem = *record;
        shown.CurrentFilePath = record->Path;
        clearDirtyPair(shown);
        ForceSave = false;
        return FlushResult::Saved;
    }
    return save(*record);
}

// A note started in the preview that has no file yet.
PreviewSink::FlushResult MainWindowNoteSaver::runForNewNote()
{
    if (m_view.isIndexLoading()) {
        return blocked(loadingMessage());
    }
    if (m_view.indexNeedsRebuild()) {
        return blocked(rebuildMessage());
    }
    if (UpdateNoteItemOnly) {
        return FlushResult::NothingToSave; // no record to install; the edits stay
    }
    if (const std::optional<FlushResult> answer = askFirst()) {
        return *answer;
    }
    m_view.FormatURLs();
    return saveAsNew();
}

// The answer that ends the run, or none to go on and save.
std::optional<PreviewSink::FlushResult> MainWindowNoteSaver::askFirst()
{
    if (!ShowSaveDlg) {
        return std::nullopt;
    }
    ChoiceRequest question;
    question.message = questionMessage();
    question.explanation = questionExplanation();
    question.buttons
        = { { Answer::Save, tr("Save") }, { Answer::DontSave, tr("Don't Save") }, { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    const Answer answer = m_dialogs.choose(question);
    if (answer == Answer::Save) {
        return std::nullopt;
    }
    return answer == Answer::DontSave ? discard() : FlushResult::Cancelled;
}

PreviewSink::FlushResult MainWindowNoteSaver::blocked(const QString& message)
{
    ChoiceRequest question;
    question.message = message;
    question.explanation = keptExplanation();
    question.buttons = { { Answer::DontSave, tr("Don't Save") }, { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    return m_dialogs.choose(question) == Answer::DontSave ? discard() : FlushResult::Cancelled;
}

PreviewSink::FlushResult MainWindowNoteSaver::fileGone()
{
    ChoiceRequest question;
    question.message = fileGoneMessage();
    question.explanation = tr("Choose Save as New to keep your changes in a new note, Don't Save to drop them, or "
                              "Cancel to keep them in the Main Window.");
    question.buttons = { { Answer::SaveAsNew, tr("Save as New") },
                         { Answer::DontSave, tr("Don't Save") },
                         { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    const Answer answer = m_dialogs.choose(question);
    if (answer == Answer::SaveAsNew) {
        m_view.FormatURLs();
        return saveAsNew();
    }
    return answer == Answer::DontSave ? discard() : FlushResult::Cancelled;
}

PreviewSink::FlushResult MainWindowNoteSaver::discard()
{
    m_view.dropPaneEdits();
    clearDirtyPair(m_view.shownNote());
    ForceSave = false;
    return FlushResult::Discarded;
}

// The note as its file holds it, with the preview's text in it. The fields
// the preview does not edit keep the file's last saved values.
std::optional<NoteItem> MainWindowNoteSaver::updatedRecord(const NoteItem& stored)
{
    NoteItem record = stored;
    if (record.Encryption) {
        // Opened before the preview's plain text goes in: that text is never
        // opened a second time.
        if (!m_cipher || !m_cipher->isUnlocked()) {
            NoticeRequest notice;
            notice.message = SaveInteraction::lockedMessage();
            m_dialogs.showNotice(notice);
            return std::nullopt;
        }
        SecurityError why;
        if (!EncryptedFields::DecodeEncryptedFields(record, *m_cipher, &why)) {
            NoticeRequest notice;
            notice.message = tr("The note in the Main Window could not be opened to save your changes.");
            notice.explanation = why.message;
            m_dialogs.showNotice(notice);
            return std::nullopt;
        }
    }
    record.StyleString = m_view.paneStyleString();
    record.TextStyleData = QString::fromUtf8(m_view.paneStyleData());
    record.Note = m_view.paneText();
    record.ModDateNum = NoteRecordBuilder::sortableDate(m_view.now());
    record.DisplayMDate = NoteWindowServices::GetDateName(record.ModDateNum);
    return record;
}

// The record becomes the main window's note and is written over its file.
// The dirty pair is down while the save command runs, so that the preview
// shown again by its refresh does not ask about the same edits; a save that
// does not complete puts back the note, the path and the pair.
PreviewSink::FlushResult MainWindowNoteSaver::save(const NoteItem& record)
{
    ShownNoteState& shown = m_view.shownNote();
    const ShownNoteState before = shown;
    shown.CurrentNoteItem = record;
    shown.CurrentFilePath = record.Path;
    clearDirtyPair(shown);
    ForceSave = false;
    if (m_view.SaveNote_Interaction(SaveInteraction::UpdateExisting).saved()) {
        return FlushResult::Saved;
    }
    ShownNoteState& after = m_view.shownNote();
    after.CurrentNoteItem = before.CurrentNoteItem;
    after.CurrentFilePath = before.CurrentFilePath;
    after.isNoteDirty = before.isNoteDirty;
    after.KeyDownByUser = before.KeyDownByUser;
    return FlushResult::Failed;
}

PreviewSink::FlushResult MainWindowNoteSaver::saveAsNew()
{
    ShownNoteState& shown = m_view.shownNote();
    const bool dirty = shown.isNoteDirty;
    const bool byUser = shown.KeyDownByUser;
    clearDirtyPair(shown);
    ForceSave = false;
    if (m_view.SaveNote_Interaction(SaveInteraction::SaveAsNew).saved()) {
        return FlushResult::Saved;
    }
    ShownNoteState& after = m_view.shownNote();
    after.isNoteDirty = dirty;
    after.KeyDownByUser = byUser;
    return FlushResult::Failed;
}
