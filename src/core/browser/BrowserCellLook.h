#pragma once

#include "core/app/ThemedRowLook.h"
#include "core/browser/BrowserList.h"

struct WindowThemeObject;

// How a cell of a browser list is painted under a colour theme: a selected
// row as every themed list paints one, another in its list's colour, the flag
// colour or white.
struct BrowserCellLook : ThemedRowLook
{
    // What the painter knows of the cell's row.
    struct Row
    {
        int row = 0;
        bool exists = true; // false for the empty rows below the last
        bool selected = false;
        bool listHasFocus = false;
        bool flagged = false; // details note view: cell 9 is "1"
        bool groupRow = false; // to-do view: a due-date group row
        bool toDoView = false;
    };

    static BrowserCellLook forCell(BrowserList list, const WindowThemeObject& theme, const Row& row);
};
