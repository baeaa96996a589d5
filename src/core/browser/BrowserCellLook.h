#pragma once

#include "core/browser/BrowserList.h"

#include <QColor>
#include <QString>

struct WindowThemeObject;

// How a cell of a browser list is painted under a colour theme: its
// background (a solid colour, or for a selected row under a built-in theme a
// gradient of 17 colours from the top pixel row down) and its text.
struct BrowserCellLook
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

    bool gradient = false;
    QColor fill; // used when gradient is false
    bool focusedGradient = false;
    QColor text = Qt::black;
    bool bold = false;

    static BrowserCellLook forCell(BrowserList list, const WindowThemeObject& theme, const Row& row);

    // A theme whose name starts with "built-in", in any letter case.
    static bool isBuiltInThemeName(const QString& name);
    // Colour of pixel row y of a selected cell (the last colour from row 16 down).
    static QColor gradientColor(int pixelRow, bool focused);
};
