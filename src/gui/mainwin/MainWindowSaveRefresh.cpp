/*
 * Gives a save its view of the main window's browser: what the strip, the lists and the preview
 * show now, and the means to refresh them afterwards. The getters read live state from the window
 * and keep no copy; without a browser pane the list methods answer a neutral value or do nothing.
 * A save has two ways to bring the details table up to date: replaceSavedRow swaps the one changed
 * row, and where it answers false a refill through SetTableState or Search is left to do it. The
 * two halves of the short way share m_savedRow: replaceSavedRow leaves the new row there, and the
 * next selectDetailsRowByPath takes it, once.
 */
#include "gui/mainwin/MainWindowSaveRefresh.h"

#include "core/app/ScopedFlag.h"
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexLists.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/MainWindowState.h"
#include "core/mainwin/SavedRowPlace.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

#include <utility>

MainWindowSaveRefresh::MainWindowSaveRefresh(MainWindow& window)
    : m_window(window)
{
}

namespace {

// A save changes one note or two: the refill around it moves only their rows.
class DetailsInPlace
{
public:
    explicit DetailsInPlace(BrowserPane* pane)
        : m_pane(pane)
    {
        if (m_pane) {
            m_pane->setDetailsInPlace(true);
        }
    }
    // The mode goes to false, not back to what it was before, so two of these must not be nested
    // on one pane: the inner one would end the mode for the outer.
    ~DetailsInPlace()
    {
        if (m_pane) {
            m_pane->setDetailsInPlace(false);
        }
    }
    // A copy would switch the mode off when it died, while the first object still needs it.
    DetailsInPlace(const DetailsInPlace&) = delete;
    DetailsInPlace& operator=(const DetailsInPlace&) = delete;

private:
    BrowserPane* m_pane;
};

} // namespace

void MainWindowSaveRefresh::SetTableState(const BrowserTableState& state)
{
    // It needs a name: an unnamed temporary would be destroyed at the end of this statement,
    // before the refill runs.
    const DetailsInPlace inPlace(m_window.browserPane());
    m_window.browser().SetTableState(state);
}

void MainWindowSaveRefresh::Search(bool allCategories, bool forceAllStatuses)
{
    const DetailsInPlace inPlace(m_window.browserPane());
    m_window.browser().Search(allCategories, forceAllStatuses);
}

bool MainWindowSaveRefresh::reselectByPath(const QString& path)
{
    return m_window.browser().reselectByPath(path);
}

bool MainWindowSaveRefresh::isIndexLoading() const
{
    return m_window.state().isIndexLoading;
}

bool MainWindowSaveRefresh::isUnlocked() const
{
    return m_window.state().isUnlocked;
}

int MainWindowSaveRefresh::GetStatus() const
{
    return m_window.controls().TopControls->GetStatus();
}

QString MainWindowSaveRefresh::GetText() const
{
    return m_window.controls().TopControls->GetText();
}

bool MainWindowSaveRefresh::GetToDoState() const
{
    return m_window.controls().TopControls->GetToDoState();
}

bool MainWindowSaveRefresh::GetFlagState() const
{
    return m_window.controls().TopControls->GetFlagState();
}

bool MainWindowSaveRefresh::GetSearchFieldState() const
{
    return m_window.controls().TopControls->GetSearchFieldState();
}

// Null without a browser pane, which is the one check the list methods below need: a view that is
// not null also proves that the pane exists.
QTreeView* MainWindowSaveRefresh::view(List list) const
{
    BrowserPane* pane = m_window.browserPane();
    if (!pane) {
        return nullptr;
    }
    switch (list) {
    case List::Category:
        return pane->categoryTable();
    case List::Title:
        return pane->titleTable();
    case List::Details:
        return pane->detailsTable();
    }
    return nullptr;
}

QString MainWindowSaveRefresh::selectedText(List list) const
{
    const QTreeView* listView = view(list);
    // The details table has no single name to answer, so it gives the same empty text as a missing
    // pane.
    return listView && list != List::Details ? m_window.browserPane()->selectedName(listView) : QString();
}

int MainWindowSaveRefresh::sortColumn() const
{
    const BrowserPane* pane = m_window.browserPane();
    // -1 fits sortDetails, which ignores a negative column: a sort order read without a pane can
    // be handed back without harm.
    return pane ? pane->detailsModel()->sortColumn() : -1;
}

int MainWindowSaveRefresh::sortDirection(int column) const
{
    const BrowserPane* pane = m_window.browserPane();
    // 0 says that the table is not sorted by this column, so a caller can ask about a column
    // without first asking which one sorts.
    return pane && column == pane->detailsModel()->sortColumn() ? pane->detailsModel()->sortDirection() : 0;
}

void MainWindowSaveRefresh::sortDetails(int column, int direction)
{
    BrowserPane* pane = m_window.browserPane();
    if (!pane || column < 0) {
        return;
    }
    DetailsTableModel* model = pane->detailsModel();
    // The refill has just sorted the rows this way: a second sort moves none.
    if (!model->isSortedBy(column, direction == 1 ? 1 : -1)) {
        // Only 1 means ascending; 0 and -1 both sort descending, here as in the test above.
        model->sort(column, direction == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // Set even when the sort was skipped, and from the model's own answers rather than from the
    // arguments, so that the header shows what the model holds.
    pane->detailsTable()->header()->setSortIndicator(
        model->sortIndicatorColumn(), model->sortDirection() == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int MainWindowSaveRefresh::scrollPosition(List list) const
{
    const QTreeView* listView = view(list);
    return listView ? BrowserViews::ScrollPosition(listView) : 0;
}

void MainWindowSaveRefresh::setScrollPosition(List list, int position)
{
    if (QTreeView* listView = view(list)) {
        BrowserViews::setScrollPosition(listView, position);
    }
}

int MainWindowSaveRefresh::rowCount(List list) const
{
    const QTreeView* listView = view(list);
    return listView ? BrowserViews::ListCount(listView) : 0;
}

QString MainWindowSaveRefresh::focusName() const
{
    const QWidget* focus = QApplication::focusWidget();
    // A focused widget in another window, such as a note window, counts as no focus here.
    return focus && m_window.isAncestorOf(focus) ? focus->objectName() : QString();
}

void MainWindowSaveRefresh::reselectRow(List list, const QString& text)
{
    QTreeView* listView = view(list);
    if (!listView || list == List::Details || BrowserViews::ListCount(listView) == 0) {
        return;
    }
    const int row = m_window.browserPane()->GetListBoxIndex(
        list == List::Category ? BrowserPane::List::Categories : BrowserPane::List::Titles, text);
    // GetListBoxIndex answers a negative row for a name the list no longer has; the first row is
    // selected then. Row 0 exists, because an empty list has returned above.
    BrowserViews::selectOnly(listView, row < 0 ? 0 : row);
}

bool MainWindowSaveRefresh::selectDetailsRowByPath(const QString& path)
{
    BrowserPane* pane = m_window.browserPane();
    if (!pane) {
        return false;
    }
    QTreeView* details = pane->detailsTable();
    DetailsTableModel* model = pane->detailsModel();
    // Taken and cleared in one step, whether or not it fits this path, so that a place left by one
    // save cannot serve a later selection.
    const SavedRow saved = std::exchange(m_savedRow, {});
    // The remembered row counts only if it is for this path, letter case aside, and the model
    // still has that very entry there. If the entry was put in row 7 and a refill has since moved
    // it to row 9, the test fails and the path is searched for.
    const bool placed = saved.entry && saved.entry->Path.compare(path, Qt::CaseInsensitive) == 0
        && model->entryAt(saved.row) == saved.entry;
    const int row = placed ? saved.row : path.isEmpty() ? -1 : model->rowOfPath(path);
    if (row < 0) {
        return false;
    }
    {
        // Deselecting first makes the selection below a real change even when the row was selected
        // already. The braces end this guard before that selection, which must not be held back.
        ScopedFlag kill(m_window.KillChangeEvent);
        BrowserViews::selectOnly(details, -1);
    }
    details->setFocus();
    ScopedFlag force(m_window.state().ForceDetailsChangeEvent);
    BrowserViews::selectOnly(details, row);
    return true;
}

// Puts the saved entry in its old entry's place without a refill. Each early return comes before
// the model is changed, so the caller can still refill after false. The tests let through only
// cases where the table keeps the same set of notes: no flag or to-do filter, the same category
// and title, and a status the strip shows.
bool MainWindowSaveRefresh::replaceSavedRow(const dObjectPtr& entry)
{
    BrowserPane* pane = m_window.browserPane();
    const IndexObject* index = pane ? pane->thisIndex() : nullptr;
    const MainWindowState& state = m_window.state();
    // The flag and to-do filters keep their own rows: a refill decides.
    if (!index || !entry || state.Flagged || state.ToDoFlag || !state.ToDoCode.isEmpty()) {
        return false;
    }
    const QString category = selectedText(List::Category);
    const QString title = selectedText(List::Title);
    // A title under every category is a query over several categories in
    // their families' order, which the index's order need not follow.
    if (category.isEmpty() || title.isEmpty() || (IndexLists::isAll(category) && !IndexLists::isAll(title))) {
        // A named category passes with any title, and "all" passes with "all"; one named title
        // under all categories does not.
        return false;
    }
    const int status = GetStatus();
    // With 3 in the strip the entry's status is not compared. With another value the two must
    // match: strip 1 and entry 2 means the note has to leave the list, which a swap of rows cannot
    // do.
    if (status != 3 && status != entry->Status) {
        return false;
    }
    DetailsTableModel* model = pane->detailsModel();
    // The preview's note is most often the selected row.
    m_savedRow = {};
    int row = BrowserViews::ListIndex(pane->detailsTable());
    // A cheap first guess; the search by path runs only when the selected row belongs to another
    // note.
    const dObjectPtr selected = row >= 0 ? model->entryAt(row) : dObjectPtr();
    if (!selected || selected->Path.compare(entry->Path, Qt::CaseInsensitive) != 0) {
        row = model->rowOfPath(entry->Path);
    }
    const dObjectPtr before = row >= 0 ? model->entryAt(row) : dObjectPtr();
    // The lists hold the same names only while the note keeps its own.
    if (!before || before == entry || before->cName != entry->cName || before->tName != entry->tName) {
        return false;
    }
    const qsizetype place = SavedRowPlace::of(index->arrays(), model->entries(), before, entry);
    if (place < 0) {
        return false;
    }
    QTreeView* details = pane->detailsTable();
    QItemSelectionModel* selection = details->selectionModel();
    // Rows and rectangles are taken before replaceEntry, which may move rows and leave these
    // indexes pointing at other notes.
    const QModelIndexList wasSelected = selection ? selection->selectedRows() : QModelIndexList();
    QList<QRect> selectedCells;
    for (const QModelIndex& selectedRow : wasSelected) {
        selectedCells.append(details->visualRect(selectedRow));
    }
    const int placed = model->replaceEntry(before, entry, place);
    if (placed < 0) {
        return false;
    }
    // As a refill leaves it: no row selected. The rows that were selected are
    // drawn again; the model's change draws the rest.
    if (selection) {
        // With its signals blocked the selection model does not tell the view either, so the view
        // would leave the old highlight on the screen; hence the updates below.
        const QSignalBlocker quiet(selection);
        selection->clear();
    }
    QWidget* viewport = details->viewport();
    for (const QRect& cell : std::as_const(selectedCells)) {
        // The rectangle covers one cell, so it is widened to the whole row: a cell at top 40 and
        // 20 high updates from x 0 across the viewport, 40 to 60 down.
        viewport->update(QRect(0, cell.top(), viewport->width(), cell.height()));
    }
    // The index shows no other note at the path, so no other row holds it:
    // the selection that follows needs no search.
    if (index->arrays().pathCount(entry->Path) == 1) {
        m_savedRow = { entry, placed };
    }
    return true;
}

QString MainWindowSaveRefresh::shownPath() const
{
    const PreviewPane* preview = m_window.previewPane();
    return preview ? preview->shownPath() : QString();
}

void MainWindowSaveRefresh::NewNote()
{
    if (PreviewPane* preview = m_window.previewPane()) {
        preview->NewNote();
    }
}

void MainWindowSaveRefresh::ManageCurrentGlobals(int mode, const NoteItem* note)
{
    if (PreviewPane* preview = m_window.previewPane()) {
        preview->ManageCurrentGlobals(mode, note);
    }
}

void MainWindowSaveRefresh::HistoryUpdate()
{
    if (MainWindowHistory* history = m_window.history()) {
        history->HistoryUpdate();
    }
}

void MainWindowSaveRefresh::refillAsShown(const QString& path)
{
    // Gathered in full before the refill, which replaces the very lists these names are read from.
    BrowserTableState state;
    state.category = selectedText(List::Category);
    state.title = selectedText(List::Title);
    state.status = GetStatus();
    state.searchString = GetText();
    state.focusName = focusName();
    state.isUnlocked = isUnlocked();
    state.isToDo = GetToDoState();
    state.isFlagged = GetFlagState();
    state.path = path;
    // An active search field with no text in it is no search and takes the other branch. Search
    // receives none of the state gathered above, so path has an effect only through SetTableState.
    if (GetSearchFieldState() && !state.searchString.isEmpty()) {
        Search(true, false);
    } else {
        SetTableState(state);
    }
}
