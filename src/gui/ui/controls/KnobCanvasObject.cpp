/*
 * Paints a splitter grip and turns mouse input on it into signals. The shape of the widget decides
 * whether it is drawn as a horizontal or vertical grip, with the grey levels and the knob's place
 * taken from GripGeometry. A drag runs as MouseDown, MouseDrag and MouseUp; no drag state is kept
 * here.
 */
#include "gui/ui/controls/KnobCanvasObject.h"

#include "core/ui/controls/GripGeometry.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QMouseEvent>
#include <QPainter>

KnobCanvasObject::KnobCanvasObject(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::OpenHandCursor);
}

void KnobCanvasObject::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QSize size = this->size();
    const bool horizontal = GripGeometry::isHorizontal(size);
    const QList<int> levels = GripGeometry::levels(GripGeometry::thickness(size));
    for (int position = 0; position < levels.size(); ++position) {
        const int level = levels.at(position);
        // A negative level draws nothing, so the background shows in that line.
        if (level < 0) {
            continue;
        }
        const QColor grey(level, level, level);
        if (horizontal) {
            p.fillRect(0, position, size.width(), 1, grey);
        } else {
            p.fillRect(position, 0, 1, size.height(), grey);
        }
    }
    // A missing knob picture leaves the lines alone.
    const QPixmap& knob = InterfacePictures::knob();
    if (!knob.isNull()) {
        p.drawPixmap(GripGeometry::knobPlace(size), knob);
    }
}

void KnobCanvasObject::enterEvent(QEnterEvent* event)
{
    // Every entry: the window's drag handlers change the cursor in between.
    setCursor(Qt::OpenHandCursor);
    QWidget::enterEvent(event);
}

void KnobCanvasObject::leaveEvent(QEvent* event)
{
    Q_EMIT MouseExit();
    QWidget::leaveEvent(event);
}

void KnobCanvasObject::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseDown(at.x(), at.y());
    // Accepting the press keeps it from the parent and makes this widget the receiver of the moves
    // and the release, even outside its bounds, so coordinates may be negative.
    event->accept();
}

void KnobCanvasObject::mouseMoveEvent(QMouseEvent* event)
{
    // Without mouse tracking, moves arrive only while a button is held.
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseDrag(at.x(), at.y());
    event->accept();
}

void KnobCanvasObject::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseUp(at.x(), at.y());
    event->accept();
}
