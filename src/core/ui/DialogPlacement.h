#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where a small dialog goes when it opens over the main window. It is centred
// only when several screens are attached and the main window is visible; with
// one screen the window system's own placement stands (empty result).
// Halves are whole-number divisions that drop the remainder.
std::optional<QPoint> centredTopLeft(int screenCount, bool anchorVisible, const QRect& anchor, const QSize& own);

// Where a dialog goes that its caller centres on the mouse pointer: the
// frame's top-left at the pointer less half the dialog's own size, then moved
// the shortest way so that the whole frame lies on the available area of the
// pointer's screen; a pointer off every area takes the screen the frame
// would start on.
QPoint
pointerTopLeft(const QPoint& pointer, const QSize& own, const QMargins& frame, const QList<QRect>& availableScreens);

// Where a window goes that opens beside another (the help, the Address Book),
// as its whole frame, title bar included: just right of the other's frame,
// tops level, when it fits on `available` there; else just left of it; else
// narrowed to the room on the right or the left, down to its minimum; else on
// the side with more room, as far out as the area lets it, so that it covers
// as little of the other as it can.
QRect besideFrame(const QRect& otherFrame, const QSize& ownFrame, int minimumWidth, const QRect& available);
