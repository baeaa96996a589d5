/*
 * Computes every layout from the numbers passed in and keeps no state. open() sets the spacing;
 * drag() measures the gaps in the layout it receives and carries them on.
 */
#include "core/notewin/AttachmentDivider.h"

#include <algorithm>

namespace AttachmentDivider {

bool hitsKnob(const QRect& knob, const QPoint& point)
{
    // Sums are used because QRect::right() is x + width - 1, one pixel short of the edge accepted
    // here.
    return point.x() >= knob.x() && point.x() <= knob.x() + knob.width() && point.y() >= knob.y()
        && point.y() <= knob.y() + knob.height();
}

Layout open(int listTop, int listHeight, int windowHeight)
{
    Layout layout;
    layout.listTop = listTop;
    layout.listHeight = std::max(0, listHeight);
    layout.notesTop = listTop + layout.listHeight + 18;
    layout.notesHeight = std::max(0, windowHeight - s_bottomStrip - layout.notesTop);
    layout.knobTop = layout.notesTop - 11;
    return layout;
}

Layout close(const Layout& now, int disclosureTop, int windowHeight)
{
    Layout layout = now;
    layout.notesTop = disclosureTop + 21;
    layout.notesHeight = std::max(0, windowHeight - s_bottomStrip - layout.notesTop);
    return layout;
}

Layout drag(const Layout& now, int y, int yOffset)
{
    if (y == now.knobTop) {
        return now;
    }
    const int notesBottom = now.notesTop + now.notesHeight;
    // For example, open(100, 80, 600) puts the knob at 187 and the text at 198. Dragging to y 400
    // with offset 5 gives knob 395, list height 288, text top 406 and text height 163; the bottom
    // stays at 569.
    y = std::max(y, now.listTop + s_dragMargin);
    y = std::min(y, notesBottom - s_dragMargin);
    const int gapAbove = now.knobTop - (now.listTop + now.listHeight);
    const int gapBelow = now.notesTop - now.knobTop;
    Layout layout = now;
    layout.knobTop = y - yOffset;
    layout.listHeight = std::max(0, layout.knobTop - layout.listTop - gapAbove);
    layout.notesTop = layout.knobTop + gapBelow;
    layout.notesHeight = std::max(0, notesBottom - layout.notesTop);
    return layout;
}

} // namespace AttachmentDivider
