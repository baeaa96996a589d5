/*
 * Builds the rows of six menus as plain data, one function for each menu and a fresh list for each
 * call. A row gives a name, a caption, a shortcut, the name of its parent, the enabling flag and a
 * kind. The first row of each list is the menu itself, with an empty parent, and the rows below
 * hang from it by repeating its name. A parent stands before its children in each list, and the
 * rows are written in the order the menu is meant to read.
 */
#include "gui/menus/MenuItemDef.h"

// The Text, History, Bookmarks, View, Debug and Help menus. Every item here is
// AutoEnable; shortcuts are written as designed and mapped by shortcutFor.

// clang-format off
QList<MenuItemDef> textMenuItems()
{
    using K = MenuItemDef;
    // The parent name in the fourth column ties a row to its menu, so renaming "TextMenu" means
    // changing it in each row below as well. "UntitledItem" names two separators here, so a name
    // is no unique key for finding a row. "TextStylesFont" and "TextStylesSize" are submenus
    // without rows of their own in this list. In "Cmd+-" the last dash is the key itself, not a
    // joiner, which matters to code that splits the text.
    return {
        {"TextMenu", "Text", "", "", true, K::Plain},
        {"TextUseDefaultFormatforLastPaste", "Set Last Paste to Default Style", "", "TextMenu", true, K::Plain},
        {"UntitledSeparator6", "-", "", "TextMenu", true, K::Plain},
        {"TextStylesPlain", "Plain", "", "TextMenu", true, K::Plain},
        {"TextStylesBold", "Bold", "Cmd+B", "TextMenu", true, K::Plain},
        {"TextStylesUnderline", "Underline", "Cmd+U", "TextMenu", true, K::Plain},
        {"TextStylesItalic", "Italic", "Cmd+I", "TextMenu", true, K::Plain},
        {"UntitledItem", "-", "", "TextMenu", true, K::Plain},
        {"TextStylesFont", "Font", "", "TextMenu", true, K::Submenu},
        {"TextStylesSize", "Size", "", "TextMenu", true, K::Submenu},
        {"TextColor", "Color", "", "TextMenu", true, K::Plain},
        {"TextStylesBigger", "Bigger", "Cmd+=", "TextMenu", true, K::Plain},
        {"TextStylesSmaller", "Smaller", "Cmd+-", "TextMenu", true, K::Plain},
        {"TextSetSelectiontoDefaultStyle", "Set Selection to Default Style", "", "TextMenu", true, K::Plain},
        {"UntitledItem", "-", "", "TextMenu", true, K::Plain},
        {"TextStylesInsertBullet", "Insert Bullet", "Option+B", "TextMenu", true, K::Plain},
        {"TextInsertReturnBullet", "Insert Return-Bullet", "Option+Return", "TextMenu", true, K::Plain},
        {"TextDateTimeStamp", "Insert Date/Time Stamp", "Option+D", "TextMenu", true, K::Plain},
        {"TextInsertReturnDateTimeStamp", "Insert Return-Date/Time Stamp", "Shift+Option+Return", "TextMenu", true, K::Plain},
    };
}

// Holds the one nested level in these tables: the two sort rows name "HistorySort" as their
// parent, not "HistoryMenu".
QList<MenuItemDef> historyMenuItems()
{
    using K = MenuItemDef;
    // "HistoryTopSep" and "HistoryBotSep" stand side by side with no row between them, and have
    // names of their own, unlike the "UntitledItem" separators, so each can be told apart by name.
    // "HistorySort" must stay a Submenu row, since "SortChronologically" and "SortAlphabetically"
    // hang from it. The caption of the first reads "Reverse Chronologically" though its name does
    // not say so.
    return {
        {"HistoryMenu", "History", "", "", true, K::Plain},
        {"HistoryBackward", "Backward", "Cmd+[", "HistoryMenu", true, K::Plain},
        {"HistoryForward", "Forward", "Cmd+]", "HistoryMenu", true, K::Plain},
        {"HistoryTopSep", "-", "", "HistoryMenu", true, K::Plain},
        {"HistoryBotSep", "-", "", "HistoryMenu", true, K::Plain},
        {"HistorySort", "Sort", "", "HistoryMenu", true, K::Submenu},
        {"SortChronologically", "Reverse Chronologically", "", "HistorySort", true, K::Plain},
        {"SortAlphabetically", "Alphabetically", "", "HistorySort", true, K::Plain},
        {"HistoryClearHistory", "Clear History", "", "HistoryMenu", true, K::Plain},
    };
}

// None of these rows has a shortcut, and the list holds no bookmarks, just the fixed commands.
QList<MenuItemDef> bookmarksMenuItems()
{
    using K = MenuItemDef;
    // The "Keywords" submenu has no child rows here, and the list ends with a separator, so
    // whatever is appended to the menu after these rows stands below a line.
    return {
        {"BookmarksMenu", "Bookmarks", "", "", true, K::Plain},
        {"BookmarksAddBookmark", "Add Bookmark...", "", "BookmarksMenu", true, K::Plain},
        {"BookmarksEditBookmarks", "Edit Bookmarks...", "", "BookmarksMenu", true, K::Plain},
        {"BookmarksKeywords", "Keywords", "", "BookmarksMenu", true, K::Submenu},
        {"UntitledSeparator5", "-", "", "BookmarksMenu", true, K::Plain},
    };
}

// The longest group of Option shortcuts is here; a new one has to be checked against the Text menu
// too, which uses Option with B, D and Return.
QList<MenuItemDef> viewMenuItems()
{
    using K = MenuItemDef;
    // A name's prefix does not tell its menu: "DebugSetDefaultPanePositions" belongs to View
    // because its parent column says "ViewMenu". The letters after Option are written in both
    // cases, "Option+c" and "Option+d" beside "Option+T", so code that reads them has to cope with
    // either. "UntitledItem" again occurs twice, while the numbered separators are each used once
    // in this list.
    return {
        {"ViewMenu", "View", "", "", true, K::Plain},
        {"DebugSetDefaultPanePositions", "Set Default Pane Positions", "", "ViewMenu", true, K::Plain},
        {"ViewHidePreview", "Hide Preview Pane", "", "ViewMenu", true, K::Plain},
        {"ViewHideDetails", "Hide Details", "", "ViewMenu", true, K::Plain},
        {"UntitledItem", "-", "", "ViewMenu", true, K::Plain},
        {"ViewToggleToDos", "Toggle To-Dos", "Cmd+T", "ViewMenu", true, K::Plain},
        {"ViewExpandAllToDos", "Expand All To-Dos", "Option+=", "ViewMenu", true, K::Plain},
        {"ViewCollapseAllToDos", "Collapse All To-Dos", "Option+-", "ViewMenu", true, K::Plain},
        {"UntitledSeparator4", "-", "", "ViewMenu", true, K::Plain},
        {"ViewSortDetails", "Show Date Created in Details", "", "ViewMenu", true, K::Plain},
        {"UntitledSeparator3", "-", "", "ViewMenu", true, K::Plain},
        {"ViewSelectCategoryTable", "Select Category Table", "Option+c", "ViewMenu", true, K::Plain},
        {"ViewSelectTitleTable", "Select Title Table", "Option+T", "ViewMenu", true, K::Plain},
        {"ViewSelectDetailsTable", "Select Details Table", "Option+d", "ViewMenu", true, K::Plain},
        {"UntitledSeparator8", "-", "", "ViewMenu", true, K::Plain},
        {"ViewOpenStatus", "Show Open Status", "Option+1", "ViewMenu", true, K::Plain},
        {"ViewClosedStatus", "Show Closed Status", "Option+2", "ViewMenu", true, K::Plain},
        {"ViewOtherStatus", "Show Other Status", "Option+3", "ViewMenu", true, K::Plain},
        {"ViewAllStatus", "Show All Status", "Option+4", "ViewMenu", true, K::Plain},
        {"UntitledSeparator7", "-", "", "ViewMenu", true, K::Plain},
        {"ViewToggleToolbar", "Toggle Toolbar", "Cmd+Shift+H", "ViewMenu", true, K::Plain},
        {"ViewToggleNoteWindowHeader", "Toggle Header", "Cmd+H", "ViewMenu", true, K::Plain},
        {"ViewSetWindowStyle", "Make this Window Style Default", "", "ViewMenu", true, K::Plain},
        {"UntitledItem", "-", "", "ViewMenu", true, K::Plain},
        {"ViewAddressBook", "Address Book", "Cmd+Shift+A", "ViewMenu", true, K::Plain},
    };
}

// A menu of its own with a single command.
QList<MenuItemDef> debugMenuItems()
{
    using K = MenuItemDef;
    // The item named "DebugScreen" shows as "Color Picker"; the name and the caption are separate,
    // so a change of one leaves the other as it is.
    return {
        {"DebugMenu", "Debug", "", "", true, K::Plain},
        {"DebugScreen", "Color Picker", "", "DebugMenu", true, K::Plain},
    };
}

// The About row sits here by its parent, although its name begins with "Edit".
QList<MenuItemDef> helpMenuItems()
{
    using K = MenuItemDef;
    // "EditAboutQuillmar" is the one row in these tables with the kind About rather than Plain or
    // Submenu, so that the code reading the table can tell it from an ordinary command.
    return {
        {"HelpMenu", "Help", "", "", true, K::Plain},
        {"EditAboutQuillmar", "About Quillmar...", "", "HelpMenu", true, K::About},
        {"HelpCheckforUpdate", "Check for Update...", "", "HelpMenu", true, K::Plain},
        {"HelpQuillmarHelp", "Quillmar Help", "Cmd+?", "HelpMenu", true, K::Plain},
    };
}
// clang-format on
