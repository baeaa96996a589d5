#pragma once

#include "gui/mainwin/MainWindowLoading.h"
#include "support/MainWindowStart.h"

#include <QTest>

// A new user's start with the main window shown and the index loaded, and
// the scripted dialogs at hand.
struct LoadedMainWindowStart : MainWindowStart
{
    bool start()
    {
        return openWindow()
            && QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); });
    }
    ScriptedDialogs& dialogs() const { return *scratch.dialogs; }
};
