#include "core/notewin/ToDoPaneGeometry.h"

#include <cmath>

namespace ToDoPaneGeometry {

int knobTopOf(int height, double share)
{
    return int(std::floor(height * share));
}

int knobTopOnShow(int height, double share)
{
    return int(std::lround(height * share));
}

Output ArrangeToDoItems(const Input& in)
{
    Output out;
    const int w = in.window.width();
    const int h = in.window.height();
    const int left = in.sepBarLeft + in.sepBarWidth + 5;
    const int paneWidth = w - (in.sepBarLeft + 5);
    const int labelLeft = left + 3;

    out.toDoView = QRect(w - (in.viewCheckWidth + 5), 2, in.viewCheckWidth, in.popupHeight);
    out.sortPopup = QRect(left, 1, out.toDoView.left() - (left + 5), in.popupHeight);
    out.remove = QRect(QPoint(w - (in.button.width() + 20), h - (in.button.height() + 5)), in.button);
    out.add = QRect(QPoint(out.remove.left() - (in.button.width() + 5), out.remove.top()), in.button);

    // The detail rows, stacked upwards from the buttons.
    const int beside = labelLeft + in.label.width() + 2;
    int rowTop = out.remove.top() + 3;
    if (in.calendarRow) {
        out.calendarLabel = QPoint(labelLeft, rowTop);
        out.calendarName = QPoint(beside, rowTop);
        out.calendarArrow = QPoint(beside + in.calendarWidth, rowTop + 4);
        rowTop -= in.label.height() + 1;
    }
    out.dueDateLabel = QPoint(labelLeft, rowTop);
    out.dueDate = QPoint(labelLeft + in.label.width() - 2, rowTop);
    out.dueDateArrow = QPoint(out.dueDate.x() + in.dueDateWidth + 2, rowTop + 4);
    rowTop -= in.label.height();
    out.priorityLabel = QPoint(labelLeft, rowTop);
    out.priority = QPoint(beside, rowTop);
    out.priorityArrow = QPoint(beside + in.priorityWidth, rowTop + 4);
    rowTop -= in.label.height();
    out.completedLabel = QPoint(labelLeft, rowTop);
    out.status = QPoint(beside, rowTop);

    // The list ends 4 pixels above the knob; the text starts 2 pixels above
    // its bottom edge and ends 8 above the completed row. Their heights add
    // up to the same whatever the knob's top, so the nearest allowed top is
    // found directly.
    const int listTop = out.sortPopup.bottom() + 1 + 6;
    const auto listHeight = [&](int k) { return k - (listTop + 4); };
    const auto textTop = [&](int k) { return k + in.knobHeight - 2; };
    const auto textHeight = [&](int k) { return out.completedLabel.y() - (textTop(k) + 8); };
    const int lowest = listTop + 4 + minimumPartHeight;
    const int highest = out.completedLabel.y() - 8 - minimumPartHeight - (in.knobHeight - 2);
    int k = in.knobTop != 0 ? in.knobTop : knobTopOf(h, in.share);
    if (lowest <= highest) {
        k = qBound(lowest, k, highest);
    } else if (k < lowest && k <= highest) {
        k = highest + 1; // both too short from here on: the correction gives up
    } else if (k > highest && k >= lowest) {
        k = lowest - 1;
    }
    out.knobTop = k;
    out.knob = QRect(left, k, paneWidth, in.knobHeight);
    out.list = QRect(left, listTop, paneWidth - 2, listHeight(k));
    out.toDoString = QRect(left + 1, textTop(k), paneWidth, textHeight(k));
    return out;
}

} // namespace ToDoPaneGeometry
