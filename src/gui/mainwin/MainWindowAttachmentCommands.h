#pragma once

#include "gui/mainwin/MainWindowCommandPart.h"

class App;
class AttachmentContextMenu;
class MainWindow;

// The preview's attachment commands: the attachment list's right-click menu
// (attach, reveal, save, flag) and the File and Edit menus' attachment items,
// all carried out by the window's attachment commands. "Attach a File..."
// leaves the user's file where it is when plain attaches store copies.
class MainWindowAttachmentCommands : public MainWindowCommandPart
{
public:
    // After the window's attachment section is set up.
    MainWindowAttachmentCommands(MainWindow& window, App& app);

    bool handles(MenuCommand command) const override;
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    AttachmentContextMenu* menus() const { return m_menus; }

private:
    MainWindow& m_window;
    App& m_app;
    AttachmentContextMenu* m_menus = nullptr; // a child of the window
};
