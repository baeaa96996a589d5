#include "gui/mainwin/MainWindowFileCommands.h"

#include "core/app/DialogSeam.h"
#include "core/attachments/AttachmentMenuItems.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentMenuCommands.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/NoteWindowOpener.h"

#include <QApplication>

MainWindowFileCommands::MainWindowFileCommands(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

bool MainWindowFileCommands::isFileCommand(MenuCommand command)
{
    switch (command) {
    case MenuCommand::FileNew:
    case MenuCommand::FileSaveAsNewNote:
    case MenuCommand::FileUnlockNotes:
    case MenuCommand::FileAttachDel:
    case MenuCommand::FileAttachACopy:
    case MenuCommand::FileAttachAnAlias:
    case MenuCommand::CreateAttachmentNewExcelfile:
    case MenuCommand::CreateAttachmentNewWordfile:
    case MenuCommand::FileShowAttachmentFolder:
    case MenuCommand::FileSaveAttachment:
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
        return m_window.shownNote()->CurrentNoteItem.has_value();
    default: {
        // The attachment items are the window's attachment commands' to
        // answer, for the note the preview shows.
        const AttachmentMenuCommands* attachments = m_window.attachmentCommands();
        return isFileCommand(command) && attachments && m_window.shownNote()->CurrentNoteItem.has_value()
            && attachments->answersMenuCommand(command);
    }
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
    case MenuCommand::FileAttachDel:
        _FileAttachDel_Action();
        return true;
    default:
        return m_window.attachmentCommands()->handleMenuCommand(command);
    }
}

void MainWindowFileCommands::_FileUnlockNotes_Action()
{
    // Locking is refused too: the index is re-filed after either.
    if (m_window.state().isIndexLoading) {
        QApplication::beep();
        NoticeRequest refusal;
        refusal.message = MainWindowLock::loadingMessage();
        refusal.icon = DialogIcon::Caution;
        m_app.dialogs().showNotice(refusal);
        return;
    }
    m_window.lock().requestToggle(MainWindowLock::Road::Command);
}

void MainWindowFileCommands::_FileAttachDel_Action()
{
    // "Attach a File..." leaves the user's file in place when the settings
    // say to attach copies, as the attachment list's own item does.
    const AttachmentMenuItems::AttachFlags flags
        = AttachmentMenuItems::attachFlags(AttachmentMenuItems::Command::AttachFile, m_app.DefaultAttachACopy);
    m_window.AttachFile(QString(), flags.alias, flags.move);
}
