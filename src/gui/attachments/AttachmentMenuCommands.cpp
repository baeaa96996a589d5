#include "gui/attachments/AttachmentMenuCommands.h"

#include "core/attachments/AttachmentMenuItems.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentFileCommands.h"
#include "gui/attachments/AttachmentWindow.h"

namespace {

// clang-format off
const char* const s_fileItems[] = {
    "FileSaveAttachment", "FileShowAttachmentFolder", "CreateAttachmentNewExcelfile",
    "CreateAttachmentNewWordfile", "EditToggleAttachmentFlag",
};
// clang-format on

} // namespace

AttachmentMenuCommands::AttachmentMenuCommands(AttachmentWindow& window)
    : m_window(window)
{
}

bool AttachmentMenuCommands::flagsOf(const QString& name, Flags* flags)
{
    Flags found;
    if (name == QLatin1String("FileAttachDel")) {
        // "Attach a File..." moves the user's file into the note at the save.
        found = { false, true };
    } else if (name == QLatin1String("FileAttachACopy")) {
        found = { false, false };
    } else if (name == QLatin1String("FileAttachAnAlias")) {
        found = { true, false };
    } else {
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

bool AttachmentMenuCommands::answersFileItem(const QString& name) const
{
    if (!m_menus || !m_window.attachmentOperations()) {
        return false;
    }
    for (const char* item : s_fileItems) {
        if (name == QLatin1String(item)) {
            return true;
        }
    }
    return false;
}

bool AttachmentMenuCommands::answersMenuCommand(const QString& name) const
{
    return (m_window.attachmentOperations() && flagsOf(name, nullptr)) || answersFileItem(name);
}

bool AttachmentMenuCommands::handleMenuCommand(const QString& name)
{
    if (answersFileItem(name)) {
        if (name == QLatin1String("FileSaveAttachment")) {
            m_menus->files().SaveAttachment();
        } else if (name == QLatin1String("FileShowAttachmentFolder")) {
            m_menus->files().ShowAttachmentFolder(m_window.CurrentFilePath());
        } else if (name == QLatin1String("CreateAttachmentNewExcelfile")) {
            m_menus->files().CreateNewAttachment(QStringLiteral("XL"));
        } else if (name == QLatin1String("CreateAttachmentNewWordfile")) {
            m_menus->files().CreateNewAttachment(QStringLiteral("Word"));
        } else {
            m_menus->HandleCMForAttach(AttachmentMenuItems::Command::ToggleFlag);
        }
        return true;
    }
    Flags flags;
    if (!m_window.attachmentOperations() || !flagsOf(name, &flags)) {
        return false;
    }
    m_window.AttachFile(QString(), flags.alias, flags.move);
    return true;
}

void AttachmentMenuCommands::attachFromNoteText(bool alias)
{
    m_window.AttachFile(QString(), alias, false);
}
