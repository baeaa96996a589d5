/*
 * Computes the rectangles and points for drawing and clicking a rounded search field from the
 * canvas width alone, keeping no state. The right-hand parts take their position from middle(), so
 * they move together when the canvas changes width, and drawn widths stop at 0 on a canvas too
 * narrow for them.
 */
#include "core/ui/controls/OvalSearchFieldLayout.h"

QRect OvalSearchFieldLayout::whiteField(int canvasWidth)
{
    return { 13, 11, qMax(0, middle(canvasWidth) + 7), 20 };
}

QList<OvalSearchFieldLayout::BandRow> OvalSearchFieldLayout::bandRows()
{
    QList<BandRow> rows;
    for (int y = 10; y <= 31; ++y) {
        switch (y) {
        case 10:
            rows.append({ y, 119, 119, 119 });
            break;
        case 11:
            rows.append({ y, 199, 199, 199 });
            break;
        case 12:
            rows.append({ y, 241, 241, 241 });
            break;
        case 31:
            rows.append({ y, 216, 216, 216 });
            break;
        default:
            rows.append({ y, 255, 255, 255 });
            break;
        }
    }
    return rows;
}

QPoint OvalSearchFieldLayout::rightCapAt(int canvasWidth)
{
    return { middle(canvasWidth) - 1, 10 };
}

QRect OvalSearchFieldLayout::clearBox(int childLeft, int canvasWidth)
{
    return { childLeft + middle(canvasWidth) + 5, canvasAt().y() + 10, 14, 14 };
}

bool OvalSearchFieldLayout::hitsClear(int childLeft, int canvasWidth, int x, int y)
{
    const QRect box = clearBox(childLeft, canvasWidth);
    // The box is in the host's horizontal coordinates, so x is moved there first. With childLeft 0
    // and a canvas of 231 the box starts at 168, and x from 169 to 191 hits.
    const int hostX = x + childLeft;
    return box.left() < hostX && hostX < box.left() + box.width() + 10 && box.top() < y
        && y < box.top() + box.height() + 10;
}

QRect OvalSearchFieldLayout::innerField(int childLeft, int canvasWidth)
{
    const int canvasLeftInHost = childLeft + canvasAt().x();
    // For childLeft 10 and a canvas of 231 the width is 163 - (15 + 34) = 114.
    return { 34, 14, qMax(0, middle(canvasWidth) - (canvasLeftInHost + 34)), 15 };
}

QRect OvalSearchFieldLayout::focusRing(int canvasWidth)
{
    return { 9, 9, qMax(0, middle(canvasWidth) + 15), 24 };
}
