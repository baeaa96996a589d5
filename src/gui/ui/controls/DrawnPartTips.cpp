/*
 * Answers a control's tooltip request with the name of the drawn part under the pointer, looked up
 * through DrawnParts at each request.
 */
#include "gui/ui/controls/DrawnPartTips.h"

#include "gui/ui/controls/DrawnParts.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

DrawnPartTips::DrawnPartTips(QWidget* control, DrawnParts* parts)
    : QObject(control)
    , m_control(control)
    , m_parts(parts)
{
}

bool DrawnPartTips::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control || event->type() != QEvent::ToolTip) {
        return QObject::eventFilter(watched, event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = m_parts->partAt(help->pos());
    // Off the named parts an earlier tip is taken down, and returning true keeps the control's own
    // tooltip handling from running.
    if (index < 0 || m_parts->describePart(index).name.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const DrawnParts::Description part = m_parts->describePart(index);
    // The tip stays while the pointer is over the same part.
    QToolTip::showText(help->globalPos(), part.name, m_control, part.rect);
    return true;
}
