#include "core/ui/DialogPlacement.h"

#include "core/ui/WindowFit.h"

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
