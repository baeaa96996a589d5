#pragma once

#include "gui/mainwin/MainWindow.h"
#include "support/ScratchStartup.h"

// A new user's start on a throwaway desktop, up to the main window's Open
// event: the window shows once the index has loaded.
struct MainWindowStart
{
    ScratchStartup scratch;
    MainWindow* main = nullptr;

    bool openWindow()
    {
        if (!scratch.app()->Event_Open()) {
            return false;
        }
        main = scratch.chain.mainWindow();
        main->Event_Open();
        return true;
    }
    App& app() const { return *scratch.app(); }
};
