#pragma once

#include <QList>
#include <QPoint>
#include <QSize>

// The splitter grip: two edge lines and a grey gradient across its thickness,
// and the knob picture near its middle. A grip is horizontal when it is wider
// than high; any other grip, a square one included, is vertical.
namespace GripGeometry {

constexpr int NearEdgeLevel = 140;
constexpr int FarEdgeLevel = 85;

bool isHorizontal(const QSize& size);
// The height of a horizontal grip, the width of a vertical one.
int thickness(const QSize& size);

// The grey level at each position across the thickness, from the near edge;
// -1 where the grip paints nothing. A grip of thickness 0 or less has none
// (and no gradient step to divide by).
QList<int> levels(int thickness);

// Where the knob picture's top-left corner goes.
QPoint knobPlace(const QSize& size);

} // namespace GripGeometry
