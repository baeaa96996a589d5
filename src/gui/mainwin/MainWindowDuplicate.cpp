/*
 * Copies the selected notes one after another, each read from its file, changed in memory if need
 * be and handed to the notebook to be saved as a new note. run() is the way in: it asks answers()
 * again, settles the preview's edits and then loops over the paths. readNote() supplies the opened
 * note or shows why there is none. A note that can't be read, or whose question is cancelled, is
 * skipped and the loop goes on.
 */
#include "gui/mainwin/MainWindowDuplicate.h"

#include "core/app/DialogSeam.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/security/NoteCipher.h"
#include "core/security/SecurityError.h"
#include "gui/app/App.h"
#include "gui/app/WaitPointer.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowSaving.h"

#include <QApplication>

MainWindowDuplicate::MainWindowDuplicate(MainWindow& window, App& app)
    : QObject(&window)
    , m_window(window)
    , m_app(app)
{
}

QString MainWindowDuplicate::attachmentsTitle()
{
    return tr("Attachments?");
}

QString MainWindowDuplicate::attachmentsQuestion(const QString& displayName)
{
    return tr("The note \"%1\" has attachments.  Do you want the duplicate to include those attachments?")
        .arg(displayName);
}

// The command is not looked at here; handles() tells whether it is this part's. run() repeats the
// test, so a command whose conditions have gone since the menu was drawn does nothing.
bool MainWindowDuplicate::answers(MenuCommand) const
{
    const MainWindowState& state = m_window.state();
    return !state.ToDoFlag && !state.isIndexLoading && !state.isIndexRebuilding && m_window.loading().store()
        && !m_window.loading().indexNeedsRebuild() && !m_window.bulk().isBusy()
        && !m_window.bulk().selectedPaths().isEmpty();
}

void MainWindowDuplicate::notify(const QString& message, const QString& explanation) const
{
    NoticeRequest notice;
    notice.message = message;
    notice.explanation = explanation;
    notice.icon = DialogIcon::Caution;
    m_app.dialogs().showNotice(notice);
}

std::optional<NoteItem> MainWindowDuplicate::readNote(const QString& path) const
{
    // The reader reports a note it cannot read; an encrypted one comes opened.
    NoteRead::Mode mode;
    mode.opened = true;
    BrowserPane* browser = m_window.browserPane();
    const NoteRead::Outcome read = browser
        ? browser->readNote(path, mode)
        : NoteBook::readAsItStands(
            m_app.QuillmarDocsPath, m_app.dialogs(), &m_app.noteCipher(), m_window.loading().thisIndex(), path, mode);
    if (read.result != NoteRead::Result::NotOpened) {
        return read.note;
    }
    // Saved without its key the copy would hold empty fields.
    if (read.locked) {
        QApplication::beep();
        notify(SaveInteraction::lockedMessage());
        return std::nullopt;
    }
    // The error's own message wins; the general text for the kind of failure stands in when that
    // is empty.
    const SecurityError& error = read.openFailure;
    notify(NoteRewrite::notOpenedMessage(),
           error.message.isEmpty() ? securityFailureText(error.failure) : error.message);
    return std::nullopt;
}

bool MainWindowDuplicate::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    // Taken once, before anything is written, so the new notes can't lengthen the loop.
    const QStringList paths = m_window.bulk().selectedPaths();
    // The preview's edits reach its note's file first, so its copy has them.
    if (!PreviewSink::mayProceed(m_window.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        return false;
    }
    NoteBook* book = m_window.loading().noteBook();
    if (!book) {
        return false;
    }
    m_window.saving().watchIndexWriter(book->store());
    // Declared outside the block below, whose end releases the hold before the preview is given
    // the note.
    std::optional<NoteItem> last;
    {
        // The lists follow the copies once, when all are made.
        const NoteBook::Hold hold(book);
        for (const QString& path : paths) {
            std::optional<NoteItem> note = readNote(m_window.bulk().pathAfterJob(path));
            if (!note) {
                continue;
            }
            if (!note->AttachmentPaths.isEmpty()) {
                ChoiceRequest question;
                question.title = attachmentsTitle();
                question.message = attachmentsQuestion(note->DisplayName);
                question.buttons
                    = { { Answer::Yes, tr("Yes") }, { Answer::No, tr("No") }, { Answer::Cancel, tr("Cancel") } };
                question.cancelButton = Answer::Cancel;
                question.icon = DialogIcon::Question;
                const Answer answer = m_app.dialogs().choose(question);
                // Cancel skips this note alone: with three selected and the second cancelled, the
                // first and third are still copied.
                if (answer == Answer::Cancel) {
                    continue;
                }
                if (answer == Answer::No) {
                    // The four lists go together. Clearing the paths alone would leave kinds,
                    // flags and names that belong to no attachment.
                    note->AttachmentPaths.clear();
                    note->AttachmentPathKinds.clear();
                    note->AttachmentFlags.clear();
                    note->AttachmentNames.clear();
                }
            }
            // Made after the question is answered and gone at the end of the pass, so it never
            // spans a question.
            const WaitPointer wait;
            NoteEdit::Outcome copied = book->duplicate(std::move(*note));
            if (copied.saved) {
                // A failed save leaves the earlier value standing: if the third of three copies
                // fails, the preview shows the second.
                last = std::move(copied.saved);
            }
        }
    }
    if (last) {
        m_window.preview().showNote(*last);
    }
    // True even when every note was skipped, since the command itself was taken.
    return true;
}
