#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

// Where the top strip of the main window draws its elements, in the strip's
// own pixels. An element's hit rectangle includes all four edges: its right
// and bottom lie one past the picture (the flag spans 257..288 × 25..47 for a
// 31 × 22 picture at 257, 25), which is what QRect(topLeft, bottomRight) holds.
// An invalid QRect stands for an element not drawn yet.
namespace TopStripGeometry {

constexpr int FieldTop = 25;
constexpr int CapWidth = 26;
constexpr int CapHeight = 24;
constexpr int RightReserve = 75;
constexpr int MinFieldLeft = 418;
constexpr int MinStripWidth = 56;
// The search field's text box is never narrower than this where the strip
// has room for it; its frame adds the caps and the insets around it.
constexpr int MinTextWidth = 120;
constexpr int FieldFrameWidth = 55;

constexpr int ButtonTop = 25;
constexpr int ButtonWidth = 31;
constexpr int ButtonHeight = 22;

constexpr int TrackLeft = 20;
constexpr int TrackTop = 30;
constexpr int TrackWidth = 177;
constexpr int KnobTop = 26;
constexpr int KnobWidth = 17;
constexpr int KnobHeight = 19;
constexpr int StatusCount = 4;

// The five picture buttons, left to right.
enum class Button
{
    ToDo,
    Flag,
    Lock,
    Back,
    Fwd,
};

struct SearchFieldLayout
{
    int left = 0; // L: the left cap's left edge
    int middleWidth = 0; // M: the stretched band's width; negative on a very narrow strip
    QPoint leftCap;
    QRect middle; // where SF_Back is stretched to
    QRect inner; // the line edit; never narrower than 0
    QPoint rightCap;
    QRect dropDown; // hit rectangle of the menu glyph
    QRect clear; // hit rectangle of the clear button
    std::array<QRect, 3> rings; // focus rings, innermost first, as left, top, width, height
    QRect focusArea; // the outermost ring
};

// The strip's elements for its width. Where the design's rule (the field from
// 0.6 W, at least 418, to W - 24) leaves the text box at least MinTextWidth
// wide, that rule stands: every strip 617 wide or more. A narrower strip keeps
// the text box MinTextWidth wide, and the elements left of the field give way:
// first the spaces narrow (those between the buttons, then the one after the
// slider, the one before the field and the right margin, down to 2, 6, 6 and
// 8 pixels), then the buttons leave, the forward arrow first, then the back
// arrow, the to-do toggle and the lock; the flag goes last. Each of them but
// the flag has a menu command of its own. Whatever the kept buttons and
// spaces leave beyond that goes to the text box. Only a strip too narrow for
// the slider and the smallest field (386 pixels) narrows the text box itself.
struct StripLayout
{
    SearchFieldLayout field;
    // The buttons' hit rectangles in Button order; an invalid QRect for a
    // button that gave way.
    std::array<QRect, 5> buttons;
};
StripLayout stripLayout(int stripWidth);
SearchFieldLayout searchField(int stripWidth);
// Corner width and height of focus ring 1, 2 or 3.
QSize ringCorner(int ring);

// The picture button's hit rectangle and the place its picture is drawn at,
// by the design (strips 617 wide or more).
QRect buttonRect(Button button);
QPoint buttonPicturePlace(Button button);

// The status slider: its clickable area, the value a press picks and the knob.
QRect sliderArea();
bool inSliderArea(const QPoint& point);
// Zones are tried Open to All; the first whose x range holds x, or whose
// number (1, 2, 3, 4 or more) equals sliderPosition, wins. None: All.
int sliderValueAt(int x, int sliderPosition);
// The part of the slider's area whose press picks a status 0..3; an empty
// QRect for any other value.
QRect sliderZone(int value);
// The knob's left edge for a status 0..3; -1 for any other value.
int knobX(int value);

// The slider's labels: text, left end and the black copy's baseline.
struct SliderLabel
{
    const char* text;
    QPoint baseline;
};
const std::array<SliderLabel, 5>& sliderLabels();

// "left|top|bottom|right" of a hit rectangle; empty for an element not drawn.
QString elementText(const QRect& hitRect);
// "left|top|width|height", the form of the focus area.
QString areaText(const QRect& area);
// The hit rectangle a "left|top|bottom|right" text describes; missing fields
// and fields that are no number read as 0.
QRect elementFromText(const QString& text);

} // namespace TopStripGeometry
