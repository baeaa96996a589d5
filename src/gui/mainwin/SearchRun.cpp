/*
 * Runs a search from start to end: it settles the status and the category and title to search in,
 * queries the index through the part, refills the lists and shows the first hit. The query may be
 * repeated, first to widen a search without hits and then to take the rows of a kept selection.
 * The lists are filled with change handling held back, and the first row is selected only
 * afterwards, so that the preview follows once. The focus goes to the search field last.
 */
#include "gui/mainwin/SearchRun.h"

#include "core/app/ScopedFlag.h"
#include "core/browser/BrowserNames.h"
#include "core/browser/DetailsColumn.h"
#include "core/browser/SavedSelections.h"
#include "core/browser/SearchPreparation.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/app/App.h"
#include "gui/browser/NameListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/menus/MenuBar1.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QLineEdit>
#include <QTreeView>

#include <utility>

namespace {

bool isAll(const QString& name)
{
    return name.compare(BrowserNames::allEntry(), Qt::CaseInsensitive) == 0;
}

} // namespace

SearchRun::SearchRun(SearchPart& part)
    : m_part(part)
{
}

void SearchRun::Search(bool allCategories, bool forceAllStatuses)
{
    MainWindow& window = m_part.window();
    MainWindowState& state = m_part.state();
    QuillmarControls& strip = m_part.strip();
    BrowserPane& pane = m_part.pane();
    const App& app = m_part.app();

    // Read before the slider may move to 3 below, so the kept selection looked up later is the one
    // for the status the search began at.
    const int savedStatus = state.LastStatus[2];
    bool allStatuses = false;
    // A pressed slider beats both ways of searching all statuses. Without the press, a forced
    // search always takes them all, and an unforced one, such as ToggleFlag's Search(true, false),
    // follows the application's default.
    if (forceAllStatuses && !state.MouseDownInStatusSlider) {
        allStatuses = true;
    } else if (!state.MouseDownInStatusSlider) {
        allStatuses = app.DefaultAlwaysSearchAllStatuses;
    }
    int status = strip.GetStatus();
    const QString searchText = SearchPreparation::searchText(strip.GetText());
    state.RecentSearchesTemp = searchText;
    if (allStatuses && status != 3) {
        // Without the guard, moving the slider would reach TopControls_StatusChanged, which starts
        // another search while the field holds text.
        ScopedFlag kill(window.KillChangeEvent);
        strip.SetStatus(3);
        status = 3;
    }

    QString category = BrowserNames::allEntry();
    QString title = BrowserNames::allEntry();
    if (app.DefaultSearchCatAndTitle && !allCategories) {
        category = pane.selectedName(pane.categoryTable());
        title = pane.selectedName(pane.titleTable());
    }
    IndexQryResult result = m_part.qryIndex(category, title, status, searchText);
    // A chosen category or title without hits widens the search once: with category "Work", title
    // All and no rows, both become All and the query runs again. If that is empty too, the result
    // stays empty.
    if (result.dItemList.isEmpty() && (!isAll(category) || !isAll(title))) {
        category = title = BrowserNames::allEntry();
        result = m_part.qryIndex(category, title, status, searchText);
    }
    // Within a chosen category and title, the rows are those of the selection
    // kept for the status the search began at.
    const SavedSelections& saved = m_part.savedSelections();
    const std::optional<SavedTableState> kept = saved.at(savedStatus);
    // After the widening above both names are All, so this step is skipped. Otherwise only the
    // rows are replaced; the category and title lists still come from the earlier query.
    if ((strip.GetToDoState() || strip.GetSearchFieldState()) && saved.size() > 0 && kept && !isAll(category)
        && !isAll(title)) {
        category = kept->cName;
        title = kept->tName;
        result.dItemList = m_part.qryIndex(category, title, status, searchText).dItemList;
    }

    {
        ScopedFlag kill(window.KillChangeEvent);
        pane.PopulateListBox(BrowserPane::List::Categories, result.cNames);
        pane.PopulateListBox(BrowserPane::List::Titles, result.tNames);
        // The to-do view sorts its rows by itself.
        pane.PopulateDetailsTable(result.dItemList, -1, DetailsColumn::DateKey);
        selectName(BrowserPane::List::Categories, category);
        selectName(BrowserPane::List::Titles, title);
    }
    for (QTreeView* list : { pane.categoryTable(), pane.titleTable() }) {
        BrowserViews::setScrollPosition(list, 0);
        BrowserViews::setScrollPosition(list, BrowserViews::ListIndex(list));
    }

    QTreeView* details = pane.detailsTable();
    // Cleared first, so that a value found after the selection below can only come from showing
    // this search's first note.
    state.FocusLeftByShownNote = false;
    if (BrowserViews::ListCount(details) > 0) {
        ScopedFlag force(state.ForceDetailsChangeEvent);
        ScopedFlag leave(state.ShownNoteLeavesFocus);
        BrowserViews::setScrollPosition(details, 0);
        // Row -1 leaves nothing selected, so choosing row 0 next is a change even if that row was
        // selected before.
        BrowserViews::selectOnly(details, -1);
        BrowserViews::selectOnly(details, 0);
    } else if (PreviewPane* preview = window.previewPane(); preview && &window.preview() == preview) {
        preview->NewNote();
    } else {
        window.preview().clearToNoNote();
    }
    QLineEdit* field = strip.searchField();
    // The exchange reads the mark and resets it in one step, so it cannot act again on a later
    // search.
    if (std::exchange(state.FocusLeftByShownNote, false) && field->hasFocus()) {
        // What the shown note's focus on the table and back again did,
        // without the trip: the field's selection goes as it goes when the
        // field loses the focus, and the menus follow the shown note once.
        field->deselect();
        if (MenuBar1* bar = app.menuBar()) {
            bar->refreshEnabling();
        }
    }
    strip.SetSearchFieldFocus();
}

void SearchRun::selectName(BrowserPane::List which, const QString& name)
{
    BrowserPane& pane = m_part.pane();
    QTreeView* list = pane.view(which);
    const NameListModel* model = which == BrowserPane::List::Categories ? pane.categoryModel() : pane.titleModel();
    const int row = model->rowOfName(name);
    // A name that the refilled list no longer has falls back to the first row, so the list is not
    // left without a selection.
    BrowserViews::selectOnly(list, row >= 0 ? row : 0);
}
