#pragma once

#include "core/ui/MenuCommand.h"

// The slot by which Qt's text controls carry out an Edit command themselves,
// invoked by name on whichever control has the focus; none for the others.
constexpr const char* standardEditSlot(MenuCommand command)
{
    switch (command) {
    case MenuCommand::EditCut:
        return "cut";
    case MenuCommand::EditCopy:
        return "copy";
    case MenuCommand::EditPaste:
        return "paste";
    case MenuCommand::EditSelectAll:
        return "selectAll";
    case MenuCommand::EditUndo:
        return "undo";
    default:
        return nullptr;
    }
}
