#pragma once

#include "gui/help/HelpWindow.h"
#include "gui/mainwin/MainWindowCommandPart.h"

#include <QObject>
#include <QPointer>

class App;
class MainWindow;
class UpdateCheck;

// Help > "Quillmar Help" and "Check for Update...", and the silent update
// check once the index has loaded. The help command works from every window
// that shows the main menu bar; the update check from the main window.
class MainWindowHelpCommands : public QObject, public MainWindowCommandPart
{
    Q_OBJECT

public:
    MainWindowHelpCommands(MainWindow& window, App& app);
    ~MainWindowHelpCommands() override;

    bool handles(MenuCommand command) const override
    {
        return command == MenuCommand::HelpQuillmarHelp || command == MenuCommand::HelpCheckforUpdate;
    }
    bool answers(MenuCommand command) const override { return handles(command); }
    bool run(MenuCommand command) override;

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
