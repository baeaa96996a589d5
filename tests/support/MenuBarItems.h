#pragma once

#include "gui/menus/MenuBar1.h"

#include <QAction>

// The menu bar's items as the user finds them: brought up to date first,
// chosen only while enabled.
namespace MenuBarItems {

inline QAction* item(MenuBar1& bar, const QString& name)
{
    bar.refreshEnabling();
    return bar.findItem(name);
}

inline bool trigger(MenuBar1& bar, const QString& name)
{
    QAction* action = item(bar, name);
    if (!action || !action->isEnabled()) {
        return false;
    }
    action->trigger();
    return true;
}

} // namespace MenuBarItems
