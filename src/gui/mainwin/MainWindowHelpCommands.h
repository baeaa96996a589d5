#pragma once

#include "gui/help/HelpWindow.h"
#include "gui/menus/MenuCommand.h"

#include <QObject>
#include <QPointer>

class App;
class MainWindow;
class UpdateCheck;

// Help > "Quillmar Help" and "Check for Update...", and the silent update
// check once the index has loaded. The help command works from every window
// that shows the main menu bar; the update check from the main window.
class MainWindowHelpCommands : public QObject
{
    Q_OBJECT

public:
    MainWindowHelpCommands(MainWindow& window, App& app);
    ~MainWindowHelpCommands() override;

    static bool isHelpCommand(MenuCommand command)
    {
        return command == MenuCommand::HelpQuillmarHelp || command == MenuCommand::HelpCheckforUpdate;
    }
    bool answers(MenuCommand command) const { return isHelpCommand(command); }
    bool run(MenuCommand command);

    // Brings the visible help window to the front, or builds a new one.
    void _HelpQuillmarHelp_Action();
    void _HelpCheckforUpdate_Action();
    // The silent check, once per run, when the settings ask for it.
    void checkAtStartup();

    UpdateCheck& updateCheck() const { return *m_update; }
    HelpWindow* helpWindow() const { return m_help; }

private:
    MainWindow& m_window;
    App& m_app;
    UpdateCheck* m_update = nullptr; // a child of this
    QPointer<HelpWindow> m_help;
    bool m_checkedAtStartup = false;
};
