#pragma once

#include "core/text/TextStyle.h"

#include <QList>
#include <QMetaType>

#include <optional>

// One item of the style pop-up or the Size menu, as a test table holds it:
// a style or a size in points.
struct StylePick
{
    std::optional<TextStyle> style;
    int points = 0;

    static StylePick of(TextStyle style) { return { style, 0 }; }
    static StylePick size(int points) { return { std::nullopt, points }; }

    // Whatever takes the style commands: a window or the text's actions.
    template <class Target> void applyTo(Target& target) const
    {
        if (style) {
            target.HandleCMForStyles(*style);
        } else {
            target.HandleCMForSize(points);
        }
    }
};

Q_DECLARE_METATYPE(StylePick)
