#include "gui/security/ActivityWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

ActivityWatcher::ActivityWatcher(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

ActivityWatcher::~ActivityWatcher()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool ActivityWatcher::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only events that reach a widget: the same key press also passes the
    // window handle on its way, and counts once.
    if ((type == QEvent::KeyPress || type == QEvent::MouseMove) && watched->isWidgetType()) {
        Q_EMIT activity();
    }
    return false;
}
