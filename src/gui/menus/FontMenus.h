#pragma once

#include "gui/menus/FontMenuItem.h"

#include <QStringList>

class MenuBar1;
class QMenu;
class QTextCharFormat;
class QTextEdit;

// Fills the Text menu's Font and Size submenus once at start-up. Their entries
// are enabled only while the front window can apply them; as a submenu opens,
// the font and the size of the front note window's selection are ticked.
class FontMenus
{
public:
    static const QStringList& sizes();

    // Appends one entry per installed font family (FontFamilyNames), in sorted
    // order; returns the names.
    static QStringList BuildFontMenu(MenuBar1& bar, const FontMenuItem::FrontWindow& frontWindow);
    static void BuildSizeMenu(MenuBar1& bar, const FontMenuItem::FrontWindow& frontWindow);

    enum class Mark
    {
        Font,
        Size,
    };
    // The text an item must bear to be ticked: the font's name, or the size
    // as a number ("12", "10.5").
    static QString markText(const QTextCharFormat& format, Mark mark);
    // Ticks the items whose text matches noteText's selection, letter case
    // not regarded, and unticks the rest; no note text changes nothing.
    static void refreshMarks(QMenu& menu, const QTextEdit* noteText, Mark mark);
};
