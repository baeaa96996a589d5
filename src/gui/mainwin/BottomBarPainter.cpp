/*
 * Paints the bottom bar from back to front: the grey rows, then the summary or load estimate, then
 * the buttons. Sizes, counts and visibility come from m_scene, so setScene() has to run before a
 * paint for the picture to match the window. The pressed name and the available buttons come in as
 * arguments instead, and lookOf() turns them into one look for each button. Positions come from
 * BottomBarGeometry.
 */
#include "gui/mainwin/BottomBarPainter.h"

#include "gui/ui/resources/InterfacePictures.h"

#include <QFontMetrics>
#include <QPainter>

using namespace BottomBarGeometry;

namespace {

// Both offsets count from the left edge of a button's slot: a slot at x 100 has its left cap at
// 100, its face at 103 and its right cap at 138.
constexpr int FaceOffset = 3;
constexpr int RightCapOffset = 38;

const QPixmap& faceOf(Button button, Look look)
{
    using P = InterfacePictures;
    switch (button) {
    case Button::New:
        return look == Look::Disabled ? P::bbar_new_disabled()
            : look == Look::Pressed   ? P::bbar_new_enabled_down()
                                      : P::bbar_new_enabled();
    case Button::Edit:
        return look == Look::Disabled ? P::bbar_edit_disabled()
            : look == Look::Pressed   ? P::bbar_edit_enabled_down()
                                      : P::bbar_edit_enabled();
    case Button::Print:
        return look == Look::Disabled ? P::bbar_print_disabled()
            : look == Look::Pressed   ? P::bbar_print_enabled_down()
                                      : P::bbar_print_enabled();
    case Button::Save:
        return look == Look::Disabled ? P::bbar_save_diabled()
            : look == Look::Pressed   ? P::bbar_save_enabled_down()
                                      : P::bbar_save_enabled();
    }
    // Reached only by a value outside the four buttons; the function returns a reference and so
    // needs some picture to refer to.
    return P::bbar_new_enabled();
}

// A missing picture draws nothing.
void drawPicture(QPainter& g, int x, int y, const QPixmap& picture)
{
    if (!picture.isNull()) {
        g.drawPixmap(QPoint(x, y), picture);
    }
}

} // namespace

void BottomBarPainter::BottomBarPaint(QPainter& g, const QString& pressedName, Buttons available) const
{
    paintBackground(g);
    if (m_scene.detailsVisible) {
        paintSummary(g);
    }
    // After the summary: where the two meet, the buttons lie over the text.
    if (m_scene.notesVisible) {
        paintButtons(g, pressedName, available);
    }
}

QString BottomBarPainter::summary(int categoryRows, int titleRows, int detailRows, bool toDoView) const
{
    return summaryText(categoryRows, titleRows, detailRows, toDoView, m_locale);
}

QString BottomBarPainter::buttonNameAt(const QPoint& point) const
{
    // Uses the same notes width as paintButtons(), so the slots tested are the slots drawn. A
    // disabled button is named as well.
    const int slot = buttonAt(point, m_scene.notesWidth);
    return slot < 0 ? QString() : buttonName(static_cast<Button>(slot));
}

void BottomBarPainter::paintBackground(QPainter& g) const
{
    const QList<int> levels = rowLevels(m_scene.barSize.height());
    const int width = m_scene.barSize.width();
    for (int y = 0; y < levels.size(); ++y) {
        const int level = levels.at(y);
        // A negative level leaves its row unpainted. Other levels serve as red, green and blue
        // alike, which makes the row grey.
        if (level >= 0) {
            g.fillRect(0, y, width, 1, QColor(level, level, level));
        }
    }
}

void BottomBarPainter::paintSummary(QPainter& g) const
{
    // While notes still load, the lists are refilled at the end: the time
    // left stands in the summary's place, clear of the load bar.
    const QString text = m_scene.loadEstimate.isEmpty()
        ? summary(m_scene.categoryRows, m_scene.titleRows, m_scene.detailRows, m_scene.toDoView)
        : m_scene.loadEstimate;
    // The font and pen set here must not carry over to the buttons or to the caller's later
    // drawing.
    g.save();
    // Ten points of the layout's 72-dpi screen: ten pixels.
    QFont font = g.font();
    font.setPixelSize(10);
    g.setFont(font);
    // Measured in the font just set, because summaryLeft() places the text by its width; another
    // font's width would shift it.
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const int baseline = summaryBaseline(m_scene.barSize.height());
    const int left = summaryLeft(m_scene.detailsLeft, m_scene.detailsWidth, textWidth);
    // Black text with a one-pixel white relief below it.
    g.setPen(Qt::white);
    g.drawText(QPoint(left, baseline), text);
    // Black goes on second so that it covers the white where they overlap. With a baseline of 15,
    // white stands at 15 and black at 14.
    g.setPen(Qt::black);
    g.drawText(QPoint(left, baseline - 1), text);
    g.restore();
}

void BottomBarPainter::paintButtons(QPainter& g, const QString& pressedName, Buttons available) const
{
    for (int i = 0; i < ButtonCount; ++i) {
        const auto button = static_cast<Button>(i);
        // Worked out afresh at each paint, so a change of press or availability shows only once
        // the bar is repainted. Only the pressed look changes the caps; a disabled button differs
        // from an enabled one by its face alone.
        const Look look = lookOf(button, pressedName, available);
        const bool down = look == Look::Pressed;
        const int left = slotLeft(button, m_scene.notesWidth);
        drawPicture(g, left, SlotTop, down ? InterfacePictures::bbar_left_down() : InterfacePictures::bbar_left());
        drawPicture(g, left + FaceOffset, SlotTop, faceOf(button, look));
        drawPicture(g,
                    left + RightCapOffset,
                    SlotTop,
                    down ? InterfacePictures::bbar_right_down() : InterfacePictures::bbar_right());
    }
}
