#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window opens: all of it, the frame the window system draws around
// it included, inside the available area of one screen (the screen less its
// panels). One rule for every window the program places itself.
namespace WindowFit {

struct Request
{
    QRect geometry; // the wanted place and size, without the frame
    QMargins frame; // what the window system adds on each side
    QSize minimum; // the smallest size the window allows, without the frame
};

// The available area a frame opens on: the one that holds its top-left
// corner, else the one it overlaps most, else the first. Empty without any.
QRect screenFor(const QRect& frame, const QList<QRect>& availableScreens);

// The geometry, without the frame, that the window takes on `available`: its
// size cut to what the area leaves inside the frame, but never below its
// minimum, then moved the shortest way to lie inside the area. A window whose
// minimum is larger than the area keeps its top-left corner, title bar and
// all, on the area. An empty area changes nothing.
QRect fitted(const Request& request, const QRect& available);

// The same on the screen that screenFor picks.
QRect fitted(const Request& request, const QList<QRect>& availableScreens);

// The client's geometry for a window of `size` whose frame, of these
// margins, is wanted at `frameTopLeft`: fitted as above, on the screen that
// screenFor picks. A window system is handed this place before the window
// shows, so the title bar lies inside the area whether it reads the place
// as the frame's or the client's.
QRect clientPlace(const QPoint& frameTopLeft,
                  const QSize& size,
                  const QMargins& frame,
                  const QSize& minimum,
                  const QList<QRect>& availableScreens);

} // namespace WindowFit
