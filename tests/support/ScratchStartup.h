#pragma once

#include "gui/app/App.h"
#include "gui/app/Startup.h"
#include "support/ScriptedDialogs.h"
#include "support/TempPrefsLocations.h"

#include <memory>

// The start-up chain on a throwaway desktop, with scripted dialogs: ready for
// the Open event.
struct ScratchStartup
{
    TempPrefsLocations places;
    StartupChain chain;
    ScriptedDialogs* dialogs = nullptr;

    ScratchStartup()
    {
        chain._Startup();
        chain.app()->prefsLocations = places.places;
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        chain.app()->setDialogs(std::move(scripted));
    }

    App* app() const { return chain.app(); }
};
