// The top strip's drawn parts as its tooltips and screen readers see them:
// where each lies, its state, and what pressing it does.
#include "core/ui/controls/TopStripGeometry.h"
#include "gui/ui/controls/QuillmarControls.h"

using namespace TopStripGeometry;

namespace {

// The position parts follow one another in status order, so subtracting this from a part index
// gives the slider value it stands for: AllPosition is 6 and 6 - 3 = 3.
constexpr int FirstPosition = int(QuillmarControls::Part::OpenPosition);

// The buttons in Part order from ToDo on, as the layout holds them.
Button buttonOfPart(QuillmarControls::Part part)
{
    return static_cast<Button>(int(part) - int(QuillmarControls::Part::ToDo));
}

} // namespace

void QuillmarControls::setPartName(Part part, const QString& name)
{
    m_partNames[size_t(part)] = name;
}

DrawnParts::Description QuillmarControls::describePart(int index) const
{
    Description d;
    if (index < 0 || index >= PartCount) {
        return d;
    }
    const auto part = static_cast<Part>(index);
    d.name = m_partNames[size_t(index)];
    // Worked out from the present width instead of read from m_buttonRects, so the button places
    // are right even before the first paint.
    const StripLayout layout = stripLayout(width());
    const bool sliderEnabled = !m_StatusSliderDisabled;
    switch (part) {
    case Part::SearchFieldMenu:
        d.role = QAccessible::ButtonMenu;
        d.rect = layout.field.dropDown;
        d.enabled = isElementEnabled(Element::SearchFieldMenu);
        break;
    case Part::ClearButton:
        // Drawn only while the field holds text.
        d.rect = GetText().isEmpty() ? QRect() : layout.field.clear;
        break;
    case Part::StatusSlider:
        d.role = QAccessible::Slider;
        d.rect = sliderArea();
        d.enabled = sliderEnabled;
        d.value = m_StatusSliderValue;
        d.valueCount = StatusCount;
        // Entry 0 of the labels is not a status, so value 0 reads entry 1.
        d.valueText = QString::fromLatin1(sliderLabels().at(size_t(m_StatusSliderValue) + 1).text);
        break;
    case Part::OpenPosition:
    case Part::ClosedPosition:
    case Part::OtherPosition:
    case Part::AllPosition:
        d.role = QAccessible::RadioButton;
        d.rect = sliderZone(index - FirstPosition);
        d.parent = int(Part::StatusSlider);
        d.enabled = sliderEnabled;
        d.checkable = true;
        d.checked = m_StatusSliderValue == index - FirstPosition;
        break;
    case Part::ToDo:
    case Part::Flag:
    case Part::Lock:
    case Part::Back:
    case Part::Fwd: {
        const Button button = buttonOfPart(part);
        d.rect = layout.buttons.at(size_t(button));
        d.enabled = isElementEnabled(static_cast<Element>(int(Element::ToDo) + int(button)));
        if (part == Part::ToDo || part == Part::Flag) {
            d.checkable = true;
            d.checked = part == Part::ToDo ? m_ToDoState : m_FlagState;
        } else if (part == Part::Lock) {
            // A true state means unlocked, in line with the open lock picture and the argument of
            // LockChanged.
            d.description = m_LockState ? tr("Unlocked") : tr("Locked");
        }
        break;
    }
    }
    return d;
}

void QuillmarControls::pressPart(int index)
{
    // A disabled part is refused silently, whereas a mouse press on the disabled slider still
    // raises its signal and beeps.
    if (index < 0 || index >= PartCount || !describePart(index).enabled) {
        return;
    }
    const auto part = static_cast<Part>(index);
    switch (part) {
    case Part::SearchFieldMenu:
        pressElement(Element::SearchFieldMenu, false);
        break;
    case Part::ClearButton:
        CallEvent_SearchFieldCleared();
        break;
    case Part::StatusSlider:
        break;
    case Part::OpenPosition:
    case Part::ClosedPosition:
    case Part::OtherPosition:
    case Part::AllPosition:
        // The simulated click counts from 1 and ignores 0, hence the + 1: OpenPosition gives 3 - 3
        // + 1 = 1.
        CallEvent_StatusSliderChanged(index - FirstPosition + 1);
        break;
    case Part::ToDo:
        CallEvent_ToDoClicked();
        break;
    case Part::Flag:
        CallEvent_FlagBtnClicked();
        break;
    case Part::Lock:
        CallEvent_LockBtnClicked();
        break;
    case Part::Back:
        // No release follows a press made this way, so the arrow is drawn released and its signal
        // raised here, as MouseUpEvent does for the mouse.
        DrawBackButton(false);
        Q_EMIT BackClicked();
        break;
    case Part::Fwd:
        DrawFwdButton(false);
        Q_EMIT FwdClicked();
        break;
    }
}

void QuillmarControls::setPartValue(int index, int value)
{
    // Goes through the position part, so the enabled check applies here too: value 2 presses part
    // 5, OtherPosition. A value out of range is dropped, not clamped.
    if (index == int(Part::StatusSlider) && value >= 0 && value < StatusCount) {
        pressPart(FirstPosition + value);
    }
}
