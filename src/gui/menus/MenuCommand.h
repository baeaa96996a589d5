#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

class QAction;

// The commands of the menu bar's items that someone handles. Each item's
// action carries its command (QAction::data), and targets switch on it; the
// item's name stays its objectName for lookups only.
enum class MenuCommand
{
    FileNew,
    FileOpen,
    FileClose,
    FileGetInfo,
    FileSave,
    FileSaveAsNewNote,
    FileNewToDo,
    FileAttachDel,
    FileAttachACopy,
    FileAttachAnAlias,
    CreateAttachmentNewExcelfile,
    CreateAttachmentNewWordfile,
    FileShowAttachmentFolder,
    FileSaveAttachment,
    FileUnlockNotes,
    FilePageSetup,
    FilePrint,
    EditUndo,
    EditRedo,
    EditCut,
    EditCopy,
    EditPaste,
    EditClear,
    EditCheckSpelling,
    EditFind,
    EditFindAgain,
    EditToggleFlag,
    EditToggleAttachmentFlag,
    ChangeStatusToOpen,
    ChangeStatusToClosed,
    ChangeStatusToOther,
    EditCategoryTitleChange,
    EditDeleteNote,
    EditSelectAll,
    EditPreferences,
    EditAboutQuillmar,
    TextUseDefaultFormatforLastPaste,
    TextStylesPlain,
    TextStylesBold,
    TextStylesUnderline,
    TextStylesItalic,
    TextColor,
    TextStylesBigger,
    TextStylesSmaller,
    TextSetSelectiontoDefaultStyle,
    TextStylesInsertBullet,
    TextInsertReturnBullet,
    TextDateTimeStamp,
    TextInsertReturnDateTimeStamp,
    ViewHidePreview,
    ViewHideDetails,
    ViewToggleToDos,
    ViewExpandAllToDos,
    ViewCollapseAllToDos,
    ViewToggleToolbar,
    ViewToggleNoteWindowHeader,
    ViewSetWindowStyle,
    HistoryBackward,
    HistoryForward,
    SortChronologically,
    SortAlphabetically,
    HistoryClearHistory,
    BookmarksAddBookmark,
    BookmarksEditBookmarks,
    WindowMinimize,
    WindowZoom,
    WindowShowAB,
    WindowShowQuillmar,
    WindowMain,
};
Q_DECLARE_METATYPE(MenuCommand)

namespace MenuCommands {

// The command of the item with that name, set on its action when the bar is
// built; none for items no one handles.
std::optional<MenuCommand> named(const QString& itemName);
// The item's name, for the bar's lookups of an item by command.
QString nameOf(MenuCommand command);
// The command an action carries, if any.
std::optional<MenuCommand> of(const QAction* action);

} // namespace MenuCommands
