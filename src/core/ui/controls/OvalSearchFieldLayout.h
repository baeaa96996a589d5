#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the rounded search field draws its parts. The field is drawn on its
// canvas, which sits at (5, 4) in the container and takes the host's width;
// the caps are 24 x 22 pictures, 10 pixels in from the canvas's left and top,
// and the middle of the field ends 68 pixels before the canvas's right edge.
// The host tells the field its own left (childLeft); the clear button's box
// and its hit test are in the host's horizontal coordinates.
class OvalSearchFieldLayout
{
public:
    struct BandRow
    {
        int y = 0;
        int red = 0;
        int green = 0;
        int blue = 0;
    };

    static constexpr QSize containerSize() { return { 231, 45 }; }
    static constexpr QPoint canvasAt() { return { 5, 4 }; }

    // The end of the middle band: the canvas's width less 68.
    static int middle(int canvasWidth) { return canvasWidth - 68; }
    // The white field behind the band, with 21 x 21 corners.
    static QRect whiteField(int canvasWidth);
    static constexpr int whiteCorner = 21;
    static constexpr QRect leftCap() { return { 10, 10, 24, 22 }; }
    // The band's rows from 10 to 31, each a line from x 33 to the middle.
    static QList<BandRow> bandRows();
    static constexpr int bandLeft = 33;
    static QPoint rightCapAt(int canvasWidth);
    // The clear button's box, 14 x 14.
    static QRect clearBox(int childLeft, int canvasWidth);
    // Whether a mouse-up at (x, y) in the container's coordinates falls on
    // the clear button: strictly inside the box grown by 10 on the right and
    // below, so it reacts over 23 pixels each way.
    static bool hitsClear(int childLeft, int canvasWidth, int x, int y);
    // The inner text field on the canvas: 34 in and 14 down, 15 high, ending
    // at the middle less the canvas's left in the host.
    static QRect innerField(int childLeft, int canvasWidth);
    // The focus ring's outline, one pixel outside the field, with 23 x 23 corners.
    static QRect focusRing(int canvasWidth);
    static constexpr int focusCorner = 23;
};
