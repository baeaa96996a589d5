#pragma once

#include "gui/mainwin/MainWindowCommandPart.h"
#include "gui/prefswin/PrefsWindowHost.h"

#include <QList>
#include <QObject>
#include <QPointer>

class App;
class MainWindow;
class PrefsWindow;

// The main window's side of the preferences windows: the Preferences
// command, which makes another window each time, and what those windows ask
// of the main window. Windows still open when the main window goes are
// deleted with it.
class MainWindowPrefs : public QObject, public PrefsWindowHost, public MainWindowCommandPart
{
    Q_OBJECT

public:
    MainWindowPrefs(MainWindow& window, App& app);
    ~MainWindowPrefs() override;

    // Makes a new preferences window and shows it; an open one is not reused.
    PrefsWindow* _EditPreferences_Action();
    bool handles(MenuCommand command) const override { return command == MenuCommand::EditPreferences; }
    bool answers(MenuCommand) const override { return true; }
    bool run(MenuCommand) override
    {
        _EditPreferences_Action();
        return true;
    }
    QList<PrefsWindow*> openWindows() const;

    // PrefsWindowHost
    QRect mainWindowRect() const override;
    bool isIndexLoading() const override;
    bool refusesFolderChange() const override;
    void ArmLockTimer() override;
    void setNoteWindowToolbarHeaderState(const QString& state) override;
    bool switchNotesFolder(const QString& homePath) override;
    void ManagePreviewPaneAndColors() override;

private:
    MainWindow& m_window;
    App& m_app;
    QList<QPointer<PrefsWindow>> m_windows;
};
