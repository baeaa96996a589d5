/*
 * Answers File > Print for a window that has a host and passes it to the window's PrintNote; any
 * other command, or a missing host, is declined with false.
 */
#include "gui/notewin/NoteWindowPrint.h"

#include "gui/notewin/NoteWindow.h"

NoteWindowPrint::NoteWindowPrint(NoteWindow& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("NoteWindowPrint"));
}

bool NoteWindowPrint::answersMenuCommand(MenuCommand command) const
{
    return command == MenuCommand::FilePrint && m_window.host() != nullptr;
}

bool NoteWindowPrint::handleMenuCommand(MenuCommand command)
{
    if (!answersMenuCommand(command)) {
        return false;
    }
    m_window.PrintNote();
    return true;
}
