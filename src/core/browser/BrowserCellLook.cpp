#include "core/browser/BrowserCellLook.h"

#include "core/app/WindowThemeObject.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

QList<QColor> parseGradient(const char* text)
{
    QList<QColor> colours;
    for (const QString& colour : QString::fromLatin1(text).split(QLatin1Char(','))) {
        const QStringList parts = colour.split(QLatin1Char('.'));
        colours.append(QColor(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt()));
    }
    return colours;
}

const QList<QColor>& gradientColours(bool focused)
{
    // clang-format off
    static const QList<QColor> s_focused = parseGradient(
        "76.127.197,99.147.212,97.145.210,91.140.207,84.134.203,75.126.197,72.120.195,67.117.191,63.113.189,"
        "59.109.187,55.105.184,51.101.181,47.97.178,44.93.176,39.90.174,38.87.171,35.85.170");
    static const QList<QColor> s_unfocused = parseGradient(
        "147.159.191,162.175.206,161.174.205,157.171.202,151.166.197,146.160.193,144.158.191,139.155.189,"
        "137.151.186,134.149.183,130.147.181,127.142.178,125.140.177,121.136.173,120.136.173,117.134.172,115.133.169");
    // clang-format on
    return focused ? s_focused : s_unfocused;
}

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
    if (list == BrowserList::DetailsTable && row.toDoView) {
        return row.exists && row.groupRow ? theme.DetailsTableBackColor : QColor(Qt::white);
    }
    if (list == BrowserList::DetailsTable && row.exists && row.flagged) {
        return theme.FlagColor;
    }
    if (row.row % 2 == 0 || !alternates(list, theme)) {
        return tableColour(list, theme);
    }
    return QColor(Qt::white);
}

} // namespace

bool BrowserCellLook::isBuiltInThemeName(const QString& name)
{
    return name.left(8).toLower() == QLatin1String("built-in");
}

QColor BrowserCellLook::gradientColor(int pixelRow, bool focused)
{
    const QList<QColor>& colours = gradientColours(focused);
    return colours.at(std::clamp(pixelRow, 0, int(colours.size()) - 1));
}

BrowserCellLook BrowserCellLook::forCell(BrowserList list, const WindowThemeObject& theme, const Row& row)
{
    BrowserCellLook look;
    if (!row.selected) {
        look.fill = unselectedFill(list, theme, row);
        return look;
    }
    look.bold = row.listHasFocus;
    if (isBuiltInThemeName(theme.Name)) {
        look.gradient = true;
        look.focusedGradient = row.listHasFocus;
        // The text of a selected row reads white on the gradient.
        look.text = QColor(Qt::white);
    } else {
        look.fill = row.listHasFocus ? theme.WindowHiliteColorInFocus : theme.WindowHiliteColorNotInFocus;
    }
    return look;
}
