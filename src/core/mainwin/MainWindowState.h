#pragma once

#include "core/output/PrintSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

// The main window's browser state that its parts share: filters, search,
// lock, loading, layout drags, child-window bookkeeping and change guards.
// Values are the window's defaults. The loaded index has one owner of its own,
// and KillChangeEvent lives on the window (the Window menu sets it too).
struct MainWindowState
{
    // The previewed note.
    bool SearchStringFoundInCurrentNote = false;
    // Milliseconds of the last mouse-up in the preview text or left of the
    // left grip; a second one within the double-click interval opens the note.
    qint64 LastClick = 0;
    bool AttDragReorderInAction = false;

    // Undo of the preview text.
    QString TriggerUndo;
    QString HasFocus;

    // Browser tables.
    QString TableNavTimerKeyDown; // type-ahead buffer

    // Filters and view modes.
    bool Flagged = false;
    bool ToDoFlag = false;
    QString ToDoCode;
    // Entry 0 unused; 1 status before the to-do view, 2 status before search
    // mode, 3 the view mode last entered (0 none, 1 to-do view, 2 search).
    QList<int> LastStatus = { 0, 0, 0, 0 };
    QString SelectedSearchOption; // nothing assigns it: always empty

    // Search.
    bool KeyDownInSearchString = false;
    bool MouseDownInStatusSlider = false;
    QStringList RecentSearches; // newest first, at most 10
    QString RecentSearchesTemp;

    // Lock.
    bool isUnlocked = false;
    int LockCautionCanvasControl = 0; // 0 none, 1 yellow, 2 red warning

    // Index loading.
    bool isIndexLoading = false;
    bool MainWindowOpen = false;
    bool isIndexLoadingQuitting = false;
    bool isIndexRebuilding = false;
    QStringList FilesToOpenAfterLoad;

    // To-do view.
    QStringList HierarchicalToDoListCollapsedRows; // labels of the groups the user collapsed
    QString LastToDoSortString; // the sort order last applied to the view; empty while it is off

    // Layout and drags.
    bool MaxMinWindowEvent = false;
    int y_offset = 0;
    bool MouseDownByUser = false;

    // Note windows opened from here.
    QString LastNoteWindowLoc;
    bool OpeningNotes = false;
    QString CurrentNoteWindowSize; // "width|height"
    int CurrentNoteWindowCtr = 0;
    QString NoteWindowToolbarHeaderState = QStringLiteral("1,1");
    bool ToDoShowing = false;

    // Printing and long jobs.
    QString PageSetup;
    PrintSettings PrintNote_LastSettings;
    bool CancelFlag = false;

    // Change guards besides KillChangeEvent; set with ScopedFlag.
    bool ForceDetailsChangeEvent = false;
    bool SkipSearch = false;
    bool SkipHistoryUpdate = false;
    bool UserActionInCategoryTable = false;
    bool UserActionInTitleTable = false;
    bool UserActionInDetailsTable = false;
    bool UserActionInStatus = false;
    // Set while a search shows its first found note: the search hands the
    // focus back to its field, so the preview leaves the focus where it is
    // and notes in FocusLeftByShownNote that it did.
    bool ShownNoteLeavesFocus = false;
    bool FocusLeftByShownNote = false;
};
