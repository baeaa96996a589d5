/*
 * Decides whether a note window may go, on a close request or ahead of a lock, and asks the user
 * where unsaved edits are at stake. Both paths share one save question and one save routine. A
 * close that goes through ends with the window hidden and false returned; a refused one leaves it
 * open. The lock check has the opposite sense: true there means the lock may go on.
 */
#include "gui/notewin/NoteWindowClosing.h"

#include "core/app/DialogSeam.h"
#include "core/notewin/CloseQuestion.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/NoteWindowServices.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/app/App.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowEditing.h"

#include <QApplication>
#include <QGuiApplication>

NoteWindowClosing::NoteWindowClosing(NoteWindow& window)
    : m_window(window)
{
}

QString NoteWindowClosing::loadingSaveMessage()
{
    return tr("Notes cannot be saved while the index is loading.  Wait until the index is fully loaded and save "
              "again.");
}

bool NoteWindowClosing::Event_CancelClose()
{
    NoteWindowState& state = m_window.state();
    // Comes before any look at the edits, so no save question is put up while the date dialog is
    // still open.
    if (state.StopCloseDueToModal) {
        QApplication::beep();
        NoticeRequest notice;
        notice.message = tr("You can't close a Note Window without closing the date dialog box first.");
        notice.icon = DialogIcon::Caution;
        m_window.application().dialogs().showNotice(notice);
        return true;
    }
    CloseQuestion::Window window;
    window.dirty = state.shown.isNoteDirty;
    // A window emptied by the lock counts as having a record even when no note item is current.
    window.hasRecord = m_window.CurrentNoteItem() != nullptr || state.emptiedByLock;
    window.category = m_window.categoryText();
    window.title = m_window.titleText();
    window.noteText = m_window.notesText();
    window.asProposed = m_window.editing().isAsProposed();
    switch (CloseQuestion::decide(window)) {
    case CloseQuestion::SaveChanges: {
        const int answer = ShowSaveChangesDialog();
        // Only a cancel (-1) or a failed save after Save (0) keeps the window; 1 never reaches
        // saveChanges() and goes on to hide(). The note is marked dirty before returning, so its
        // edits keep counting as unsaved.
        if (answer == -1 || (answer == 0 && !saveChanges())) {
            m_window.editing().SetDirtyNote(DirtyComparison::MarkDirty, QStringLiteral("FileUpdateExistingNote"), {});
            return true;
        }
        break;
    }
    case CloseQuestion::ContinueWithoutSaving: {
        bringToFront();
        ChoiceRequest question;
        question.message = CloseQuestion::continueMessage();
        question.explanation = CloseQuestion::continueExplanation();
        question.buttons = { { Answer::No, tr("No") }, { Answer::Yes, tr("Yes") } };
        question.cancelButton = Answer::No;
        question.icon = DialogIcon::Caution;
        question.over = &m_window;
        // Anything but an explicit Yes keeps the window; No doubles as the cancel button.
        if (m_window.application().dialogs().choose(question) != Answer::Yes) {
            return true;
        }
        break;
    }
    case CloseQuestion::None:
        break;
    }
    m_window.hide();
    return false;
}

int NoteWindowClosing::ShowSaveChangesDialog()
{
    DialogSeam& dialogs = m_window.application().dialogs();
    bringToFront();
    // While the index loads, another dialog takes over and its result goes straight back, read by
    // the callers as the same three codes.
    if (m_window.isIndexLoading()) {
        return NoteWindowServices::IndexLoadingDialog(dialogs);
    }
    ChoiceRequest question;
    question.message = CloseQuestion::saveMessage(
        CloseQuestion::noteName(m_window.categoryText(), m_window.titleText(), m_window.notesText()));
    question.explanation = CloseQuestion::saveExplanation();
    question.buttons
        = { { Answer::Save, tr("Save") }, { Answer::DontSave, tr("Don't Save") }, { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    question.over = &m_window;
    const Answer answer = dialogs.choose(question);
    if (answer == Answer::DontSave) {
        return 1;
    }
    if (answer == Answer::Cancel) {
        return -1;
    }
    return 0;
}

void NoteWindowClosing::bringToFront()
{
    // Quitting, a switch of notes folder and the lock ask about one window
    // after another: the one asked about is the one in front, so the answer
    // goes to the note the user sees.
    if (m_window.isMinimized()) {
        m_window.showNormal();
    } else {
        m_window.show();
    }
    m_window.raise();
    m_window.activateWindow();
}

bool NoteWindowClosing::saveChanges(bool unattended)
{
    // The to-do pane writes its rows into the note here once it comes.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so the set needs its one restore; the result is held so that the
    // restore runs before the return.
    const bool saved = m_window.saveNote(SaveInteraction::UpdateExisting, unattended);
    QGuiApplication::restoreOverrideCursor();
    return saved;
}

bool NoteWindowClosing::prepareForLock(bool unattended)
{
    const NoteItem* record = m_window.CurrentNoteItem();
    // Either side is enough: a note whose record is encrypted counts even if the window no longer
    // says so, and the other way round.
    const bool encrypted = m_window.isEncrypted() || (record && record->Encryption);
    if (encrypted && m_window.state().shown.isNoteDirty) {
        if (unattended) {
            // No question is asked here, so a failed save alone stops the lock.
            if (!saveChanges(true)) {
                return false;
            }
        } else {
            const int answer = ShowSaveChangesDialog();
            // Don't Save (1) lets the lock go on without saving.
            if (answer == -1 || (answer == 0 && !saveChanges())) {
                return false;
            }
        }
    }
    return true;
}
