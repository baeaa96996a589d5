#pragma once

#include "gui/app/App.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "gui/startup/Startup.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedExport.h"
#include "support/ScriptedPrint.h"
#include "support/SwitchableFileOps.h"
#include "support/TempPrefsLocations.h"

#include <memory>

// The start-up chain on a throwaway desktop, with scripted dialogs and file
// operations a test can plug its faults into: ready for the Open event.
struct ScratchStartup
{
    TempPrefsLocations places;
    StartupChain chain;
    ScriptedDialogs* dialogs = nullptr;
    SwitchableFileOps* files = nullptr; // the application's
    ScriptedPrint* print = nullptr; // an unscripted print fails the test instead of waiting
    ScriptedExport* exporting = nullptr; // so does an unscripted export window

    ScratchStartup()
    {
        chain._Startup();
        chain.app()->prefsLocations = places.places;
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        chain.app()->setDialogs(std::move(scripted));
        auto printing = std::make_unique<ScriptedPrint>();
        print = printing.get();
        chain.app()->setPrintDialogs(std::move(printing));
        auto exportWindows = std::make_unique<ScriptedExport>();
        exporting = exportWindows.get();
        chain.app()->setExportDialogs(std::move(exportWindows));
        auto switchable = std::make_unique<SwitchableFileOps>();
        files = switchable.get();
        files->settle = [app = chain.app()] {
            if (NoteStore* store = app->openNoteStore()) {
                store->indexWriter().waitForWrites(false);
            }
        };
        chain.app()->setFileOps(std::move(switchable));
    }

    App* app() const { return chain.app(); }
};
