/*
 * Works out where dialogs and side windows open, from plain rectangles and sizes, so nothing here
 * touches a window. Each function returns a position or frame for the caller to apply.
 */
#include "core/ui/DialogPlacement.h"

#include "core/ui/WindowFit.h"

#include <algorithm>

std::optional<QPoint> centredTopLeft(int screenCount, bool anchorVisible, const QRect& anchor, const QSize& own)
{
    if (screenCount <= 1 || !anchorVisible) {
        return std::nullopt;
    }
    const int top = anchor.top() + anchor.height() / 2 - own.height() / 2;
    const int left = anchor.left() + anchor.width() / 2 - own.width() / 2;
    return QPoint(left, top);
}

QPoint
pointerTopLeft(const QPoint& pointer, const QSize& own, const QMargins& frame, const QList<QRect>& availableScreens)
{
    const QPoint inner(frame.left(), frame.top());
    WindowFit::Request request;
    // The request holds the area inside the frame, so the frame's left and top are added here and
    // taken off again from the result.
    request.geometry = QRect(pointer - QPoint(own.width() / 2, own.height() / 2) + inner, own);
    request.frame = frame;
    request.minimum = own;
    QRect screen = WindowFit::screenFor(request.geometry.marginsAdded(frame), availableScreens);
    for (const QRect& candidate : availableScreens) {
        if (candidate.contains(pointer)) {
            screen = candidate;
            break;
        }
    }
    return WindowFit::fitted(request, screen).topLeft() - inner;
}

QRect besideFrame(const QRect& otherFrame, const QSize& ownFrame, int minimumWidth, const QRect& available)
{
    const int top = otherFrame.top();
    // QRect::right() is the last column inside, so the difference is the number of free columns
    // and the neighbour starts at right() + 1.
    const int rightRoom = available.right() - otherFrame.right();
    const int leftRoom = otherFrame.left() - available.left();
    const int least = std::min(minimumWidth, ownFrame.width());
    const auto right = [&](int width) { return QRect(otherFrame.right() + 1, top, width, ownFrame.height()); };
    const auto left = [&](int width) { return QRect(otherFrame.left() - width, top, width, ownFrame.height()); };
    if (rightRoom >= ownFrame.width()) {
        return right(ownFrame.width());
    }
    if (leftRoom >= ownFrame.width()) {
        return left(ownFrame.width());
    }
    // With 300 free on the right, 200 on the left, a width of 400 and a minimum of 250, the window
    // opens on the right, 300 wide.
    if (rightRoom >= least && rightRoom >= leftRoom) {
        return right(rightRoom);
    }
    if (leftRoom >= least) {
        return left(leftRoom);
    }
    if (rightRoom >= leftRoom) {
        // Full width again, flush with the area's edge, so it overlaps the other window.
        return QRect(available.right() + 1 - ownFrame.width(), top, ownFrame.width(), ownFrame.height());
    }
    return QRect(available.left(), top, ownFrame.width(), ownFrame.height());
}
