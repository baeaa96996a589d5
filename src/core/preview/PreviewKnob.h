#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>

#include <optional>

// The maths of the section splitter knobs: where a drag asks the section
// layout to put a knob, and the rows a knob paints. Mouse coordinates of a
// knob's events are relative to the knob; the rest is in window coordinates.
namespace PreviewKnob {

// The to-do knob may only be dragged well inside TodoCanvas.
struct ToDoBounds
{
    int canvasTop = 0;
    int canvasHeight = 0;
};

// The Top to propose for a drag event at eventY of a knob whose Top is
// knobTop, grabbed yOffset below its top (the press's y); none when the event
// makes no call: the pointer lies on the knob's topmost row or, for the to-do
// knob, not strictly between TodoCanvas's Top + 100 and its bottom - 50.
std::optional<int> proposedTop(int knobTop, int eventY, int yOffset, const std::optional<ToDoBounds>& bounds = {});

// The colour of each pixel row of a knob this tall, top first; none where the
// row shows the erased background. Each row spans the knob's width.
QList<std::optional<QColor>> rowColors(int height);

// Where the top-left corner of the grip picture goes.
QPoint gripTopLeft(const QSize& knobSize);

} // namespace PreviewKnob
