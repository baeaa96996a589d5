#pragma once

#include "gui/menus/MenuCommand.h"

class App;
class AttachmentContextMenu;
class MainWindow;

// The preview's attachment commands: the attachment list's right-click menu
// (attach, reveal, save, flag) and the File and Edit menus' attachment items,
// all carried out by the window's attachment commands. "Attach a File..."
// leaves the user's file where it is when plain attaches store copies.
class MainWindowAttachmentCommands
{
public:
    // After the window's attachment section is set up.
    MainWindowAttachmentCommands(MainWindow& window, App& app);

    static bool isAttachmentCommand(MenuCommand command);
    bool answers(MenuCommand command) const;
    bool run(MenuCommand command);

    AttachmentContextMenu* menus() const { return m_menus; }

private:
    MainWindow& m_window;
    App& m_app;
    AttachmentContextMenu* m_menus = nullptr; // a child of the window
};
