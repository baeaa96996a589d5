/*
 * Works out in steps what becomes of the preview's pending edits. flush hands the preview's state
 * to decide, which sorts it into a shown note, a new note or no note and lets the matching helper
 * check obstacles and put the questions. The resulting Decision either ends the flush or names a
 * way to save. For an update or a take-in, updatedRecord then lays the preview's text over the
 * record read from the note's file, and the Plan carries the result. The mode given to flush is
 * kept in m_mode, which the helpers read, so they count on decide having run first.
 */
#include "core/notewin_base/MainWindowNoteSaver.h"

#include "core/app/DialogSeam.h"
#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/NoteWindowServices.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"

// The seam is held by reference and the cipher by plain pointer, so both must outlive this object.
// The cipher may be null.
MainWindowNoteSaver::MainWindowNoteSaver(DialogSeam& dialogs, const NoteCipher* cipher, QuietRead readQuietly)
    : m_dialogs(dialogs)
    , m_cipher(cipher)
    , m_readQuietly(std::move(readQuietly))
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

// Carries no stored note, so flush must return on this step before it reaches the code that
// dereferences one.
MainWindowNoteSaver::Decision MainWindowNoteSaver::finish(FlushResult result)
{
    return { Decision::Step::Finish, result, std::nullopt };
}

// Both flags of the pair are needed: a note that is dirty while KeyDownByUser is false gives
// false, unless force is set.
bool MainWindowNoteSaver::hasEditsToSave(const PreviewState& preview)
{
    return (preview.shown.isNoteDirty && preview.shown.KeyDownByUser) || preview.force;
}

MainWindowNoteSaver::Plan
MainWindowNoteSaver::flush(FlushMode mode, const PreviewState& preview, const NoteFields& fields, const QDateTime& now)
{
    Decision decision = decide(mode, preview);
    Plan plan;
    switch (decision.step) {
    case Decision::Step::Finish:
        plan.result = decision.result;
        return plan;
    // The result stays at its default, NothingToSave.
    case Decision::Step::Forget:
        plan.step = Plan::Step::Forget;
        return plan;
    case Decision::Step::Discard:
        plan.step = Plan::Step::Discard;
        plan.result = FlushResult::Discarded;
        return plan;
    // There is no stored record to merge into, so the preview's fields go into the plan just as
    // they were read.
    case Decision::Step::SaveAsNew:
        plan.step = Plan::Step::Save;
        plan.result = FlushResult::Saved;
        plan.saveMode = SaveInteraction::SaveAsNew;
        plan.fields = fields;
        return plan;
    // Only these two steps go on past the switch. Each carries the stored note, which the
    // dereference below relies on.
    case Decision::Step::Update:
    case Decision::Step::TakeIntoNote:
        break;
    }
    std::optional<NoteItem> record = updatedRecord(*decision.stored, fields, now);
    if (!record) {
        // The step stays Finish. updatedRecord has already shown the notice, so the window need
        // not explain the failure again.
        plan.result = FlushResult::Failed;
        return plan;
    }
    // Set ahead of the work: for a take-in and a save alike, the window still has to carry the
    // plan out.
    plan.result = FlushResult::Saved;
    if (decision.step == Decision::Step::TakeIntoNote) {
        plan.step = Plan::Step::TakeIntoNote;
        plan.record = std::move(record);
        return plan;
    }
    plan.step = Plan::Step::Save;
    plan.saveMode = SaveInteraction::UpdateExisting;
    plan.fields = fields;
    // The path must be copied before the next line moves the record away. Both values replace the
    // preview's own, so the update starts from what the file holds and not from an older copy in
    // the window.
    plan.fields.path = record->Path;
    plan.fields.current = std::move(record);
    return plan;
}

MainWindowNoteSaver::Decision MainWindowNoteSaver::decide(FlushMode mode, const PreviewState& preview)
{
    // Must come before the helpers run: askFirst, decideForShownNote and decideForNewNote take the
    // mode from here.
    m_mode = mode;
    const ShownNoteState& shown = preview.shown;
    if (!hasEditsToSave(preview)) {
        return finish(FlushResult::NothingToSave);
    }
    // The path is tested first, so a note with a file is never treated as a new one, whatever the
    // dirty pair says.
    if (!preview.panePath.isEmpty()) {
        return decideForShownNote(preview);
    }
    // A forced flush of an empty, unedited preview fails this test and ends in Forget.
    if (!shown.CurrentNoteItem && shown.isNoteDirty) {
        return decideForNewNote(preview);
    }
    // No note is shown: there is nothing to lose.
    return { Decision::Step::Forget, FlushResult::NothingToSave, std::nullopt };
}

// The three obstacles are checked before the file is read, and the first one met is the only one
// told. They hold in every mode, SaveNow included.
MainWindowNoteSaver::Decision MainWindowNoteSaver::decideForShownNote(const PreviewState& preview)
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
    // Read before the question, so the user is not asked to save into a file that turns out to be
    // gone. The same record then serves as the base of the update.
    std::optional<NoteItem> stored = m_readQuietly(preview.panePath);
    if (!stored) {
        return fileGone();
    }
    if (std::optional<Decision> answer = askFirst()) {
        return *answer;
    }
    return { m_mode == FlushMode::TakeIntoNote ? Decision::Step::TakeIntoNote : Decision::Step::Update,
             FlushResult::Saved,
             std::move(stored) };
}

// A note started in the preview that has no file yet.
MainWindowNoteSaver::Decision MainWindowNoteSaver::decideForNewNote(const PreviewState& preview)
{
    if (preview.indexLoading) {
        return blocked(loadingMessage());
    }
    if (preview.indexNeedsRebuild) {
        return blocked(rebuildMessage());
    }
    // Stands before askFirst, so taking in a new note asks nothing, but after the index checks,
    // which can still raise their dialog.
    if (m_mode == FlushMode::TakeIntoNote) {
        return finish(FlushResult::NothingToSave); // no record to take in; the edits stay
    }
    if (std::optional<Decision> answer = askFirst()) {
        return *answer;
    }
    return { Decision::Step::SaveAsNew, FlushResult::Saved, std::nullopt };
}

// The answer that ends the flush, or none to go on and save.
std::optional<MainWindowNoteSaver::Decision> MainWindowNoteSaver::askFirst()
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
    // Save gives no decision, and the caller goes on. An answer other than Save or Don't Save
    // counts as Cancel and keeps the edits.
    if (answer == Answer::Save) {
        return std::nullopt;
    }
    if (answer == Answer::DontSave) {
        return Decision { Decision::Step::Discard, FlushResult::Discarded, std::nullopt };
    }
    return finish(FlushResult::Cancelled);
}

// Offers no way to save, and does not look at the mode: even SaveNow brings up this dialog.
MainWindowNoteSaver::Decision MainWindowNoteSaver::blocked(const QString& message)
{
    ChoiceRequest question;
    question.message = message;
    question.explanation = keptExplanation();
    question.buttons = { { Answer::DontSave, tr("Don't Save") }, { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    if (m_dialogs.choose(question) == Answer::DontSave) {
        return { Decision::Step::Discard, FlushResult::Discarded, std::nullopt };
    }
    return finish(FlushResult::Cancelled);
}

MainWindowNoteSaver::Decision MainWindowNoteSaver::fileGone()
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
    // The choice settles the flush without askFirst, and leads to a new note in every mode,
    // TakeIntoNote too.
    if (answer == Answer::SaveAsNew) {
        return { Decision::Step::SaveAsNew, FlushResult::Saved, std::nullopt };
    }
    if (answer == Answer::DontSave) {
        return { Decision::Step::Discard, FlushResult::Discarded, std::nullopt };
    }
    return finish(FlushResult::Cancelled);
}

std::optional<NoteItem>
MainWindowNoteSaver::updatedRecord(const NoteItem& stored, const NoteFields& pane, const QDateTime& now)
{
    // Work goes on in a copy of the stored note, so each field not set below keeps the file's
    // value.
    NoteItem record = stored;
    if (record.Encryption) {
        // Opened before the preview's plain text goes in: that text is never
        // opened a second time.
        if (!m_cipher || !m_cipher->isUnlocked()) {
            // A missing cipher and a locked one are met alike: the user is told and no record is
            // returned.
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
    // Without this field name the file's to-dos stand, even if the window's note holds others.
    if (pane.current && pane.modFieldNames.contains(toDosFieldName())) {
        record.ToDos = pane.current->ToDos;
    }
    record.StyleString = pane.styleString;
    record.TextStyleData = QString::fromUtf8(pane.styleData);
    record.Note = pane.text;
    // Set before the display date, which is made from it.
    record.ModDateNum = NoteRecordBuilder::sortableDate(now);
    record.DisplayMDate = NoteWindowServices::GetDateName(record.ModDateNum);
    return record;
}
