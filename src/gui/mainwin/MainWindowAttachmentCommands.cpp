#include "gui/mainwin/MainWindowAttachmentCommands.h"

#include "core/attachments/AttachmentMenuItems.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentMenuCommands.h"
#include "gui/mainwin/MainWindow.h"

MainWindowAttachmentCommands::MainWindowAttachmentCommands(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
    if (AttachmentMenuCommands* commands = window.attachmentCommands()) {
        m_menus = new AttachmentContextMenu(window, app, window.controls().AttCM, &window);
        commands->setContextMenu(m_menus);
    }
}

bool MainWindowAttachmentCommands::isAttachmentCommand(MenuCommand command)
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
    return isAttachmentCommand(command) && commands && m_window.shownNote()->CurrentNoteItem.has_value()
        && commands->answersMenuCommand(command);
}

bool MainWindowAttachmentCommands::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    using Items = AttachmentMenuItems::Command;
    Items item = Items::None;
    switch (command) {
    case MenuCommand::FileAttachDel:
        item = Items::AttachFile;
        break;
    case MenuCommand::FileAttachACopy:
        item = Items::AttachCopy;
        break;
    case MenuCommand::FileAttachAnAlias:
        item = Items::AttachAlias;
        break;
    default:
        return m_window.attachmentCommands()->handleMenuCommand(command);
    }
    // The File menu's attach items act as the list menu's do.
    const AttachmentMenuItems::AttachFlags flags = AttachmentMenuItems::attachFlags(item, m_app.DefaultAttachACopy);
    m_window.AttachFile(QString(), flags.alias, flags.move);
    return true;
}
