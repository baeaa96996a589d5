#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The main window's place and size from the stored records "MainWinLoc"
// (top and left, "52,7") and "WindowDimensions" (placement code, width and
// height, "0,785,478"), and the size record the window keeps after a resize.
// Places are the window content's top-left corner in screen coordinates.
class WindowPlacement
{
public:
    static constexpr int LowestTop = 50;
    static constexpr int LowestLeft = 0;

    struct Opening
    {
        QPoint topLeft; // x is the left edge, y the top edge
        QSize size;
        // The size record after the opening: a record with fewer than three
        // entries is replaced by "0,792,503", a longer one stays as it was.
        QList<int> sizeRecord;
    };

    // The stored place with its lower bounds (top 50, left 0); a missing or
    // non-numeric field counts as 0. No upper bound.
    static QPoint storedPlace(const QString& mainWinLoc);

    // The stored size: entries 1 and 2 of the record, each outside the
    // window's limits (780 to 32000 wide, 400 to 32000 high) replaced by the
    // minimum. A record of fewer than three entries counts as empty and gives
    // the design size 792 by 503.
    static QSize storedSize(const QList<int>& windowDimensions);
    static bool sizeRecordUsable(const QList<int>& windowDimensions);

    // A place moved onto the available screen that holds it: onto the screen
    // that contains the place, else the one the window overlaps most, else
    // the first (the primary). The whole frame is kept on that screen where
    // it fits; a window larger than the screen keeps its top-left corner on
    // it. No screens: the place stays.
    static QPoint ontoScreen(const QPoint& topLeft,
                             const QSize& size,
                             const QList<QRect>& availableScreens,
                             const QMargins& frame = {});

    // Everything the opening needs: the place (bounded, then moved onto a
    // screen), the size and the size record to keep.
    static Opening opening(const QString& mainWinLoc,
                           const QList<int>& windowDimensions,
                           const QList<QRect>& availableScreens,
                           const QMargins& frame = {});

    // The record after a resize: exactly the placement code 0, the width and
    // the height.
    static QList<int> sizeRecord(const QSize& size);

    // A window minimized with its top above the screen's edge comes back at 1.
    static int topAfterMinimize(int top);
};
