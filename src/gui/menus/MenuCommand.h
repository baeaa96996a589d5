#pragma once

#include "core/ui/MenuCommand.h"

#include <QString>

#include <optional>

class QAction;

// The commands themselves sit in the core, whose enabling rules name them.
namespace MenuCommands {

// The command of the item with that name, set on its action when the bar is
// built; none for items no one handles.
std::optional<MenuCommand> named(const QString& itemName);
// The item's name, for the bar's lookups of an item by command.
QString nameOf(MenuCommand command);
// The command an action carries, if any.
std::optional<MenuCommand> of(const QAction* action);

} // namespace MenuCommands
