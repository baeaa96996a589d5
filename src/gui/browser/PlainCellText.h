#pragma once

class QPainter;
class QStyle;
class QStyleOptionViewItem;

// A list cell's text drawn from one shaping (three when elided) instead of
// the style's four.
// The style lays a cell's text out for its size, again to see whether it
// must be elided, a third time to draw it (and shapes it once more there),
// which is most of a list's paint. A cell of one line (elided as the style
// elides it when too wide), with no check box or icon, left or right
// aligned, under a style that draws its cells as the common style does,
// comes out pixel for pixel as the style draws it; any other cell is left
// to the style.
namespace PlainCellText {

// True when it drew the cell (text only: nothing else of the cell is drawn
// for such a cell); false when the caller must let the style draw it.
bool draw(QPainter* painter, const QStyleOptionViewItem& option, const QStyle* style);

} // namespace PlainCellText
