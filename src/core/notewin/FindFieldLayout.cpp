/*
 * Derives the find field's geometry from the container width by fixed offsets. Boxes for hit tests
 * travel as text that joined() builds and field() takes apart again.
 */
#include "core/notewin/FindFieldLayout.h"

#include <QStringList>

QSize FindFieldLayout::grown(const QSize& size)
{
    return { qMax(size.width(), s_minWidth), qMax(size.height(), s_minHeight) };
}

QRect FindFieldLayout::innerField(int width, int movedRight)
{
    return { 43 + movedRight, 19, width - 94, 15 };
}

QRect FindFieldLayout::band(int width)
{
    return { 38, 18, width - 90, 18 };
}

QPoint FindFieldLayout::rightCapAt(int width)
{
    return { width - 52, 15 };
}

QString FindFieldLayout::clearButtonText(int width)
{
    // The third number is the bottom and the fourth the right edge: width 200 gives
    // "148|15|37|172".
    return joined(width - 52, 15, 37, width - 28);
}

QList<FindFieldLayout::Ring> FindFieldLayout::focusRings(int width)
{
    // clang-format off
    static const int s_colors[3][3] = { { 146, 185, 219 }, { 174, 200, 223 }, { 135, 206, 250 } };
    // clang-format on
    QList<Ring> rings;
    for (int i = 1; i <= 3; ++i) {
        Ring ring;
        // Each ring grows one pixel on every side. At width 200 the first is 159 x 24 at (14, 14)
        // and the third 163 x 28 at (12, 12), the same box focusRingText() gives; change both
        // together.
        ring.rect = QRect(15 - i, 15 - i, width - 43 + 2 * i, 22 + 2 * i);
        ring.cornerWidth = 30 + 3 * i;
        ring.cornerHeight = 19 + i;
        ring.red = s_colors[i - 1][0];
        ring.green = s_colors[i - 1][1];
        ring.blue = s_colors[i - 1][2];
        rings.append(ring);
    }
    return rings;
}

QString FindFieldLayout::focusRingText(int width)
{
    return joined(12, 12, width - 37, 28);
}

QString FindFieldLayout::joined(int a, int b, int c, int d)
{
    return QStringLiteral("%1|%2|%3|%4").arg(a).arg(b).arg(c).arg(d);
}

int FindFieldLayout::field(const QString& text, int n)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    if (n < 1 || n > parts.size()) {
        return 0;
    }
    return parts.at(n - 1).trimmed().toInt();
}

bool FindFieldLayout::hits(const QString& ltbr, int x, int y)
{
    // An element not drawn yet has no place to be pressed.
    if (ltbr.isEmpty()) {
        // Without this, an empty text would read as four zeros and (0, 0) would count as a hit.
        return false;
    }
    return field(ltbr, 1) <= x && x <= field(ltbr, 4) && field(ltbr, 2) <= y && y <= field(ltbr, 3);
}
