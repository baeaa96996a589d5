/*
 * Picks the look of a browser cell by a fixed precedence: selection, then the to-do view, then the
 * flag, then striping. A selected row takes the whole shared themed look; for other rows only the
 * fill is set, and the rest keeps its defaults.
 */
#include "core/browser/BrowserCellLook.h"

#include "core/app/WindowThemeObject.h"

namespace {

QColor tableColour(BrowserList list, const WindowThemeObject& theme)
{
    switch (list) {
    case BrowserList::CategoryTable:
        return theme.CategoryTableBackColor;
    case BrowserList::TitleTable:
        return theme.TitleTableBackColor;
    case BrowserList::DetailsTable:
        break;
    }
    return theme.DetailsTableBackColor;
}

bool alternates(BrowserList list, const WindowThemeObject& theme)
{
    switch (list) {
    case BrowserList::CategoryTable:
        return theme.CategoryAltBackColor;
    case BrowserList::TitleTable:
        return theme.TitleAltBackColor;
    case BrowserList::DetailsTable:
        break;
    }
    return theme.DetailsAltBackColor;
}

QColor unselectedFill(BrowserList list, const WindowThemeObject& theme, const BrowserCellLook::Row& row)
{
    // The to-do view is settled first, so neither flag colour nor striping reaches it.
    if (list == BrowserList::DetailsTable && row.toDoView) {
        return row.exists && row.groupRow ? theme.DetailsTableBackColor : QColor(Qt::white);
    }
    if (list == BrowserList::DetailsTable && row.exists && row.flagged) {
        return theme.FlagColor;
    }
    // Rows count from 0: rows 0, 2 and 4 take the table colour, and rows 1 and 3 turn white only
    // when the theme alternates this list.
    if (row.row % 2 == 0 || !alternates(list, theme)) {
        return tableColour(list, theme);
    }
    return QColor(Qt::white);
}

} // namespace

BrowserCellLook BrowserCellLook::forCell(BrowserList list, const WindowThemeObject& theme, const Row& row)
{
    BrowserCellLook look;
    if (row.selected) {
        static_cast<ThemedRowLook&>(look) = selected(theme, row.listHasFocus);
    } else {
        look.fill = unselectedFill(list, theme, row);
    }
    return look;
}
