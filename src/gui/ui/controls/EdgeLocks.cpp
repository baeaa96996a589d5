/*
 * Resizes locked children whenever their container is resized, working from the edge distances
 * stored by lock.
 */
#include "gui/ui/controls/EdgeLocks.h"

#include <QEvent>
#include <QWidget>

EdgeLocks::EdgeLocks(QWidget* container)
    : QObject(container)
    , m_container(container)
{
    container->installEventFilter(this);
}

void EdgeLocks::lock(QWidget* child, Qt::Edges edges)
{
    const QRect r = child->geometry();
    const QSize s = m_container->size();
    // Width is subtracted rather than using QRect::right(), which is one less than left plus
    // width.
    m_locks.append(
        { child,
          edges,
          QMargins(r.left(), r.top(), s.width() - r.left() - r.width(), s.height() - r.top() - r.height()) });
}

bool EdgeLocks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize) {
        apply();
    }
    return false;
}

void EdgeLocks::apply()
{
    const QSize s = m_container->size();
    for (const Lock& lock : std::as_const(m_locks)) {
        if (!lock.child) {
            continue;
        }
        QRect r = lock.child->geometry();
        // A child at left 10, 100 wide in a 400 wide container has right distance 290; at 500 its
        // right edge is 210 and its width 200.
        if (lock.edges & Qt::RightEdge) {
            const int right = s.width() - lock.distances.right();
            r.setWidth(std::max(0, right - r.left()));
        }
        if (lock.edges & Qt::BottomEdge) {
            const int bottom = s.height() - lock.distances.bottom();
            r.setHeight(std::max(0, bottom - r.top()));
        }
        lock.child->setGeometry(r);
    }
}
