/*
 * Carries a browser state into a history entry and back into the table state a restore asks for.
 * The scroll positions and the note's path stay in the entry and are not part of that table state.
 */
#include "core/history/HistoryObject.h"

#include "core/history/BrowserState.h"
#include "core/mainwin/BrowserRestore.h"

HistoryObject HistoryObject::fromBrowser(const BrowserState& state, bool unlocked)
{
    HistoryObject entry;
    entry.Category = state.category;
    entry.Title = state.title;
    // Without a selected row both the display name and the path stay empty, so no name made of
    // bare separators arises.
    if (!state.rowPath.isEmpty()) {
        entry.DisplayName = displayNameOf(state.rowCategory, state.rowTitle, state.rowText);
        entry.Path = state.rowPath;
    }
    entry.Status = state.status;
    entry.SearchString = state.searchText;
    entry.isFlagged = state.flagged;
    entry.isToDo = state.toDo;
    entry.isUnlocked = unlocked;
    entry.cScroll = state.cScroll;
    entry.tScroll = state.tScroll;
    entry.dScroll = state.dScroll;
    entry.FocusName = state.focusName;
    return entry;
}

BrowserTableState HistoryObject::tableState(bool unlockedNow) const
{
    BrowserTableState state;
    state.category = Category;
    state.title = Title;
    state.status = Status;
    state.searchString = SearchString;
    state.focusName = FocusName;
    state.isUnlocked = isUnlocked && unlockedNow;
    state.isToDo = isToDo;
    state.isFlagged = isFlagged;
    return state;
}

QString HistoryObject::displayNameOf(const QString& category, const QString& title, const QString& noteText)
{
    // Empty parts keep their separators: "Work", an empty title and "call" give "Work -  - call".
    return category + QStringLiteral(" - ") + title + QStringLiteral(" - ") + noteText;
}
