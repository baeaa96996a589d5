/*
 * Opens the menus that set a to-do's priority or calendar, from the detail fields or from the
 * list. Each chooser keeps its row as a persistent index while the menu is up, and writes only if
 * something was chosen and the row still exists. The row is then marked changed and the edit
 * reported: detail edits go through reportDetailEdit(), which accepts a row without text, list
 * edits through recordPress(), which gives such a row a default one.
 */
#include "gui/notewin/NoteWindowToDos.h"

#include "core/notewin/ToDoPaneRules.h"
#include "core/notewin_base/ToDoListCell.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowEditing.h"
#include "gui/notewin_base/ToDoPopUps.h"
#include "core/todos/CalendarExchange.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPersistentModelIndex>

// True swallows the press, so the pressed widget does not handle it as well; other buttons and the
// second press of a double-click pass on.
bool NoteWindowToDos::detailMenuPress(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        return false;
    }
    if (watched == m_priority || watched == m_priorityArrow) {
        choosePriority();
        return true;
    }
    if (watched == m_calendar || watched == m_calendarArrow) {
        chooseCalendar();
        return true;
    }
    return false;
}

void NoteWindowToDos::choosePriority()
{
    // Without a selected row there is nothing to write; a dismissed menu
    // changes nothing.
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    const QPersistentModelIndex target(m_model->index(row, 0));
    const std::optional<ToDoPopUps::PriorityChoice> choice = m_popUps->ToDoPriorityBtnMouseDown(m_priority);
    if (!choice || !target.isValid()) {
        return;
    }
    m_model->setCell(target.row(), ToDoListCell::Priority, choice->bullets);
    m_model->setCell(target.row(), ToDoListCell::Changed, QStringLiteral("true"));
    m_priority->setText(choice->word);
    reportDetailEdit(target.row());
    // Sorting comes last because it may move the row, and the steps above address it by number.
    SortToDos();
}

void NoteWindowToDos::choosePriorityInList(int row, const QPoint& globalPos)
{
    const QPersistentModelIndex target(m_model->index(row, 0));
    // The cell holds bullets; they become a label, then the level the menu is given.
    const int level
        = ToDoPopUps::priorityLevel(ToDoPaneRules::priorityLabel(m_model->cell(row, ToDoListCell::Priority)));
    const std::optional<ToDoPopUps::PriorityChoice> choice = m_popUps->priorityAt(globalPos, level);
    if (!choice || !target.isValid()) {
        return;
    }
    m_model->setCell(target.row(), ToDoListCell::Priority, choice->bullets);
    recordPress(target.row());
}

void NoteWindowToDos::chooseCalendar()
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    const QPersistentModelIndex target(m_model->index(row, 0));
    const std::optional<ToDoPopUps::CalendarChoice> choice
        = m_popUps->ToDoCalNameMouseDown(m_calendar, withheldReason(), m_calendarName);
    if (!choice || !target.isValid()) {
        return;
    }
    const int at = target.row();
    if (choice->none) {
        // Unlinked here; the calendar keeps its to-do.
        m_model->setCell(at, ToDoListCell::Link, QString());
    } else {
        // A row that already has a link keeps it when another calendar is chosen; only one
        // without, such as after "None", gets a new link.
        if (m_model->cell(at, ToDoListCell::Link).isEmpty()) {
            m_model->setCell(at, ToDoListCell::Link, CalendarExchange::newLink(choice->name));
        }
        // The save sends the to-do to this calendar, whatever was chosen
        // before an unlinking.
        m_model->setCell(at, ToDoListCell::CalendarName, choice->name);
    }
    m_model->setCell(at, ToDoListCell::Changed, QStringLiteral("true"));
    showCalendar(choice->none ? QStringLiteral("None") : choice->name);
    reportDetailEdit(at);
}

void NoteWindowToDos::reportDetailEdit(int row)
{
    // A row still without text is written but does not make the note changed.
    if (m_model->cell(row, ToDoListCell::Text).isEmpty()) {
        // touch() alone, without the SetDirtyNote() call that markEdited() adds.
        m_window.editing().touch(QStringLiteral("ToDoListBox"), true);
    } else {
        markEdited();
    }
    Set2DoImage(0);
}
