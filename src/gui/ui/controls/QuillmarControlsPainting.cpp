// The top strip's painting: the backdrop, the search field's frame, the status
// slider and the five picture buttons, each from the interface pictures.
#include "core/ui/controls/TopStripGeometry.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QLineEdit>
#include <QPainter>

using namespace TopStripGeometry;

namespace {

const std::array<QColor, 3> RingColours = { QColor(146, 185, 219), QColor(174, 200, 223), QColor(135, 206, 250) };
// The flag has no greyed picture of its own; a disabled one is drawn faint.
constexpr qreal FaintOpacity = 0.4;

// A missing picture draws nothing.
void drawPicture(QPainter& p, const QPoint& at, const QPixmap& picture)
{
    if (!picture.isNull()) {
        p.drawPixmap(at, picture);
    }
}

void drawStretched(QPainter& p, const QRect& target, const QPixmap& picture)
{
    if (!picture.isNull() && target.width() > 0 && target.height() > 0) {
        p.drawPixmap(target, picture);
    }
}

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
    paintSearchField(p);
    paintStatusSlider(p);
    paintButtons(p);
}

void QuillmarControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeField();
    // The elements drawn before follow the new width at once, so a press that
    // comes before the next paint meets them where they will be drawn.
    const StripLayout layout = stripLayout(width());
    for (size_t b = 0; b < m_buttonRects.size(); ++b) {
        if (m_buttonDrawn[b]) {
            m_buttonRects[b] = layout.buttons.at(b);
        }
    }
    if (m_dropDownRect.isValid()) {
        m_dropDownRect = layout.field.dropDown;
    }
    if (m_xLoc.isValid()) {
        m_xLoc = layout.field.clear;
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
    const SearchFieldLayout layout = TopStripGeometry::searchField(width());
    m_dropDownRect = layout.dropDown;
    m_xLoc = layout.clear;
    m_HasXShowing = !m_field->text().isEmpty();
    if (m_HasFocus.compare(QLatin1String("SearchField"), Qt::CaseInsensitive) == 0) {
        m_focusArea = layout.focusArea;
    }
    placeField();
    // The rings reach past the field on every side; the old ones must go too.
    repaint(layout.focusArea.adjusted(-1, -1, 1, 1));
}

void QuillmarControls::DrawStatusSlider(int value, bool knobOnly)
{
    Q_UNUSED(knobOnly) // Qt repaints the slider's whole box either way.
    if (value < 0 || value >= StatusCount) {
        return;
    }
    const bool changed = value != m_StatusSliderValue;
    m_StatusSliderValue = value;
    repaint(QRect(0, 0, TrackLeft + TrackWidth + 20, height()));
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

void QuillmarControls::placeField()
{
    const QRect inner = TopStripGeometry::searchField(width()).inner;
    if (m_field->geometry() != inner) {
        m_field->setGeometry(inner);
    }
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

void QuillmarControls::paintSearchField(QPainter& p)
{
    const SearchFieldLayout layout = TopStripGeometry::searchField(width());
    const bool withMenu = isElementEnabled(Element::SearchFieldMenu);
    drawPicture(p, layout.leftCap, withMenu ? InterfacePictures::SF_Left_w_24() : InterfacePictures::SF_Left_24());
    m_dropDownRect = layout.dropDown;
    placeField();
    drawStretched(p, layout.middle, InterfacePictures::SF_Back());
    m_HasXShowing = !m_field->text().isEmpty();
    drawPicture(
        p, layout.rightCap, m_HasXShowing ? InterfacePictures::SF_Right_X_24() : InterfacePictures::SF_Right_24());
    m_xLoc = layout.clear;
    if (m_HasFocus.compare(QLatin1String("SearchField"), Qt::CaseInsensitive) != 0) {
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        const QRect ring = layout.rings.at(size_t(i - 1));
        if (ring.width() <= 1 || ring.height() <= 1) {
            continue;
        }
        const QSize corner = ringCorner(i);
        p.setPen(QPen(RingColours.at(size_t(i - 1)), 1));
        // The outline runs along the ring's outermost pixels.
        p.drawRoundedRect(QRectF(ring).adjusted(0.5, 0.5, -0.5, -0.5), corner.width() / 2.0, corner.height() / 2.0);
    }
    p.restore();
    m_focusArea = layout.focusArea;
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
