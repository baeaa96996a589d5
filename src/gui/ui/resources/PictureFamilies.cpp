/*
 * Paints the interface artwork with QPainter, in logical coordinates running from the origin to
 * the given size. Buttons, tiles and search ends paint their background first and then pass a box
 * and two colours to glyph(), with glyphAccent() and dimmed() supplying the tones. Lines one unit
 * wide are mostly placed on half coordinates, so that at ratio 1 they cover whole pixels. What a
 * drawing leaves transparent matters as much as what it paints, because masks are made from its
 * alpha.
 */
#include "gui/ui/resources/PictureArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>

// Resources of a static library must be registered by name, outside any namespace.
static void initPictureResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace PictureArt {

namespace {

    // Shared tones: changing Edge recolours the borders of buttons, search field and bottom bar
    // together, which keeps their joined pieces alike.
    const QColor Ink(58, 63, 71);
    const QColor Accent(61, 123, 217);
    const QColor Edge(128, 136, 150);

    // Glyphs without a colour of their own fall to the default, so a new one works without a
    // change here.
    QColor glyphAccent(Glyph g)
    {
        switch (g) {
        case Glyph::Flag:
            return QColor(217, 65, 43);
        case Glyph::LockClosed:
        case Glyph::LockOpen:
            return QColor(214, 170, 60);
        case Glyph::Checklist:
        case Glyph::ChecklistDone:
            return QColor(46, 150, 70);
        default:
            return Accent;
        }
    }

    // Keeps the hue but cuts saturation to 15 percent and fixes brightness at 0.72, so dark ink
    // and vivid accents end up equally pale. The flag's (217, 65, 43) comes out near (184, 164,
    // 162). Greys report a hue of -1, which is replaced by 0.
    QColor dimmed(const QColor& color)
    {
        QColor gray = QColor::fromHsvF(color.hsvHueF() < 0 ? 0 : color.hsvHueF(), color.hsvSaturationF() * 0.15, 0.72);
        return gray;
    }

} // namespace

void buttonFace(QPainter& p, const QSizeF& size, Glyph g, ButtonState state, const QColor& face)
{
    // Half a pixel inside on each side, so the border's full width stays within the picture.
    const QRectF frame = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(0, 0, 0, size.height());
    // The pressed face is darkest at the top, the reverse of the raised one, which makes it look
    // sunken. A disabled button keeps the raised gradient and differs by its paler edge and dimmed
    // glyph.
    if (state == ButtonState::Down) {
        fill.setColorAt(0, face.darker(125));
        fill.setColorAt(1, face.darker(108));
    } else {
        fill.setColorAt(0, face.lighter(106));
        fill.setColorAt(1, face.darker(112));
    }
    p.setPen(QPen(state == ButtonState::Disabled ? Edge.lighter(130) : Edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(frame, 4, 4);
    // A 31 by 22 button gets a 16 pixel square centred at (15.5, 11); pressing it moves the glyph
    // down by half a pixel.
    const qreal side = size.height() - 6;
    QRectF box(0, 0, side, side);
    box.moveCenter(QPointF(size.width() / 2, size.height() / 2 + (state == ButtonState::Down ? 0.5 : 0)));
    const bool off = state == ButtonState::Disabled;
    glyph(p, g, box, off ? dimmed(Ink) : Ink, off ? dimmed(glyphAccent(g)) : glyphAccent(g));
}

void toolIcon(QPainter& p, const QSizeF& size, Glyph g, const QColor& tile)
{
    const QRectF frame = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, tile.lighter(108));
    fill.setColorAt(1, tile.darker(108));
    p.setPen(QPen(tile.darker(135), 1));
    p.setBrush(fill);
    // Radius and padding follow the size, so the tile keeps its look at 32 and 48 pixels. At 32
    // the radius is 6.4 and the glyph box runs from about 5.6 to 26.4.
    const qreal radius = size.width() / 5;
    p.drawRoundedRect(frame, radius, radius);
    const QRectF inner = frame.adjusted(size.width() / 7, size.height() / 7, -size.width() / 7, -size.height() / 7);
    glyph(p, g, inner, Ink, glyphAccent(g));
}

// No tile and no margin: the glyph gets the whole area, and a mask made from this picture follows
// the glyph itself.
void bareIcon(QPainter& p, const QSizeF& size, Glyph g, const QColor& ink)
{
    glyph(p, g, QRectF(QPointF(0, 0), size), ink, glyphAccent(g));
}

void searchFieldEnd(QPainter& p, const QSizeF& size, SearchEnd end)
{
    const bool left = end == SearchEnd::Left || end == SearchEnd::LeftWithMenu;
    const qreal h = size.height();
    // The cap is half of a rounded field: a half disc joined to a straight edge
    // that the middle band continues.
    QPainterPath outline;
    // The pill is twice as wide as the cap, and the clip below cuts off the half with the other
    // round end. For a 24 pixel right cap it runs from -24.5 to 23.5, so just its right end shows.
    QRectF pill(0.5, 0.5, size.width() * 2, h - 1);
    if (!left) {
        pill.moveRight(size.width() - 0.5);
    }
    outline.addRoundedRect(pill, (h - 1) / 2, (h - 1) / 2);
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setPen(QPen(Edge, 1));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.restore();
    // The marks scale with the height: at 22 the box is 12.1 wide, starting at 6.6 on the left
    // cap, and at 5.3 on a right cap 24 wide.
    const qreal side = h * 0.55;
    const qreal glyphX = left ? h * 0.3 : size.width() - side - h * 0.3;
    const QRectF box(glyphX, (h - side) / 2, side, side);
    switch (end) {
    case SearchEnd::Left:
        glyph(p, Glyph::Magnifier, box, Edge, Edge);
        break;
    case SearchEnd::LeftWithMenu: {
        // The magnifier moves one pixel left to make room for the menu caret at its lower right.
        glyph(p, Glyph::Magnifier, box.translated(-1, 0), Ink, Ink);
        QPainterPath caret;
        const qreal x = box.right();
        const qreal y = box.bottom() - 1;
        caret.moveTo(x - 1, y - 2.5);
        caret.lineTo(x + 4, y - 2.5);
        caret.lineTo(x + 1.5, y + 0.5);
        caret.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawPath(caret);
        break;
    }
    // The plain right end is just the empty field, with no mark.
    case SearchEnd::Right:
        break;
    case SearchEnd::RightWithClear: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 156, 166));
        p.drawEllipse(box);
        const QPointF c = box.center();
        const qreal arm = side * 0.2;
        // The stroke is 12 percent of the disc but at least 1.2, so the cross stays visible on
        // small caps.
        p.setPen(QPen(Qt::white, qMax(1.2, side * 0.12), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
        break;
    }
    }
}

// The two lines lie at the same heights as the edges of the caps. There are no side borders, so
// the band can be stretched between them without a seam.
void searchFieldMiddle(QPainter& p, const QSizeF& size)
{
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    p.setPen(QPen(Edge, 1));
    p.drawLine(QPointF(0, 0.5), QPointF(size.width(), 0.5));
    p.drawLine(QPointF(0, size.height() - 0.5), QPointF(size.width(), size.height() - 0.5));
}

void sliderTrack(QPainter& p, const QSizeF& size, const QColor& fill)
{
    QLinearGradient groove(0, 0, 0, size.height());
    groove.setColorAt(0, fill.darker(130));
    groove.setColorAt(1, fill.lighter(130));
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(groove);
    // Half the height of the inset frame, which makes the ends fully round: a 6 pixel track gets a
    // radius of 2.5.
    const qreal r = size.height() / 2 - 0.5;
    p.drawRoundedRect(QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

void sliderThumb(QPainter& p, const QSizeF& size, bool enabled, const QColor& accent)
{
    // A disabled thumb ignores the accent passed in.
    const QColor base = enabled ? accent : QColor(170, 174, 182);
    QPainterPath thumb;
    const qreal w = size.width();
    const qreal h = size.height();
    thumb.moveTo(1, 2.5);
    thumb.quadTo(1, 0.5, 3, 0.5);
    thumb.lineTo(w - 3, 0.5);
    thumb.quadTo(w - 1, 0.5, w - 1, 2.5);
    // The sides end at 62 percent of the height and then run to a point at the bottom centre: at
    // 17 by 19 the shoulders are at 11.8 and the tip at (8.5, 18.5).
    thumb.lineTo(w - 1, h * 0.62);
    thumb.lineTo(w / 2, h - 0.5);
    thumb.lineTo(1, h * 0.62);
    thumb.closeSubpath();
    QLinearGradient fill(0, 0, w, 0);
    fill.setColorAt(0, base.lighter(135));
    fill.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(160), 1));
    p.setBrush(fill);
    p.drawPath(thumb);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    for (int i = 0; i < 3; ++i) {
        // Three grip lines around the middle; at width 17 they stand at 5.5, 8.5 and 11.5.
        const qreal x = w / 2 - 3 + i * 3;
        p.drawLine(QPointF(x, 4), QPointF(x, h * 0.5));
    }
}

void bottomBarCap(QPainter& p, const QSizeF& size, CapSide side, bool down)
{
    const qreal w = size.width();
    QPainterPath cap;
    // Three times the cap's width, so the far round end falls outside the clip: a 4 pixel left cap
    // shows the first 4 of a pill that ends at 12.5.
    QRectF pill(0.5, 0.5, w * 3, size.height() - 1);
    if (side == CapSide::Right) {
        pill.moveRight(w - 0.5);
    }
    cap.addRoundedRect(pill, w, w);
    QLinearGradient fill(0, 0, 0, size.height());
    // These colours must match those in bottomBarFace, or a seam shows where cap and face meet.
    fill.setColorAt(0, down ? QColor(176, 186, 202) : QColor(250, 251, 253));
    fill.setColorAt(1, down ? QColor(198, 206, 220) : QColor(214, 219, 228));
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setPen(QPen(Edge, 1));
    p.setBrush(fill);
    p.drawPath(cap);
    p.restore();
}

void bottomBarFace(QPainter& p, const QSizeF& size, Glyph g, ButtonState state)
{
    const bool down = state == ButtonState::Down;
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, down ? QColor(176, 186, 202) : QColor(250, 251, 253));
    fill.setColorAt(1, down ? QColor(198, 206, 220) : QColor(214, 219, 228));
    // Filled to the side edges without a border there, so neighbouring faces and caps join into
    // one bar.
    p.fillRect(QRectF(QPointF(0, 0), size), fill);
    p.setPen(QPen(Edge, 1));
    p.drawLine(QPointF(0, 0.5), QPointF(size.width(), 0.5));
    p.drawLine(QPointF(0, size.height() - 0.5), QPointF(size.width(), size.height() - 0.5));
    const qreal side = size.height() - 5;
    QRectF box(0, 0, side, side);
    box.moveCenter(QPointF(size.width() / 2, size.height() / 2 + (down ? 0.5 : 0)));
    const bool off = state == ButtonState::Disabled;
    glyph(p, g, box, off ? dimmed(Ink) : Ink, off ? dimmed(glyphAccent(g)) : glyphAccent(g));
}

void backdrop(QPainter& p, const QSizeF& size, const QColor& top, const QColor& bottom)
{
    // Nothing varies from left to right, so a narrow strip can be stretched or repeated sideways.
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(QRectF(QPointF(0, 0), size), fill);
    p.setPen(QPen(bottom.darker(125), 1));
    p.drawLine(QPointF(0, size.height() - 0.5), QPointF(size.width(), size.height() - 0.5));
}

void dropDownThumb(QPainter& p, const QSizeF& size)
{
    const QRectF frame = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, Accent.lighter(150));
    fill.setColorAt(1, Accent);
    p.setPen(QPen(Accent.darker(140), 1));
    p.setBrush(fill);
    p.drawRoundedRect(frame, size.width() / 3, size.width() / 3);
    const QPointF c = frame.center();
    QPainterPath arrow;
    // The arrow has a fixed size, 8 wide and 4.5 high, and does not scale with the button.
    arrow.moveTo(c + QPointF(-4, -1.5));
    arrow.lineTo(c + QPointF(4, -1.5));
    arrow.lineTo(c + QPointF(0, 3));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

void dropDownArrows(QPainter& p, const QSizeF& size, const QColor& ink)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // The smaller limit wins: at 5 by 11 that is 3 rather than 3.85. The upper arrow then spans
    // 1.5 to 4.5 and the lower one 6.5 to 9.5, leaving a gap of 2.
    const qreal arrow = qMin(w / 2 + 0.5, h * 0.35);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF { QPointF(0, h / 2 - 1), QPointF(w, h / 2 - 1), QPointF(w / 2, h / 2 - 1 - arrow) });
    p.drawPolygon(QPolygonF { QPointF(0, h / 2 + 1), QPointF(w, h / 2 + 1), QPointF(w / 2, h / 2 + 1 + arrow) });
}

void triangle(QPainter& p, const QSizeF& size, bool up, const QColor& ink)
{
    const qreal w = size.width();
    const qreal h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    if (up) {
        p.drawPolygon(QPolygonF { QPointF(0.5, h - 0.5), QPointF(w - 0.5, h - 0.5), QPointF(w / 2, 0.5) });
    } else {
        p.drawPolygon(QPolygonF { QPointF(0.5, 0.5), QPointF(w - 0.5, 0.5), QPointF(w / 2, h - 0.5) });
    }
}

void signalDot(QPainter& p, const QSizeF& size, const QColor& color)
{
    const QRectF disc = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
    // The highlight sits up and left of the middle. For a 14 pixel light it is centred at (4.6,
    // 4.6) with radius 8.4; beyond that the plain colour continues.
    QRadialGradient fill(disc.center() - QPointF(disc.width() / 5, disc.height() / 5), disc.width() * 0.7);
    fill.setColorAt(0, color.lighter(160));
    fill.setColorAt(1, color);
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(fill);
    p.drawEllipse(disc);
}

void cautionSign(QPainter& p, const QSizeF& size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath sign;
    sign.moveTo(w / 2, h * 0.06);
    sign.lineTo(w * 0.96, h * 0.9);
    sign.lineTo(w * 0.04, h * 0.9);
    sign.closeSubpath();
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, QColor(255, 224, 90));
    fill.setColorAt(1, QColor(240, 180, 20));
    // At 48 pixels the outline is 2 wide, and its round joins soften the three corners.
    p.setPen(QPen(QColor(150, 100, 10), w / 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(sign);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 36, 30));
    p.drawRoundedRect(QRectF(w / 2 - w * 0.045, h * 0.32, w * 0.09, h * 0.32), w * 0.04, w * 0.04);
    p.drawEllipse(QPointF(w / 2, h * 0.76), w * 0.055, w * 0.055);
}

void knob(QPainter& p, const QSizeF& size, const QColor& ink)
{
    const qreal y = size.height() / 2;
    for (int i = 0; i < 3; ++i) {
        // Three dots 4 apart: at width 16 they are centred at 4, 8 and 12.
        const qreal x = size.width() / 2 + (i - 1) * 4;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The white dot goes first and half a pixel lower right, so the ink dot leaves a light rim
        // showing.
        p.drawEllipse(QPointF(x + 0.5, y + 0.5), 1.3, 1.3);
        p.setBrush(ink);
        p.drawEllipse(QPointF(x, y), 1.3, 1.3);
    }
}

void syncArrows(QPainter& p, const QSizeF& size, SyncState state)
{
    const QColor color = state == SyncState::Linked ? QColor(46, 150, 70)
        : state == SyncState::Broken                ? QColor(217, 120, 30)
                                                    : QColor(150, 154, 162);
    // The inset leaves room for the arrow heads, which reach beyond the ring.
    const QRectF ring = QRectF(QPointF(0, 0), size).adjusted(3, 3, -3, -3);
    p.setPen(QPen(color, size.width() / 9, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Two arcs chasing each other; a broken link leaves a wider gap.
    const int gap = state == SyncState::Broken ? 50 : 25;
    // QPainter counts arcs in sixteenths of a degree, counterclockwise from three o'clock. With a
    // gap of 25 the first arc runs from 115 to 245 degrees and the second from 295 to 65, leaving
    // 50 open at top and bottom; a broken link leaves 100.
    p.drawArc(ring, (90 + gap) * 16, (180 - 2 * gap) * 16);
    p.drawArc(ring, (270 + gap) * 16, (180 - 2 * gap) * 16);
    const qreal head = size.width() / 5;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The heads sit in the two openings, the top one pointing right and the bottom one left, so
    // the pair reads as clockwise.
    const QPointF top(ring.center().x() + head / 3, ring.top());
    const QPointF bottom(ring.center().x() - head / 3, ring.bottom());
    p.drawPolygon(QPolygonF {
        top + QPointF(-head / 2, -head / 1.4), top + QPointF(head / 2, 0), top + QPointF(-head / 2, head / 1.4) });
    p.drawPolygon(QPolygonF { bottom + QPointF(head / 2, -head / 1.4),
                              bottom + QPointF(-head / 2, 0),
                              bottom + QPointF(head / 2, head / 1.4) });
    // Drawn last so the stroke crosses over the arrows.
    if (state == SyncState::Off) {
        p.setPen(QPen(QColor(200, 60, 50), size.width() / 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, size.height() - 2), QPointF(size.width() - 2, 2));
    }
}

void splash(QPainter& p, const QSizeF& size)
{
    // The one splash artwork, shared with the about box.
    initPictureResources();
    // The ":/" path can be resolved just after the resources have been registered, so the call
    // above has to come first.
    QSvgRenderer artwork(QStringLiteral(":/SplashPictureQuillmar.svg"));
    artwork.render(&p, QRectF(QPointF(0, 0), size));
}

} // namespace PictureArt
