#pragma once

#include "core/browser/DetailsMenuContent.h"
#include "gui/menus/MenuCommand.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class App;
class MainWindow;
class QAction;
class QMenu;
class QPoint;

// The details table's contextual menu, built afresh for each right-click on a
// row. A row command runs the menu bar's command that does the same on the
// selection, and can be chosen only while that command is answered, so the
// commands still to come stay disabled; the Bookmarks, Keywords and History
// entries run their own actions as the search field's menu does.
class DetailsContextMenu : public QObject
{
    Q_OBJECT

public:
    DetailsContextMenu(MainWindow& window, App& app);

    // The right-click on the details table's current row; true when a menu was shown.
    bool HandleCMMenuItems(const QString& listName);
    // The window at the click, as the menu's content reads it.
    DetailsMenuContent::Click click() const;
    // The menu command a row command stands for; none where it has none yet.
    static std::optional<MenuCommand> menuCommandOf(DetailsMenuContent::Command command);

    // Shows a menu and answers the chosen action, null when none was chosen;
    // unset, QMenu::exec. Tests choose here.
    std::function<QAction*(QMenu& menu, const QPoint& globalAt)> menuExec;

private:
    void fill(QMenu& menu, const std::vector<SearchMenuEntry>& entries);
    void run(const SearchMenuEntry& entry);
    bool answers(MenuCommand command) const;

    MainWindow& m_window;
    App& m_app;
    std::vector<SearchMenuEntry> m_choices; // the shown menu's entries, by their actions' index
};
