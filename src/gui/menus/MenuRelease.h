#pragma once

class QAction;
class QMenu;

// Menus filled again while they may be running: the action being chosen may
// be what asked for the new fill, so an action is never deleted at once. It
// leaves its menu now and goes after the event that runs.
namespace MenuRelease {

// Takes the action out of its menu; deleted later when the menu owns it.
void releaseLater(QMenu& menu, QAction* action);
// The same for every action of the menu.
void emptyLater(QMenu& menu);

} // namespace MenuRelease
