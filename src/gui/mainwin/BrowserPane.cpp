/*
 * Fills the category, title and details lists from the index and shows the selected note in the
 * preview. A category change refills titles and details, a title change refills the details, and a
 * details change loads the note. While the lists are filled or reselected from code, the window's
 * KillChangeEvent is raised, which stops one change from setting off the next query or load. The
 * details table keeps a single proxy model, whose source switches between the note rows and the
 * to-do rows. The user-action flags, raised outside this class, tell the change handlers when to
 * save the selection and record history.
 */
#include "gui/mainwin/BrowserPane.h"

#include "core/app/PathResolver.h"
#include "core/app/ScopedFlag.h"
#include "core/browser/BrowserListCache.h"
#include "core/browser/BrowserNames.h"
#include "core/browser/DetailsColumn.h"
#include "core/browser/ToDoViewGroups.h"
#include "core/index/IndexLists.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexQuery.h"
#include "core/mainwin/MainWindowState.h"
#include "core/notebook/NoteBook.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/BrowserTableDelegate.h"
#include "gui/browser/DetailsColumnSizer.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/browser/NameListModel.h"
#include "gui/mainwin/BrowserKeys.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QTreeView>

#include <algorithm>

using BrowserViews::ListCount;
using BrowserViews::ListIndex;

namespace {

bool isAll(const QString& name)
{
    return name.compare(BrowserNames::allEntry(), Qt::CaseInsensitive) == 0;
}

} // namespace

BrowserPane::BrowserPane(const MainWindowControls& controls,
                         MainWindowState& state,
                         MainWindow& window,
                         ControlEventFilter& events,
                         App& app,
                         IndexSource index,
                         QObject* parent)
    : QObject(parent)
    , m_controls(controls)
    , m_state(state)
    , m_window(window)
    , m_app(app)
    , m_index(std::move(index))
    , m_heldStrip(app.DefaultStatus)
    , m_listCache(std::make_unique<BrowserListCache>())
{
    // The order counts: installModels gives each view a new selection model, and connectLists
    // binds to exactly those. The keys and row commands then get a pane whose lists are ready. The
    // list cache must already exist, as installModels passes it to the details model.
    installModels();
    connectLists();
    m_keys = std::make_unique<BrowserKeys>(*this, events);
    m_rows = std::make_unique<BrowserRowCommands>(*this, events);
}

// Defined here, where BrowserKeys, BrowserRowCommands and BrowserListCache are complete types, as
// deleting them through unique_ptr requires.
BrowserPane::~BrowserPane() = default;

// Only the source is exchanged; the lists keep their rows until the next fill.
void BrowserPane::setIndexSource(IndexSource index)
{
    m_index = std::move(index);
}

// Null puts the pane back on its own held strip, so the status, search text and to-do state can be
// asked for at any time without a check.
void BrowserPane::setStrip(BrowserStrip* strip)
{
    m_strip = strip ? strip : &m_heldStrip;
}

// A hook may be left empty, since each is tested before it is called.
void BrowserPane::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
}

QTreeView* BrowserPane::categoryTable() const
{
    return m_controls.CategoryTable;
}

QTreeView* BrowserPane::titleTable() const
{
    return m_controls.TitleTable;
}

QTreeView* BrowserPane::detailsTable() const
{
    return m_controls.DetailsTable;
}

// Upper and lower case are treated alike. An unknown name gives nullopt, which GetRowHeight turns
// into a height of 0.
std::optional<BrowserPane::List> BrowserPane::listNamed(const QString& name)
{
    if (name.compare(QLatin1String("CategoryTable"), Qt::CaseInsensitive) == 0) {
        return List::Categories;
    }
    if (name.compare(QLatin1String("TitleTable"), Qt::CaseInsensitive) == 0) {
        return List::Titles;
    }
    if (name.compare(QLatin1String("DetailsTable"), Qt::CaseInsensitive) == 0) {
        return List::Details;
    }
    return std::nullopt;
}

QTreeView* BrowserPane::view(List list) const
{
    switch (list) {
    case List::Categories:
        return categoryTable();
    case List::Titles:
        return titleTable();
    case List::Details:
        return detailsTable();
    }
    return nullptr;
}

void BrowserPane::installModels()
{
    m_categories = new NameListModel(tr("Categories"), this);
    m_titles = new NameListModel(tr("Titles"), this);
    m_details = new DetailsTableModel(this);
    m_details->setKnownOrders(m_listCache.get());
    m_toDoRows = new ToDoViewModel(this);
    // The view and its selection model hold on to this proxy while its source changes between
    // notes and to-dos, so connections made to them once stay valid.
    m_detailsShown = new QIdentityProxyModel(this);
    m_detailsShown->setSourceModel(m_details);
    const struct
    {
        QTreeView* view;
        QAbstractItemModel* model;
        BrowserList list;
    } lists[] = {
        { categoryTable(), m_categories, BrowserList::CategoryTable },
        { titleTable(), m_titles, BrowserList::TitleTable },
        { detailsTable(), m_detailsShown, BrowserList::DetailsTable },
    };
    int i = 0;
    for (const auto& list : lists) {
        // Both are fetched before setModel, after which the view would return the new ones. Qt
        // does not delete a view's former selection model, so that is done here, and a former
        // model is deleted only when the view owned it.
        QAbstractItemModel* placeholder = list.view->model();
        QItemSelectionModel* oldSelection = list.view->selectionModel();
        list.view->setModel(list.model);
        delete oldSelection;
        if (placeholder && placeholder->parent() == list.view) {
            delete placeholder;
        }
        // The list is the delegate's parent, and eventFilter relies on that to find the list a
        // viewport belongs to.
        auto* delegate = new BrowserTableDelegate(list.list, &m_app, list.view);
        list.view->setItemDelegate(delegate);
        // Watched on the viewport, not the list, because Qt sends an item view's paint events
        // there.
        list.view->viewport()->installEventFilter(this);
        m_delegates[i++] = delegate;
    }
    QHeaderView* header = detailsTable()->header();
    // Without clickable sections the header sends no sectionClicked, and DetailsTable_SortColumn
    // would not run.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    m_sizer = new DetailsColumnSizer(header, &m_app);
    m_sizer->apply(DetailsColumn::View::Notes);
}

// The lists keep the models and selection models installed above for the
// window's life, so these connections hold.
void BrowserPane::connectLists()
{
    connect(categoryTable()->selectionModel(),
            &QItemSelectionModel::selectionChanged,
            this,
            &BrowserPane::CategoryTable_Change);
    connect(
        titleTable()->selectionModel(), &QItemSelectionModel::selectionChanged, this, &BrowserPane::TitleTable_Change);
    connect(detailsTable()->selectionModel(),
            &QItemSelectionModel::selectionChanged,
            this,
            &BrowserPane::DetailsTable_Change);
    connect(detailsTable()->header(), &QHeaderView::sectionClicked, this, &BrowserPane::DetailsTable_SortColumn);
    // The table forgets its spans when the rows are replaced; it hears of it
    // first, having connected to the model before. Folding and sorting keep
    // the spans on their rows.
    connect(m_detailsShown, &QAbstractItemModel::modelReset, this, &BrowserPane::spanFolderRows);
    connect(m_toDoRows, &ToDoViewModel::groupExpanded, this, &BrowserPane::ExpandToDoRow);
    connect(m_toDoRows, &ToDoViewModel::groupCollapsed, this, &BrowserPane::CollapseToDoRow);
}

// The model decides what the click means, and the header's mark is then set from the model, so it
// shows the order the rows really have. A direction of 1 is ascending, anything else descending.
void BrowserPane::DetailsTable_SortColumn(int column)
{
    m_details->headingClicked(column);
    detailsTable()->header()->setSortIndicator(
        m_details->sortIndicatorColumn(), m_details->sortDirection() == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// For the category and title lists only: the cast needs a NameListModel, and the details table's
// model is the proxy.
QString BrowserPane::selectedName(const QTreeView* list) const
{
    const auto* model = static_cast<const NameListModel*>(list->model());
    const int row = ListIndex(list);
    // Before the first selection no category is chosen: the query takes "All".
    return row < 0 ? QString() : model->nameAt(row);
}

// Without an index the result is empty, and the change handlers then leave the details rows
// standing. The cache is asked only for the unfiltered lists, because it is given nothing but the
// status: one letter of search text, the flag filter or a to-do code sends the request through the
// full query instead.
IndexQryResult BrowserPane::query(const QString& category, const QString& title) const
{
    const IndexObject* index = thisIndex();
    if (!index) {
        return {};
    }
    IndexQuery::Request request;
    request.category = category;
    request.title = title;
    request.status = m_strip->GetStatus();
    request.searchText = m_strip->GetText();
    request.flaggedOnly = m_state.Flagged;
    request.toDoCode = m_state.ToDoCode;
    if (IndexLists::isAll(category) && IndexLists::isAll(title) && request.searchText.isEmpty() && !request.flaggedOnly
        && request.toDoCode.isEmpty()) {
        return m_listCache->plainQuery(*index, request.status);
    }
    // Encrypted entries show only while the index's cipher is unlocked.
    return IndexQuery::QryIndex(*index, request);
}

// Details are ignored here; their rows come through PopulateDetailsTable.
void BrowserPane::PopulateListBox(List list, const QStringList& names)
{
    if (list == List::Categories) {
        m_categories->setNames(names);
    } else if (list == List::Titles) {
        m_titles->setNames(names);
    }
}

void BrowserPane::PopulateDetailsTable(const QList<dObjectPtr>& entries, int sortDirection, int sortColumn)
{
    if (m_state.ToDoFlag) {
        // The source is switched before the fill, because the fill's reset calls spanFolderRows,
        // which spans nothing while the proxy still shows the notes.
        showDetailsOf(m_toDoRows);
        m_sizer->apply(DetailsColumn::View::ToDos);
        m_toDoRows->setShowHelpTags(m_app.DefaultShowCellHelpTag);
        m_toDoRows->fill(ToDoViewGroups::build(entries, m_details->today()), m_state.HierarchicalToDoListCollapsedRows);
        // The note view's rows go: nothing reads them while the to-dos show.
        m_details->fill({}, 0);
        // Sorted by the hidden key cell: no heading carries the mark.
        detailsTable()->header()->setSortIndicator(DetailsColumn::SortKey, Qt::AscendingOrder);
    } else {
        showDetailsOf(m_details);
        m_sizer->apply(DetailsColumn::View::Notes);
        m_details->setDetailsDateCol(m_app.DetailsDateCol);
        if (m_detailsInPlace) {
            // A fill's reset clears the selection without a word; so does
            // this, before rows move, so that no selected row moves along.
            QItemSelectionModel* selection = detailsTable()->selectionModel();
            if (selection) {
                // The blocked signals keep DetailsTable_Change from running, but the view does not
                // hear of the cleared selection either, hence the repaint of the viewport below.
                const QSignalBlocker quiet(selection);
                selection->clear();
            }
            detailsTable()->viewport()->update();
        }
        // An in-place update is tried only when asked for; if the model refuses it, the rows are
        // filled afresh.
        if (!m_detailsInPlace || !m_details->updateInPlace(entries, sortDirection, sortColumn)) {
            m_details->fill(entries, sortDirection, sortColumn);
        }
        detailsTable()->header()->setSortIndicator(m_details->sortIndicatorColumn(),
                                                   m_details->sortDirection() == 1 ? Qt::AscendingOrder
                                                                                   : Qt::DescendingOrder);
    }
    if (m_hooks.BottomBarPaint) {
        m_hooks.BottomBarPaint();
    }
}

// A folder row's label runs across the row.
void BrowserPane::spanFolderRows()
{
    // Resets of the note rows arrive here too and have no folders to span. The identity proxy
    // keeps row numbers, so a row of the to-do model is the same row in the table.
    if (m_detailsShown->sourceModel() != m_toDoRows) {
        return;
    }
    for (int row = 0; row < m_toDoRows->rowCount(); ++row) {
        if (m_toDoRows->isGroupRow(row)) {
            detailsTable()->setFirstColumnSpanned(row, QModelIndex(), true);
        }
    }
}

// Groups are remembered by label, not by row, so a refill that shifts the rows still finds them.
void BrowserPane::ExpandToDoRow(const QString& label)
{
    m_state.HierarchicalToDoListCollapsedRows.removeAll(label);
}

// Refills keep a group the user collapsed collapsed, until it is expanded or
// the view comes on again.
void BrowserPane::CollapseToDoRow(const QString& label)
{
    if (!m_state.HierarchicalToDoListCollapsedRows.contains(label)) {
        m_state.HierarchicalToDoListCollapsedRows.append(label);
    }
}

const DetailsRows& BrowserPane::detailsRows() const
{
    if (m_detailsShown->sourceModel() == m_toDoRows) {
        return *m_toDoRows;
    }
    return *m_details;
}

void BrowserPane::showDetailsOf(QAbstractItemModel* rows)
{
    // Setting a source resets the proxy even when it is the same one, which would drop the
    // selection for nothing.
    if (m_detailsShown->sourceModel() != rows) {
        m_detailsShown->setSourceModel(rows);
    }
    // Notes drag out to attachment lists; to-dos also drag within the table,
    // into another due-date group.
    QTreeView* table = detailsTable();
    const bool toDos = rows == m_toDoRows;
    table->setDragDropMode(toDos ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
    table->setDropIndicatorShown(toDos);
}

void BrowserPane::CategoryTable_Change()
{
    if (!m_window.KillChangeEvent) {
        const QString category = selectedName(categoryTable());
        const QString search = m_strip->GetText();
        // "All" asks for all titles, while any other category starts with an empty title.
        const QString title = isAll(category) ? BrowserNames::allEntry() : QString();
        const IndexQryResult result = query(category, title);
        // When nothing matches, titles and details keep their former rows, though the first title
        // is still selected below.
        if (!result.tNames.isEmpty()) {
            {
                ScopedFlag kill(m_window.KillChangeEvent);
                // The category names are refilled only in the plain view, with no flag filter,
                // to-do view or search. Row 0 is selected again because the old selection does not
                // outlast the replaced names.
                if (isAll(category) && !m_state.Flagged && !m_state.ToDoFlag && search.isEmpty()) {
                    const IndexObject* index = thisIndex();
                    const QStringList all = index
                        ? m_listCache->categories(*index, m_strip->GetStatus(), m_state.isUnlocked)
                        : QStringList();
                    PopulateListBox(List::Categories, all);
                    BrowserViews::selectOnly(categoryTable(), 0);
                }
                PopulateListBox(List::Titles, result.tNames);
            }
            PopulateDetailsTable(result.dItemList, -1, DetailsColumn::DateKey);
        }
        // The details already match the first title, so selecting it must not make
        // TitleTable_Change query a second time.
        ScopedFlag kill(m_window.KillChangeEvent);
        BrowserViews::selectOnly(titleTable(), 0);
        categoryTable()->setFocus();
    }
    // These steps run also for a change made under KillChangeEvent.
    BrowserViews::setScrollPosition(titleTable(), ListIndex(titleTable()));
    if (m_strip->GetToDoState()) {
        m_details->sort(m_details->sortColumn(),
                        m_details->sortDirection() == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    if (m_state.UserActionInCategoryTable) {
        // Lowered before the hook runs, so that a category change made from within the hook does
        // not save again.
        m_state.UserActionInCategoryTable = false;
        if (m_hooks.SaveSelectionForStatus) {
            m_hooks.SaveSelectionForStatus();
        }
    }
}

void BrowserPane::TitleTable_Change()
{
    if (!m_window.KillChangeEvent) {
        const QString category = selectedName(categoryTable());
        const int titleRow = ListIndex(titleTable());
        // No selected title counts as "All", so the whole category is listed.
        const QString title = titleRow < 0 ? BrowserNames::allEntry() : m_titles->nameAt(titleRow);
        const IndexQryResult result = query(category, title);
        // An empty result leaves the details rows as they were.
        if (!result.cNames.isEmpty()) {
            PopulateDetailsTable(result.dItemList, -1, DetailsColumn::DateKey);
        }
        if (m_strip->GetToDoState()) {
            m_details->sort(m_details->sortColumn(),
                            m_details->sortDirection() == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
        if (ListCount(detailsTable()) == 1) {
            // The one note shows at once; the details change loads it.
            BrowserViews::selectOnly(detailsTable(), 0);
            if (m_hooks.HistoryUpdate) {
                m_hooks.HistoryUpdate();
            }
            // The selection above may have loaded a note; the keyboard goes back to the titles
            // whatever took the focus meanwhile.
            titleTable()->setFocus();
        }
    }
    if (m_state.UserActionInTitleTable) {
        m_state.UserActionInTitleTable = false;
        if (m_hooks.SaveSelectionForStatus) {
            m_hooks.SaveSelectionForStatus();
        }
    }
}

// Empty when no note is shown, which callers take to mean that there is nothing to open or
// reselect.
QString BrowserPane::shownPath() const
{
    const ShownNoteState* shown = m_window.shownNote();
    return shown ? shown->CurrentFilePath : QString();
}

ShownNotes BrowserPane::shownNotes() const
{
    ShownNotes shown;
    shown.previewPath = shownPath();
    const DetailsRows& rows = detailsRows();
    const QModelIndex current = detailsTable()->currentIndex();
    for (const int row : GetSelectedRowNumbers(detailsTable())) {
        shown.selected.append({ row, rows.cellText(row, DetailsColumn::Path) });
        // The current row counts only if it is selected too. With rows 2 and 5 selected and 5
        // current, current becomes 5; if the focus sits on an unselected row 7, it is left unset.
        if (current.isValid() && current.row() == row) {
            shown.current = row;
        }
    }
    return shown;
}

// Puts the selection back on the preview's note after a refused load. KillChangeEvent keeps this
// from starting another load; -1 stands for no row when the preview is empty.
void BrowserPane::reselectShownRow()
{
    ScopedFlag kill(m_window.KillChangeEvent);
    const QString path = shownPath();
    BrowserViews::selectOnly(detailsTable(), path.isEmpty() ? -1 : m_details->rowOfPath(path));
}

void BrowserPane::DetailsTable_Change()
{
    const int row = ListIndex(detailsTable());
    // Cell 7 in both views; a to-do view's folder row has none and loads nothing.
    const QString path = row < 0 ? QString() : detailsRows().cellText(row, DetailsColumn::Path);
    const bool openInWindow = !path.isEmpty() && m_app.CheckForThisNoteWindow(path);
    const bool differs = path.compare(shownPath(), Qt::CaseInsensitive) != 0;
    // A note already in the preview is loaded again only if it is also open in a window.
    // KillChangeEvent stops both cases, and ForceDetailsChangeEvent overrides KillChangeEvent and
    // the comparison alike. Paths are compared without regard to case, so "A.xml" and "a.xml" are
    // one note.
    const bool load = (!m_window.KillChangeEvent && (openInWindow || differs)) || m_state.ForceDetailsChangeEvent;
    if (load && row >= 0 && !path.isEmpty() && !path.contains(QLatin1Char('\r'))) {
        loadNote(path);
    }
    // The preview's to-do list follows the to-do view's row once both exist.
    if (m_state.UserActionInDetailsTable) {
        m_state.UserActionInDetailsTable = false;
        if (m_hooks.SaveSelectionForStatus) {
            m_hooks.SaveSelectionForStatus();
        }
        if (m_hooks.HistoryUpdate) {
            m_hooks.HistoryUpdate();
        }
    }
}

// Pending edits are settled before the path is even resolved, because showing or clearing the
// preview would overwrite them. After that the outcome is a shown note, an emptied preview, or,
// for a path that cannot be resolved, a notice with the preview left as it was.
void BrowserPane::loadNote(const QString& path)
{
    // The preview's edits are saved or dropped first, in one call; when the
    // user keeps them, the shown note stays and so does its row.
    const PreviewSink::FlushResult flushed = m_window.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst);
    if (!PreviewSink::mayProceed(flushed)) {
        reselectShownRow();
        return;
    }
    if (flushed == PreviewSink::FlushResult::Saved) {
        // The save refilled the lists around the saved note: the row the
        // user chose is the one to show and keep selected.
        ScopedFlag kill(m_window.KillChangeEvent);
        // Looked up by path, since the refill can move the note: a row chosen as 3 may now be 4.
        // The load is already under way, so this selection must not begin another.
        BrowserViews::selectOnly(detailsTable(), m_details->rowOfPath(path));
    }
    QString nativePath;
    QString error;
    if (!resolveStoredPath(m_app.QuillmarDocsPath, path, &nativePath, &error)) {
        NoticeRequest notice;
        notice.message = error;
        m_app.dialogs().showNotice(notice);
        return;
    }
    const QFileInfo file(nativePath);
    // An existing file of zero length is treated like a missing one: the preview is emptied and
    // the row offered for deletion.
    if (file.isFile() && file.size() > 0) {
        std::optional<NoteItem> note = MakeNoteItemFromXML(path, false);
        // The row stays chosen; the note shown before it must not stay beside
        // it as if it were that row's.
        if (!note || !showReadNote(std::move(*note))) {
            m_window.preview().clearToNoNote();
        }
        return;
    }
    // Emptied before the offer, so that the former note does not stand beside a question about
    // another one.
    m_window.preview().clearToNoNote();
    m_rows->offerToDeleteMissing(path);
}

// Takes its own copy, because openFields decrypts the fields in place and the caller's note should
// not change. Only a note that is both marked as encrypted and still encoded is opened. On failure
// a notice appears, the preview is left alone and false is returned; loadNote then empties the
// preview.
bool BrowserPane::showReadNote(NoteItem note)
{
    if (note.Encryption && note.isEncoded) {
        SecurityError error;
        if (!NoteBook::openFields(note, &m_app.noteCipher(), &error)) {
            NoticeRequest notice;
            notice.message = error.message.isEmpty() ? securityFailureText(error.failure) : error.message;
            m_app.dialogs().showNotice(notice);
            return false;
        }
    }
    m_window.preview().showNote(note);
    return true;
}

// Gives nullopt when the read yields no note; with quiet false the read may put up its own
// messages.
std::optional<NoteItem> BrowserPane::MakeNoteItemFromXML(const QString& storedPath, bool quiet)
{
    NoteRead::Mode mode;
    mode.quiet = quiet;
    return readNote(storedPath, mode).note;
}

NoteRead::Outcome BrowserPane::readNote(const QString& path, NoteRead::Mode mode)
{
    // Silence can only be added here: a caller's silent read stays silent even when the row
    // commands would allow messages.
    mode.silent = mode.silent || m_rows->readingIsSilent();
    // The empty file's "Delete" answer is the book's Delete command on that
    // note; the lists follow it as they follow every deletion.
    mode.offersDelete = true;
    // The path is captured by value and the context built only when the removal is asked for, so
    // it reflects the browser at that moment, not at the start of the read.
    mode.removal = [this, path] { return m_rows->removeContext({ path }); };
    NoteBook* book = m_window.loading().noteBook();
    // While no note book is open, the static read stands in and is handed the folder, dialogs,
    // cipher and index directly.
    NoteRead::Outcome read = book
        ? book->read(path, mode)
        : NoteBook::readAsItStands(
            m_app.QuillmarDocsPath, m_app.dialogs(), &m_app.noteCipher(), thisIndex(), path, mode);
    return read;
}

void BrowserPane::PopulateInitialState(bool resetSelection)
{
    if (!m_strip->GetText().isEmpty()) {
        ScopedFlag kill(m_window.KillChangeEvent);
        m_strip->SetText(QString());
    }
    if (resetSelection) {
        ScopedFlag kill(m_window.KillChangeEvent);
        BrowserViews::selectOnly(categoryTable(), 0);
        BrowserViews::selectOnly(titleTable(), 0);
    }
    {
        ScopedFlag kill(m_window.KillChangeEvent);
        const IndexObject* index = thisIndex();
        const IndexQryResult all
            = index ? m_listCache->detailsList(*index, m_strip->GetStatus(), m_state.isUnlocked) : IndexQryResult();
        PopulateListBox(List::Categories, all.cNames);
        PopulateListBox(List::Titles, all.tNames);
        PopulateDetailsTable(all.dItemList, -1, DetailsColumn::DateKey);
        // The lists above were filled from the whole index, so the flag
        // filter goes off with them (its toggle is redrawn by the strip).
        m_state.Flagged = false;
    }
    // Selected a second time because the fill replaced the rows the first selection stood on.
    if (resetSelection) {
        ScopedFlag kill(m_window.KillChangeEvent);
        BrowserViews::selectOnly(categoryTable(), 0);
        BrowserViews::selectOnly(titleTable(), 0);
    }
}

// The key matters only for the details; categories and titles are found by name. The details are
// searched in the note rows, which are empty while the to-dos show, so nothing is found then.
int BrowserPane::GetListBoxIndex(List list, const QString& value, RowKey key) const
{
    switch (list) {
    case List::Categories:
        return m_categories->rowOfName(value);
    case List::Titles:
        return m_titles->rowOfName(value);
    case List::Details:
        break;
    }
    switch (key) {
    case RowKey::Id:
        return m_details->rowOfId(value);
    case RowKey::Path:
        return m_details->rowOfPath(value);
    case RowKey::DisplayName:
        return m_details->rowOfDisplayName(value);
    }
    return -1;
}

void BrowserPane::AdjustScrollPositions(int which)
{
    m_keys->AdjustScrollPositions(which);
}

// Derived from the list's font alone, so it is the same for each row and known even when the list
// is empty.
int BrowserPane::GetRowHeight(const QString& listName) const
{
    const std::optional<List> list = listNamed(listName);
    return list ? BrowserTableDelegate::rowHeightFor(view(*list)->font()) : 0;
}

// The filter runs before the viewport paints, so the empty rows go down first. The event is passed
// on unconsumed; swallowing it would leave the list without its rows.
bool BrowserPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        for (int i = 0; i < 3; ++i) {
            auto* list = qobject_cast<QAbstractItemView*>(m_delegates[i]->parent());
            if (list && list->viewport() == watched) {
                paintEmptyRows(list, m_delegates[i]);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void BrowserPane::paintEmptyRows(QAbstractItemView* list, BrowserTableDelegate* delegate)
{
    // The rows below the last one take the list's colours too; the view then
    // draws its rows over the rest.
    const int count = ListCount(list);
    const int rowHeight = BrowserTableDelegate::rowHeightFor(list->font());
    int top = 0;
    if (count > 0) {
        const QRect last = list->visualRect(list->model()->index(count - 1, 0));
        // QRect::bottom is the last pixel inside the row, hence the 1: a last row ending at pixel
        // 99 starts the empty area at 100. With no rows, or no valid rectangle, painting starts at
        // the top.
        top = last.isValid() ? std::max(0, last.bottom() + 1) : 0;
    }
    QWidget* viewport = list->viewport();
    // The rows already fill the viewport, so there is nothing below them to paint.
    if (top >= viewport->height()) {
        return;
    }
    QPainter painter(viewport);
    // Rows count from 0, so count is also the number the first empty row would have: after 7 rows
    // it is row 7. The last argument is true only for the details table in the to-do view.
    delegate->paintEmptyRows(&painter,
                             QRect(0, top, viewport->width(), viewport->height() - top),
                             count,
                             rowHeight,
                             m_state.ToDoFlag && list == detailsTable());
}
