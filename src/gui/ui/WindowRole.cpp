/*
 * Gives chosen plain widgets the window role for accessibility. A set remembers which widgets were
 * announced, and a factory installed once for the process answers for those alone, returning null
 * otherwise so that Qt goes on to its other factories.
 */
#include "gui/ui/WindowRole.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>
#include <QWidget>

namespace {

QSet<const QObject*>& announced()
{
    static QSet<const QObject*> windows;
    return windows;
}

QAccessibleInterface* windowFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && announced().contains(object) ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace

void WindowRole::announceAsWindow(QWidget* window)
{
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    Q_UNUSED(installed)
    announced().insert(window);
    // The set holds bare addresses, so an entry must go with its widget, or a later widget at the
    // same address would pass as a window.
    QObject::connect(window, &QObject::destroyed, [window] { announced().remove(window); });
    // An interface made before with the panel's role goes; the next one asked for is a window's.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(window);
        made && made->role() != QAccessible::Window) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}
