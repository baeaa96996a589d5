/*
 * Decides how a selected list row is painted and supplies the colours of its gradient. selected()
 * goes by the theme's name: the built-in prefix gives the gradient and white text, another name a
 * solid fill chosen by focus. gradientColor() reads one colour per pixel row from two tables that
 * are parsed from text on first use and then kept.
 */
#include "core/app/ThemedRowLook.h"

#include "core/app/WindowThemeObject.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

QList<QColor> parseGradient(const char* text)
{
    QList<QColor> colours;
    // An entry is red, green and blue in decimal: "76.127.197" becomes QColor(76, 127, 197). A
    // part that is absent would read as 0.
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

} // namespace

ThemedRowLook ThemedRowLook::selected(const WindowThemeObject& theme, bool listHasFocus)
{
    ThemedRowLook look;
    look.bold = listHasFocus;
    if (isBuiltInThemeName(theme.Name)) {
        look.gradient = true;
        look.focusedGradient = listHasFocus;
        // The text of a selected row reads white on the gradient.
        look.text = QColor(Qt::white);
    } else {
        // The text colour is not set here, so it keeps the default black.
        look.fill = listHasFocus ? theme.WindowHiliteColorInFocus : theme.WindowHiliteColorNotInFocus;
    }
    return look;
}

bool ThemedRowLook::isBuiltInThemeName(const QString& name)
{
    // "built-in" has eight characters, so the rest of the name is ignored. A shorter name is
    // compared whole and does not match.
    return name.left(8).toLower() == QLatin1String("built-in");
}

QColor ThemedRowLook::gradientColor(int pixelRow, bool focused)
{
    const QList<QColor>& colours = gradientColours(focused);
    // Rows beyond the table take its nearest end, which keeps at() in range: -3 reads entry 0 and
    // 40 reads entry 16.
    return colours.at(std::clamp(pixelRow, 0, int(colours.size()) - 1));
}
