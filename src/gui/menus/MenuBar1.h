#pragma once

#include "gui/menus/MenuCommand.h"
#include "gui/menus/MenuItemDef.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QEvent;
class QMenu;
class QMenuBar;
class QWidget;

// The main menu bar: one tree of menus and actions for the whole program. Every
// window's QMenuBar shows these same menus, so a change to an item (caption,
// enabled state, visibility) shows in all of them. It holds no command code:
// each item carries its command, routed to whoever answers it.
class MenuBar1 : public QObject
{
    Q_OBJECT

public:
    explicit MenuBar1(QObject* parent = nullptr);
    ~MenuBar1() override;

    // The builders, in top-level order: File, Edit, Text, History, Bookmarks,
    // View, Debug and Help.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    void Untitled6();
    void Untitled7();

    // Shows the bar's menus in a window's own menu bar, and keeps showing them
    // when a menu is inserted later.
    void attachTo(QMenuBar* bar);

    // The top-level menus in order (the Window menu is inserted at run time).
    QList<QMenu*> topLevelMenus() const;
    void insertTopLevelMenu(int position, QMenu* menu);

    // The first item with that name, a menu's title item included; nullptr when
    // there is none. Never ask for "UntitledItem".
    QAction* findItem(const QString& name) const;
    // The item that carries the command; nullptr when there is none.
    QAction* findItem(MenuCommand command) const;
    QMenu* findMenu(const QString& name) const;
    QList<QAction*> allItems() const;
    QString itemName(const QAction* action) const;

    // The application's own handlers, by command. `available` tells whether the
    // handler can act now (what it needs may come later); without it, always.
    void addHandler(MenuCommand command, std::function<bool()> handler, std::function<bool()> available = {});

    // Offers a chosen item to the focused control, the front window and the application.
    bool dispatch(MenuCommand command);

    // Brings the enabled state up to date: AutoEnable items are enabled when someone
    // answers them; the others only when the front window's handler enables them.
    void refreshEnabling();
    // Whether someone can carry out the command now: the application, the
    // focused control or the front window.
    bool isAnswered(MenuCommand command) const;
    // The item's caption back to the one the bar was built with.
    void restoreCaption(const QString& name);

Q_SIGNALS:
    // The quit item's own action.
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const QList<MenuItemDef>& items);
    void refreshEnablingNow();
    bool runStandardEdit(MenuCommand command) const;

    struct Handler
    {
        std::function<bool()> run;
        std::function<bool()> available;
        bool isAvailable() const { return !available || available(); }
    };

    std::vector<std::unique_ptr<QMenu>> m_menus;
    QList<QPointer<QMenuBar>> m_attached;
    QList<QMenu*> m_topLevel;
    QList<QAction*> m_items; // build order
    QHash<QString, QMenu*> m_menuByName;
    std::map<MenuCommand, Handler> m_handlers;
    int m_refreshDepth = 0;
};
