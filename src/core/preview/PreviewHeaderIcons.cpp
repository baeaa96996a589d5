/*
 * Works leftwards from the details table, so the flag's rectangle must be set before the lock's is
 * derived from it.
 */
#include "core/preview/PreviewHeaderIcons.h"

namespace PreviewHeaderIcons {

Placement place(bool flagged, bool encrypted, int detailsTableLeft, int categoryLabelTop)
{
    const int rightEdge = detailsTableLeft - TableGap;
    const int top = categoryLabelTop + LabelDrop;
    Placement placement;
    if (flagged) {
        placement.flagVisible = true;
        placement.flag = QRect(QPoint(rightEdge - (FlagSize.width() + IconGap), top), FlagSize);
    }
    if (encrypted) {
        // With detailsTableLeft 300 the lock starts at 265 beside a flag at 276, or at 279 alone.
        const int end = flagged ? placement.flag.left() : rightEdge;
        placement.lockVisible = true;
        placement.lock = QRect(QPoint(end - (LockSize.width() + IconGap), top), LockSize);
    }
    return placement;
}

} // namespace PreviewHeaderIcons
