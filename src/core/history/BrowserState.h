#pragma once

#include <QString>

// What the main window's browser shows at one moment, gathered by the window
// into a plain value: the history and the bookmarks are both taken from it.
// A list without a selected row gives an empty text, never another row's.
struct BrowserState
{
    QString category; // the category list's selected row
    QString title; // the title list's selected row
    int status = 0; // the strip's slider: 0 Open, 1 Closed, 2 Other, 3 All
    QString searchText;
    bool flagged = false; // the strip's flag toggle
    bool toDo = false; // the strip's to-do view toggle
    bool lockToggle = false; // the strip's lock toggle
    int cScroll = 0;
    int tScroll = 0;
    int dScroll = 0;
    QString focusName; // the focused control's name; empty when none has the focus

    // The first selected details row; all empty when no row is selected.
    QString rowPath;
    QString rowCategory;
    QString rowTitle;
    QString rowText;
};
