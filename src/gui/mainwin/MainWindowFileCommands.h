#pragma once

#include "gui/mainwin/MainWindowCommandPart.h"

class App;
class MainWindow;

// The File menu's commands while the main window is in front: a new note
// window, a copy of the previewed note saved as a new note and the lock
// toggle. The attachment items are MainWindowAttachmentCommands'.
// Open, Close and Quit belong to the application.
class MainWindowFileCommands : public MainWindowCommandPart
{
public:
    MainWindowFileCommands(MainWindow& window, App& app);

    bool handles(MenuCommand command) const override;
    bool answers(MenuCommand command) const override;
    // True when the command was carried out (or refused with a word).
    bool run(MenuCommand command) override;

private:
    void _FileUnlockNotes_Action();

    MainWindow& m_window;
    App& m_app;
};
