/*
 * Opens the help window and starts update checks. Menu commands arrive through run; the help
 * command can also come through the handler registered with the shared menu bar, and both ways end
 * in the same method. The update checker is made once with this object and serves both the menu
 * command and the startup check, which differ only in the flag they pass.
 */
#include "gui/mainwin/MainWindowHelpCommands.h"

#include "core/storage/NoteStore.h"
#include "gui/app/App.h"
#include "gui/help/HelpWindow.h"
#include "gui/help/SplashWindow.h"
#include "gui/help/UpdateCheck.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/menus/MenuBar1.h"
#include "gui/ui/ScreenPlacement.h"

MainWindowHelpCommands::MainWindowHelpCommands(MainWindow& window, App& app)
    : QObject(&window)
    , m_window(window)
    , m_app(app)
    , m_update(new UpdateCheck(
          UpdateCheck::buildAddress(),
          app.desktopServices(),
          app.dialogs(),
          &window,
          [&app]() -> QWidget* { return app.SplashW.data(); },
          this))
{
    // Note windows show the same Help menu: the help opens from them too.
    if (MenuBar1* bar = app.menuBar()) {
        // A QPointer turns null when this object is destroyed, so a handler the bar still holds
        // then answers false instead of calling into a dead object.
        QPointer<MainWindowHelpCommands> guard(this);
        bar->addHandler(
            MenuCommand::HelpQuillmarHelp,
            [guard] {
                if (guard) {
                    guard->_HelpQuillmarHelp_Action();
                }
                return bool(guard);
            },
            [guard] { return bool(guard); });
    }
}

MainWindowHelpCommands::~MainWindowHelpCommands() = default;

bool MainWindowHelpCommands::run(MenuCommand command)
{
    switch (command) {
    case MenuCommand::HelpQuillmarHelp:
        _HelpQuillmarHelp_Action();
        return true;
    case MenuCommand::HelpCheckforUpdate:
        _HelpCheckforUpdate_Action();
        return true;
    default:
        return false;
    }
}

void MainWindowHelpCommands::_HelpQuillmarHelp_Action()
{
    if (QWidget* open = m_app.GetWindowByTitle(HelpWindow::windowTitleText(), true)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    // The help folder lies in the notes home, so its pages are written through the store's operations.
    NoteStore& store = m_app.noteStore();
    // Held in a QPointer, so helpWindow() gives null once this window has been deleted.
    m_help = new HelpWindow(m_app.helpBar(),
                            m_app.desktopServices(),
                            m_app.dialogs(),
                            store.fileOps(),
                            store.homePath(),
                            HelpWindow::buildSupportAddress());
    // Beside the main window, where the notes it explains stay in view.
    ScreenPlacement::beside(m_help, &m_window);
    m_help->show();
    m_help->activateWindow();
}

void MainWindowHelpCommands::_HelpCheckforUpdate_Action()
{
    m_update->InitiateTCPConnection(true);
}

void MainWindowHelpCommands::checkAtStartup()
{
    // The flag is set only when a check really starts: a call made while the setting is off does
    // not use up the run's one check.
    if (m_checkedAtStartup || !m_app.DefaultCheckOnStartup) {
        return;
    }
    m_checkedAtStartup = true;
    m_update->InitiateTCPConnection(false);
}
