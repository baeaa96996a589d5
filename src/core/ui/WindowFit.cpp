/*
 * Places a window by choosing a screen for its outer frame, then cutting and shifting it to fit
 * there. Callers pass client geometry: the margins are added for choosing and moving, and taken
 * off again for the result. clientPlace starts from a frame corner instead, and turns it into such
 * a request first.
 */
#include "core/ui/WindowFit.h"

#include <algorithm>

namespace WindowFit {

namespace {

    // The start that puts [start, start + length) inside [low, high); one that
    // cannot fit starts at low.
    int within(int start, int length, int low, int high)
    {
        // The outer max has the last word: with low 0, high 100 and length 120, high - length is
        // -20, so the start becomes 0.
        return std::max(low, std::min(start, high - length));
    }

} // namespace

QRect screenFor(const QRect& frame, const QList<QRect>& availableScreens)
{
    if (availableScreens.isEmpty()) {
        return QRect();
    }
    QRect screen = availableScreens.first();
    qint64 overlap = 0;
    for (const QRect& candidate : availableScreens) {
        // The corner decides at once, even over an earlier screen with a larger overlap.
        if (candidate.contains(frame.topLeft())) {
            return candidate;
        }
        const QRect common = candidate.intersected(frame);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // Strictly larger, so the earlier screen wins a tie and the first one stays when nothing
        // overlaps.
        if (area > overlap) {
            overlap = area;
            screen = candidate;
        }
    }
    return screen;
}

QRect fitted(const Request& request, const QRect& available)
{
    if (available.isEmpty()) {
        return request.geometry;
    }
    const QMargins& frame = request.frame;
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    // The minimum is applied last so that it wins over the room.
    const QSize size = request.geometry.size().boundedTo(room).expandedTo(request.minimum);
    const QRect wanted = QRect(request.geometry.topLeft(), size).marginsAdded(frame);
    // The end is left plus width because QRect::right() lies one short of the exclusive end that
    // within expects.
    const int left = within(wanted.left(), wanted.width(), available.left(), available.left() + available.width());
    const int top = within(wanted.top(), wanted.height(), available.top(), available.top() + available.height());
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

QRect fitted(const Request& request, const QList<QRect>& availableScreens)
{
    return fitted(request, screenFor(request.geometry.marginsAdded(request.frame), availableScreens));
}

QRect clientPlace(const QPoint& frameTopLeft,
                  const QSize& size,
                  const QMargins& frame,
                  const QSize& minimum,
                  const QList<QRect>& availableScreens)
{
    const Request request { QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size), frame, minimum };
    return fitted(request, availableScreens);
}

} // namespace WindowFit
