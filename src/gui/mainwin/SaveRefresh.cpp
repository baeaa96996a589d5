/*
 * Brings the main window's browser in line with a finished save. contextOf() reads the browser
 * before the save; afterwards apply() takes the outcome and either drops the note from view, when
 * it no longer passes the status filter, or replaces its row or refills the lists. The refill path
 * then selects a row, sorts, scrolls and sets the current note, in that order. The caller's change
 * guard is raised only around the steps that would disturb it, and the history step comes last, so
 * it records the browser as it finally stands.
 */
#include "gui/mainwin/SaveRefresh.h"

#include "core/app/ScopedFlag.h"
#include "gui/mainwin/SaveRefreshView.h"

namespace {

using List = SaveRefreshView::List;

constexpr List s_lists[] = { List::Category, List::Title, List::Details };

} // namespace

SaveRefresh::SaveRefresh(SaveRefreshView& browser)
    : m_browser(browser)
{
}

SaveContext SaveRefresh::contextOf(const SaveRefreshView& browser)
{
    SaveContext context;
    SaveBrowserState& state = context.browser;
    state.indexLoading = browser.isIndexLoading();
    state.unlocked = browser.isUnlocked();
    state.status = browser.GetStatus();
    state.toDoFilter = browser.GetToDoState();
    state.selectedCategory = browser.selectedText(List::Category);
    state.selectedTitle = browser.selectedText(List::Title);
    state.sortColumn = browser.sortColumn();
    // Without a sorted column (-1) there is no column to ask, so the direction is 0.
    state.sortDirection = state.sortColumn >= 0 ? browser.sortDirection(state.sortColumn) : 0;
    return context;
}

void SaveRefresh::apply(const SaveOutcome& outcome, bool& killChangeEvent)
{
    if (!outcome.isSaved()) {
        return;
    }
    // A note outside the filter has no row to select again, so this path ends with an empty
    // preview instead.
    if (outcome.refresh.statusLeftFilter) {
        refillForLeftFilter(outcome.refresh, killChangeEvent);
    } else {
        refill(outcome, killChangeEvent);
    }
    m_browser.HistoryUpdate();
}

void SaveRefresh::refillForLeftFilter(const BrowserChange& change, bool& killChangeEvent)
{
    const QString searchText = m_browser.GetText();
    if (searchText.isEmpty()) {
        BrowserTableState state;
        state.category = change.selectedCategory;
        state.title = change.selectedTitle;
        state.status = m_browser.GetStatus();
        state.searchString = searchText;
        state.focusName = m_browser.focusName();
        state.isUnlocked = m_browser.isUnlocked();
        m_browser.SetTableState(state);
    } else {
        // The search is run again rather than the table state set, so the lists keep to what the
        // field's text finds.
        m_browser.Search(true, false);
    }
    ScopedFlag guard(killChangeEvent);
    m_browser.NewNote();
}

void SaveRefresh::refill(const SaveOutcome& outcome, bool& killChangeEvent)
{
    const BrowserChange& change = outcome.refresh;
    SaveRefreshView& browser = m_browser;
    int scroll[3];
    for (int i = 0; i < 3; ++i) {
        // Read before anything below can refill or sort the lists, which may move them.
        scroll[i] = browser.scrollPosition(s_lists[i]);
    }
    const dObjectPtr& entry = change.savedEntry;

    // A note that keeps its place in the lists needs only its own row
    // changed; anything else is a refill under the browser's filters.
    const bool inPlace = change.mayReplaceRow && !browser.GetSearchFieldState() && browser.GetText().isEmpty()
        && browser.replaceSavedRow(entry);
    // replaceSavedRow() was asked last, only outside search mode and with an empty field. Its
    // false means nothing was changed, so the refill starts from untouched lists. With text in the
    // field but search mode off, no branch here refills them.
    if (!inPlace) {
        ScopedFlag guard(killChangeEvent);
        const QString searchText = browser.GetText();
        BrowserTableState state;
        state.status = browser.GetStatus();
        state.searchString = searchText;
        state.isUnlocked = browser.isUnlocked();
        state.isToDo = browser.GetToDoState();
        state.isFlagged = browser.GetFlagState();
        if (browser.GetSearchFieldState()) {
            browser.Search(true, false);
            // Category before title: each reselection runs its list's change handler, so the title
            // is looked up only after the category's has run.
            browser.reselectRow(List::Category, change.selectedCategory);
            browser.reselectRow(List::Title, change.selectedTitle);
        } else if (change.followsNote()) {
            // The browser showed the note's own category and title: it follows
            // the note to where the save filed it.
            if (searchText.isEmpty()) {
                // The index entry's names are preferred; the names the save reported stand in when
                // there is no entry.
                state.category = entry ? entry->cName.toString() : change.savedCategory;
                state.title = entry ? entry->tName.toString() : change.savedTitle;
                state.focusName = browser.focusName();
                browser.SetTableState(state);
            }
        } else if (searchText.isEmpty()) {
            state.category = change.selectedCategory;
            state.title = change.selectedTitle;
            state.focusName = browser.focusName();
            browser.SetTableState(state);
        }
    }

    // A null entry counts as not shown and is not dereferenced.
    const bool savedRowShown = entry && browser.selectDetailsRowByPath(entry->Path);
    bool previewRowShown = false;
    if (!savedRowShown) {
        const QString shown = browser.previewPanePath();
        previewRowShown = !shown.isEmpty() && browser.selectDetailsRowByPath(shown);
    }

    // Sorting comes before the scroll positions are put back, because it reorders the rows they
    // refer to.
    browser.sortDetails(change.sortColumn, change.sortDirection);
    for (int i = 0; i < 3; ++i) {
        if (scroll[i] <= browser.rowCount(s_lists[i])) {
            browser.setScrollPosition(s_lists[i], scroll[i]);
        }
    }

    // The main window's current note is always the note its preview shows:
    // the saved one, unless the preview's own row was shown again instead. A
    // note that does not read back is not installed anywhere.
    const std::optional<NoteItem>& back = outcome.readBack;
    // For example, a save from a separate note window whose note has no row here leaves the
    // current note alone, while a save from the main window still installs its note if no other
    // row was selected.
    if (back && (savedRowShown || (change.fromMainWindow && !previewRowShown))) {
        browser.ManageCurrentGlobals(1, &*back);
    }
}
