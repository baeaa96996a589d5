#include "gui/notewin/NoteWindowToDos.h"

#include "core/app/WindowThemeObject.h"
#include "core/notewin/NoteWindowGeometry.h"
#include "core/notewin/ToDoPaneGeometry.h"
#include "core/notewin/ToDoPaneRules.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListFiller.h"
#include "core/notewin_base/ToDoListWriteBack.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/ToDoSortOrder.h"
#include "gui/app/App.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowEditing.h"
#include "gui/notewin/ToDoOpenOnlyProxy.h"
#include "gui/notewin/ToDoRowDelegate.h"
#include "gui/notewin_base/ToDoPopUps.h"
#include "gui/notewin_base/ToDoSortPopup.h"
#include "gui/text/NoteTextFont.h"
#include "gui/ui/controls/DateEditField.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFontInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

const QString s_listName = QStringLiteral("ToDoListBox");

// Looks a widget up among the window's children by type and object name. The assertion works in
// debug builds only and callers use the result unchecked, so the window must have built its
// widgets, under exactly these names, before this object is constructed.
template <typename T> T* named(NoteWindow& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    Q_ASSERT_X(found, "NoteWindowToDos", qPrintable(name));
    return found;
}

} // namespace

NoteWindowToDos::NoteWindowToDos(NoteWindow& window)
    : QObject(&window)
    , m_window(window)
{
    m_list = named<QTreeView>(window, s_listName);
    m_sort = named<QComboBox>(window, QStringLiteral("SortPopup"));
    m_openOnly = named<QCheckBox>(window, QStringLiteral("ToDoView"));
    m_filterPopup = named<QComboBox>(window, QStringLiteral("FilterToDoListBox"));
    m_add = named<QToolButton>(window, QStringLiteral("Add"));
    m_remove = named<QToolButton>(window, QStringLiteral("Remove"));
    m_text = named<QTextEdit>(window, QStringLiteral("ToDoString"));
    m_status = named<QCheckBox>(window, QStringLiteral("ToDoStatus"));
    m_priority = named<QLabel>(window, QStringLiteral("ToDoPriority"));
    m_due = named<DateEditField>(window, QStringLiteral("ToDoDueDate"));
    m_calendar = named<QLabel>(window, QStringLiteral("ToDoCalName"));
    m_sepBar = window.controls().SepBar;
    m_knob = window.controls().KnobCanvas1;
    connect(window.controls().ToDoListBoxSortTimer, &QTimer::timeout, this, &NoteWindowToDos::SortToDos);

    // What a screen reader calls them; the due date is named in its inner field, which takes the focus.
    m_list->setAccessibleName(tr("To-Dos"));
    m_text->setAccessibleName(tr("To-Do"));
    m_due->DateField()->setAccessibleName(tr("Due Date"));
    named<QWidget>(window, QStringLiteral("ToDoAlarmDate"))->setAccessibleName(tr("Alarm Date"));
    named<QWidget>(window, QStringLiteral("ToDoAlarmTime"))->setAccessibleName(tr("Alarm Time"));

    m_model = new ToDoListModel(this);
    m_proxy = new ToDoOpenOnlyProxy(this);
    m_proxy->setSourceModel(m_model);
    // The list sees the proxy and not the model, so an index from the list has to pass through
    // mapToSource before its row is used on m_model.
    m_list->setModel(m_proxy);
    // The done box, the text, the priority bullets and the due date show.
    for (int column = 0; column < ToDoListCell::kCount; ++column) {
        // Hidden columns still carry data: the link and the completion day are read from the row's
        // cells although the list does not show them.
        m_list->setColumnHidden(column,
                                column != ToDoListCell::Check && column != ToDoListCell::Text
                                    && column != ToDoListCell::Priority && column != ToDoListCell::DueDate);
    }
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ToDoListCell::Text, QHeaderView::Stretch);
    header->resizeSection(ToDoListCell::Check, 20);
    header->resizeSection(ToDoListCell::Priority, 30);
    header->resizeSection(ToDoListCell::DueDate, 80);
    // The text edits in place; priority and due-date presses in the list
    // come with their own commands.
    m_model->setTextEditable(true);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_delegate = new ToDoRowDelegate(&window.application(), m_list);
    m_list->setItemDelegate(m_delegate);
    connect(m_delegate, &ToDoRowDelegate::textTyped, this, &NoteWindowToDos::textTypedInPlace);
    connect(m_delegate, &ToDoRowDelegate::escapePressed, this, &NoteWindowToDos::escapeInPlace);
    // Dropped text becomes a to-do; the user drags rows to a new place.
    m_model->setRowsDraggable(true);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDropIndicatorShown(true);
    m_list->setAcceptDrops(true);
    // In a Qt item view, mouse and drop events arrive at the viewport rather than at the list
    // itself, so that is where the filter has to sit.
    m_list->viewport()->installEventFilter(this);

    ToDoSortPopup::fill(*m_sort);
    m_sortTextSize = QFontInfo(m_sort->font()).pixelSize();
    // The captions' white twins, one pixel below them, make them look engraved.
    for (const char* twin : { "ToDoCalNameLabel1", "ToDoDueDateLabel1", "ToDoPriorityLabel1", "ToDoCompletedLabel1" }) {
        QWidget* label = named<QWidget>(window, QLatin1String(twin));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
    }
    m_filterPopup->addItems({ ToDoListFiller::settingOf(ToDoListFilter::ShowAll),
                              ToDoListFiller::settingOf(ToDoListFilter::HideCompleted) });
    m_openOnly->setChecked(ToDoListFiller::showsOpenOnly(window.application().DefaultToDoShow));
    m_text->setAcceptRichText(false);
    const App& app = window.application();
    m_text->setFont(noteTextFont(m_text->font(), app));
    if (const WindowThemeObject* theme = WindowThemeObject::GetTheme(app, QString())) {
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::Base, theme->ToDoStringBackColor);
        m_text->setPalette(palette);
    }
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_due->SetFieldFromString(QString());
    m_dueArrow = named<QWidget>(window, QStringLiteral("ToDoDueDateCalendarBtn"));
    m_dueArrow->setCursor(Qt::PointingHandCursor);
    m_dueArrow->installEventFilter(this);
    // The exchange is fetched through the function each time it is wanted instead of being held
    // here. The function keeps a reference to the application, which must outlive the pop-ups.
    m_popUps = new ToDoPopUps([&app]() -> CalendarExchange& { return app.calendarExchange(); }, app, this);
    m_priorityArrow = named<QWidget>(window, QStringLiteral("ToDoPriorityBtn"));
    m_calendarArrow = named<QWidget>(window, QStringLiteral("ToDoCalNameBtn"));
    for (QWidget* opener :
         { static_cast<QWidget*>(m_priority), m_priorityArrow, static_cast<QWidget*>(m_calendar), m_calendarArrow }) {
        opener->setCursor(Qt::PointingHandCursor);
        opener->installEventFilter(this);
    }

    // This has to come after setModel, which gives the list a new selection model; a connection
    // made earlier would stay with the old one.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &NoteWindowToDos::selectionChanged);
    connect(m_model, &ToDoListModel::doneToggled, this, &NoteWindowToDos::doneToggled);
    connect(m_model, &ToDoListModel::textEdited, this, &NoteWindowToDos::textEditedInPlace);
    connect(m_add, &QToolButton::clicked, this, [this] { AddNewToDo(QString(), true); });
    connect(m_remove, &QToolButton::clicked, this, &NoteWindowToDos::RemoveToDo);
    connect(m_text, &QTextEdit::textChanged, this, &NoteWindowToDos::textEdited);
    // The clicked signal comes from the user and not from setChecked, so showDetails can set the
    // box without running statusClicked and marking the note dirty.
    connect(m_status, &QCheckBox::clicked, this, &NoteWindowToDos::statusClicked);
    connect(m_openOnly, &QCheckBox::clicked, this, &NoteWindowToDos::filterClicked);
    // The activated signal is not sent by setCurrentIndex, which is why fill and filterClicked
    // call SortToDos themselves after resetting the popup to its first entry.
    connect(m_sort, &QComboBox::activated, this, &NoteWindowToDos::SortToDos);
    connect(m_due, &DateEditField::KeyDownByUser, this, &NoteWindowToDos::dueDateKeyDown);
    connect(m_due, &DateEditField::TextChanged, this, &NoteWindowToDos::dueDateTyped);
    // Ticking Encrypted stops the sending at once; the calendar row says so.
    connect(window.controls().theEncryption, &QCheckBox::toggled, this, [this] {
        if (const int row = currentRow(); row >= 0) {
            showDetails(row);
        }
    });
    m_knob->installEventFilter(this);
    m_text->installEventFilter(this);
    // The first argument is 2 wherever no row is selected and 3 once there is one;
    // selectionChanged switches between them.
    ArrangeToDoItems(2, 0);
}

NoteWindowToDos::~NoteWindowToDos() = default;

// Loads the note's to-dos into the pane and brings filter, order, toolbar icon and details into
// line with them. The rows must be in the model before the filter and the sort run. The result
// passes on the filler's own replaced flag.
bool NoteWindowToDos::fill(NoteItem& note)
{
    App& app = m_window.application();
    // Every to-do gets a row; the filter only hides the done ones.
    const ToDoListFiller::Fill filled = ToDoListFiller::fill(note, ToDoListFilter::ShowAll, app.toDoCalendarCheck());
    m_model->setRows(filled.rows);
    m_list->setFont(noteTextFont(m_list->font(), app));
    m_proxy->applyFilter(ToDoListFiller::filterOfSetting(app.DefaultToDoShow) == ToDoListFilter::HideCompleted);
    m_sort->setCurrentIndex(0);
    SortToDos();
    Set2DoImage(note.ToDos.isEmpty() ? -1 : 1);
    // Called directly so that the details match the new rows even when replacing them sent no
    // selection signal.
    selectionChanged();
    return filled.replaced;
}

void NoteWindowToDos::clear()
{
    m_model->setRows({});
    // Applies the same filter setting again, now to the empty model, so clearing the pane does not
    // change the user's choice.
    m_proxy->applyFilter(m_proxy->isOpenOnly());
    selectionChanged();
}

QList<QStringList> NoteWindowToDos::rows() const
{
    return m_model->rows();
}

ToDoSortOrder NoteWindowToDos::sortOrder() const
{
    return ToDoSortPopup::orderOf(*m_sort);
}

void NoteWindowToDos::SortToDos()
{
    m_model->sortRows(sortOrder());
}

// Sets the toolbar icon: 1 when there are to-dos, -1 when there are none, and 0 to find out from
// the rows. A row counts only if it has text, so a pane with a single blank row gives -1, while a
// blank row and "Call" give 1.
void NoteWindowToDos::Set2DoImage(int state)
{
    if (state == 0) {
        bool any = false;
        for (const QStringList& row : m_model->rows()) {
            any = any || !ToDoListCell::cell(row, ToDoListCell::Text).isEmpty();
        }
        state = any ? 1 : -1;
    }
    // Other values are ignored, and so is the state already recorded in m_icon, which saves
    // loading the picture again after each edit.
    if ((state != -1 && state != 1) || state == m_icon) {
        return;
    }
    m_icon = state;
    NoteWinToolBar* bar = m_window.toolBar();
    if (QAction* button = bar ? bar->button(QStringLiteral("To-Do")) : nullptr) {
        button->setIcon(QIcon(InterfacePictures::picture(state == 1 ? QStringLiteral("todo_closed_mac")
                                                                    : QStringLiteral("todo_open_mac"))));
    }
}

// Gives model rows in ascending order, whatever order the selection model lists them in.
// RemoveToDo depends on this order when it deletes from the back.
QList<int> NoteWindowToDos::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
        rows.append(m_proxy->mapToSource(index).row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Picks the topmost selected row as the user sees it and returns its model row, or -1 without a
// selection. With shown rows 3 and 1 selected, upper ends at 1; if the proxy maps that to model
// row 4, the result is 4.
int NoteWindowToDos::currentRow() const
{
    int upper = -1;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
        if (upper < 0 || index.row() < upper) {
            upper = index.row();
        }
    }
    return upper < 0 ? -1 : m_proxy->mapToSource(m_proxy->index(upper, 0)).row();
}

// Takes a model row. One that the filter hides has no index in the proxy, so the selection is
// emptied instead of staying on some other row.
void NoteWindowToDos::selectOnly(int row)
{
    const QModelIndex shown = m_proxy->mapFromSource(m_model->index(row, ToDoListCell::Text));
    if (!shown.isValid()) {
        m_list->clearSelection();
        return;
    }
    m_list->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(shown);
}

// Adds a to-do and returns its model row. If the list shows exactly one row and its text is empty,
// that row is used again; rows hidden by the filter do not count, so three hidden done rows beside
// one blank open row still lead to reuse.
int NoteWindowToDos::AddNewToDo(const QString& text, bool select)
{
    App& app = m_window.application();
    int row = -1;
    if (m_proxy->rowCount() == 1) {
        const int only = m_proxy->mapToSource(m_proxy->index(0, 0)).row();
        if (m_model->cell(only, ToDoListCell::Text).isEmpty()) {
            row = only;
        }
    }
    if (row < 0) {
        // The new row starts with kCount empty cells, so every column has a cell to set.
        m_model->appendRow(QStringList(ToDoListCell::kCount));
        row = m_model->rowCount() - 1;
    }
    const QString line = ToDoPaneRules::addedText(text);
    m_model->setCell(row, ToDoListCell::Text, line);
    m_model->setDone(row, false);
    m_model->setCell(row, ToDoListCell::Priority, QStringLiteral("-"));
    if (app.UseICal && app.DefaultAutoAddToDos) {
        m_model->setCell(row, ToDoListCell::Link, CalendarExchange::newLink(app.DefaultSyncCalName));
    }
    if (select) {
        selectOnly(row);
        m_text->setFocus(Qt::OtherFocusReason);
    }
    m_window.editing().touch(s_listName, true);
    // A row without text does not mark the note dirty, since RemoveBlankToDos drops it before a
    // save unless something is typed into it.
    if (!line.isEmpty()) {
        m_window.editing().SetDirtyNote(DirtyComparison::Check, s_listName, QString());
    }
    return row;
}

// Adds the text as a to-do and leaves the cursor at its end, ready for more typing. The row is
// added unselected so that the list can take the focus first and the text field last.
void NoteWindowToDos::AddToDoForEditing(const QString& text)
{
    const int row = AddNewToDo(text, false);
    m_list->setFocus(Qt::OtherFocusReason);
    // A row that was selected already (a lone empty one used again) changes
    // no selection: the details are shown for it all the same.
    selectOnly(row);
    selectionChanged();
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->moveCursor(QTextCursor::End);
}

void NoteWindowToDos::RemoveToDo()
{
    const bool exchangeOn = m_window.application().calendarExchange().isOn();
    // The rows are collected before anything is removed, because each removal changes the
    // selection.
    const QList<int> rows = selectedRows();
    // Deleting from the back keeps the remaining numbers valid: with rows 1 and 3 selected, 3 goes
    // first and 1 still means the same row.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const QString uid = ToDoPaneRules::uidToDelete(m_model->cell(*it, ToDoListCell::Link), exchangeOn);
        // An empty uid means there is nothing to delete in a calendar. The others are queued in
        // m_toDelete, each at most once, as the deletion itself does not happen here.
        if (!uid.isEmpty() && !m_toDelete.contains(uid)) {
            m_toDelete.append(uid);
        }
        m_model->removeRows(*it, 1);
    }
    m_window.editing().touch(s_listName, true);
    m_window.editing().SetDirtyNote(DirtyComparison::Check, s_listName, QString());
    Set2DoImage(0);
}

// Moves the selected rows to the drop point. Over the upper half of shown row 2 they go before it
// (shownBefore 2), over the lower half after it (3). A point over no row means the end.
void NoteWindowToDos::moveSelectedRowsTo(const QPoint& pos)
{
    const QModelIndex over = m_list->indexAt(pos);
    int shownBefore = m_proxy->rowCount();
    if (over.isValid()) {
        shownBefore = over.row() + (pos.y() < m_list->visualRect(over).center().y() ? 0 : 1);
    }
    // The shown place becomes a model row. Past the last shown row it is the model's row count,
    // which puts the moved rows behind hidden ones as well.
    const int before = shownBefore < m_proxy->rowCount() ? m_proxy->mapToSource(m_proxy->index(shownBefore, 0)).row()
                                                         : m_model->rowCount();
    const QList<int> order = ToDoPaneRules::orderAfterDrag(m_model->rowCount(), selectedRows(), before);
    bool moved = false;
    for (int place = 0; place < order.size(); ++place) {
        // An order of 0, 1, 2 leaves each row where it was, so a drop on the old place does not
        // mark the note dirty; 0, 2, 1 counts as a move.
        moved = moved || order.at(place) != place;
    }
    if (!moved) {
        return;
    }
    m_model->reorderRows(order);
    m_window.state().shown.toDoOrderEdited = true;
    report(-1);
}

// Selects the to-do with the given text, or adds a new one when the text is the new-to-do marker.
// The texts are gathered from the proxy, so a to-do hidden by the filter is not found, and the
// position found is a shown one that must be mapped back.
void NoteWindowToDos::SelectToDoByString(const QString& text)
{
    if (ToDoPaneRules::isNewMarker(text)) {
        AddNewToDo(QString(), true);
        return;
    }
    QStringList texts;
    for (int shown = 0; shown < m_proxy->rowCount(); ++shown) {
        texts.append(m_proxy->index(shown, ToDoListCell::Text).data().toString());
    }
    const int found = ToDoPaneRules::rowByText(texts, text);
    if (found < 0) {
        // No to-do asked for (a note opened with the pane carried over):
        // the pane's own choice, its first row, stays selected.
        if (!text.isEmpty()) {
            m_list->clearSelection();
        }
        return;
    }
    selectOnly(m_proxy->mapToSource(m_proxy->index(found, 0)).row());
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->moveCursor(QTextCursor::End);
}

void NoteWindowToDos::RemoveBlankToDos()
{
    const QList<int> blank = ToDoListWriteBack::blankRows(m_model->rows());
    // Removal runs from the back so that the row numbers still to come stay valid.
    for (auto it = blank.crbegin(); it != blank.crend(); ++it) {
        m_model->removeRows(*it, 1);
    }
}

void NoteWindowToDos::UpdateParent()
{
    std::optional<NoteItem>& current = m_window.state().shown.CurrentNoteItem;
    if (!current) {
        return;
    }
    // This is a copy, so changes made to it while writing back do not reach the rows in the list.
    // Without a current note there is nothing to write to.
    QList<QStringList> rows = m_model->rows();
    ToDoListWriteBack::apply(rows, {}, *current);
}

// Brings the details into line with the selection; with several rows selected, the topmost shown
// one supplies them. It runs from the list's signal, and fill, clear and AddToDoForEditing also
// call it directly.
void NoteWindowToDos::selectionChanged()
{
    const int row = currentRow();
    if (m_textTypedInRow) {
        // The row whose text was typed is left: it goes to its place in the
        // list's order, which adding it did not look at. After the selection
        // has settled, so that the model does not move rows under it.
        m_textTypedInRow = false;
        QMetaObject::invokeMethod(this, &NoteWindowToDos::SortToDos, Qt::QueuedConnection);
    }
    if (row < 0) {
        ArrangeToDoItems(2, 0);
        // The selection empties also while rows are being removed, when the
        // model must not move its rows: the sort follows right after.
        QMetaObject::invokeMethod(this, &NoteWindowToDos::SortToDos, Qt::QueuedConnection);
        return;
    }
    ArrangeToDoItems(3, 0);
    showDetails(row);
}

void NoteWindowToDos::showCurrentDetails()
{
    if (const int row = currentRow(); row >= 0) {
        showDetails(row);
    }
}

void NoteWindowToDos::showDetails(int row)
{
    {
        // Without the blocker, filling the field would run textEdited, which would mark the note
        // dirty although the user typed nothing.
        const QSignalBlocker quiet(m_text);
        const QString text = m_model->cell(row, ToDoListCell::Text);
        // Setting the same text again would send the cursor back to the start and drop the undo
        // history, so unchanged text is left alone.
        if (m_text->toPlainText() != text) {
            m_text->setPlainText(text);
        }
    }
    m_status->setChecked(ToDoListCell::isDone(m_model->rowCells(row)));
    m_status->setText(
        ToDoPaneRules::completionCaption(ToDoPaneRules::cellDate(m_model->cell(row, ToDoListCell::Completed))));
    m_priority->setText(ToDoPaneRules::priorityLabel(m_model->cell(row, ToDoListCell::Priority)));
    const QString due = m_model->cell(row, ToDoListCell::DueDate);
    m_due->SetFieldFromString(due.isEmpty() ? QStringLiteral("-") : due);
    CalendarExchange& exchange = m_window.application().calendarExchange();
    // With the exchange off, the calendar row keeps what it showed before.
    if (exchange.isOn()) {
        const QString link = m_model->cell(row, ToDoListCell::Link);
        const QStringList parts = exchange.GetICalUID(link);
        // The second part is used as the calendar's name only when the first, the uid, is not
        // empty: "u1" and "Home" give "Home", while an empty uid and "Home" give an empty name.
        const QString uidCalendar = parts.size() > 1 && !parts.first().isEmpty() ? parts.at(1) : QString();
        showCalendar(ToDoPaneRules::calendarLabel(link, uidCalendar, calendarNames()));
    }
}

QString NoteWindowToDos::withheldReason() const
{
    return m_window.isEncrypted() ? CalendarExchange::withheldReason() : QString();
}

void NoteWindowToDos::showCalendar(const QString& name)
{
    // The link stays in the row; while the note is encrypted nothing goes out.
    const QString withheld = withheldReason();
    // The real name is kept here even while the label reads "Not sent".
    m_calendarName = name;
    m_calendar->setText(withheld.isEmpty() ? name : tr("Not sent"));
    m_calendar->setToolTip(withheld);
    m_calendar->setAccessibleDescription(withheld);
}

QStringList NoteWindowToDos::calendarNames()
{
    if (!m_namesRead) {
        App& app = m_window.application();
        QString error;
        m_names = app.calendarExchange().GetSyncCalNames(app.DefaultToDoAppName, &error);
        // Asked again next time when the calendars could not be read.
        m_namesRead = error.isEmpty();
    }
    return m_names;
}

// Records a change to the list. A row number marks the note dirty only if that row has text; -1
// marks it dirty in any case, for changes such as a new order or a text just emptied.
void NoteWindowToDos::report(int row)
{
    m_window.editing().touch(s_listName, true);
    if (row < 0 || !m_model->cell(row, ToDoListCell::Text).isEmpty()) {
        m_window.editing().SetDirtyNote(DirtyComparison::Check, s_listName, QString());
    }
}

// Copies each keystroke from the details field into the selected row. The list is not sorted here,
// as the row would move while the user types; the flag lets selectionChanged sort once the row is
// left.
void NoteWindowToDos::textEdited()
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    m_model->setCell(row, ToDoListCell::Text, m_text->toPlainText());
    m_textTypedInRow = true;
    report(-1);
}

void NoteWindowToDos::textEditedInPlace(int row)
{
    if (row == currentRow()) {
        // The field is refreshed silently, because textEdited would otherwise treat the edit as
        // typing in the details and set the flag for a later sort.
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(m_model->cell(row, ToDoListCell::Text));
    }
    report(row);
    Set2DoImage(0);
    // The edit may have moved the row in the text's order only.
    if (sortOrder() == ToDoSortOrder::TextOnly) {
        SortToDos();
    }
}

void NoteWindowToDos::statusClicked(bool done)
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    const QDate today = QDate::currentDate();
    m_model->setDone(row, done);
    m_model->setCell(row, ToDoListCell::Completed, done ? ToDoPaneRules::completionText(today) : QString());
    m_status->setText(done ? ToDoPaneRules::completionCaption(today) : QString());
    report(row);
    // Sorting comes last because it may move the row, after which the number in row could mean
    // another to-do.
    SortToDos();
}

void NoteWindowToDos::doneToggled(int row, bool done)
{
    // The box in the list sets and clears the completion day as the
    // details' box does.
    const QDate today = QDate::currentDate();
    // The completion day is stored before the row is selected, since selecting it can run
    // showDetails, which reads this cell.
    m_model->setCell(row, ToDoListCell::Completed, done ? ToDoPaneRules::completionText(today) : QString());
    if (done) {
        selectOnly(row);
    }
    if (currentRow() == row) {
        m_status->setChecked(done);
        m_status->setText(done ? ToDoPaneRules::completionCaption(today) : QString());
    }
    report(-1);
}

// Changes the filter and restores the selection by text, since dropping blank rows and sorting
// make the old row numbers useless. With several rows selected, the last in model order supplies
// the text.
void NoteWindowToDos::filterClicked(bool openOnly)
{
    App& app = m_window.application();
    QString selected;
    bool anySelected = false;
    for (const int row : selectedRows()) {
        selected = m_model->cell(row, ToDoListCell::Text);
        anySelected = true;
    }
    m_list->clearSelection();
    RemoveBlankToDos();
    m_proxy->applyFilter(openOnly);
    m_sort->setCurrentIndex(0);
    SortToDos();
    if (anySelected) {
        QItemSelection again;
        for (int shown = 0; shown < m_proxy->rowCount(); ++shown) {
            if (m_proxy->index(shown, ToDoListCell::Text).data().toString() == selected) {
                // Each shown row with that text is selected, so two to-dos called "Call" both end
                // up selected. One that the new filter hides is not, and the selection may stay
                // empty.
                again.select(m_proxy->index(shown, 0), m_proxy->index(shown, 0));
            }
        }
        m_list->selectionModel()->select(again, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The choice becomes the application's default, which the constructor and fill read for notes
    // opened later.
    app.DefaultToDoShow = ToDoListFiller::settingOf(openOnly ? ToDoListFilter::HideCompleted : ToDoListFilter::ShowAll);
}

// Must name the same commands that handleMenuCommand carries out.
bool NoteWindowToDos::answersMenuCommand(MenuCommand command) const
{
    return command == MenuCommand::FileNewToDo;
}

bool NoteWindowToDos::handleMenuCommand(MenuCommand command)
{
    if (command != MenuCommand::FileNewToDo) {
        return false;
    }
    // The pane opens (with an empty to-do when it has none) and a new to-do
    // is selected; a lone empty one is used again.
    if (!isShown()) {
        ToggleToDo();
    }
    AddNewToDo(QString(), true);
    return true;
}
