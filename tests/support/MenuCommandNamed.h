#pragma once

#include "gui/menus/MenuCommand.h"

#include <QTest>

// The command of a menu item, for tables of cases written with item names.
inline MenuCommand commandNamed(const QString& name)
{
    const std::optional<MenuCommand> command = MenuCommands::named(name);
    if (!command) {
        qFatal("no menu command named %s", qPrintable(name));
    }
    return *command;
}
