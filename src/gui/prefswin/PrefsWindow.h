#pragma once

#include "core/prefs/PrefsPages.h"
#include "gui/menus/MenuCommandTarget.h"
#include "gui/windows/ListedWindow.h"

#include <QMainWindow>

class App;
class PrefsFoldersPage;
class PrefsThemesPage;
class PrefsWindowHost;
class PrefsWindowToolbar;
class QAction;
class QComboBox;
class QLabel;
class QStackedWidget;

// The preferences window: a header, the Home/Previous/Next toolbar and a
// panel of eight pages, the window's height fitted to the page shown. Each
// control shows its setting of App when the window is made and stores a
// change at once; the settings reach the preferences file at quit. Every
// Preferences command makes another window; each deletes itself when closed.
class PrefsWindow : public QMainWindow, public ListedWindow, public MenuCommandTarget
{
    Q_OBJECT

public:
    PrefsWindow(App& app, PrefsWindowHost& host, QWidget* parent = nullptr);
    ~PrefsWindow() override;

    Kind listedKind() const override { return Kind::Prefs; }

    // Shows a page (wrapping past either end), its header and its height.
    void GoToPage(int page);
    PrefsPages::Page currentPage() const;
    // The window's height below the menu bar, as the page fits it.
    int contentHeight() const;

    void PrefsWindowToolbar1_Action(QAction* item);
    void AttachOption_Change(int row);

    // It answers File > Close (Cmd+W) only; while it is in front, Preferences... is off.
    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;
    void enableMenuItems(MenuBar1& bar) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void AttachOption_Open();
    void Event_Open();
    void Event_Close();
    void fitHeight();
    int menuBarHeight() const;

    App& m_app;
    PrefsWindowHost& m_host;
    QLabel* m_header = nullptr;
    QStackedWidget* m_panel = nullptr;
    PrefsWindowToolbar* m_toolbar = nullptr;
    QComboBox* m_attachOption = nullptr;
    QLabel* m_attachText = nullptr;
    PrefsThemesPage* m_themes = nullptr;
    PrefsFoldersPage* m_folders = nullptr;
};
