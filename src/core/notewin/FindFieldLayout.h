#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// Where the note window's find field draws its parts, for a container of a
// given size. The field is drawn from 24 x 22 cap pictures; the rectangles
// the mouse handling hit-tests are also kept as "l|t|b|r" texts, read back
// field by field, so a rectangle not drawn yet reads as zeros.
class FindFieldLayout
{
public:
    static constexpr int s_minHeight = 47;
    static constexpr int s_minWidth = 49;

    struct Ring
    {
        QRect rect;
        int cornerWidth = 0;
        int cornerHeight = 0;
        int red = 0;
        int green = 0;
        int blue = 0;
    };

    // The container's size once painted: at least 49 x 47.
    static QSize grown(const QSize& size);

    static QPoint leftCapAt() { return { 15, 15 }; }
    // The menu glyph's box, left|top|bottom|right.
    static QString dropDownText() { return QStringLiteral("15|15|37|39"); }
    // The inner text field, moved right as far as the container moved since it opened.
    static QRect innerField(int width, int movedRight);
    // The middle band's white part; the grey lines above and below it span the same columns.
    static QRect band(int width);
    static QPoint rightCapAt(int width);
    // The clear button's box, left|top|bottom|right.
    static QString clearButtonText(int width);
    // The three focus outlines, innermost first.
    static QList<Ring> focusRings(int width);
    // The outermost ring as left|top|width|height.
    static QString focusRingText(int width);

    // "a|b|c|d" from four numbers.
    static QString joined(int a, int b, int c, int d);
    // Field n (1-based) of an "a|b|c|d" text; 0 when missing or empty.
    static int field(const QString& text, int n);
    // Whether (x, y) lies in a left|top|bottom|right box, edges included;
    // never in an empty one.
    static bool hits(const QString& ltbr, int x, int y);
};
