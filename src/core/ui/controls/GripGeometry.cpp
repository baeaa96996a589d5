/*
 * Derives a splitter grip's grey levels and knob position from its size, with the shorter side as
 * the thickness.
 */
#include "core/ui/controls/GripGeometry.h"

namespace GripGeometry {

namespace {

    constexpr int LightLevel = 252;
    constexpr int DarkestGradient = 190;

} // namespace

bool isHorizontal(const QSize& size)
{
    return size.height() < size.width();
}

int thickness(const QSize& size)
{
    return isHorizontal(size) ? size.height() : size.width();
}

QList<int> levels(int thickness)
{
    if (thickness <= 0) {
        return {};
    }
    QList<int> result(thickness, -1);
    result[0] = NearEdgeLevel;
    // Whole-number division: thickness 8 gives 62 / 8 = 7, so positions 2, 3 and 4 get 252, 245
    // and 238. Above 62 the step is 0 and only the edge lines are painted.
    const int step = (LightLevel - DarkestGradient) / thickness;
    if (step > 0) {
        // The k-th level lies at position k + 1; position 1 stays unpainted.
        for (int level = LightLevel, position = 2; level >= DarkestGradient && position < thickness;
             level -= step, ++position) {
            result[position] = level;
        }
    }
    // Written last, so the far edge replaces a gradient level there, and the near edge at
    // thickness 1.
    result[thickness - 1] = FarEdgeLevel;
    return result;
}

QPoint knobPlace(const QSize& size)
{
    if (isHorizontal(size)) {
        return QPoint(size.width() / 2 - 16, size.height() / 2 - 1);
    }
    return QPoint(size.width() / 2 - 2, size.height() / 2 - 6);
}

} // namespace GripGeometry
