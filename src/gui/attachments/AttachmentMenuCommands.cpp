#include "gui/attachments/AttachmentMenuCommands.h"

#include "gui/notewin_base/QuillmarWindow_SuperClass.h"

AttachmentMenuCommands::AttachmentMenuCommands(QuillmarWindow_SuperClass& window)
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

bool AttachmentMenuCommands::answersMenuCommand(const QString& name) const
{
    return m_window.attachmentOperations() && flagsOf(name, nullptr);
}

bool AttachmentMenuCommands::handleMenuCommand(const QString& name)
{
    Flags flags;
    if (!m_window.attachmentOperations() || !flagsOf(name, &flags)) {
        return false;
    }
    m_window.AttachFile(QString(), flags.alias, flags.move);
    return true;
}

bool AttachmentMenuCommands::attachFromNoteText(const QString& label)
{
    if (label.startsWith(QLatin1String("Attach a Copy"))) {
        m_window.AttachFile(QString(), false, false);
        return true;
    }
    if (label.contains(QLatin1String("as an Alias")) || label.contains(QLatin1String("as a Shortcut"))) {
        m_window.AttachFile(QString(), true, false);
        return true;
    }
    return false;
}
