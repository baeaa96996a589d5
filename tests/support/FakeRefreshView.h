/*
 * Answers the browser queries of a save's refresh from plain fields that a test sets beforehand,
 * and turns the commands into text lines it can compare afterwards. Most commands only leave a
 * trace; selecting a details row, NewNote and ManageCurrentGlobals also change the shown path or
 * the note state behind `main`. The free function applySave takes one save outcome through a fake
 * window and this view in a fixed order, stopping early for outcomes that need no further window
 * update.
 */
#pragma once

#include "core/notewin_base/SaveOutcome.h"
#include "core/notewin_base/ShownNoteState.h"
#include "gui/mainwin/BrowserFollow.h"
#include "gui/mainwin/SaveRefreshView.h"
#include "support/FakeNoteWindow.h"

#include <QList>
#include <QStringList>

// The main window's browser as the save command refreshes it: plain values
// to read, and every call made recorded in order in `calls`.
class FakeRefreshView : public SaveRefreshView
{
public:
    bool loading = false;
    bool unlocked = true;
    int status = 0;
    QString searchText;
    bool toDo = false;
    bool flag = false;
    bool searchMode = false;
    QString selectedCategory;
    QString selectedTitle;
    int sortedColumn = -1;
    int direction = 0;
    // Indexed by int(list), as is `rows`, so a List value must lie in 0 to 2. setScrollPosition
    // logs the request and leaves these numbers alone.
    int scroll[3] = { 0, 0, 0 };
    int rows[3] = { 0, 0, 0 };
    QString focus;
    QStringList detailsPaths; // column 7 of the details rows
    QString shown; // PreviewPane::shownPath
    // The main window's note state; a main-window test points it at the
    // window's own.
    ShownNoteState ownMain;
    // Must stay valid while the view is used, since NewNote and ManageCurrentGlobals write through
    // it without a null check.
    ShownNoteState* main = &ownMain;

    QStringList calls;
    QList<BrowserTableState> states;
    // The saving window's change guard, and its state at each refill and
    // emptying of the preview.
    const bool* guard = nullptr;
    // Stays empty while `guard` is null; otherwise gains one entry per SetTableState, Search and
    // NewNote call.
    QList<bool> guardSeen;

    void seeGuard()
    {
        if (guard) {
            guardSeen << *guard;
        }
    }

    bool isIndexLoading() const override { return loading; }
    bool isUnlocked() const override { return unlocked; }
    int GetStatus() const override { return status; }
    QString GetText() const override { return searchText; }
    bool GetToDoState() const override { return toDo; }
    bool GetFlagState() const override { return flag; }
    bool GetSearchFieldState() const override { return searchMode; }
    QString selectedText(List list) const override
    {
        return list == List::Category ? selectedCategory : list == List::Title ? selectedTitle : QString();
    }
    int sortColumn() const override { return sortedColumn; }
    int sortDirection(int) const override { return direction; }
    void sortDetails(int column, int columnDirection) override
    {
        calls << QStringLiteral("sort %1 %2").arg(column).arg(columnDirection);
    }
    int scrollPosition(List list) const override { return scroll[int(list)]; }
    void setScrollPosition(List list, int position) override
    {
        calls << QStringLiteral("scroll %1 %2").arg(int(list)).arg(position);
    }
    int rowCount(List list) const override { return rows[int(list)]; }
    QString focusName() const override { return focus; }

    void SetTableState(const BrowserTableState& state) override
    {
        states << state;
        seeGuard();
        calls << QStringLiteral("SetTableState");
    }
    void Search(bool allCategories, bool forceAllStatuses) override
    {
        seeGuard();
        // Flags are logged as digits: Search(true, false) gives "Search 1 0".
        calls << QStringLiteral("Search %1 %2").arg(int(allCategories)).arg(int(forceAllStatuses));
    }
    bool reselectByPath(const QString&) override { return false; }
    void reselectRow(List list, const QString& text) override
    {
        calls << QStringLiteral("reselect %1 %2").arg(int(list)).arg(text);
    }
    bool selectDetailsRowByPath(const QString& path) override
    {
        calls << QStringLiteral("select ") + path;
        // The attempt is already logged here, so a miss shows up in `calls` too, while `shown`
        // keeps its earlier value.
        if (!detailsPaths.contains(path, Qt::CaseInsensitive)) {
            return false;
        }
        shown = path;
        return true;
    }
    QString shownPath() const override { return shown; }
    void NewNote() override
    {
        seeGuard();
        calls << QStringLiteral("NewNote");
        shown.clear();
        main->CurrentNoteItem.reset();
        main->CurrentFilePath.clear();
    }
    void ManageCurrentGlobals(int mode, const NoteItem* note) override
    {
        calls << QStringLiteral("ManageCurrentGlobals %1").arg(mode);
        // Mode -1 empties the state, mode 1 with a note copies it in, and any other combination is
        // only logged. Mode 1 leaves `shown` as it was.
        if (mode == -1) {
            main->CurrentNoteItem.reset();
            main->CurrentFilePath.clear();
            main->ModFieldNames.clear();
            shown.clear();
        } else if (mode == 1 && note) {
            main->CurrentNoteItem = *note;
            main->CurrentFilePath = note->Path;
        }
    }
    void HistoryUpdate() override { calls << QStringLiteral("HistoryUpdate"); }
};

// Applies a save's outcome to a fake window as the real windows do, the
// browser's refresh included; for the main window, browser stands for its
// preview's ManageCurrentGlobals.
inline void applySave(FakeInteractionWindow& w, const SaveOutcome& outcome, FakeRefreshView& browser)
{
    if (!outcome.isSaved()) {
        return;
    }
    if (outcome.unflag) {
        w.flagged = false;
    }
    if (outcome.windowTakesSaved) {
        w.takeSaved(*outcome.saved, outcome.attachmentRows, outcome.allAttachmentsStored);
    }
    // Comes before takeSavedNote: when `main` points at the window's own state, clearing it later
    // would wipe the note item and path set there.
    if (outcome.savedAsNew) {
        browser.ManageCurrentGlobals(-1, nullptr);
    }
    if (outcome.windowTakesSaved) {
        w.takeSavedNote(*outcome.saved);
    }
    BrowserFollow::applySave(browser, outcome, w.KillChangeEvent);
    // Only another kind of window whose note still passes the status filter goes on to the steps
    // below.
    if (w.kind == FakeNoteWindow::WindowKind::Main || outcome.refresh.statusLeftFilter) {
        return;
    }
    // A duplicate opens in a further window, preferring the note as read back, and this window
    // keeps its title.
    if (outcome.duplicate) {
        w.openedWindows.append(outcome.readBack ? *outcome.readBack : *outcome.saved);
        return;
    }
    if (outcome.readBack) {
        w.takeSavedNote(*outcome.readBack);
    }
    // The title comes from `saved` even when a read-back note was taken, so `saved` must be set
    // here.
    w.windowTitle = outcome.saved->DisplayName;
}
