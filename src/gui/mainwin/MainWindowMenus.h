#pragma once

#include "core/mainwin/MenuEnabling.h"

#include <QObject>

class App;
class MainWindow;
class MenuBar1;

// The main window's enabling of the shared menu bar: it gathers the window's
// state once, asks MenuEnabling, and puts the outcome on the items. The bar's
// items are also brought up to date before a key is matched to a shortcut.
class MainWindowMenus : public QObject
{
    Q_OBJECT

public:
    MainWindowMenus(MainWindow& window, App& app);

    // The window's state as the pass reads it; answered by the bar's targets.
    MenuEnabling::State snapshot(const MenuBar1& bar) const;
    void enableMenuItems(MenuBar1& bar);
    static void apply(MenuBar1& bar, const MenuEnabling::Outcome& outcome);

protected:
    // Keyboard shortcuts match only enabled items.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& m_window;
    App& m_app;
};
