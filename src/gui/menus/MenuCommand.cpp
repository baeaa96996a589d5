/*
 * Translates between menu commands and the names of their items, and reads back the command an
 * action carries. The two table lookups walk the same constant rows from the top, one comparing
 * names and the other commands, so a command and its item name are paired in one place. The third
 * lookup does not touch the table: it reads the action's data, which has to hold a MenuCommand
 * before it can answer. A miss is an ordinary result in all three, given as an empty optional or a
 * null string.
 */
#include "gui/menus/MenuCommand.h"

#include <QAction>
#include <QVariant>

namespace {

// One pairing of a command with its item name. The table is constexpr, so the names have to be
// string literals, and the lookups read them as Latin-1. A command without a row can be found by
// neither table lookup, even if a menu row uses its name.
struct Row
{
    MenuCommand command;
    // Has to match the name in the menu's build table letter for letter, case included:
    // "FileUpdateiPod" is found, "FileUpdateIPod" is not.
    const char* name;
};

// clang-format off
constexpr Row s_rows[] = {
    { MenuCommand::FileNew, "FileNew" },
    { MenuCommand::FileOpen, "FileOpen" },
    { MenuCommand::FileClose, "FileClose" },
    { MenuCommand::FileGetInfo, "FileGetInfo" },
    { MenuCommand::FileSave, "FileSave" },
    { MenuCommand::FileSaveAsNewNote, "FileSaveAsNewNote" },
    { MenuCommand::FileNewToDo, "FileNewToDo" },
    { MenuCommand::FileAttachDel, "FileAttachDel" },
    { MenuCommand::FileAttachACopy, "FileAttachACopy" },
    { MenuCommand::FileAttachAnAlias, "FileAttachAnAlias" },
    { MenuCommand::CreateAttachmentNewExcelfile, "CreateAttachmentNewExcelfile" },
    { MenuCommand::CreateAttachmentNewWordfile, "CreateAttachmentNewWordfile" },
    { MenuCommand::FileShowAttachmentFolder, "FileShowAttachmentFolder" },
    { MenuCommand::FileSaveAttachment, "FileSaveAttachment" },
    { MenuCommand::FileUnlockNotes, "FileUnlockNotes" },
    { MenuCommand::FilePageSetup, "FilePageSetup" },
    { MenuCommand::FilePrint, "FilePrint" },
    { MenuCommand::FileDuplicate, "FileDuplicate" },
    { MenuCommand::FileUpdateExistingNote, "FileUpdateExistingNote" },
    { MenuCommand::FileExport, "FileExport" },
    { MenuCommand::FileUpdateiPod, "FileUpdateiPod" },
    { MenuCommand::IndexExporttoHTML, "IndexExporttoHTML" },
    { MenuCommand::IndexReloadCurrentIndex, "IndexReloadCurrentIndex" },
    { MenuCommand::RebuildIndexFile, "RebuildIndexFile" },
    { MenuCommand::RebuildIndexandNotes, "RebuildIndexandNotes" },
    { MenuCommand::EditUndo, "EditUndo" },
    { MenuCommand::EditRedo, "EditRedo" },
    { MenuCommand::EditCut, "EditCut" },
    { MenuCommand::EditCopy, "EditCopy" },
    { MenuCommand::EditPaste, "EditPaste" },
    { MenuCommand::EditClear, "EditClear" },
    { MenuCommand::EditCheckSpelling, "EditCheckSpelling" },
    { MenuCommand::EditFind, "EditFind" },
    { MenuCommand::EditFindAgain, "EditFindAgain" },
    { MenuCommand::EditToggleFlag, "EditToggleFlag" },
    { MenuCommand::EditToggleAttachmentFlag, "EditToggleAttachmentFlag" },
    { MenuCommand::ChangeStatusToOpen, "ChangeStatusToOpen" },
    { MenuCommand::ChangeStatusToClosed, "ChangeStatusToClosed" },
    { MenuCommand::ChangeStatusToOther, "ChangeStatusToOther" },
    { MenuCommand::EditCategoryTitleChange, "EditCategoryTitleChange" },
    { MenuCommand::EditDeleteNote, "EditDeleteNote" },
    { MenuCommand::EditSelectAll, "EditSelectAll" },
    { MenuCommand::EditPreferences, "EditPreferences" },
    { MenuCommand::EditAboutQuillmar, "EditAboutQuillmar" },
    { MenuCommand::EditEditNote, "EditEditNote" },
    { MenuCommand::TextUseDefaultFormatforLastPaste, "TextUseDefaultFormatforLastPaste" },
    { MenuCommand::TextStylesPlain, "TextStylesPlain" },
    { MenuCommand::TextStylesBold, "TextStylesBold" },
    { MenuCommand::TextStylesUnderline, "TextStylesUnderline" },
    { MenuCommand::TextStylesItalic, "TextStylesItalic" },
    { MenuCommand::TextColor, "TextColor" },
    { MenuCommand::TextStylesBigger, "TextStylesBigger" },
    { MenuCommand::TextStylesSmaller, "TextStylesSmaller" },
    { MenuCommand::TextSetSelectiontoDefaultStyle, "TextSetSelectiontoDefaultStyle" },
    { MenuCommand::TextStylesInsertBullet, "TextStylesInsertBullet" },
    { MenuCommand::TextInsertReturnBullet, "TextInsertReturnBullet" },
    { MenuCommand::TextDateTimeStamp, "TextDateTimeStamp" },
    { MenuCommand::TextInsertReturnDateTimeStamp, "TextInsertReturnDateTimeStamp" },
    { MenuCommand::ViewHidePreview, "ViewHidePreview" },
    { MenuCommand::ViewHideDetails, "ViewHideDetails" },
    { MenuCommand::ViewToggleToDos, "ViewToggleToDos" },
    { MenuCommand::ViewExpandAllToDos, "ViewExpandAllToDos" },
    { MenuCommand::ViewCollapseAllToDos, "ViewCollapseAllToDos" },
    { MenuCommand::ViewToggleToolbar, "ViewToggleToolbar" },
    { MenuCommand::ViewToggleNoteWindowHeader, "ViewToggleNoteWindowHeader" },
    { MenuCommand::ViewSetWindowStyle, "ViewSetWindowStyle" },
    { MenuCommand::ViewSortDetails, "ViewSortDetails" },
    { MenuCommand::ViewSelectCategoryTable, "ViewSelectCategoryTable" },
    { MenuCommand::ViewSelectTitleTable, "ViewSelectTitleTable" },
    { MenuCommand::ViewSelectDetailsTable, "ViewSelectDetailsTable" },
    { MenuCommand::ViewOpenStatus, "ViewOpenStatus" },
    { MenuCommand::ViewClosedStatus, "ViewClosedStatus" },
    { MenuCommand::ViewOtherStatus, "ViewOtherStatus" },
    { MenuCommand::ViewAllStatus, "ViewAllStatus" },
    { MenuCommand::ViewAddressBook, "ViewAddressBook" },
    { MenuCommand::DebugScreen, "DebugScreen" },
    { MenuCommand::HistoryBackward, "HistoryBackward" },
    { MenuCommand::HistoryForward, "HistoryForward" },
    { MenuCommand::SortChronologically, "SortChronologically" },
    { MenuCommand::SortAlphabetically, "SortAlphabetically" },
    { MenuCommand::HistoryClearHistory, "HistoryClearHistory" },
    { MenuCommand::BookmarksAddBookmark, "BookmarksAddBookmark" },
    { MenuCommand::BookmarksEditBookmarks, "BookmarksEditBookmarks" },
    { MenuCommand::WindowMinimize, "WindowMinimize" },
    { MenuCommand::WindowZoom, "WindowZoom" },
    { MenuCommand::WindowShowAB, "WindowShowAB" },
    { MenuCommand::WindowShowQuillmar, "WindowShowQuillmar" },
    { MenuCommand::WindowMain, "WindowMain" },
    { MenuCommand::HelpCheckforUpdate, "HelpCheckforUpdate" },
    { MenuCommand::HelpQuillmarHelp, "HelpQuillmarHelp" },
};
// clang-format on

} // namespace

// Goes through the rows until one has exactly this name. "FileSave" gives MenuCommand::FileSave,
// while "FileMenu" and "FileQuit" run through the whole table and give nothing, as neither has a
// row.
std::optional<MenuCommand> MenuCommands::named(const QString& itemName)
{
    for (const Row& row : s_rows) {
        if (itemName == QLatin1String(row.name)) {
            return row.command;
        }
    }
    return std::nullopt;
}

// The way back from named: for a command in the table, passing the result to named gives the same
// command again, since no two rows share a name. The text is copied into a new QString, so the
// caller owns it. A command without a row gives a null string.
QString MenuCommands::nameOf(MenuCommand command)
{
    for (const Row& row : s_rows) {
        if (row.command == command) {
            return QLatin1String(row.name);
        }
    }
    return QString();
}

std::optional<MenuCommand> MenuCommands::of(const QAction* action)
{
    // An invalid QVariant stands for a null action; its type is no MenuCommand either, so both
    // cases leave by the same check below.
    const QVariant data = action ? action->data() : QVariant();
    // The type has to be MenuCommand itself, without conversion. An action whose data is the int 3
    // or a string gives nothing, where value<MenuCommand>() alone could convert the number or
    // return a default-made command that looks real.
    if (data.metaType() != QMetaType::fromType<MenuCommand>()) {
        return std::nullopt;
    }
    return data.value<MenuCommand>();
}
