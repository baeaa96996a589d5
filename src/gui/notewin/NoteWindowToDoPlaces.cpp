#include "gui/notewin/NoteWindowToDos.h"

#include "core/notewin/NoteWindowGeometry.h"
#include "core/notewin/ToDoPaneGeometry.h"
#include "core/notewin_base/ToDoListCell.h"
#include "gui/app/App.h"
#include "gui/menus/FocusedTextField.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/ToDoOpenOnlyProxy.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/notewin_base/ToDoSortPopup.h"
#include "gui/ui/ScreenPlacement.h"
#include "gui/ui/controls/DateEditField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

// The pane's place at the window's right edge, its split, and what is
// dragged onto its list.

namespace {

// Finds a widget by object name and type anywhere below the window. Where Qt's asserts are on, a
// missing name stops the program here with that name in the message, so an object name changed
// elsewhere must be changed in the lists below too.
template <typename T> T* named(NoteWindow& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    Q_ASSERT_X(found, "NoteWindowToDos", qPrintable(name));
    return found;
}

const QString s_listName = QStringLiteral("ToDoListBox");

} // namespace

// The separator stands for the whole pane. isHidden() reads its own hidden flag, so the answer
// does not depend on whether the window itself is on the screen.
bool NoteWindowToDos::isShown() const
{
    return !m_sepBar->isHidden();
}

void NoteWindowToDos::ToggleToDo()
{
    if (isShown()) {
        hide();
    } else {
        show();
    }
}

// The order matters: the window is widened and the separator placed before the layout runs,
// because the layout measures from both. Rows are selected and the focus is moved only once the
// widgets are visible.
void NoteWindowToDos::show()
{
    if (NoteWindowHost* host = m_window.host()) {
        host->toDoShowingChanged(true);
    }
    QWidget* content = m_window.centralWidget();
    const QSize before = m_window.contentSize();
    content->setMinimumWidth(NoteWindowGeometry::minimumSize().width() + NoteWindowGeometry::toDoPaneWidth);
    // The pane's width comes on top of the note area, which keeps its size.
    m_sepBar->setGeometry(before.width(), 0, 1, before.height());
    // From here isShown() is true, also for code that runs during the resize below.
    m_sepBar->show();
    const QSize size(before.width() + NoteWindowGeometry::toDoPaneWidth, before.height());
    m_window.resizeContent(size);
    // Laid out for the new width now; the desktop's resize follows.
    content->resize(size);
    // The same x as before the resize, since the added pane width is taken off again. It is set
    // once more because ArrangeToDoItems() reads the separator's position instead of setting it.
    m_sepBar->setGeometry(size.width() - NoteWindowGeometry::toDoPaneWidth, 0, 1, size.height());
    // Zero means that no split has been stored yet; the first showing then uses 0.4 of the height.
    if (m_share == 0) {
        m_share = 0.4;
    }
    ArrangeToDoItems(0, ToDoPaneGeometry::knobTopOnShow(size.height(), m_share));
    const int filter = m_filterPopup->findText(m_window.application().DefaultToDoShow, Qt::MatchFixedString);
    // The match ignores case. A default that is not in the popup leaves the present choice, and a
    // popup with no choice (index -1) falls back to its first entry.
    m_filterPopup->setCurrentIndex(filter >= 0 ? filter : qMax(0, m_filterPopup->currentIndex()));
    // An empty list is given a to-do without text, so there is a row to type into. The count is
    // read again below, as the selection needs a row that really shows.
    if (m_proxy->rowCount() == 0) {
        AddNewToDo(QString(), false);
    }
    if (m_proxy->rowCount() > 0) {
        // Select without Clear adds the first row to whatever is already selected. The current
        // index is set only if there is none, and with NoUpdate, so that setting it leaves the
        // selection alone.
        m_list->selectionModel()->select(m_proxy->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!m_list->currentIndex().isValid()) {
            m_list->selectionModel()->setCurrentIndex(m_proxy->index(0, ToDoListCell::Text),
                                                      QItemSelectionModel::NoUpdate);
        }
    }
    m_text->setFocus(Qt::OtherFocusReason);
    m_window.ArrangeWindowItems();
    // The wider frame stays on the screen: a window near its right edge
    // moves left. It is not narrowed, or the note area would lose the width
    // that hiding the pane gives back.
    ScreenPlacement::moveOnScreen(&m_window);
}

void NoteWindowToDos::hide()
{
    // Read before the pane is hidden, because Qt moves the focus off a widget as it hides. The
    // QPointer turns null should the widget be deleted meanwhile.
    const QPointer<QWidget> focused = m_window.focusWidget();
    ArrangeToDoItems(-1, 0);
    // The keys were in the pane, which took them as it showed: they go back
    // to the note's text, not to whichever control follows the hidden ones.
    if (focused && !focused->isVisible()) {
        m_window.controls().theNotes->setFocus(Qt::OtherFocusReason);
    }
    if (NoteWindowHost* host = m_window.host()) {
        host->toDoShowingChanged(false);
    }
    QWidget* content = m_window.centralWidget();
    const QSize size = m_window.contentSize();
    // The minimum has to drop before the resize, or it would hold the content at the wider size.
    content->setMinimumWidth(NoteWindowGeometry::minimumSize().width());
    const QSize narrower(size.width() - NoteWindowGeometry::toDoPaneWidth, size.height());
    m_window.resizeContent(narrower);
    content->resize(narrower);
    m_window.ArrangeWindowItems();
}

// The mode chooses the work: -1 hides every pane widget, 0 lays out and shows the whole pane, 1
// moves only the split between list and text, 2 disables and empties the detail fields, 3 enables
// them. Other values do nothing. knobTop counts only in modes 0 and 1.
void NoteWindowToDos::ArrangeToDoItems(int mode, int knobTop)
{
    // Used by position below (0 calendar, 1 due date, 2 priority, 3 completed), so the order must
    // stay. Each name with "1" appended is that label's white twin.
    const QStringList labels { QStringLiteral("ToDoCalNameLabel"),
                               QStringLiteral("ToDoDueDateLabel"),
                               QStringLiteral("ToDoPriorityLabel"),
                               QStringLiteral("ToDoCompletedLabel") };
    NoteWindow& w = m_window;
    const bool calendarRow = w.application().UseICal;
    const auto widget = [&w](const QString& name) { return named<QWidget>(w, name); };
    const auto placeLabel = [&](const QString& name, const QPoint& at, bool show) {
        QWidget* label = widget(name);
        QWidget* twin = widget(name + QLatin1Char('1'));
        label->move(at);
        // One whole pixel straight below, as the quick to-do's captions: a
        // sideways step as well smears the bold text at the screen's own scale.
        twin->move(at + QPoint(0, 1));
        label->setVisible(show);
        twin->setVisible(show);
        // The white twin lies under its label: the label looks engraved.
        label->raise();
    };
    switch (mode) {
    case -1: {
        for (const QString& name : { QStringLiteral("SepBar"),
                                     QStringLiteral("KnobCanvas1"),
                                     QStringLiteral("Remove"),
                                     QStringLiteral("Add"),
                                     QStringLiteral("FilterToDoListBox"),
                                     QStringLiteral("ToDoCalName"),
                                     QStringLiteral("ToDoCalNameBtn"),
                                     QStringLiteral("ToDoDueDate"),
                                     QStringLiteral("ToDoDueDateCalendarBtn"),
                                     QStringLiteral("ToDoPriority"),
                                     QStringLiteral("ToDoPriorityBtn"),
                                     QStringLiteral("ToDoStatus"),
                                     QStringLiteral("SortPopup"),
                                     QStringLiteral("ToDoString"),
                                     s_listName,
                                     QStringLiteral("ToDoView") }) {
            widget(name)->hide();
        }
        for (const QString& label : labels) {
            widget(label)->hide();
            widget(label + QLatin1Char('1'))->hide();
        }
        return;
    }
    case 0:
    case 1: {
        ToDoPaneGeometry::Input in;
        in.window = w.contentSize();
        // The separator is an input: it must stand at its final place before this call, or the
        // rest of the pane is laid out from the old one.
        in.sepBarLeft = m_sepBar->x();
        in.sepBarWidth = m_sepBar->width();
        in.calendarRow = calendarRow;
        in.knobTop = knobTop;
        in.share = m_share;
        in.viewCheckWidth = m_openOnly->width();
        in.popupHeight = m_sort->height();
        in.button = m_remove->size();
        in.knobHeight = m_knob->height();
        const ToDoPaneGeometry::Output out = ToDoPaneGeometry::ArrangeToDoItems(in);
        m_knob->setGeometry(out.knob);
        if (mode == 0) {
            m_openOnly->setGeometry(out.toDoView);
            m_sort->setGeometry(out.sortPopup);
            // Its orders show whole in the width the pane leaves it.
            ToDoSortPopup::fitCaptions(*m_sort, m_sortTextSize);
            m_remove->move(out.remove.topLeft());
            m_add->move(out.add.topLeft());
            m_list->setGeometry(out.list);
            // Without UseICal the calendar row is neither placed nor shown, and the geometry is
            // told so through calendarRow.
            if (calendarRow) {
                placeLabel(labels.at(0), out.calendarLabel, true);
                m_calendar->move(out.calendarName);
                widget(QStringLiteral("ToDoCalNameBtn"))->move(out.calendarArrow);
            }
            placeLabel(labels.at(1), out.dueDateLabel, true);
            m_due->move(out.dueDate);
            widget(QStringLiteral("ToDoDueDateCalendarBtn"))->move(out.dueDateArrow);
            placeLabel(labels.at(2), out.priorityLabel, true);
            m_priority->move(out.priority);
            widget(QStringLiteral("ToDoPriorityBtn"))->move(out.priorityArrow);
            placeLabel(labels.at(3), out.completedLabel, true);
            m_status->move(out.status);
        } else {
            // While the knob is dragged the list keeps its x and width; only its top and height
            // follow the split.
            m_list->setGeometry(m_list->x(), out.list.y(), m_list->width(), out.list.height());
        }
        m_text->setGeometry(out.toDoString);
        for (QWidget* shown : std::initializer_list<QWidget*> { m_sepBar, m_knob, m_remove, m_add }) {
            shown->show();
        }
        m_filterPopup->hide();
        if (calendarRow) {
            m_calendar->show();
            widget(QStringLiteral("ToDoCalNameBtn"))->show();
        }
        for (QWidget* shown : std::initializer_list<QWidget*> { m_due,
                                                                widget(QStringLiteral("ToDoDueDateCalendarBtn")),
                                                                m_priority,
                                                                widget(QStringLiteral("ToDoPriorityBtn")),
                                                                m_status,
                                                                m_list,
                                                                m_sort,
                                                                m_text,
                                                                m_openOnly }) {
            shown->show();
        }
        // Raised above its siblings, so that the list or the text cannot cover it and take its
        // presses.
        m_knob->raise();
        return;
    }
    case 2:
    case 3: {
        const bool on = mode == 3;
        m_text->setEnabled(on);
        m_status->setEnabled(on);
        for (const QString& label : labels) {
            widget(label)->setEnabled(on);
        }
        m_priority->setEnabled(on);
        m_due->setEnabled(on);
        m_dueArrow->setEnabled(on);
        m_calendar->setEnabled(on);
        if (!on) {
            // Blocks the text's change signal, so that emptying the field is not taken for typing.
            const QSignalBlocker quietText(m_text);
            m_text->clear();
            m_status->setChecked(false);
            m_status->setText(QString());
            m_due->SetFieldFromString(QString());
        }
        return;
    }
    default:
        return;
    }
}

bool NoteWindowToDos::eventFilter(QObject* watched, QEvent* event)
{
    // Focus changes are only noted here; the event still reaches the text. Losing the focus to a
    // menu keeps the name, so a menu command still finds the to-do text recorded. The name is
    // cleared only while it is still this field's, so one recorded by another control is left
    // alone.
    if (watched == m_text) {
        // The window's HasFocus: its save gives the focus back here.
        QString& hasFocus = m_window.state().HasFocus;
        if (event->type() == QEvent::FocusIn) {
            hasFocus = m_text->objectName();
        } else if (event->type() == QEvent::FocusOut
                   && !FocusedTextField::isToTheMenus(*static_cast<QFocusEvent*>(event))
                   && hasFocus == m_text->objectName()) {
            hasFocus.clear();
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_list->viewport()) {
        // listPress() sees a press first; when it returns false, as for the check box, the list
        // handles the press itself and selects the row.
        if (event->type() == QEvent::MouseButtonPress && listPress(static_cast<QMouseEvent*>(event))) {
            return true;
        }
        return dropEvent(event) || QObject::eventFilter(watched, event);
    }
    if (watched == m_dueArrow) {
        return dueArrowEvent(event) || QObject::eventFilter(watched, event);
    }
    if (watched == m_priorityArrow || watched == m_calendarArrow) {
        // True stops the widget's own painting, which would otherwise draw over the arrow.
        if (event->type() == QEvent::Paint) {
            paintArrow(static_cast<QWidget*>(watched));
            return true;
        }
        return detailMenuPress(watched, event) || QObject::eventFilter(watched, event);
    }
    if (watched == m_priority || watched == m_calendar) {
        return detailMenuPress(watched, event) || QObject::eventFilter(watched, event);
    }
    if (watched != m_knob) {
        return QObject::eventFilter(watched, event);
    }
    // Measured in the content, not in the knob: the knob moves during the drag, so a position
    // relative to it would shift with every step.
    const auto contentY = [this](QEvent* e) {
        return m_knob->mapTo(m_window.centralWidget(), static_cast<QMouseEvent*>(e)->position().toPoint()).y();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_dragging = true;
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            // Asks for a knob top two pixels above the pointer: a pointer at content y 205 gives
            // 203.
            ArrangeToDoItems(1, contentY(event) - 2);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            // Taken from where the knob really ended up, not from the pointer. A knob at 150 in a
            // content height of 500 gives 0.3; without the cast the integer division would give 0.
            m_share = double(m_knob->y()) / m_window.contentSize().height();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool NoteWindowToDos::dropEvent(QEvent* event)
{
    // Tested before anything else, so it also covers the list's own rows. True keeps the ignored
    // event from reaching the list, which might accept it.
    if (m_window.isEmptiedByLock()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // A locked note takes no to-do, and its list no new order.
            static_cast<QDropEvent*>(event)->ignore();
            return true;
        default:
            return false;
        }
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt's drag-enter and drag-move events both derive from QDropEvent, so one cast serves
        // both.
        auto* drag = static_cast<QDropEvent*>(event);
        // The list itself shows where its own rows would land.
        if (drag->source() == m_list) {
            return false;
        }
        if (drag->mimeData()->hasText()) {
            drag->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == m_list) {
            moveSelectedRowsTo(drop->position().toPoint());
            // A copy, so that the list does not remove the dragged rows.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        if (!drop->mimeData()->hasText()) {
            return false;
        }
        // Text dragged from elsewhere becomes a new to-do whatever the drop position; only the
        // list's own rows are placed by it.
        AddNewToDo(drop->mimeData()->text(), false);
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}
