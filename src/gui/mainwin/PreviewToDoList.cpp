/*
 * Runs the preview's to-do list together with its details field, open-only box and sort pop-up.
 * Rows are filled from the shown note, put into the model and sorted in the pop-up's order; then a
 * selection is made and its details are shown. That order matters, because row numbers hold only
 * for the list as sorted. Ticks and context clicks leave as signals, and a double click goes to
 * the note window opener, so none of them changes the note here. At each paint the search terms
 * are passed to the delegate before the rows are drawn.
 */
#include "gui/mainwin/PreviewToDoList.h"

#include "core/browser/DetailsColumn.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/preview/PreviewDisplayBuilder.h"
#include "core/preview/PreviewToDoDetails.h"
#include "core/preview/PreviewToDoLook.h"
#include "core/ui/controls/SearchString.h"
#include "gui/app/App.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/DetailsRows.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewToDoDelegate.h"
#include "gui/notewin_base/ToDoSortPopup.h"
#include "gui/text/NoteTextFont.h"
#include "gui/windows/ControlEventFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>

namespace {

// The colour is set to black outright, so the details do not follow the palette's text colour.
QTextCharFormat plainFormat()
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setForeground(QColor(Qt::black));
    return format;
}

} // namespace

PreviewToDoList::PreviewToDoList(PreviewPane& pane, MainWindow& window, App& app, ControlEventFilter& events)
    : m_pane(pane)
    , m_window(window)
    , m_app(app)
    , m_controls(window.controls())
{
    // Comes first, since it creates the model that the handlers connected afterwards work on.
    setUpList();
    setUpSortPopup();
    connect(m_controls.ToDoView, &QCheckBox::clicked, this, &PreviewToDoList::ToDoView_Action);

    QTreeView* list = m_controls.ToDoListBox;
    using Event = ControlEventFilter::Event;
    events.on(list, Event::MouseDown, [this](QEvent* event, QPoint at) { return ToDoListBox_MouseDown(event, at); });
    events.on(list, Event::Paint, [this](QEvent*, QPoint) {
        paintEmptyRows();
        return false;
    });
    // The selected rows change between the focused and the unfocused look.
    for (const Event focus : { Event::GotFocus, Event::LostFocus }) {
        events.on(list, focus, [list](QEvent*, QPoint) {
            list->viewport()->update();
            return false;
        });
    }
}

PreviewToDoList::~PreviewToDoList() = default;

QTreeView* PreviewToDoList::listBox() const
{
    return m_controls.ToDoListBox;
}

void PreviewToDoList::setUpList()
{
    QTreeView* list = m_controls.ToDoListBox;
    QAbstractItemModel* placeholder = list->model();
    // setModel gives the view a new selection model but does not delete the old one, so it is
    // fetched before and deleted after.
    QItemSelectionModel* oldSelection = list->selectionModel();
    // Model and delegate have the list as parent, which deletes them; the members only point to
    // them.
    m_rows = new ToDoListModel(list);
    list->setModel(m_rows);
    delete oldSelection;
    // A model with another parent belongs to someone else and is left alone.
    if (placeholder && placeholder->parent() == list) {
        delete placeholder;
    }
    m_delegate = new PreviewToDoDelegate(m_app, list);
    list->setItemDelegate(m_delegate);
    list->setHeaderHidden(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setContextMenuPolicy(Qt::NoContextMenu);

    // Of the row's cells the list shows the box, the text, the bullets and the due date.
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    // Lets the fixed columns below be narrower than the style's usual minimum.
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < m_rows->columnCount(); ++column) {
        header->setSectionHidden(column,
                                 column != ToDoListCell::Check && column != ToDoListCell::Text
                                     && column != ToDoListCell::Priority && column != ToDoListCell::DueDate);
    }
    header->resizeSection(ToDoListCell::Check, 20);
    header->resizeSection(ToDoListCell::Priority, 30);
    header->resizeSection(ToDoListCell::DueDate, 80);
    // The text takes what the fixed columns leave: in a view 330 wide that is 330 - 20 - 30 - 80 =
    // 200.
    header->setSectionResizeMode(ToDoListCell::Text, QHeaderView::Stretch);

    // Connected after setModel, because the selection model in use before it is gone.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PreviewToDoList::ToDoListBox_Change);
    connect(list, &QAbstractItemView::doubleClicked, this, &PreviewToDoList::ToDoListBox_DoubleClick);
    connect(m_rows, &ToDoListModel::doneToggled, this, &PreviewToDoList::doneToggled);
}

void PreviewToDoList::setUpSortPopup()
{
    QComboBox* popup = m_controls.SortPopup;
    popup->clear();
    ToDoSortPopup::fill(*popup);
    // Connected after the filling, so the index change from the first item added does not start a
    // sort.
    connect(popup, &QComboBox::currentIndexChanged, this, &PreviewToDoList::SortPopup_Change);
}

void PreviewToDoList::Open()
{
    m_controls.ToDoView->setChecked(ToDoListFiller::showsOpenOnly(m_app.DefaultToDoShow));
    resetSortOrder();
}

// Empties rows and details; the sort order and the open-only box stay as they are.
void PreviewToDoList::clear()
{
    setRows({});
    clearDetails();
}

// If one of these conditions fails, fillRows works without the calendar. The path "Work:Plan" is
// looked up among the note windows as ":Work:Plan"; emptiness is tested on the note's own path,
// since the prefixed one always holds at least the colon.
bool PreviewToDoList::mayTakeCalendarChanges(const NoteItem& note) const
{
    const MainWindowLoading& loading = m_window.loading();
    // Stored paths begin with ":", as the note windows hold them.
    const QString path = note.Path.startsWith(QLatin1Char(':')) ? note.Path : QLatin1Char(':') + note.Path;
    return !note.Path.isEmpty() && loading.noteBook() && !m_window.state().isIndexLoading
        && !loading.indexNeedsRebuild() && !m_app.CheckForThisNoteWindow(path);
}

// May change the note, not just read it: with a calendar at hand the filling can replace to-dos,
// and the signal then reports the note's path.
ToDoListFiller::Fill PreviewToDoList::fillRows(NoteItem& note, ToDoListFilter filter)
{
    ToDoCalendarCheck* calendar = mayTakeCalendarChanges(note) ? m_app.toDoCalendarCheck() : nullptr;
    ToDoListFiller::Fill fill = ToDoListFiller::fill(note, filter, calendar);
    if (fill.replaced) {
        Q_EMIT calendarChangesShown(note.Path);
    }
    return fill;
}

void PreviewToDoList::PopulateToDoListBoxForMainWindow(NoteItem& note, bool sameNoteAgain)
{
    const ToDoListFiller::Fill fill = fillRows(note, ToDoListFiller::filterOfSetting(m_app.DefaultToDoShow));
    setRows(fill.rows);
    if (fill.replaced) {
        // The calendar's copies may have opened or closed to-dos.
        m_controls.ToDoLabelBlack->setText(PreviewDisplayBuilder::toDoLabel(note.ToDos));
    }
    // Another note starts from the first order; the same note shown again
    // (after a tick, a quick to-do) keeps the order the user chose.
    if (sameNoteAgain) {
        m_rows->sortRows(sortOrder());
    } else {
        resetSortOrder();
    }
    // Looked up after the sorting, as the result is a row number. A negative one means there is no
    // row to select, which leaves the selection empty and clears the details.
    const int first = PreviewToDoDetails::firstSelection(m_rows->rows(), toDoViewSelection());
    selectRows(first < 0 ? QList<int>() : QList<int> { first });
    showDetailsOfSelection();
}

void PreviewToDoList::setRows(const QList<QStringList>& rows)
{
    QTreeView* list = m_controls.ToDoListBox;
    list->setFont(noteTextFont(list->font(), m_app));
    // A date shows whole in the note's font, also in the selected row's bold.
    QFont bold = list->font();
    bold.setBold(true);
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int dateWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * margin + 2;
    // A date 70 wide with a margin of 3 needs 70 + 6 + 2 = 78, so the column stays at 80; a date
    // 90 wide makes it 98.
    list->header()->resizeSection(ToDoListCell::DueDate, std::max(80, dateWidth));
    m_rows->setRows(rows);
}

void PreviewToDoList::resetSortOrder()
{
    {
        // Keeps the index change from running SortPopup_Change. The sort after this block happens
        // in any case, also when the index was 0 already and no signal would have come.
        const QSignalBlocker quiet(m_controls.SortPopup);
        m_controls.SortPopup->setCurrentIndex(0);
    }
    m_rows->sortRows(sortOrder());
}

ToDoSortOrder PreviewToDoList::sortOrder() const
{
    return ToDoSortPopup::orderOf(*m_controls.SortPopup);
}

void PreviewToDoList::SortPopup_Change()
{
    m_rows->sortRows(sortOrder());
}

void PreviewToDoList::ToDoView_Action(bool openOnly)
{
    // Only the user's click comes here: a box set by code stores nothing.
    const QString mode = ToDoListFiller::settingOf(openOnly ? ToDoListFilter::HideCompleted : ToDoListFilter::ShowAll);
    const QList<int> selected = GetSelectedRowNumbers(m_controls.ToDoListBox);
    // Remembered by its text, since refilling and sorting give the rows new numbers. Of several
    // selected to-dos the last one returned is kept.
    const QString remembered = selected.isEmpty() ? QString() : m_rows->cell(selected.last(), ToDoListCell::Text);
    // Stays empty when no note is shown, which empties the list.
    QList<QStringList> rows;
    ShownNoteState* shown = m_window.shownNote();
    if (shown && shown->CurrentNoteItem) {
        rows = fillRows(*shown->CurrentNoteItem, ToDoListFiller::filterOfSetting(mode)).rows;
    }
    setRows(rows);
    // The list always shows its pop-up's order.
    resetSortOrder();
    selectRows(PreviewToDoDetails::rowsWithText(m_rows->rows(), remembered));
    showDetailsOfSelection();
    // The rows above were filled from mode directly, so the setting can be stored at the end; the
    // next note shown is filled by it.
    m_app.DefaultToDoShow = mode;
}

void PreviewToDoList::selectRows(const QList<int>& rows)
{
    QTreeView* list = m_controls.ToDoListBox;
    QItemSelectionModel* selection = list->selectionModel();
    if (rows.isEmpty()) {
        selection->clear();
        return;
    }
    QItemSelection chosen;
    for (const int row : rows) {
        // Spans the first to the last column, so the whole row is selected.
        chosen.select(m_rows->index(row, 0), m_rows->index(row, m_rows->columnCount() - 1));
    }
    // NoUpdate moves the current row without touching the selection; the single select call after
    // it then replaces the selection in one go instead of row by row. For rows 2 and 5, both are
    // selected and 2 is current.
    selection->setCurrentIndex(m_rows->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    selection->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(m_rows->index(rows.first(), ToDoListCell::Text));
}

void PreviewToDoList::ToDoListBox_Change()
{
    // Under the guard the details are left to the code making the change, which calls
    // showDetailsOfSelection itself, as the methods here do.
    if (m_window.KillChangeEvent) {
        return;
    }
    showDetailsOfSelection();
}

void PreviewToDoList::showDetailsOfSelection()
{
    const QList<int> selected = GetSelectedRowNumbers(m_controls.ToDoListBox);
    if (selected.isEmpty()) {
        clearDetails();
        return;
    }
    // With several to-dos selected, the details are those of the first one returned.
    const QStringList lines = PreviewToDoDetails::lines(m_rows->rowCells(selected.first()));
    QTextEdit* field = m_controls.ToDoDisplayField;
    field->setFont(noteTextFont(field->font(), m_app));
    clearDetails();
    QTextCursor cursor(field->document());
    QTextCharFormat bold = plainFormat();
    bold.setFontWeight(QFont::Bold);
    // The first line becomes a bold heading and the rest plain text below it, each line break
    // starting a new paragraph. There must be at least one line; with exactly one, the paragraph
    // below stays empty.
    cursor.insertText(lines.first(), bold);
    cursor.insertBlock(QTextBlockFormat(), plainFormat());
    cursor.insertText(lines.mid(1).join(QLatin1Char('\n')), plainFormat());
    // No text is left selected, and the field starts at the to-do's text.
    cursor.setPosition(0);
    // The cursor is separate from the field's own, so the caret moves only when it is handed over.
    field->setTextCursor(cursor);
}

void PreviewToDoList::clearDetails()
{
    QTextEdit* field = m_controls.ToDoDisplayField;
    field->clear();
    // Set after the clearing, so the bold of the last heading does not linger in the empty field.
    field->setCurrentCharFormat(plainFormat());
}

// No value means there is no choice to follow: the window is not in its to-do view, or no row is
// chosen there. An empty string would instead be the text of a chosen cell.
std::optional<QString> PreviewToDoList::toDoViewSelection() const
{
    BrowserPane* browser = m_window.browserPane();
    if (!m_window.state().ToDoFlag || !browser) {
        return std::nullopt;
    }
    const int row = BrowserViews::ListIndex(browser->detailsTable());
    if (row < 0) {
        return std::nullopt;
    }
    return browser->detailsRows().cellText(row, DetailsColumn::DueDateOrText);
}

void PreviewToDoList::ToDoListBox_DoubleClick()
{
    const QList<int> selected = GetSelectedRowNumbers(m_controls.ToDoListBox);
    if (selected.isEmpty()) {
        return;
    }
    // Copied now, because the call below runs later, when the list may have been refilled and the
    // row number may mean another to-do.
    const QString toDoText = m_rows->cell(selected.first(), ToDoListCell::Text);
    // After the click has been handled: the window opens over a settled preview.
    QMetaObject::invokeMethod(
        this, [this, toDoText] { m_window.noteWindows().EditNote_Preface(toDoText); }, Qt::QueuedConnection);
}

bool PreviewToDoList::ToDoListBox_MouseDown(QEvent* event, const QPoint& at)
{
    // The cast holds because this handler is registered for MouseDown alone.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) {
        return false;
    }
    // A to-do outside the selection is selected first: the menu acts on the
    // to-do pointed at; on a selected one, on the selection.
    QTreeView* list = m_controls.ToDoListBox;
    // The position arrives in the list's coordinates, while indexAt expects the viewport's.
    const QPoint viewportAt = list->viewport()->mapFrom(list, at);
    if (!SelectForContextClick(list, viewportAt)) {
        // No menu opens here; the press is used up over a row and passed on over empty space.
        return list->indexAt(viewportAt).isValid();
    }
    Q_EMIT contextMenuRequested();
    return true;
}

void PreviewToDoList::doneToggled(int row, bool done)
{
    // The main window's to-do service saves it, or turns the box back.
    Q_EMIT toDoTicked(m_rows->toDoRow(row), done);
}

void PreviewToDoList::paintEmptyRows()
{
    // Each hook is tested before it is called, so a pane without them counts as not searching.
    const bool searching = m_pane.hooks().inSearchMode && m_pane.hooks().inSearchMode();
    const QString searchText = searching && m_pane.hooks().searchText ? m_pane.hooks().searchText() : QString();
    m_delegate->setSearchTerms(searching ? PreviewToDoLook::searchTerms(
                                   SearchString::GetParsedSearchString(SearchString::fieldText(searchText)))
                                         : QStringList());

    // The slots below the last row take the list's stripes too; the view
    // then draws its rows over the rest.
    QTreeView* list = m_controls.ToDoListBox;
    const int count = m_rows->rowCount();
    int top = 0;
    // Used when the list has no rows to measure: a font 16 high gives stripes of 20.
    int rowHeight = QFontMetrics(list->font()).height() + 4;
    if (count > 0) {
        const QRect last = list->visualRect(m_rows->index(count - 1, ToDoListCell::Text));
        if (last.isValid()) {
            // With three rows of 20 the last one ends at 59, so the slots start at 60 and count on
            // from row 3. The lower limit of 0 covers a last row scrolled out above the viewport.
            top = std::max(0, last.bottom() + 1);
            rowHeight = last.height();
        }
    }
    QWidget* viewport = list->viewport();
    // The rows already fill the viewport, so there is nothing to stripe.
    if (top >= viewport->height()) {
        return;
    }
    // Qt lets a widget be painted on only during its paint event, so this method belongs to the
    // Paint handler alone.
    QPainter painter(viewport);
    m_delegate->paintEmptyRows(&painter, QRect(0, top, viewport->width(), viewport->height() - top), count, rowHeight);
}
