#pragma once

#include "core/mainwin/MenuEnabling.h"

#include <QObject>

#include <memory>

class App;
class MainWindow;
class MenuBar1;
class MenuEntryRun;
class QMenu;

// The main window's enabling of the shared menu bar: it gathers the window's
// state once, asks MenuEnabling, and puts the outcome on the items. The bar's
// items are also brought up to date before a key is matched to a shortcut.
// The Bookmarks menu's Keywords submenu is filled as it opens, not on every
// pass, since an index may hold thousands of keywords.
class MainWindowMenus : public QObject
{
    Q_OBJECT

public:
    MainWindowMenus(MainWindow& window, App& app);
    ~MainWindowMenus() override;

    // The window's state as the pass reads it; answered by the bar's targets.
    MenuEnabling::State snapshot(const MenuBar1& bar) const;
    void enableMenuItems(MenuBar1& bar);
    static void apply(MenuBar1& bar, const MenuEnabling::Outcome& outcome);
    // The index's keywords, sorted, each searching the notes' keywords when
    // chosen; "No Keywords" when there is none.
    void fillKeywords(QMenu& menu);

protected:
    // Keyboard shortcuts match only enabled items.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& m_window;
    App& m_app;
    std::unique_ptr<MenuEntryRun> m_keywords;
};
