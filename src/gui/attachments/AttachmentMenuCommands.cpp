#include "gui/attachments/AttachmentMenuCommands.h"

#include "core/attachments/AttachmentMenuItems.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentFileCommands.h"
#include "gui/attachments/AttachmentWindow.h"

AttachmentMenuCommands::AttachmentMenuCommands(AttachmentWindow& window)
    : m_window(window)
{
}

bool AttachmentMenuCommands::flagsOf(MenuCommand command, Flags* flags)
{
    Flags found;
    switch (command) {
    case MenuCommand::FileAttachDel:
        // "Attach a File..." moves the user's file into the note at the save.
        found = { false, true };
        break;
    case MenuCommand::FileAttachACopy:
        found = { false, false };
        break;
    case MenuCommand::FileAttachAnAlias:
        found = { true, false };
        break;
    default:
        return false;
    }
    if (flags) {
        *flags = found;
    }
    return true;
}

void AttachmentMenuCommands::setContextMenu(AttachmentContextMenu* menus)
{
    m_menus = menus;
}

bool AttachmentMenuCommands::answersFileItem(MenuCommand command) const
{
    if (!m_menus || !m_window.attachmentOperations()) {
        return false;
    }
    switch (command) {
    case MenuCommand::FileSaveAttachment:
    case MenuCommand::FileShowAttachmentFolder:
    case MenuCommand::CreateAttachmentNewExcelfile:
    case MenuCommand::CreateAttachmentNewWordfile:
    case MenuCommand::EditToggleAttachmentFlag:
        return true;
    default:
        return false;
    }
}

bool AttachmentMenuCommands::answersMenuCommand(MenuCommand command) const
{
    return (m_window.attachmentOperations() && flagsOf(command, nullptr)) || answersFileItem(command);
}

bool AttachmentMenuCommands::handleMenuCommand(MenuCommand command)
{
    if (answersFileItem(command)) {
        switch (command) {
        case MenuCommand::FileSaveAttachment:
            m_menus->files().SaveAttachment();
            break;
        case MenuCommand::FileShowAttachmentFolder:
            m_menus->files().ShowAttachmentFolder(m_window.CurrentFilePath());
            break;
        case MenuCommand::CreateAttachmentNewExcelfile:
            m_menus->files().CreateNewAttachment(QStringLiteral("XL"));
            break;
        case MenuCommand::CreateAttachmentNewWordfile:
            m_menus->files().CreateNewAttachment(QStringLiteral("Word"));
            break;
        default:
            m_menus->HandleCMForAttach(AttachmentMenuItems::Command::ToggleFlag);
            break;
        }
        return true;
    }
    Flags flags;
    if (!m_window.attachmentOperations() || !flagsOf(command, &flags)) {
        return false;
    }
    m_window.AttachFile(QString(), flags.alias, flags.move);
    return true;
}

void AttachmentMenuCommands::attachFromNoteText(bool alias)
{
    m_window.AttachFile(QString(), alias, false);
}
