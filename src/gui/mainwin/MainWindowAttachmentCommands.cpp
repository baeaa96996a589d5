/*
 * Lets a fixed set of File and Edit menu commands through to the window's AttachmentMenuCommands,
 * which does the work. A command has to be in the list in handles, the shown note needs a current
 * item, and the attachment commands must accept it themselves.
 */
#include "gui/mainwin/MainWindowAttachmentCommands.h"

#include "gui/app/App.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentMenuCommands.h"
#include "gui/mainwin/MainWindow.h"

MainWindowAttachmentCommands::MainWindowAttachmentCommands(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
    // Looked up once, here: if the window has no attachment commands yet, no menu is made and
    // menus() keeps returning null.
    if (AttachmentMenuCommands* commands = window.attachmentCommands()) {
        m_menus = new AttachmentContextMenu(window, app, window.controls().AttCM, &window);
        commands->setContextMenu(m_menus);
    }
}

bool MainWindowAttachmentCommands::handles(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::FileAttachDel:
    case MenuCommand::FileAttachACopy:
    case MenuCommand::FileAttachAnAlias:
    case MenuCommand::CreateAttachmentNewExcelfile:
    case MenuCommand::CreateAttachmentNewWordfile:
    case MenuCommand::FileShowAttachmentFolder:
    case MenuCommand::FileSaveAttachment:
    case MenuCommand::EditToggleAttachmentFlag:
        return true;
    default:
        return false;
    }
}

bool MainWindowAttachmentCommands::answers(MenuCommand command) const
{
    // Only for the note the preview shows.
    const AttachmentMenuCommands* commands = m_window.attachmentCommands();
    return handles(command) && commands && m_window.shownNote()->CurrentNoteItem.has_value()
        && commands->answersMenuCommand(command);
}

bool MainWindowAttachmentCommands::run(MenuCommand command)
{
    // A true answer also proves that attachmentCommands() is not null, which the call below relies
    // on.
    if (!answers(command)) {
        return false;
    }
    return m_window.attachmentCommands()->handleMenuCommand(command);
}
