/*
 * Carries a browser state into a bookmark and back. capture takes the state apart when a bookmark
 * is made, and tableState puts it together again when one is opened. capture leaves order and
 * index alone, as they depend on the list the bookmark joins.
 */
#include "core/history/BookmarkObject.h"

#include "core/history/BrowserState.h"
#include "core/mainwin/BrowserRestore.h"

namespace {

QString booleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Must run again after a change to a field it joins. Name "Work: Plan", category "Work", title
// "Plan", no search text, status 0 and all toggles off give "Work: PlanWorkPlan0falsefalsefalse".
void BookmarkObject::UpdateIndex()
{
    index = name + category + title + searchstring + QString::number(status) + booleanText(flagstate)
        + booleanText(lockstate) + booleanText(todostate);
}

BookmarkObject
BookmarkObject::capture(const BrowserState& state, const QString& enteredName, std::optional<NoteFacts> note)
{
    BookmarkObject bookmark;
    bookmark.category = state.category;
    bookmark.title = state.title;
    bookmark.searchstring = state.searchText;
    bookmark.todostate = state.toDo;
    // The toggle alone is not enough: with it on and an unflagged note selected, the bookmark is
    // stored unflagged.
    bookmark.flagstate = state.flagged && note && note->flagged;
    bookmark.focusName = state.focusName;
    bookmark.lockstate = state.lockToggle && note && note->encrypted;
    bookmark.status = state.status;
    bookmark.path = state.rowPath;
    bookmark.name = enteredName.isEmpty() ? state.category + QStringLiteral(": ") + state.title : enteredName;
    return bookmark;
}

QString BookmarkObject::promptText(const BrowserState& state)
{
    return state.category + QStringLiteral(" : ") + state.title;
}

BrowserTableState BookmarkObject::tableState() const
{
    BrowserTableState state;
    state.category = category;
    state.title = title;
    state.status = status;
    state.searchString = searchstring;
    state.focusName = focusName;
    state.isUnlocked = lockstate;
    state.isToDo = todostate;
    state.isFlagged = flagstate;
    state.path = path;
    return state;
}
