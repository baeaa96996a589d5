#pragma once

#include "gui/menus/MenuCommand.h"

class MenuBar1;

// Implemented by windows and controls that answer menu commands. A chosen item
// is offered by its command to the focused control, then to the front window, then
// to the application; the first that returns true has taken it.
class MenuCommandTarget
{
public:
    virtual ~MenuCommandTarget() = default;

    // Whether this target has a handler for the item at all; items that no one
    // answers stay disabled instead of doing nothing.
    virtual bool answersMenuCommand(MenuCommand command) const = 0;
    virtual bool handleMenuCommand(MenuCommand command) = 0;
    // The front window's chance to enable items whose AutoEnable is false.
    virtual void enableMenuItems(MenuBar1& bar) { Q_UNUSED(bar); }
};
