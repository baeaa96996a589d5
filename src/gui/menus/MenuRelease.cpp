#include "gui/menus/MenuRelease.h"

#include <QAction>
#include <QMenu>

namespace MenuRelease {

void releaseLater(QMenu& menu, QAction* action)
{
    if (!action) {
        return;
    }
    menu.removeAction(action);
    // A submenu's own action belongs to the submenu, which the menu owns.
    if (action->parent() == &menu) {
        // No longer an entry, though it lives on until the event is done.
        action->setObjectName(QString());
        action->deleteLater();
    } else if (QMenu* sub = action->menu(); sub && sub->parent() == &menu) {
        sub->setObjectName(QString());
        sub->deleteLater();
    }
}

void emptyLater(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        releaseLater(menu, action);
    }
}

} // namespace MenuRelease
