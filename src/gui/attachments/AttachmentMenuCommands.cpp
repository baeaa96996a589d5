/*
 * Answers a window's attachment menu commands in two groups. The attach items need only the
 * window's attachment operations and end in its AttachFile; the save, folder, new-document and
 * flag items also need the menus given through setContextMenu. answersMenuCommand and
 * handleMenuCommand test the same conditions, so a command reported as answered is also handled,
 * and for others handleMenuCommand returns false.
 */
#include "gui/attachments/AttachmentMenuCommands.h"

#include "core/app/AppSettings.h"
#include "core/attachments/AttachmentMenuItems.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentFileCommands.h"
#include "gui/attachments/AttachmentWindow.h"

AttachmentMenuCommands::AttachmentMenuCommands(AttachmentWindow& window, const AppSettings& settings)
    : m_window(window)
    , m_settings(settings)
{
}

namespace {

// The list menu's command a File menu attach item stands for; None for any other item.
AttachmentMenuItems::Command attachItemOf(MenuCommand command)
{
    using Items = AttachmentMenuItems::Command;
    switch (command) {
    case MenuCommand::FileAttachDel:
        return Items::AttachFile;
    case MenuCommand::FileAttachACopy:
        return Items::AttachCopy;
    case MenuCommand::FileAttachAnAlias:
        return Items::AttachAlias;
    default:
        return Items::None;
    }
}

} // namespace

void AttachmentMenuCommands::setContextMenu(AttachmentContextMenu* menus)
{
    // The QPointer turns null when the menus are destroyed, and their items then go unanswered
    // instead of reaching a dead object.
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
    return (m_window.attachmentOperations() && attachItemOf(command) != AttachmentMenuItems::Command::None)
        || answersFileItem(command);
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
            // answersFileItem lets five commands through and four have a case above, so only
            // EditToggleAttachmentFlag gets here. A command added there needs its own case here,
            // or it would toggle the flag.
            m_menus->HandleCMForAttach(AttachmentMenuItems::Command::ToggleFlag);
            break;
        }
        return true;
    }
    const AttachmentMenuItems::Command item = attachItemOf(command);
    if (!m_window.attachmentOperations() || item == AttachmentMenuItems::Command::None) {
        return false;
    }
    // The File menu's attach items act as the list menu's do.
    const AttachmentMenuItems::AttachFlags flags
        = AttachmentMenuItems::attachFlags(item, m_settings.DefaultAttachACopy);
    // The empty path names no file; AttachmentOperations::AttachFile has the user pick one in that
    // case.
    m_window.AttachFile(QString(), flags.alias, flags.move);
    return true;
}

void AttachmentMenuCommands::attachFromNoteText(bool alias)
{
    // move is fixed to false, so DefaultAttachACopy plays no part: the choice is between a copy
    // and an alias.
    m_window.AttachFile(QString(), alias, false);
}
