// The top strip's painting: the backdrop, the status slider and the five
// picture buttons, each from the interface pictures. The search field paints
// its own frame.
#include "core/ui/controls/TopStripGeometry.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/controls/PicturePainting.h"
#include "gui/ui/controls/SearchFieldContainer.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QPainter>

using namespace TopStripGeometry;

namespace {

// The flag has no greyed picture of its own; a disabled one is drawn faint.
constexpr qreal FaintOpacity = 0.4;

// Engraved text: a white copy one pixel lower, then the black text over it.
void drawEngraved(QPainter& p, const QPoint& baseline, const QString& text)
{
    p.setPen(Qt::white);
    p.drawText(baseline + QPoint(0, 1), text);
    p.setPen(Qt::black);
    p.drawText(baseline, text);
}

} // namespace

void QuillmarControls::paintEvent(QPaintEvent*)
{
    // Qt double-buffers the widget, so one pass from the state is the whole
    // repaint; no back buffer of our own is needed.
    QPainter p(this);
    paintBackdrop(p);
    paintStatusSlider(p);
    paintButtons(p);
}

void QuillmarControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The elements drawn before follow the new width at once, so a press that
    // comes before the next paint meets them where they will be drawn.
    const StripLayout layout = stripLayout(width());
    for (size_t b = 0; b < m_buttonRects.size(); ++b) {
        if (m_buttonDrawn[b]) {
            m_buttonRects[b] = layout.buttons.at(b);
        }
    }
}

void QuillmarControls::PaintEvent()
{
    m_backDown = false;
    m_fwdDown = false;
    repaint();
}

void QuillmarControls::DrawSearchField()
{
    m_search->DrawSearchField();
}

void QuillmarControls::DrawStatusSlider(int value, bool knobOnly)
{
    Q_UNUSED(knobOnly) // Qt repaints the slider's whole box either way.
    if (value < 0 || value >= StatusCount) {
        return;
    }
    const bool changed = value != m_StatusSliderValue;
    m_StatusSliderValue = value;
    // Drawn with the window's next paint: painting at once would also paint
    // every change waiting anywhere in the window, inside a refill.
    update(QRect(0, 0, TrackLeft + TrackWidth + 20, height()));
    DrawnParts::announce(this, int(Part::StatusSlider));
    if (changed) {
        Q_EMIT StatusChanged(value);
    }
}

void QuillmarControls::DrawToDoButton(bool state)
{
    m_ToDoState = state;
    repaintButton(Button::ToDo);
}

void QuillmarControls::DrawFlagButton(bool state)
{
    m_FlagState = state;
    repaintButton(Button::Flag);
}

void QuillmarControls::DrawLockButton(bool state)
{
    m_LockState = state;
    repaintButton(Button::Lock);
}

void QuillmarControls::DrawBackButton(bool pressed)
{
    m_backDown = pressed;
    repaintButton(Button::Back);
}

void QuillmarControls::DrawFwdButton(bool pressed)
{
    m_fwdDown = pressed;
    repaintButton(Button::Fwd);
}

// The button's place for the strip's width; one that gave way to the search
// field has none and draws nothing.
void QuillmarControls::repaintButton(Button button)
{
    const QRect area = stripLayout(width()).buttons.at(size_t(button));
    m_buttonRects[size_t(button)] = area;
    m_buttonDrawn[size_t(button)] = true;
    if (area.isValid()) {
        repaint(area);
    }
    DrawnParts::announce(this, int(Part::ToDo) + int(button));
}

void QuillmarControls::paintBackdrop(QPainter& p) const
{
    const QPixmap& backdrop = InterfacePictures::topBackDrop();
    drawStretched(p, rect(), backdrop);
    if (m_themeTint.isValid()) {
        // The theme's window colour washes over the artwork's shading.
        QColor wash = m_themeTint;
        wash.setAlpha(140);
        p.fillRect(rect(), wash);
    }
}

void QuillmarControls::paintStatusSlider(QPainter& p) const
{
    drawPicture(p, QPoint(TrackLeft, TrackTop), InterfacePictures::slider_bar());
    const int knob = knobX(m_StatusSliderValue);
    if (knob >= 0) {
        drawPicture(p, QPoint(knob, TrackTop), InterfacePictures::thumb_bar());
        drawPicture(p,
                    QPoint(knob, KnobTop),
                    m_StatusSliderDisabled ? InterfacePictures::slider_thumb_gray()
                                           : InterfacePictures::slider_thumb());
    }
    p.save();
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    p.setFont(font);
    for (const SliderLabel& label : sliderLabels()) {
        drawEngraved(p, label.baseline, QString::fromLatin1(label.text));
    }
    p.restore();
}

void QuillmarControls::paintButtons(QPainter& p)
{
    const StripLayout layout = stripLayout(width());
    for (size_t b = 0; b < m_buttonRects.size(); ++b) {
        m_buttonRects[b] = layout.buttons.at(b);
        m_buttonDrawn[b] = true;
    }
    const auto draw = [&](Button button, const QPixmap& picture) {
        const QRect area = layout.buttons.at(size_t(button));
        if (area.isValid()) {
            drawPicture(p, area.topLeft(), picture);
        }
    };
    const bool todoOn = isElementEnabled(Element::ToDo);
    draw(Button::ToDo,
         m_ToDoState ? (todoOn ? InterfacePictures::to_do_down() : InterfacePictures::to_do_down_dis())
                     : (todoOn ? InterfacePictures::to_do_up() : InterfacePictures::to_do_up_dis()));
    p.save();
    if (!isElementEnabled(Element::Flag)) {
        p.setOpacity(FaintOpacity);
    }
    draw(Button::Flag, m_FlagState ? InterfacePictures::flag_down() : InterfacePictures::flag_up());
    p.restore();
    const bool lockOn = isElementEnabled(Element::Lock);
    draw(Button::Lock,
         m_LockState ? (lockOn ? InterfacePictures::lock_open() : InterfacePictures::lock_open_dis())
                     : (lockOn ? InterfacePictures::lock_closed() : InterfacePictures::lock_closed_dis()));
    // A disabled arrow shows its disabled picture whatever the pressed state.
    draw(Button::Back,
         !isElementEnabled(Element::Back)
             ? InterfacePictures::back_button_dis()
             : (m_backDown ? InterfacePictures::back_button_down() : InterfacePictures::back_button_up()));
    draw(Button::Fwd,
         !isElementEnabled(Element::Fwd)
             ? InterfacePictures::fwd_button_dis()
             : (m_fwdDown ? InterfacePictures::fwd_button_down() : InterfacePictures::fwd_button_up()));
}
