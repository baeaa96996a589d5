#pragma once

#include <QColor>
#include <QString>

struct WindowThemeObject;

// How a row of a list painted in the colour theme looks: its background (a
// solid colour, or for a selected row under a built-in theme a gradient of 17
// colours from the top pixel row down) and its text. Every themed list paints
// a selected row alike: the theme's highlight colour or, under a built-in
// theme, the gradient with white text; bold while the list has the focus.
struct ThemedRowLook
{
    bool gradient = false;
    bool focusedGradient = false;
    QColor fill; // used when gradient is false
    QColor text = Qt::black;
    bool bold = false;

    static ThemedRowLook selected(const WindowThemeObject& theme, bool listHasFocus);

    // A theme whose name starts with "built-in", in any letter case, so a
    // user's theme named "Built-in ..." paints as a built-in one.
    static bool isBuiltInThemeName(const QString& name);
    // Colour of pixel row y of a selected cell (the last colour from row 16 down).
    static QColor gradientColor(int pixelRow, bool focused);

    bool operator==(const ThemedRowLook&) const = default;
};
