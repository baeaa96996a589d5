// The search field's two frames: where their places lie and how they paint.
#include "core/notewin/FindFieldLayout.h"
#include "core/ui/controls/TopStripGeometry.h"
#include "gui/ui/controls/PicturePainting.h"
#include "gui/ui/controls/SearchFieldContainer.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegion>

namespace {

const std::array<QColor, 3> RingColours = { QColor(146, 185, 219), QColor(174, 200, 223), QColor(135, 206, 250) };

} // namespace

SearchFieldContainer::Places SearchFieldContainer::places() const
{
    Places at;
    if (m_options.frame == SearchFieldOptions::Frame::TopStrip) {
        const TopStripGeometry::SearchFieldLayout layout = TopStripGeometry::searchField(width());
        at.dropDown = layout.dropDown;
        at.clear = layout.clear;
        at.focusArea = layout.focusArea;
        at.inner = layout.inner;
        return at;
    }
    const int w = width();
    at.dropDown = TopStripGeometry::elementFromText(FindFieldLayout::dropDownText());
    at.clear = TopStripGeometry::elementFromText(FindFieldLayout::clearButtonText(w));
    const QString ring = FindFieldLayout::focusRingText(w);
    at.focusArea = QRect(FindFieldLayout::field(ring, 1),
                         FindFieldLayout::field(ring, 2),
                         FindFieldLayout::field(ring, 3),
                         FindFieldLayout::field(ring, 4));
    // The text moves right as far as the field moved since it opened.
    at.inner = FindFieldLayout::innerField(w, m_opened ? x() - m_ContainerLeft : 0);
    return at;
}

void SearchFieldContainer::storePlaces(const Places& at)
{
    m_dropDown = at.dropDown;
    m_clear = at.clear;
    m_clearShowing = !m_field->text().isEmpty();
    if (GetFocus() && m_ShowFocusRing) {
        m_focusArea = at.focusArea;
    }
}

void SearchFieldContainer::placeField()
{
    const QRect inner = places().inner;
    if (m_field->geometry() != inner) {
        m_field->setGeometry(inner);
    }
}

void SearchFieldContainer::followStrip()
{
    if (parentWidget() && geometry() != parentWidget()->rect()) {
        setGeometry(parentWidget()->rect());
    }
    placeField();
    const Places at = places();
    // The rings' antialiased edges may reach a pixel past the outermost one.
    const QRect frame = at.focusArea.adjusted(-1, -1, 1, 1);
    // An empty mask would mean none, and the field would cover the strip.
    setMask(frame.isValid() ? QRegion(frame) : QRegion(0, 0, 1, 1));
    if (m_dropDown.isValid()) {
        m_dropDown = at.dropDown;
    }
    if (m_clear.isValid()) {
        m_clear = at.clear;
    }
}

void SearchFieldContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_options.frame == SearchFieldOptions::Frame::TopStrip) {
        followStrip();
    }
}

void SearchFieldContainer::DrawSearchField()
{
    const Places at = places();
    storePlaces(at);
    placeField();
    // The rings reach past the field on every side; the old ones must go too.
    // Drawn with the window's next paint: a repaint here would paint every
    // other waiting change of the window too, and again at each focus move.
    update(at.focusArea.adjusted(-1, -1, 1, 1));
}

void SearchFieldContainer::repaintRing()
{
    if (!m_focusArea.isNull()) {
        update(m_focusArea);
    }
}

void SearchFieldContainer::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    if (m_options.frame == SearchFieldOptions::Frame::TopStrip) {
        paintTopStripFrame(g);
    } else {
        paintNoteWindowFrame(g);
    }
}

void SearchFieldContainer::paintNoteWindowFrame(QPainter& g)
{
    const QSize size = FindFieldLayout::grown(this->size());
    if (size != this->size()) {
        resize(size);
    }
    const int w = size.width();
    const Places at = places();
    g.drawPixmap(FindFieldLayout::leftCapAt(),
                 m_menuEnabled ? InterfacePictures::SF_Left_w() : InterfacePictures::SF_Left());
    placeField();

    const QRect band = FindFieldLayout::band(w);
    const int right = band.left() + band.width() - 1;
    g.setPen(QColor(119, 119, 119));
    g.drawLine(band.left(), 15, right, 15);
    g.setPen(QColor(199, 199, 199));
    g.drawLine(band.left(), 16, right, 16);
    g.setPen(QColor(241, 241, 241));
    g.drawLine(band.left(), 17, right, 17);
    g.fillRect(band, Qt::white);
    g.setPen(QColor(216, 216, 216));
    g.drawLine(band.left(), 36, right, 36);

    g.drawPixmap(FindFieldLayout::rightCapAt(w),
                 m_field->text().isEmpty() ? InterfacePictures::SF_Right() : InterfacePictures::SF_Right_x());
    storePlaces(at);

    if (GetFocus() && m_ShowFocusRing) {
        g.setRenderHint(QPainter::Antialiasing);
        g.setBrush(Qt::NoBrush);
        for (const FindFieldLayout::Ring& ring : FindFieldLayout::focusRings(w)) {
            g.setPen(QColor(ring.red, ring.green, ring.blue));
            g.drawRoundedRect(ring.rect, ring.cornerWidth / 2.0, ring.cornerHeight / 2.0);
        }
    }
    // The inner field draws its own text over the white band.
}

void SearchFieldContainer::paintTopStripFrame(QPainter& g)
{
    const TopStripGeometry::SearchFieldLayout layout = TopStripGeometry::searchField(width());
    drawPicture(g, layout.leftCap, m_menuEnabled ? InterfacePictures::SF_Left_w_24() : InterfacePictures::SF_Left_24());
    placeField();
    drawStretched(g, layout.middle, InterfacePictures::SF_Back());
    drawPicture(g,
                layout.rightCap,
                m_field->text().isEmpty() ? InterfacePictures::SF_Right_24() : InterfacePictures::SF_Right_X_24());
    storePlaces(places());
    if (!GetFocus() || !m_ShowFocusRing) {
        return;
    }
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        const QRect ring = layout.rings.at(size_t(i - 1));
        if (ring.width() <= 1 || ring.height() <= 1) {
            continue;
        }
        const QSize corner = TopStripGeometry::ringCorner(i);
        g.setPen(QPen(RingColours.at(size_t(i - 1)), 1));
        // The outline runs along the ring's outermost pixels.
        g.drawRoundedRect(QRectF(ring).adjusted(0.5, 0.5, -0.5, -0.5), corner.width() / 2.0, corner.height() / 2.0);
    }
}
