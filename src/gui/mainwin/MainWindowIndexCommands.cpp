/*
 * Carries out the commands that read the index again or rebuild it. run asks answers first; then
 * reload and rebuild both settle the shown notes, stop a running load and hand the work to the
 * window's loading object. That order matters: when the user keeps unsaved edits, the command ends
 * with the running load untouched.
 */
#include "gui/mainwin/MainWindowIndexCommands.h"

#include "core/app/ScopedFlag.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexUpkeep.h"
#include "gui/app/App.h"
#include "gui/help/SplashWindow.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QProgressBar>

MainWindowIndexCommands::MainWindowIndexCommands(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

bool MainWindowIndexCommands::handles(MenuCommand command) const
{
    return command == MenuCommand::IndexReloadCurrentIndex || command == MenuCommand::RebuildIndexFile
        || command == MenuCommand::RebuildIndexandNotes;
}

bool MainWindowIndexCommands::answers(MenuCommand command) const
{
    const MainWindowLoading& loading = m_window.loading();
    // rebuild relies on the upkeep test made here: it uses upkeep() at its end without asking
    // again.
    if (!handles(command) || !loading.upkeep() || loading.isRebuilding() || !m_window.browserPane()) {
        return false;
    }
    return true;
}

bool MainWindowIndexCommands::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    switch (command) {
    case MenuCommand::IndexReloadCurrentIndex:
        reload();
        break;
    case MenuCommand::RebuildIndexFile:
        rebuild(false);
        break;
    default:
        // answers has let only the three handled commands through, so this case is
        // RebuildIndexandNotes.
        rebuild(true);
        break;
    }
    return true;
}

void MainWindowIndexCommands::stopLoad()
{
    MainWindowLoading& loading = m_window.loading();
    // Returns only after the loader's workers have ended, so no old reader is left when the flag
    // is cleared.
    loading.stopLoad();
    // The stop silenced the reader for the old load alone.
    m_window.state().isIndexLoadingQuitting = false;
}

bool MainWindowIndexCommands::leaveShownNotes()
{
    // The preview's unsaved edits are settled first; kept ones stop the command.
    if (!m_window.previewPane()->NewNote()) {
        return false;
    }
    // The to-do view's rows stand for the old index's notes.
    if (m_window.state().ToDoFlag) {
        m_window.controls().TopControls->CallEvent_ToDoClicked();
    }
    return true;
}

void MainWindowIndexCommands::reload()
{
    if (!leaveShownNotes()) {
        return;
    }
    stopLoad();
    if (IndexObject* index = m_window.loading().thisIndex()) {
        index->Initialize();
    }
    {
        // Keeps the emptying of the lists from being handled as a change of selection; released
        // before the new load starts.
        ScopedFlag kill(m_window.KillChangeEvent);
        BrowserPane* pane = m_window.browserPane();
        pane->PopulateListBox(BrowserPane::List::Categories, {});
        pane->PopulateListBox(BrowserPane::List::Titles, {});
        pane->PopulateDetailsTable({});
    }
    // The earlier splash window may be gone already; deleting a null pointer does nothing.
    delete m_app.SplashW;
    m_app.SplashW = new SplashWindow(m_app.desktopServices(), App::BuildDate());
    m_app.SplashW->setWindowTitle(QStringLiteral("SplashWindow"));
    // With minimum and maximum both 0 the bar shows a busy state until the load reports a real
    // range.
    m_app.SplashW->pBar()->setMaximum(0);
    m_app.SplashW->show();
    // startLoad refuses while a load is running, so stopLoad has to come before it.
    m_window.loading().startLoad();
}

void MainWindowIndexCommands::rebuild(bool resaveNotes)
{
    // Refused before the shown notes or the load are let go of.
    if (IndexUpkeep* upkeep = m_window.loading().upkeep(); upkeep && upkeep->refusesRebuild()) {
        return;
    }
    if (!leaveShownNotes()) {
        return;
    }
    stopLoad();
    m_window.loading().upkeep()->RebuildIndexFile(resaveNotes);
}
