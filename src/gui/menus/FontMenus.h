#pragma once

#include "gui/menus/FontMenuItem.h"

#include <QStringList>

class MenuBar1;

// Fills the Text menu's Font and Size submenus once at start-up. Their entries
// are enabled only while the front window can apply them.
class FontMenus
{
public:
    static const QStringList& sizes();

    // Appends one entry per installed font family, in sorted order; returns the names.
    static QStringList BuildFontMenu(MenuBar1& bar, const FontMenuItem::FrontWindow& frontWindow);
    static void BuildSizeMenu(MenuBar1& bar, const FontMenuItem::FrontWindow& frontWindow);
};
