/*
 * One event filter on the triangle and the label turns presses and drags into calls of the two
 * functions given. It asks isOpen each time and keeps no state of its own, so a section opened or
 * closed elsewhere is still toggled the right way.
 */
#include "gui/attachments/AttachmentSectionHeader.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

AttachmentSectionHeader::AttachmentSectionHeader(
    QWidget* disclosure, QWidget* label, std::function<bool()> isOpen, std::function<void(bool)> show, QObject* parent)
    : QObject(parent)
    , m_disclosure(disclosure)
    , m_label(label)
    , m_isOpen(std::move(isOpen))
    , m_show(std::move(show))
{
    for (QWidget* widget : { m_disclosure, m_label }) {
        // A widget that does not accept drops gets no DragEnter from Qt.
        widget->setAcceptDrops(true);
        widget->setCursor(Qt::PointingHandCursor);
        widget->installEventFilter(this);
    }
}

bool AttachmentSectionHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_show(!m_isOpen());
        return true;
    }
    if ((watched == m_label || watched == m_disclosure) && event->type() == QEvent::DragEnter) {
        if (!m_isOpen()) {
            m_show(true);
        }
        // Whether the drop is taken here is the window's drop target's say.
        return false;
    }
    return QObject::eventFilter(watched, event);
}
