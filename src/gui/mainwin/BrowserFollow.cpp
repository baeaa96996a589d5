#include "gui/mainwin/BrowserFollow.h"

#include "core/app/ScopedFlag.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/MainWindowState.h"
#include "core/notebook/NoteBook.h"
#include "gui/app/SelectedRows.h"
#include "gui/app/WaitPointer.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowSaveRefresh.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/SaveRefreshView.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>

namespace {

using List = SaveRefreshView::List;

constexpr List s_lists[] = { List::Category, List::Title, List::Details };

// Stored paths as the book and the rows give them, with or without the leading ":".
QString keyOf(const QString& path)
{
    return (path.startsWith(QLatin1Char(':')) ? path.mid(1) : path).toCaseFolded();
}

bool samePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && keyOf(a) == keyOf(b);
}

void refillForLeftFilter(SaveRefreshView& browser, const BrowserChange& change, bool& killChangeEvent)
{
    const QString searchText = browser.GetText();
    if (searchText.isEmpty()) {
        BrowserTableState state;
        state.category = change.selectedCategory;
        state.title = change.selectedTitle;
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

void refill(SaveRefreshView& browser, const SaveOutcome& outcome, bool& killChangeEvent)
{
    const BrowserChange& change = outcome.refresh;
    int scroll[3];
    for (int i = 0; i < 3; ++i) {
        scroll[i] = browser.scrollPosition(s_lists[i]);
    }
    const dObjectPtr& entry = change.savedEntry;

    // A note that keeps its place in the lists needs only its own row
    // changed; anything else is a refill under the browser's filters.
    const bool inPlace = change.mayReplaceRow && !browser.GetSearchFieldState() && browser.GetText().isEmpty()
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
            browser.reselectRow(List::Category, change.selectedCategory);
            browser.reselectRow(List::Title, change.selectedTitle);
        } else if (change.followsNote()) {
            // The browser showed the note's own category and title: it follows
            // the note to where the save filed it.
            if (searchText.isEmpty()) {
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

    const bool savedRowShown = entry && browser.selectDetailsRowByPath(entry->Path);
    bool previewRowShown = false;
    if (!savedRowShown) {
        const QString shown = browser.shownPath();
        previewRowShown = !shown.isEmpty() && browser.selectDetailsRowByPath(shown);
    }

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
    if (back && (savedRowShown || (change.fromMainWindow && !previewRowShown))) {
        browser.ManageCurrentGlobals(1, &*back);
    }
}

} // namespace

BrowserFollow::BrowserFollow(MainWindow& window,
                             BrowserPane& browser,
                             PreviewPane& preview,
                             MainWindowSaveRefresh& view)
    : m_window(window)
    , m_browser(browser)
    , m_preview(preview)
    , m_view(view)
{
}

BrowserFollow::~BrowserFollow() = default;

void BrowserFollow::watch(NoteBook* book)
{
    disconnect(m_watching);
    m_book = book;
    if (book) {
        m_watching = connect(book, &NoteBook::changed, this, &BrowserFollow::follow);
    }
}

SaveContext BrowserFollow::contextOf(const SaveRefreshView& browser)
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
    state.sortDirection = state.sortColumn >= 0 ? browser.sortDirection(state.sortColumn) : 0;
    return context;
}

void BrowserFollow::applySave(SaveRefreshView& browser, const SaveOutcome& outcome, bool& killChangeEvent)
{
    if (!outcome.isSaved()) {
        return;
    }
    if (outcome.refresh.statusLeftFilter) {
        refillForLeftFilter(browser, outcome.refresh, killChangeEvent);
    } else {
        refill(browser, outcome, killChangeEvent);
    }
    browser.HistoryUpdate();
}

QString BrowserFollow::NotesChanged::pathAfter(const QString& path) const
{
    return moved.value(keyOf(path), path);
}

void BrowserFollow::follow(const BookChanges& changes)
{
    NotesChanged notes;
    bool notesChanged = false;
    const QString shown = m_preview.shownPath();
    for (const BookChange& change : changes) {
        switch (change.kind) {
        case BookChange::Kind::Saved:
            if (change.save) {
                const WaitPointer wait;
                applySave(m_view, *change.save, m_window.KillChangeEvent);
            }
            break;
        case BookChange::Kind::Edited: {
            notesChanged = true;
            const QString after = change.record ? change.record->Path : change.path;
            if (!samePath(after, change.path)) {
                notes.moved.insert(keyOf(change.path), after);
            }
            notes.renamed = notes.renamed || change.edit == BookChange::Edit::Renamed;
            const bool rowsInPlace
                = (change.edit == BookChange::Edit::ToDoTicked || change.edit == BookChange::Edit::ToDosRemoved)
                && !change.tookCalendarChanges;
            if (rowsInPlace) {
                notes.toDoEdits.append(&change);
            } else {
                notes.toDoRowsOnly = false;
            }
            if (change.record && (samePath(shown, change.path) || samePath(shown, after))) {
                notes.shownRecord = change.record;
            }
            break;
        }
        case BookChange::Kind::Added:
            notesChanged = true;
            notes.added = true;
            notes.toDoRowsOnly = false;
            break;
        case BookChange::Kind::Removed:
            notesChanged = true;
            notes.removed += change.removed;
            notes.removed += change.dropped;
            notes.toDoRowsOnly = false;
            break;
        }
    }
    if (notesChanged) {
        followNotes(notes);
    }
    m_window.controls().BottomBar->update();
}

void BrowserFollow::followNotes(const NotesChanged& notes)
{
    const QString shown = m_preview.shownPath();
    const bool shownGone = std::any_of(
        notes.removed.cbegin(), notes.removed.cend(), [&shown](const QString& path) { return samePath(shown, path); });
    if (shownGone) {
        m_window.preview().clearToNoNote();
    }
    if (notes.renamed) {
        // Names went and came: the lists start again from the top.
        m_browser.PopulateInitialState(true);
    } else if (!notes.removed.isEmpty()) {
        refillAfterRemoval();
    } else if (notes.toDoRowsOnly && m_window.state().ToDoFlag) {
        changeToDoRowsInPlace(notes);
    } else {
        refillKeepingSelection(notes);
    }
    // The record is open already: an encrypted note's fields are not opened
    // a second time, which would fail and offer to delete the note.
    if (notes.shownRecord && !shownGone) {
        m_preview.ShowNote(*notes.shownRecord, PreviewDisplayBuilder::Fields::Opened);
    }
}

void BrowserFollow::refillKeepingSelection(const NotesChanged& notes)
{
    const QStringList selected = m_browser.shownNotes().rowNotes();
    const QList<ToDoRow> selectedToDos = this->selectedToDos();
    {
        ScopedFlag kill(m_window.KillChangeEvent);
        m_view.refillAsShown();
    }
    if (IndexObject* index = m_browser.thisIndex()) {
        index->RebuildKeywordList();
    }
    // The rows that were selected stay selected where the table still lists
    // them; a changed to-do keeps its note and its place there, though its
    // due date may have moved it to another group.
    QTreeView* details = m_browser.detailsTable();
    QItemSelectionModel* selection = details ? details->selectionModel() : nullptr;
    if (!selection) {
        return;
    }
    ScopedFlag kill(m_window.KillChangeEvent);
    selection->clearSelection();
    QList<int> rows;
    for (const ToDoRow& toDo : selectedToDos) {
        const int row = m_browser.toDoModel()->rowOfToDo(notes.pathAfter(toDo.notePath), toDo.position);
        if (row >= 0 && !rows.contains(row)) {
            rows.append(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    for (const int row : std::as_const(rows)) {
        selection->select(details->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (!selectedToDos.isEmpty()) {
        return;
    }
    for (const QString& path : selected) {
        const int row = m_browser.detailsModel()->rowOfPath(notes.pathAfter(path));
        if (row >= 0) {
            selection->select(m_browser.detailsModel()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
}

QList<ToDoRow> BrowserFollow::selectedToDos() const
{
    QList<ToDoRow> toDos;
    if (!m_browser.strip().GetToDoState()
        || &m_browser.detailsRows() != static_cast<const DetailsRows*>(m_browser.toDoModel())) {
        return toDos;
    }
    for (const int row : GetSelectedRowNumbers(m_browser.detailsTable())) {
        ToDoRow toDo = m_browser.toDoModel()->toDoRow(row);
        if (!toDo.notePath.isEmpty()) {
            toDos.append(std::move(toDo));
        }
    }
    return toDos;
}

void BrowserFollow::refillAfterRemoval()
{
    // All three lists and their counts lose what went with the notes: a
    // category or title whose last note went is no longer offered, and the
    // chosen ones stay chosen while they still hold notes.
    const BrowserStrip& strip = m_browser.strip();
    BrowserRestore& browser = m_window.browser();
    if (!strip.GetText().isEmpty()) {
        browser.Search(false, false);
        return;
    }
    const MainWindowState& state = m_window.state();
    BrowserTableState target;
    target.category = m_browser.selectedName(m_browser.categoryTable());
    target.title = m_browser.selectedName(m_browser.titleTable());
    target.status = strip.GetStatus();
    target.isUnlocked = state.isUnlocked;
    target.isToDo = state.ToDoFlag;
    target.isFlagged = state.Flagged;
    // The details table loses only the rows that went, in place as after a
    // save: a fill lets go of every index a screen reader holds on it.
    m_view.SetTableState(target);
}

void BrowserFollow::changeToDoRowsInPlace(const NotesChanged& notes)
{
    ToDoViewModel& rows = *m_browser.toDoModel();
    for (const BookChange* change : notes.toDoEdits) {
        if (change->edit == BookChange::Edit::ToDoTicked) {
            const bool held
                = change->record && change->position >= 0 && change->position < change->record->ToDos.size();
            const int row = held ? rows.rowOfToDo(change->path, change->position) : -1;
            if (row >= 0) {
                rows.setToDoDone(row, change->toDo.status, change->toDo.iCalUID);
            }
            continue;
        }
        // The selection that goes with the rows shows no other note meanwhile.
        ScopedFlag kill(m_window.KillChangeEvent);
        rows.removeToDos(change->path, change->positions);
    }
}
