#include "core/notewin_base/MainWindowNoteSaver.h"

#include "core/app/DialogSeam.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/NoteWindowServices.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"

MainWindowNoteSaver::MainWindowNoteSaver(DialogSeam& dialogs, const NoteCipher* cipher, NoteFileReader& reader)
    : m_dialogs(dialogs)
    , m_cipher(cipher)
    , m_reader(reader)
{
}

void MainWindowNoteSaver::clearDirtyPair(ShownNoteState& shown)
{
    shown.isNoteDirty = false;
    shown.KeyDownByUser = false;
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

namespace {

using Plan = MainWindowNoteSaver::Plan;
using Step = Plan::Step;

Plan finish(PreviewSink::FlushResult result)
{
    return { Step::Finish, result, std::nullopt };
}

} // namespace

Plan MainWindowNoteSaver::decide(FlushMode mode, const PreviewState& preview)
{
    m_mode = mode;
    const ShownNoteState& shown = preview.shown;
    if (!((shown.isNoteDirty && shown.KeyDownByUser) || preview.force)) {
        return finish(FlushResult::NothingToSave);
    }
    if (!preview.panePath.isEmpty()) {
        return decideForShownNote(preview);
    }
    if (!shown.CurrentNoteItem && shown.isNoteDirty) {
        return decideForNewNote(preview);
    }
    // No note is shown: there is nothing to lose.
    return { Step::Forget, FlushResult::NothingToSave, std::nullopt };
}

Plan MainWindowNoteSaver::decideForShownNote(const PreviewState& preview)
{
    if (preview.indexLoading) {
        return blocked(loadingMessage());
    }
    if (preview.indexNeedsRebuild) {
        return blocked(rebuildMessage());
    }
    if (preview.openInNoteWindow) {
        return blocked(noteWindowMessage());
    }
    std::optional<NoteItem> stored = m_reader.MakeNoteItemFromXML(preview.panePath, true);
    if (!stored) {
        return fileGone();
    }
    if (std::optional<Plan> answer = askFirst()) {
        return *answer;
    }
    return { m_mode == FlushMode::TakeIntoNote ? Step::TakeIntoNote : Step::Update,
             FlushResult::Saved,
             std::move(stored) };
}

// A note started in the preview that has no file yet.
Plan MainWindowNoteSaver::decideForNewNote(const PreviewState& preview)
{
    if (preview.indexLoading) {
        return blocked(loadingMessage());
    }
    if (preview.indexNeedsRebuild) {
        return blocked(rebuildMessage());
    }
    if (m_mode == FlushMode::TakeIntoNote) {
        return finish(FlushResult::NothingToSave); // no record to take in; the edits stay
    }
    if (std::optional<Plan> answer = askFirst()) {
        return *answer;
    }
    return { Step::SaveAsNew, FlushResult::Saved, std::nullopt };
}

// The answer that ends the flush, or none to go on and save.
std::optional<Plan> MainWindowNoteSaver::askFirst()
{
    if (m_mode == FlushMode::SaveNow) {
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
    if (answer == Answer::DontSave) {
        return Plan { Step::Discard, FlushResult::Discarded, std::nullopt };
    }
    return finish(FlushResult::Cancelled);
}

Plan MainWindowNoteSaver::blocked(const QString& message)
{
    ChoiceRequest question;
    question.message = message;
    question.explanation = keptExplanation();
    question.buttons = { { Answer::DontSave, tr("Don't Save") }, { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    if (m_dialogs.choose(question) == Answer::DontSave) {
        return { Step::Discard, FlushResult::Discarded, std::nullopt };
    }
    return finish(FlushResult::Cancelled);
}

Plan MainWindowNoteSaver::fileGone()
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
        return { Step::SaveAsNew, FlushResult::Saved, std::nullopt };
    }
    if (answer == Answer::DontSave) {
        return { Step::Discard, FlushResult::Discarded, std::nullopt };
    }
    return finish(FlushResult::Cancelled);
}

std::optional<NoteItem>
MainWindowNoteSaver::updatedRecord(const NoteItem& stored, const NoteFields& pane, const QDateTime& now)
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
    record.StyleString = pane.styleString;
    record.TextStyleData = QString::fromUtf8(pane.styleData);
    record.Note = pane.text;
    record.ModDateNum = NoteRecordBuilder::sortableDate(now);
    record.DisplayMDate = NoteWindowServices::GetDateName(record.ModDateNum);
    return record;
}
