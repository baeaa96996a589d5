#pragma once

#include <QList>

// One row of the menu bar's build table. Shortcuts are written the way the
// menus are designed ("Cmd+Shift+N", "Option+Return") and translated when an
// action is made (Cmd -> Ctrl, Option -> Alt).
struct MenuItemDef
{
    enum Kind
    {
        Plain,
        Quit,
        Preferences,
        About,
        Submenu, // a submenu title whose entries other code fills at run time
    };

    const char* name;
    const char* text;
    const char* shortcut; // "" for none
    const char* parent; // name of the menu or submenu it goes in; "" for the bar
    bool autoEnable;
    Kind kind;
};

QList<MenuItemDef> fileMenuItems();
QList<MenuItemDef> editMenuItems();
QList<MenuItemDef> textMenuItems();
QList<MenuItemDef> historyMenuItems();
QList<MenuItemDef> bookmarksMenuItems();
QList<MenuItemDef> viewMenuItems();
QList<MenuItemDef> debugMenuItems();
QList<MenuItemDef> helpMenuItems();
