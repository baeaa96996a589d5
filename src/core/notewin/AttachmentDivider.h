#pragma once

#include <QPoint>
#include <QRect>

// The attachment section of a note window as plain geometry: the list, the
// knob under it and the note text, and what opening, closing and dragging
// the knob do to them. The note text's bottom edge never moves.
namespace AttachmentDivider {

constexpr int s_bottomStrip = 31; // under the note text
constexpr int s_dragMargin = 70; // the knob keeps this far from the list's top and the text's bottom

struct Layout
{
    int listTop = 0;
    int listHeight = 0;
    int knobTop = 0;
    int notesTop = 0;
    int notesHeight = 0;
};

// A press at point hits a knob rectangle, right and bottom edges included.
bool hitsKnob(const QRect& knob, const QPoint& point);

// The section opened with the list listHeight tall below listTop, in a
// content area windowHeight tall: the text 18 pixels under the list, the
// knob 11 pixels above the text.
Layout open(int listTop, int listHeight, int windowHeight);
// The section closed: the text 21 pixels under the triangle's top.
Layout close(const Layout& now, int disclosureTop, int windowHeight);

// One drag step to pointer y, pressed yOffset pixels below the knob's top.
// The pointer is held within the list's top + 70 and the text's bottom − 70
// (the second bound wins when they cross); the gaps above and below the knob
// stay, and no height falls below zero.
Layout drag(const Layout& now, int y, int yOffset);

} // namespace AttachmentDivider
