/*
 * Passes three File menu commands on to the objects that carry them out: two go to the note window
 * opener, one to the lock. run() asks answers() first, so a command whose condition no longer
 * holds returns false and changes nothing. The lock toggle is accepted at any time and may still
 * be turned down afterwards, with a beep and a notice.
 */
#include "gui/mainwin/MainWindowFileCommands.h"

#include "core/app/DialogSeam.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/NoteWindowOpener.h"

#include <QApplication>

MainWindowFileCommands::MainWindowFileCommands(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

bool MainWindowFileCommands::handles(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::FileNew:
    case MenuCommand::FileSaveAsNewNote:
    case MenuCommand::FileUnlockNotes:
        return true;
    default:
        return false;
    }
}

bool MainWindowFileCommands::answers(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::FileNew:
    case MenuCommand::FileUnlockNotes: // refused with a word while the index loads
        return true;
    case MenuCommand::FileSaveAsNewNote:
        // Copying needs a note held by the window, while the other two commands can start from
        // nothing.
        return m_window.shownNote()->CurrentNoteItem.has_value();
    default:
        return false;
    }
}

bool MainWindowFileCommands::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    switch (command) {
    case MenuCommand::FileNew:
        m_window.noteWindows().NewNote_Preface();
        return true;
    case MenuCommand::FileSaveAsNewNote:
        // The save says its own refusals (loading, a locked encrypted note).
        m_window.noteWindows().FileSaveAsNewNoteAction(false);
        return true;
    case MenuCommand::FileUnlockNotes:
        _FileUnlockNotes_Action();
        return true;
    default:
        return false;
    }
}

void MainWindowFileCommands::_FileUnlockNotes_Action()
{
    // Locking is refused too: the index is re-filed after either.
    if (m_window.state().isIndexLoading) {
        // Nothing is toggled on this path, yet run() still returns true: the user has had an
        // answer, so the command must not be offered elsewhere.
        QApplication::beep();
        NoticeRequest refusal;
        refusal.message = MainWindowLock::loadingMessage();
        refusal.icon = DialogIcon::Caution;
        m_app.dialogs().showNotice(refusal);
        return;
    }
    m_window.lock().requestToggle(MainWindowLock::Road::Command);
}
