/*
 * Describes the File and Edit menus as flat lists of rows, which are data only: making the actions
 * from them is left to the builder. The tree lies in the parent field, where a row names the menu
 * or submenu it goes in, and each title row stands before the rows that name it. Row names also
 * tie the items to the rest of the menu code, as the command table and the shortcut overrides look
 * them up by exact spelling. The text fields point to string literals, so the returned lists can
 * be copied and kept.
 */
#include "gui/menus/MenuItemDef.h"

// clang-format off
QList<MenuItemDef> fileMenuItems()
{
    using K = MenuItemDef;
    return {
        {"FileMenu", "&File", "", "", true, K::Plain},
        {"FileNew", "New Note", "Cmd+N", "FileMenu", true, K::Plain},
        {"FileNewToDo", "New To-Do", "Cmd+Option+N", "FileMenu", true, K::Plain},
        {"FileOpen", "Open", "Cmd+O", "FileMenu", true, K::Plain},
        {"FileClose", "Close", "Cmd+W", "FileMenu", true, K::Plain},
        {"UntitledItem", "-", "", "FileMenu", true, K::Plain},
        {"FileDuplicate", "Duplicate", "Cmd+D", "FileMenu", true, K::Plain},
        {"FileGetInfo", "Get Info...", "Cmd+I", "FileMenu", true, K::Plain},
        {"FileIndex", "Index", "", "FileMenu", true, K::Plain},
        {"IndexReloadCurrentIndex", "Reload Current Index", "", "FileIndex", true, K::Plain},
        {"IndexRebuild", "Rebuild...", "", "FileIndex", true, K::Plain},
        {"RebuildIndexFile", "Index File", "", "IndexRebuild", true, K::Plain},
        {"RebuildIndexandNotes", "Index and Notes", "", "IndexRebuild", true, K::Plain},
        {"UntitledItem", "-", "", "FileIndex", true, K::Plain},
        {"IndexExporttoHTML", "Export to HTML...", "", "FileIndex", true, K::Plain},
        {"UntitledItem", "-", "", "FileMenu", true, K::Plain},
        {"FileSave", "Save", "Cmd+S", "FileMenu", false, K::Plain},
        {"FileSaveAsNewNote", "Save a Copy as New Note", "Cmd+Shift+N", "FileMenu", false, K::Plain},
        {"FileUpdateExistingNote", "Update Existing Note", "Cmd+Shift+S", "FileMenu", false, K::Plain},
        {"FileExport", "Export\u2026", "", "FileMenu", true, K::Plain},
        {"UntitledItem", "-", "", "FileMenu", true, K::Plain},
        {"FileAttMenuItem", "Attachments...", "", "FileMenu", true, K::Plain},
        {"FileAttachDel", "Attach a File...", "Cmd+T", "FileAttMenuItem", true, K::Plain},
        {"UntitledSeparator1", "-", "", "FileAttMenuItem", true, K::Plain},
        {"FileAttachACopy", "Attach a File as a Copy...", "", "FileAttMenuItem", true, K::Plain},
        {"FileAttachAnAlias", "Attach a File as an Alias", "Cmd+Shift+T", "FileAttMenuItem", true, K::Plain},
        {"FileCreateAttachment", "Create Attachment", "", "FileMenu", true, K::Plain},
        {"CreateAttachmentNewExcelfile", "New Excel file...", "", "FileCreateAttachment", true, K::Plain},
        {"CreateAttachmentNewWordfile", "New Word file...", "", "FileCreateAttachment", true, K::Plain},
        {"FileShowAttachmentFolder", "Show Attachment Folder", "", "FileMenu", false, K::Plain},
        {"FileSaveAttachment", "Save Attachment...", "", "FileMenu", false, K::Plain},
        {"LockUnlockSeperator", "-", "", "FileMenu", true, K::Plain},
        {"FileUnlockNotes", "Lock/Unlock Encryption", "Cmd+L", "FileMenu", true, K::Plain},
        {"UntitledItem", "-", "", "FileMenu", true, K::Plain},
        {"FileUpdateiPod", "Update Pages", "", "FileMenu", true, K::Plain},
        {"UntitledItem", "-", "", "FileMenu", true, K::Plain},
        {"FilePageSetup", "Page Setup...", "", "FileMenu", true, K::Plain},
        {"FilePrint", "Print", "Cmd+P", "FileMenu", false, K::Plain},
        {"FileQuit", "Quit", "Cmd+Q", "FileMenu", true, K::Quit},
    };
}

// The rows under EditChangeStatusTo stand right after their title, and EditCategoryTitleChange
// returns to the menu just by naming EditMenu as its parent.
QList<MenuItemDef> editMenuItems()
{
    using K = MenuItemDef;
    // For rows with autoEnable false, such as EditUndo, an answering target is not enough: the
    // front window has to enable them itself in enableMenuItems. EditCheckSpelling and
    // EditPreferences are both designed with "Cmd+;", and the override in shortcutFor gives the
    // latter "Cmd+," so that the two do not clash. The ampersands mark Qt's mnemonic letters,
    // which differ from item to item within this menu: U, T, C, P and A.
    return {
        {"EditMenu", "&Edit", "", "", true, K::Plain},
        {"EditEditNote", "Edit Note...", "Cmd+E", "EditMenu", true, K::Plain},
        {"UntitledSeparator0", "-", "", "EditMenu", true, K::Plain},
        {"EditUndo", "&Undo", "Cmd+Z", "EditMenu", false, K::Plain},
        {"EditRedo", "Redo", "Cmd+R", "EditMenu", false, K::Plain},
        {"UntitledMenu1", "-", "", "EditMenu", true, K::Plain},
        {"EditCut", "Cu&t", "Cmd+X", "EditMenu", true, K::Plain},
        {"EditCopy", "&Copy", "Cmd+C", "EditMenu", true, K::Plain},
        {"EditPaste", "&Paste", "Cmd+V", "EditMenu", true, K::Plain},
        {"EditClear", "Clear", "", "EditMenu", true, K::Plain},
        {"EditCheckSpelling", "Check Spelling", "Cmd+;", "EditMenu", true, K::Plain},
        {"UntitledItem", "-", "", "EditMenu", true, K::Plain},
        {"EditFind", "Find...", "Cmd+F", "EditMenu", true, K::Plain},
        {"EditFindAgain", "Find Next", "Cmd+G", "EditMenu", true, K::Plain},
        {"UntitledSeparator", "-", "", "EditMenu", true, K::Plain},
        {"EditToggleFlag", "Toggle Flag", "", "EditMenu", true, K::Plain},
        {"EditToggleAttachmentFlag", "Toggle Attachment Flag", "", "EditMenu", true, K::Plain},
        {"EditChangeStatusTo", "Change Status To", "", "EditMenu", true, K::Plain},
        {"ChangeStatusToOpen", "Open", "", "EditChangeStatusTo", true, K::Plain},
        {"ChangeStatusToClosed", "Closed", "", "EditChangeStatusTo", true, K::Plain},
        {"ChangeStatusToOther", "Other", "", "EditChangeStatusTo", true, K::Plain},
        {"EditCategoryTitleChange", "Category/Title Change...", "", "EditMenu", true, K::Plain},
        {"EditClearCache", "Clear Cache", "", "EditMenu", false, K::Plain},
        {"UntitledMenu0", "-", "", "EditMenu", true, K::Plain},
        {"EditDeleteNote", "Delete...", "", "EditMenu", false, K::Plain},
        {"UntitledSeparator2", "-", "", "EditMenu", true, K::Plain},
        {"EditSelectAll", "Select &All", "Cmd+A", "EditMenu", true, K::Plain},
        {"EditPreferences", "Preferences...", "Cmd+;", "EditMenu", true, K::Preferences},
    };
}
// clang-format on
