// The top strip's mouse handling: presses and releases hit-tested against the
// rectangles the painting left behind, and the pointer over the elements.
#include "core/ui/controls/TopStripGeometry.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/controls/SearchFieldContainer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

using namespace TopStripGeometry;

namespace {

// The lists whose focus a status change gives back once their refill is done.
QWidget* focusedList(const QWidget* strip)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != strip->window()) {
        return nullptr;
    }
    for (const char* name : { "CategoryTable", "TitleTable", "DetailsTable" }) {
        if (focused->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            return focused;
        }
    }
    return nullptr;
}

} // namespace

// The search field lies over the whole strip, so its places are the strip's.
QString QuillmarControls::SearchFieldDropDownRect() const
{
    return m_search->SearchFieldDropDownRect();
}

QString QuillmarControls::SearchFieldXLoc() const
{
    return m_search->SearchFieldXLoc();
}

QString QuillmarControls::SearchFieldRect() const
{
    return m_search->SearchFieldRect();
}

QRect QuillmarControls::clearButtonRect() const
{
    return m_search->clearRect();
}

QString QuillmarControls::HasFocus() const
{
    return m_search->HasFocus();
}

QString QuillmarControls::FlagRect() const
{
    return elementText(elementRect(Element::Flag));
}

QString QuillmarControls::LockRect() const
{
    return elementText(elementRect(Element::Lock));
}

QString QuillmarControls::ToDoRect() const
{
    return elementText(elementRect(Element::ToDo));
}

QString QuillmarControls::BackRect() const
{
    return elementText(elementRect(Element::Back));
}

QString QuillmarControls::FwdRect() const
{
    return elementText(elementRect(Element::Fwd));
}

std::optional<Button> QuillmarControls::buttonOf(Element element)
{
    switch (element) {
    case Element::ToDo:
        return Button::ToDo;
    case Element::Flag:
        return Button::Flag;
    case Element::Lock:
        return Button::Lock;
    case Element::Back:
        return Button::Back;
    case Element::Fwd:
        return Button::Fwd;
    case Element::SearchFieldMenu:
    case Element::StatusSlider:
        break;
    }
    return std::nullopt;
}

QRect QuillmarControls::elementRect(Element element) const
{
    if (const std::optional<Button> button = buttonOf(element)) {
        return m_buttonRects[size_t(*button)];
    }
    return element == Element::StatusSlider ? sliderArea() : m_search->dropDownRect();
}

// An element that has not been drawn yet has no rectangle and is never hit.
bool QuillmarControls::hits(Element element, int x, int y) const
{
    const QRect area = elementRect(element);
    return area.isValid() && area.contains(x, y) && isElementEnabled(element);
}

void QuillmarControls::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseDownEvent(at.x(), at.y(), event->button() == Qt::RightButton, 0);
    // Accepted everywhere, so the matching release comes to the strip.
    event->accept();
}

void QuillmarControls::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseUpEvent(at.x(), at.y());
    event->accept();
}

void QuillmarControls::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(pointsAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

// The hand over the slider and over every element that does something when
// pressed, the clear button excepted; a greyed element keeps the arrow.
bool QuillmarControls::pointsAt(const QPoint& point) const
{
    if (inSliderArea(point)) {
        return true;
    }
    for (Element element :
         { Element::Flag, Element::Lock, Element::SearchFieldMenu, Element::ToDo, Element::Back, Element::Fwd }) {
        if (hits(element, point.x(), point.y())) {
            return true;
        }
    }
    return false;
}

void QuillmarControls::MouseDownEvent(int x, int y, bool isContextual, int sliderPosition)
{
    // Each test acts on its own; the drawn elements do not overlap.
    if (inSliderArea(QPoint(x, y)) || sliderPosition > 0) {
        pressSlider(x, sliderPosition);
    }
    // The menu glyph and the clear button.
    m_search->pressAt(QPoint(x, y));
    for (const Element element : { Element::Flag, Element::Back, Element::Fwd, Element::ToDo, Element::Lock }) {
        if (hits(element, x, y)) {
            pressElement(element, isContextual);
        }
    }
}

void QuillmarControls::pressElement(Element element, bool isContextual)
{
    switch (element) {
    case Element::SearchFieldMenu:
        Q_EMIT SearchFieldMenuMouseDown();
        break;
    case Element::Flag:
        Q_EMIT FlagChanged(m_FlagState);
        break;
    case Element::Back:
        if (isContextual) {
            m_ContextualClick = true;
            Q_EMIT BackContextualClicked();
        } else {
            DrawBackButton(true);
        }
        break;
    case Element::Fwd:
        if (isContextual) {
            m_ContextualClick = true;
            Q_EMIT FwdContextualClicked();
        } else {
            DrawFwdButton(true);
        }
        break;
    case Element::ToDo:
        Q_EMIT ToDoChanged(m_ToDoState);
        break;
    case Element::Lock:
        // Flipped at once; the window sets it back when it refuses the change.
        DrawLockButton(!m_LockState);
        Q_EMIT LockChanged(m_LockState);
        break;
    case Element::StatusSlider:
        break;
    }
}

void QuillmarControls::pressSlider(int x, int sliderPosition)
{
    // First, before anything changes: the window saves the selection of the
    // status being left.
    Q_EMIT MouseDownInStatusSlider();
    if (m_StatusSliderDisabled) {
        if (m_beep) {
            m_beep();
        }
        return;
    }
    m_StatusSliderValue = sliderValueAt(x, sliderPosition);
    PaintEvent();
    DrawnParts::announce(this, int(Part::StatusSlider));
    // Raised whether or not a list has the focus, so that the lists always
    // follow the slider; the refill may move the focus, which goes back after.
    const QPointer<QWidget> list = focusedList(this);
    Q_EMIT StatusChanged(m_StatusSliderValue);
    if (list && QApplication::focusWidget() != list) {
        list->setFocus(Qt::OtherFocusReason);
    }
}

void QuillmarControls::MouseUpEvent(int x, int y)
{
    if (m_ContextualClick) {
        m_ContextualClick = false;
        return;
    }
    // An arrow released elsewhere goes back to its released look at once.
    if (m_backDown && !elementRect(Element::Back).contains(x, y)) {
        DrawBackButton(false);
    }
    if (m_fwdDown && !elementRect(Element::Fwd).contains(x, y)) {
        DrawFwdButton(false);
    }
    if (hits(Element::Back, x, y)) {
        DrawBackButton(false);
        Q_EMIT BackClicked();
    }
    if (hits(Element::Fwd, x, y)) {
        DrawFwdButton(false);
        Q_EMIT FwdClicked();
    }
}
