#include "core/ui/DialogPlacement.h"

std::optional<QPoint> centredTopLeft(int screenCount, bool anchorVisible, const QRect& anchor, const QSize& own)
{
    if (screenCount <= 1 || !anchorVisible) {
        return std::nullopt;
    }
    const int top = anchor.top() + anchor.height() / 2 - own.height() / 2;
    const int left = anchor.left() + anchor.width() / 2 - own.width() / 2;
    return QPoint(left, top);
}
