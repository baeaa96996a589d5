/*
 * Turns remembered texts into a window size and toolbar and header states, and places the next
 * window of a cascade. fieldNumber does the reading for both kinds of text; the two After
 * functions then combine a state with the present visibility.
 */
#include "core/notewin/NoteWindowStartState.h"

#include "core/text/LeadingNumber.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace NoteWindowStartState {

int fieldNumber(const QString& text, QChar separator, int field)
{
    const QStringList fields = text.split(separator);
    if (field < 1 || field > fields.size()) {
        return 0;
    }
    return int(LeadingNumber::whole(fields.at(field - 1), LeadingNumber::Signed, std::numeric_limits<int>::max()));
}

std::optional<QSize> rememberedSize(const QString& text, const QSize& minimum, const QSize& screen)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const auto bounded
        = [](int value, int low, int high) { return std::max(low, std::min(value, std::max(low, high))); };
    // The minimum wins over a smaller screen: a minimum of 480 on a screen 400 wide gives 480.
    return QSize(bounded(fieldNumber(text, u'|', 1), minimum.width(), screen.width()),
                 bounded(fieldNumber(text, u'|', 2), minimum.height(), screen.height()));
}

ToolbarHeader toolbarHeaderState(const QString& text)
{
    // A missing field reads as 0, which means switch over, so "1" shows the toolbar and toggles
    // the header.
    return { fieldNumber(text, u',', 1), fieldNumber(text, u',', 2) };
}

bool toolbarShownAfter(int state, bool shownNow)
{
    switch (state) {
    case 0:
        return !shownNow;
    case 1:
        return true;
    case -1:
        return false;
    default:
        return shownNow;
    }
}

bool headerExpandedAfter(int state, bool expandedNow)
{
    if (state == 0) {
        return !expandedNow;
    }
    return state != -1;
}

QPoint cascadeFrom(const QPoint& lastTopLeft, const QRect& available)
{
    int top = lastTopLeft.y() + 20;
    int left = lastTopLeft.x() + 20;
    // Each axis restarts on its own. In an area from 0 to 600, a last top of 570 gives 590, beyond
    // 580, so top returns to 20 while left may go on.
    if (top < available.top() || top > available.top() + available.height() - 20) {
        top = available.top() + 20;
    }
    if (left < available.left() || left > available.left() + available.width() - 20) {
        left = available.left() + 20;
    }
    return { left, top };
}

} // namespace NoteWindowStartState
