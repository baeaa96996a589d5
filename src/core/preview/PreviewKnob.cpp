#include "core/preview/PreviewKnob.h"

#include <algorithm>

namespace PreviewKnob {

namespace {

    constexpr int s_toDoTopRoom = 100;
    constexpr int s_toDoBottomRoom = 50;
    constexpr int s_topGrey = 140;
    constexpr int s_bottomGrey = 85;
    constexpr int s_lightest = 252;
    constexpr int s_darkest = 190;
    constexpr int s_gripHalfWidth = 6;
    constexpr int s_gripHalfHeight = 2;

    QColor grey(int level)
    {
        return QColor(level, level, level);
    }

} // namespace

std::optional<int> proposedTop(int knobTop, int eventY, int yOffset, const std::optional<ToDoBounds>& bounds)
{
    const int pointerY = knobTop + eventY;
    // The pointer's own row is compared, not the proposed Top.
    if (pointerY == knobTop) {
        return std::nullopt;
    }
    if (bounds
        && !(bounds->canvasTop + s_toDoTopRoom < pointerY
             && pointerY < bounds->canvasTop + bounds->canvasHeight - s_toDoBottomRoom)) {
        return std::nullopt;
    }
    return pointerY - yOffset;
}

QList<std::optional<QColor>> rowColors(int height)
{
    QList<std::optional<QColor>> rows;
    if (height <= 0) {
        return rows;
    }
    rows.resize(height);
    rows[0] = grey(s_topGrey);
    // A knob taller than the grey range would never step down; one level per row
    // at least keeps the gradient finite, and rows below the knob are not drawn.
    const int step = std::max(1, (s_lightest - s_darkest) / height);
    int row = 1;
    for (int level = s_lightest; level >= s_darkest && row + 1 < height; level -= step) {
        ++row;
        rows[row] = grey(level);
    }
    rows[height - 1] = grey(s_bottomGrey);
    return rows;
}

QPoint gripTopLeft(const QSize& knobSize)
{
    return QPoint(knobSize.width() / 2 - s_gripHalfWidth, knobSize.height() / 2 - s_gripHalfHeight);
}

} // namespace PreviewKnob
