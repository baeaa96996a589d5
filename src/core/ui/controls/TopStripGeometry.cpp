#include "core/ui/controls/TopStripGeometry.h"

#include <QStringList>

#include <algorithm>

namespace TopStripGeometry {

namespace {

    // Left edges of the five buttons, in Button order.
    constexpr std::array<int, 5> ButtonLefts = { 217, 257, 297, 337, 377 };

    // The slider's four zones: x from, x to (both inclusive).
    struct Zone
    {
        int from;
        int to;
    };
    constexpr std::array<Zone, StatusCount> Zones = { { { 20, 63 }, { 64, 107 }, { 108, 151 }, { 152, 197 } } };

} // namespace

namespace {

    // The spaces of the strip's row: after the slider's area, between two
    // buttons, before the search field and right of it.
    struct Spaces
    {
        int afterSlider;
        int between;
        int beforeField;
        int right;
    };
    constexpr Spaces DesignSpaces = { 20, 9, 10, 24 };
    constexpr Spaces TightSpaces = { 6, 2, 6, 8 };
    constexpr int SliderRight = 197;

    // The buttons in the order they give way.
    constexpr std::array<Button, 5> GiveWayOrder
        = { Button::Fwd, Button::Back, Button::ToDo, Button::Lock, Button::Flag };

    // The field's left edge after the slider and `count` buttons.
    int fieldLeft(int count, const Spaces& spaces)
    {
        const int buttons = count > 0 ? spaces.afterSlider + count * ButtonWidth + (count - 1) * spaces.between : 0;
        return SliderRight + buttons + spaces.beforeField;
    }

    // The tight spaces grown by `slack` pixels towards the design's, the right
    // margin first and the spaces between the buttons last, so the buttons
    // close up before they move.
    Spaces grown(int count, int slack)
    {
        Spaces spaces = TightSpaces;
        const auto grow = [&slack](int& space, int design, int times) {
            if (times <= 0) {
                return;
            }
            const int step = std::min(design - space, slack / times);
            space += step;
            slack -= step * times;
        };
        grow(spaces.right, DesignSpaces.right, 1);
        grow(spaces.beforeField, DesignSpaces.beforeField, 1);
        grow(spaces.afterSlider, DesignSpaces.afterSlider, count > 0 ? 1 : 0);
        grow(spaces.between, DesignSpaces.between, count - 1);
        return spaces;
    }

    // The field with its left cap at `left` and a middle band `middle` wide.
    SearchFieldLayout fieldAt(int left, int middle)
    {
        SearchFieldLayout layout;
        layout.left = left;
        layout.middleWidth = middle;
        layout.leftCap = QPoint(left, FieldTop);
        layout.middle = QRect(left + CapWidth - 1, FieldTop, middle, CapHeight);
        // A strip too narrow for a middle band keeps an empty field rather than a
        // field of negative width.
        layout.inner = QRect(left + 30, 30, std::max(0, middle - 4), 15);
        layout.rightCap = QPoint(left + CapWidth - 1 + middle, FieldTop);
        layout.dropDown = QRect(QPoint(left, FieldTop), QPoint(left + CapWidth, FieldTop + CapHeight));
        layout.clear = QRect(layout.rightCap, layout.rightCap + QPoint(CapWidth, CapHeight));
        for (int i = 1; i <= 3; ++i) {
            layout.rings[i - 1] = QRect(left - i, FieldTop - i, middle + 51 + 2 * i, CapHeight + 2 * i);
        }
        layout.focusArea = layout.rings[2];
        return layout;
    }

    StripLayout designLayout(int width)
    {
        StripLayout layout;
        // Whole-number part of 0.6 W, computed exactly: a floating 0.6 lands just
        // below some whole results and would move the field a pixel left.
        const int left = std::max(width * 3 / 5, MinFieldLeft);
        layout.field = fieldAt(left, width - left - RightReserve);
        for (size_t b = 0; b < layout.buttons.size(); ++b) {
            layout.buttons[b] = buttonRect(static_cast<Button>(b));
        }
        return layout;
    }

    StripLayout narrowLayout(int width)
    {
        const int smallestField = MinTextWidth + FieldFrameWidth;
        int count = int(GiveWayOrder.size());
        while (count > 0 && width - TightSpaces.right - smallestField < fieldLeft(count, TightSpaces)) {
            --count;
        }
        const int slack = std::max(0, width - TightSpaces.right - smallestField - fieldLeft(count, TightSpaces));
        const Spaces spaces = grown(count, slack);
        StripLayout layout;
        const int left = fieldLeft(count, spaces);
        layout.field = fieldAt(left, width - spaces.right - left - (FieldFrameWidth - 4));
        int x = SliderRight + spaces.afterSlider;
        for (size_t b = 0; b < layout.buttons.size(); ++b) {
            const auto button = static_cast<Button>(b);
            const auto gone = GiveWayOrder.begin() + (GiveWayOrder.size() - size_t(count));
            if (std::find(GiveWayOrder.begin(), gone, button) != gone) {
                continue;
            }
            layout.buttons[b] = QRect(QPoint(x, ButtonTop), QPoint(x + ButtonWidth, ButtonTop + ButtonHeight));
            x += ButtonWidth + spaces.between;
        }
        return layout;
    }

} // namespace

StripLayout stripLayout(int stripWidth)
{
    const int width = std::max(stripWidth, MinStripWidth);
    const StripLayout design = designLayout(width);
    return design.field.inner.width() >= MinTextWidth ? design : narrowLayout(width);
}

SearchFieldLayout searchField(int stripWidth)
{
    return stripLayout(stripWidth).field;
}

QSize ringCorner(int ring)
{
    return QSize(30 + 3 * ring, 19 + ring);
}

QRect buttonRect(Button button)
{
    const QPoint topLeft = buttonPicturePlace(button);
    return QRect(topLeft, topLeft + QPoint(ButtonWidth, ButtonHeight));
}

QPoint buttonPicturePlace(Button button)
{
    return QPoint(ButtonLefts.at(static_cast<size_t>(button)), ButtonTop);
}

QRect sliderArea()
{
    return QRect(QPoint(20, 20), QPoint(197, 55));
}

bool inSliderArea(const QPoint& point)
{
    return sliderArea().contains(point);
}

int sliderValueAt(int x, int sliderPosition)
{
    for (int value = 0; value < StatusCount; ++value) {
        const Zone& zone = Zones.at(static_cast<size_t>(value));
        const bool chosen = sliderPosition == value + 1 || (value == 3 && sliderPosition > 4);
        if (chosen || (x >= zone.from && x <= zone.to)) {
            return value;
        }
    }
    return 3;
}

QRect sliderZone(int value)
{
    if (value < 0 || value >= StatusCount) {
        return QRect();
    }
    const Zone& zone = Zones.at(static_cast<size_t>(value));
    return QRect(QPoint(zone.from, sliderArea().top()), QPoint(zone.to, sliderArea().bottom()));
}

int knobX(int value)
{
    switch (value) {
    case 0:
        return TrackLeft + 7;
    case 1:
        return TrackLeft + TrackWidth / 4 + KnobWidth / 2 + 2;
    case 2:
        return TrackLeft + KnobWidth + 2 * (TrackWidth / 4);
    case 3:
        return TrackLeft + TrackWidth - KnobWidth - 7;
    default:
        return -1;
    }
}

const std::array<SliderLabel, 5>& sliderLabels()
{
    // clang-format off
    static const std::array<SliderLabel, 5> labels = {{
        {"Status Filter", QPoint(TrackLeft + TrackWidth / 2 - 32, 20)},
        {"Open", QPoint(TrackLeft, 56)},
        {"Closed", QPoint(TrackLeft + TrackWidth / 4 + KnobWidth / 2 - 7, 56)},
        {"Other", QPoint(TrackLeft + KnobWidth + 2 * (TrackWidth / 4) - 5, 56)},
        {"All", QPoint(TrackLeft + TrackWidth - KnobWidth - 5, 56)},
    }};
    // clang-format on
    return labels;
}

QString elementText(const QRect& hitRect)
{
    if (!hitRect.isValid()) {
        return QString();
    }
    return QStringLiteral("%1|%2|%3|%4")
        .arg(hitRect.left())
        .arg(hitRect.top())
        .arg(hitRect.bottom())
        .arg(hitRect.right());
}

QString areaText(const QRect& area)
{
    if (area.isNull()) {
        return QString();
    }
    return QStringLiteral("%1|%2|%3|%4").arg(area.left()).arg(area.top()).arg(area.width()).arg(area.height());
}

QRect elementFromText(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char('|'));
    const auto field = [&fields](int i) { return i < fields.size() ? fields.at(i).trimmed().toInt() : 0; };
    return QRect(QPoint(field(0), field(1)), QPoint(field(3), field(2)));
}

} // namespace TopStripGeometry
