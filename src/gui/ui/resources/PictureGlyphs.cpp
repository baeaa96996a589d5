/*
 * Draws small vector icons with QPainter. One public function fits a 16 by 16 coordinate system
 * into the caller's box, then switches on the requested glyph and calls one or more local helpers,
 * or paints the simpler shapes in place. The helpers share no state except the painter's own pen,
 * brush, font and transform, and several rely on the pen an earlier step left set. Overlaps come
 * from painting order: what lies behind is drawn first. The painter is saved before and restored
 * after, so none of this reaches the caller.
 */
#include "gui/ui/resources/PictureArt.h"

#include <QPainter>
#include <QPainterPath>

// Every glyph is drawn on a 16 by 16 grid and scaled into its box, so one
// drawing serves the 12-pixel markers and the 48-pixel page icons alike.
namespace PictureArt {

namespace {

    // The literal coordinates below are in these units, so changing this number alone would change
    // their scale and shift the mirrored arrow without redrawing anything.
    constexpr qreal Grid = 16.0;

    // Clears the brush as well as setting the pen, because a brush left by an earlier shape would
    // fill the next path or ellipse. The width is in grid units and grows with the glyph: 1.6
    // becomes 3.2 at scale 2.
    void strokeWith(QPainter& p, const QColor& color, qreal width)
    {
        QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    }

    // Drops the pen so that the shape ends exactly at its coordinates, without half a pen width
    // added around it.
    void fillWith(QPainter& p, const QColor& color)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
    }

    // A closed outline in ink, filled.
    void outlined(QPainter& p, const QPolygonF& shape, const QColor& ink, const QColor& fill)
    {
        // The pen stays set after the call. The disk, folder and house go on to draw rectangles
        // that take their ink border from it.
        p.setPen(QPen(ink, 0.9));
        p.setBrush(fill);
        p.drawPolygon(shape);
    }

    void drawFlag(QPainter& p, const QColor& ink, const QColor& accent)
    {
        strokeWith(p, ink, 1.4);
        p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 15));
        QPainterPath cloth;
        // The cloth starts at x 4, inside the pole's stroke, which covers 2.8 to 4.2, so no gap
        // shows between them. The lower edge is the upper wave moved down by 7 and traced
        // backwards, which keeps the cloth equally high along its length.
        cloth.moveTo(4, 2);
        cloth.cubicTo(7, 0.5, 9, 3.5, 13.5, 2);
        cloth.lineTo(13.5, 9);
        cloth.cubicTo(9, 10.5, 7, 7.5, 4, 9);
        cloth.closeSubpath();
        p.setPen(QPen(accent.darker(130), 0.8));
        p.setBrush(accent);
        p.drawPath(cloth);
    }

    void drawLock(QPainter& p, bool closed, const QColor& ink, const QColor& accent)
    {
        strokeWith(p, ink, 1.6);
        QPainterPath shackle;
        if (closed) {
            shackle.moveTo(4.5, 7.5);
            shackle.lineTo(4.5, 5);
            // Qt measures angles counter-clockwise from three o'clock, so starting at 180 with a
            // sweep of -180 runs from the left end over the top to the right end, here from (4.5,
            // 5) to (11.5, 5).
            shackle.arcTo(QRectF(4.5, 1.5, 7, 7), 180, -180);
            shackle.lineTo(11.5, 7.5);
        } else {
            // The open shackle stands on the closed one's right leg and arches away from the body,
            // ending free at (18.5, 5).
            shackle.moveTo(11.5, 7.5);
            shackle.lineTo(11.5, 5);
            shackle.arcTo(QRectF(11.5, 1.5, 7, 7), 180, -180);
        }
        p.drawPath(shackle);
        // The body comes after the shackle so that it covers the round caps of the legs, which
        // reach below its top edge at 7.5.
        p.setPen(QPen(ink, 0.8));
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
        fillWith(p, ink);
        // The keyhole is a circle reaching down to 11.7 and a slot starting at 11; the overlap
        // makes them read as one shape.
        p.drawEllipse(QPointF(8, 10.6), 1.1, 1.1);
        p.drawRect(QRectF(7.5, 11, 1, 2.4));
    }

    void drawChecklist(QPainter& p, bool done, const QColor& ink, const QColor& accent)
    {
        p.setPen(QPen(ink, 0.9));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(2, 1.5, 12, 13.5), 1.2, 1.2);
        // The row centres are 4.5, 8.1 and 11.7. The pen and brush are set again for each row
        // because the text line and the tick replace them.
        for (int row = 0; row < 3; ++row) {
            const qreal y = 4.5 + row * 3.6;
            p.setPen(QPen(ink, 0.8));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(3.8, y - 1.2, 2.4, 2.4));
            strokeWith(p, ink.lighter(150), 0.9);
            p.drawLine(QPointF(7.6, y), QPointF(12.2, y));
            // The first row is ticked in both variants, so the unfinished list still shows one
            // item done out of three.
            if (done || row == 0) {
                strokeWith(p, accent, 1.2);
                p.drawPolyline(QPolygonF { QPointF(3.6, y - 0.2), QPointF(4.8, y + 1.1), QPointF(6.9, y - 2.2) });
            }
        }
    }

    void drawArrow(QPainter& p, bool left, const QColor& ink)
    {
        QPainterPath arrow;
        arrow.moveTo(2, 8);
        arrow.lineTo(8.5, 2);
        arrow.lineTo(8.5, 5.5);
        arrow.lineTo(14, 5.5);
        arrow.lineTo(14, 10.5);
        arrow.lineTo(8.5, 10.5);
        arrow.lineTo(8.5, 14);
        arrow.closeSubpath();
        if (!left) {
            // Mirrors the left arrow by mapping x to 16 - x, so the tip at (2, 8) lands on (14, 8)
            // and the shaft's end at 14 lands on 2.
            arrow = QTransform(-1, 0, 0, 1, Grid, 0).map(arrow);
        }
        fillWith(p, ink);
        p.drawPath(arrow);
    }

    void drawPaperclip(QPainter& p, const QColor& ink)
    {
        strokeWith(p, ink, 1.3);
        // The wire is one unbroken path from its inner end to its outer one. arcTo joins the
        // current point to the start of its arc with a straight line, so the step from 11.5 to 12
        // before the first bend closes by itself.
        QPainterPath clip;
        clip.moveTo(10.5, 5);
        clip.lineTo(10.5, 11.5);
        clip.arcTo(QRectF(6, 9.5, 4.5, 5), 0, -180);
        clip.lineTo(6, 3.5);
        clip.arcTo(QRectF(6, 1, 6.5, 5), 180, -180);
        clip.lineTo(12.5, 12);
        clip.arcTo(QRectF(4, 7.5, 8.5, 8), 0, -180);
        clip.lineTo(4, 5);
        p.drawPath(clip);
    }

    // The hands are fractions of the rectangle, so the same face serves as a full icon and as a
    // small badge. They show three o'clock: in a 13-unit face the upright hand is 4.16 long and
    // the level one 3.38.
    void drawClockFace(QPainter& p, const QRectF& r, const QColor& ink, const QColor& accent)
    {
        p.setPen(QPen(ink, 1.0));
        p.setBrush(Qt::white);
        p.drawEllipse(r);
        strokeWith(p, accent, 1.2);
        const QPointF c = r.center();
        p.drawLine(c, c + QPointF(0, -r.height() * 0.32));
        p.drawLine(c, c + QPointF(r.width() * 0.26, 0));
    }

    void drawPrinter(QPainter& p, const QColor& ink, const QColor& accent)
    {
        p.setPen(QPen(ink, 0.9));
        p.setBrush(Qt::white);
        // Painted from back to front: the body hides the lower end of the feeding sheet, and the
        // printed sheet then lies over the body.
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(accent.lighter(160));
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.2, 1.2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10, 7, 4.5));
        strokeWith(p, ink.lighter(160), 0.7);
        p.drawLine(QPointF(5.8, 12), QPointF(10.2, 12));
        fillWith(p, accent);
        p.drawEllipse(QPointF(12.5, 8), 0.7, 0.7);
    }

    void drawDisk(QPainter& p, const QColor& ink, const QColor& accent)
    {
        outlined(p, { { 2, 2 }, { 12, 2 }, { 14, 4 }, { 14, 14 }, { 2, 14 } }, ink, accent);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 2, 6.5, 4));
        p.drawRect(QRectF(4, 9, 8, 5));
        fillWith(p, ink);
        p.drawRect(QRectF(8.8, 2.8, 1.4, 2.4));
    }

    void drawPage(QPainter& p, const QRectF& r, const QColor& ink)
    {
        // The fold follows the page's width, so a page 10 wide has a corner of 3 cut off. The
        // polyline at the end draws the two inner edges of the turned corner.
        const qreal fold = r.width() * 0.3;
        QPainterPath page;
        page.moveTo(r.topLeft());
        page.lineTo(r.right() - fold, r.top());
        page.lineTo(r.right(), r.top() + fold);
        page.lineTo(r.bottomRight());
        page.lineTo(r.bottomLeft());
        page.closeSubpath();
        p.setPen(QPen(ink, 0.9));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.drawPolyline(QPolygonF { QPointF(r.right() - fold, r.top()),
                                   QPointF(r.right() - fold, r.top() + fold),
                                   QPointF(r.right(), r.top() + fold) });
    }

    // The arm is half the length of a stroke, measured from the centre: an arm of 3 around 11.5
    // reaches from 8.5 to 14.5, plus the round caps.
    void drawPlus(QPainter& p, const QPointF& c, qreal arm, const QColor& color, qreal width)
    {
        strokeWith(p, color, width);
        p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    }

    void drawLetters(QPainter& p, const QString& text, const QRectF& r, const QColor& ink, bool bold, bool italic)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        // The font size is the box height in grid units, cut to a whole number; the painter's
        // scale enlarges it afterwards. QFont needs a pixel size above zero, hence the lower limit
        // of 1.
        font.setPixelSize(qMax(1, int(r.height())));
        font.setBold(bold);
        font.setItalic(italic);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(r, Qt::AlignCenter, text);
    }

    void drawFolder(QPainter& p, const QColor& ink, const QColor& accent)
    {
        outlined(p, { { 1.5, 3.5 }, { 6, 3.5 }, { 7.5, 5 }, { 14.5, 5 }, { 14.5, 13.5 }, { 1.5, 13.5 } }, ink, accent);
        // The lighter front panel covers the lower part of the back, leaving the tab and a strip
        // above 6.5 in the plain accent.
        p.setBrush(accent.lighter(125));
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }

    void drawEnvelope(QPainter& p, const QColor& ink, const QColor& accent)
    {
        p.setPen(QPen(ink, 0.9));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 3.5, 13, 9.5));
        strokeWith(p, accent, 1.1);
        p.drawPolyline(QPolygonF { QPointF(1.8, 3.8), QPointF(8, 9), QPointF(14.2, 3.8) });
    }

    void drawPalette(QPainter& p, const QColor& ink)
    {
        p.setPen(QPen(ink, 0.9));
        p.setBrush(QColor(246, 236, 214));
        QPainterPath board;
        board.addEllipse(QRectF(1.5, 2, 13, 12));
        QPainterPath hole;
        hole.addEllipse(QRectF(9, 9, 3, 3));
        // The thumb hole is subtracted from the board instead of being painted over it, so
        // whatever lies behind the glyph shows through.
        p.drawPath(board.subtracted(hole));
        const QColor dots[] = { QColor(217, 65, 43), QColor(240, 190, 40), QColor(70, 160, 80), QColor(61, 123, 217) };
        const QPointF places[] = { QPointF(5, 5.5), QPointF(8.5, 4.5), QPointF(11.5, 6.5), QPointF(4.5, 9.5) };
        // Colours and places are paired by index, and the count of 4 must match both arrays. The
        // dots keep their own colours whatever ink is passed.
        for (int i = 0; i < 4; ++i) {
            fillWith(p, dots[i]);
            p.drawEllipse(places[i], 1.3, 1.3);
        }
    }

    void drawMagnifier(QPainter& p, const QColor& ink)
    {
        strokeWith(p, ink, 1.6);
        p.drawEllipse(QRectF(2, 2, 8, 8));
        strokeWith(p, ink, 2.4);
        p.drawLine(QPointF(9.2, 9.2), QPointF(13.8, 13.8));
    }

    void drawPerson(QPainter& p, const QColor& ink)
    {
        fillWith(p, ink);
        p.drawEllipse(QRectF(5.5, 1.5, 5, 5));
        QPainterPath body;
        body.moveTo(2.5, 14.5);
        // The curve does not reach its control points at y 8; its top is at about 9.6, which
        // leaves a gap below the head, whose lower edge is at 6.5.
        body.cubicTo(2.5, 8, 13.5, 8, 13.5, 14.5);
        body.closeSubpath();
        p.drawPath(body);
    }

} // namespace

void glyph(QPainter& p, Glyph g, const QRectF& box, const QColor& ink, const QColor& accent)
{
    p.save();
    // The shorter side sets the scale, so the glyph keeps its proportions and is centred along the
    // longer one. A box of 48 by 32 gives scale 2 and a 32 by 32 drawing with 8 free on the left
    // and right.
    const qreal scale = qMin(box.width(), box.height()) / Grid;
    p.translate(box.center() - QPointF(Grid * scale / 2, Grid * scale / 2));
    p.scale(scale, scale);
    // There is no default branch: a value without a case would draw nothing.
    switch (g) {
    case Glyph::Flag:
        drawFlag(p, ink, accent);
        break;
    case Glyph::LockClosed:
    case Glyph::LockOpen:
        drawLock(p, g == Glyph::LockClosed, ink, accent);
        break;
    case Glyph::Checklist:
    case Glyph::ChecklistDone:
        drawChecklist(p, g == Glyph::ChecklistDone, ink, accent);
        break;
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight:
        drawArrow(p, g == Glyph::ArrowLeft, ink);
        break;
    case Glyph::Paperclip:
        drawPaperclip(p, ink);
        break;
    case Glyph::Stamp:
        drawPage(p, QRectF(1.5, 1.5, 10, 12.5), ink);
        // The clock comes second because its white face has to cover the page's lower right
        // corner.
        drawClockFace(p, QRectF(7, 7, 8, 8), ink, accent);
        break;
    case Glyph::Style:
        drawLetters(p, QStringLiteral("B"), QRectF(0, 1, 8, 12), ink, true, false);
        drawLetters(p, QStringLiteral("I"), QRectF(7, 1, 5, 12), accent, false, true);
        strokeWith(p, ink, 1.2);
        p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
        drawLetters(p, QStringLiteral("U"), QRectF(10, 1, 6, 12), ink, false, false);
        break;
    case Glyph::Printer:
        drawPrinter(p, ink, accent);
        break;
    case Glyph::Disk:
        drawDisk(p, ink, accent);
        break;
    case Glyph::NewPage:
        drawPage(p, QRectF(2.5, 1.5, 10, 13), ink);
        drawPlus(p, QPointF(11.5, 11.5), 3, accent, 2);
        break;
    case Glyph::Font:
        drawLetters(p, QStringLiteral("A"), QRectF(0, 0, 11, 15), ink, true, false);
        drawLetters(p, QStringLiteral("a"), QRectF(8, 4, 8, 11), accent, false, false);
        break;
    case Glyph::Bullets:
        for (int row = 0; row < 3; ++row) {
            const qreal y = 3.5 + row * 4.5;
            fillWith(p, accent);
            p.drawEllipse(QPointF(3, y), 1.4, 1.4);
            strokeWith(p, ink, 1.3);
            p.drawLine(QPointF(6.5, y), QPointF(14, y));
        }
        break;
    case Glyph::Palette:
        drawPalette(p, ink);
        break;
    case Glyph::Spelling:
        drawLetters(p, QStringLiteral("abc"), QRectF(0, 0, 16, 9), ink, true, false);
        strokeWith(p, accent, 1.6);
        p.drawPolyline(QPolygonF { QPointF(4, 11.5), QPointF(7, 14.5), QPointF(13, 8.5) });
        break;
    case Glyph::Home:
        outlined(p, { { 8, 1.5 }, { 15, 8 }, { 13, 8 }, { 13, 14.5 }, { 3, 14.5 }, { 3, 8 }, { 1, 8 } }, ink, accent);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 9.5, 3, 5));
        break;
    case Glyph::Magnifier:
        drawMagnifier(p, ink);
        break;
    case Glyph::Power:
        strokeWith(p, accent, 1.8);
        // drawArc counts in sixteenths of a degree. From 120 degrees the arc runs 300
        // counter-clockwise to 60, leaving a gap of 60 degrees centred on the top, where the
        // upright line enters.
        p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
        p.drawLine(QPointF(8, 1.5), QPointF(8, 8));
        break;
    case Glyph::Window:
        p.setPen(QPen(ink, 0.9));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1, 1);
        fillWith(p, accent);
        // The title bar is set in by 0.4 on the sides and top so that it does not paint over the
        // frame's line.
        p.drawRect(QRectF(1.9, 2.9, 12.2, 2.6));
        fillWith(p, ink.lighter(170));
        p.drawRect(QRectF(3, 7, 4, 5));
        break;
    case Glyph::Clock:
        drawClockFace(p, QRectF(1.5, 1.5, 13, 13), ink, accent);
        break;
    case Glyph::Folder:
        drawFolder(p, ink, accent);
        break;
    case Glyph::Envelope:
        drawEnvelope(p, ink, accent);
        break;
    case Glyph::Copy:
        // The rear page is drawn first and in lighter ink, and the front one covers most of it.
        drawPage(p, QRectF(1.5, 1.5, 8.5, 10), ink.lighter(140));
        drawPage(p, QRectF(5.5, 5, 8.5, 10), ink);
        break;
    case Glyph::Pencil:
        outlined(p, { { 2, 14 }, { 3, 10.5 }, { 11.5, 2 }, { 14, 4.5 }, { 5.5, 13 } }, ink, accent);
        break;
    case Glyph::Grid:
        fillWith(p, ink);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Cells of 3.6 at steps of 4.6 leave gaps of 1, and the last one ends at 14.3.
                p.drawRoundedRect(QRectF(1.5 + col * 4.6, 1.5 + row * 4.6, 3.6, 3.6), 0.8, 0.8);
            }
        }
        break;
    case Glyph::Plus:
        drawPlus(p, QPointF(8, 8), 5.5, ink, 2.4);
        break;
    case Glyph::Minus:
        strokeWith(p, ink, 2.4);
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        break;
    case Glyph::Person:
        drawPerson(p, ink);
        break;
    }
    p.restore();
}

} // namespace PictureArt
