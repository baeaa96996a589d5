#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// Opens top-level windows wholly on the screen by the one rule of WindowFit:
// the window's size cut to the available area of its screen, never below its
// minimum, and its frame moved inside that area. Places are frame places, as
// QWidget::pos() gives them.
namespace ScreenPlacement {

// The window at `frameTopLeft` with its current size, fitted.
void place(QWidget* window, const QPoint& frameTopLeft);
// The window centred over `anchor`'s frame, fitted.
void centreOver(QWidget* window, const QWidget* anchor);
// The window where it stands, fitted.
void keepOnScreen(QWidget* window);
// The window where it stands, moved but never resized: as much of its frame
// as the screen holds, its top-left corner always, on the available area.
void moveOnScreen(QWidget* window);
// The window beside `anchor`'s frame (besideFrame), narrowed where that
// makes it fit, then fitted; centred on the screen while the anchor is hidden.
void beside(QWidget* window, const QWidget* anchor);
// The same beside a frame given in screen coordinates, on the screen that holds it.
void beside(QWidget* window, const QRect& anchorFrame);

// The frame the window system draws around the window: its own once it is
// known, else that of another shown application window, else a title bar.
QMargins frameOf(const QWidget* window);

} // namespace ScreenPlacement
