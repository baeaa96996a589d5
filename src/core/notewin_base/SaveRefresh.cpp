#include "core/notewin_base/SaveRefresh.h"

#include "core/app/ScopedFlag.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/SaveRefreshView.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/SaveScrambling.h"

namespace {

using List = SaveRefreshView::List;

constexpr List s_lists[] = { List::Category, List::Title, List::Details };

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SaveBrowserState SaveBrowserState::of(const SaveRefreshView& browser)
{
    SaveBrowserState state;
    state.indexLoading = browser.isIndexLoading();
    state.unlocked = browser.isUnlocked();
    state.status = browser.GetStatus();
    state.toDoFilter = browser.GetToDoState();
    state.selectedCategory = browser.selectedText(List::Category);
    state.selectedTitle = browser.selectedText(List::Title);
    state.sortColumn = browser.sortColumn();
    state.sortDirection = state.sortColumn >= 0 ? browser.sortDirection(state.sortColumn) : 0;
    return state;
}

SaveRefresh::SaveRefresh(Services services)
    : m_services(std::move(services))
{
}

SaveRefresh::Result SaveRefresh::apply(const SaveRefreshPlan& plan, const NoteItem& written, bool& killChangeEvent)
{
    Result result;
    if (plan.statusLeftFilter) {
        refillForLeftFilter(plan, killChangeEvent);
    } else {
        result.refilled = true;
        result.readBack = refill(plan, written, killChangeEvent);
    }
    // The keyword list follows here and now, through the keywords the save
    // touched only: core has no background job for it.
    if (m_services.index) {
        m_services.index->UpdateKeywordList();
    }
    m_services.browser.HistoryUpdate();
    return result;
}

void SaveRefresh::refillForLeftFilter(const SaveRefreshPlan& plan, bool& killChangeEvent)
{
    SaveRefreshView& browser = m_services.browser;
    const QString searchText = browser.GetText();
    if (searchText.isEmpty()) {
        BrowserTableState state;
        state.category = plan.selectedCategory;
        state.title = plan.selectedTitle;
        state.status = browser.GetStatus();
        state.searchString = searchText;
        state.focusName = browser.focusName();
        state.isUnlocked = browser.isUnlocked();
        browser.SetTableState(state);
    } else {
        browser.Search(true, false);
    }
    ScopedFlag guard(killChangeEvent);
    browser.NewNote();
}

std::optional<NoteItem> SaveRefresh::refill(const SaveRefreshPlan& plan, const NoteItem& written, bool& killChangeEvent)
{
    SaveRefreshView& browser = m_services.browser;
    int scroll[3];
    for (int i = 0; i < 3; ++i) {
        scroll[i] = browser.scrollPosition(s_lists[i]);
    }
    // The saved note's index entry; a path the index does not list (a failed
    // entry, a rebuild) leaves it out and the preview's note is selected.
    const QString savedPath = written.Path;
    dObjectPtr entry;
    if (IndexObject* index = m_services.index) {
        const int position = index->GetPathIndex(savedPath);
        if (position >= 0 && position < index->dList().size()) {
            entry = index->dList().at(position);
        }
    }

    // A note that keeps its place in the lists needs only its own row
    // changed; anything else is a refill under the browser's filters. A
    // browser that follows the note keeps its choice when the note stays.
    const bool followsNote
        = sameText(plan.selectedCategory, plan.previewCategory) && sameText(plan.selectedTitle, plan.previewTitle);
    const bool inPlace = entry && !browser.GetSearchFieldState() && browser.GetText().isEmpty()
        && (!followsNote
            || (sameText(plan.selectedCategory, entry->cName) && sameText(plan.selectedTitle, entry->tName)))
        && browser.replaceSavedRow(entry);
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
            browser.reselectRow(List::Category, plan.selectedCategory);
            browser.reselectRow(List::Title, plan.selectedTitle);
        } else if (sameText(plan.selectedCategory, plan.previewCategory)
                   && sameText(plan.selectedTitle, plan.previewTitle)) {
            // The browser showed the note's own category and title: it follows
            // the note to where the save filed it.
            if (searchText.isEmpty()) {
                state.category = entry ? entry->cName : written.Category;
                state.title = entry ? entry->tName : written.Title;
                state.focusName = browser.focusName();
                browser.SetTableState(state);
            }
        } else if (searchText.isEmpty()) {
            state.category = plan.selectedCategory;
            state.title = plan.selectedTitle;
            state.focusName = browser.focusName();
            browser.SetTableState(state);
        }
    }

    const bool savedRowShown = entry && browser.selectDetailsRowByPath(entry->Path);
    bool previewRowShown = false;
    if (!savedRowShown) {
        const QString shown = browser.previewPanePath();
        previewRowShown = !shown.isEmpty() && browser.selectDetailsRowByPath(shown);
    }

    browser.sortDetails(plan.sortColumn, plan.sortDirection);
    for (int i = 0; i < 3; ++i) {
        if (scroll[i] <= browser.rowCount(s_lists[i])) {
            browser.setScrollPosition(s_lists[i], scroll[i]);
        }
    }

    // The main window's current note is always the note its preview shows:
    // the saved one, unless the preview's own row was shown again instead. A
    // note that does not read back is not installed anywhere.
    std::optional<NoteItem> back = readBack(savedPath);
    if (back && (savedRowShown || (plan.fromMainWindow && !previewRowShown))) {
        browser.ManageCurrentGlobals(1, &*back);
    }
    return back;
}

std::optional<NoteItem> SaveRefresh::readBack(const QString& path)
{
    std::optional<NoteItem> note = NoteFileReader(m_services.docsPath, m_services.dialogs).MakeNoteItemFromXML(path);
    // A window never holds an encrypted note's sealed fields: a later save
    // would seal them a second time.
    QString why;
    if (note && !SaveScrambling::plainForCaller(*note, m_services.cipher, &why)) {
        return std::nullopt;
    }
    return note;
}
