#include "gui/notewin/NoteWindowToDos.h"

#include "core/notewin/ToDoPaneRules.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/todos/ToDoDue.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/ui/controls/CalendarSheet.h"
#include "gui/ui/controls/DateEditField.h"
#include "gui/ui/controls/DateTimeControl.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

bool NoteWindowToDos::dueArrowEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        paintArrow(m_dueArrow);
        return true;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            openDueDateCalendar();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void NoteWindowToDos::paintArrow(QWidget* arrow)
{
    QPainter painter(arrow);
    painter.drawPixmap(arrow->rect(), InterfacePictures::picture(QStringLiteral("dropdownarrows")));
}

void NoteWindowToDos::dueDateKeyDown()
{
    m_window.state().shown.KeyDownByUser = true;
}

void NoteWindowToDos::dueDateTyped(const QString& text, const QDate& date)
{
    const int row = currentRow();
    const std::optional<QString> due = ToDoPaneRules::typedDueText(text, date);
    // An incomplete or impossible date leaves the row's due date as it was.
    if (row < 0 || !due) {
        return;
    }
    // Emptying a field that named no date changes nothing.
    if (due->isEmpty() && m_model->cell(row, ToDoListCell::DueDate).isEmpty()) {
        return;
    }
    writeDueDate(row, *due);
    if (m_window.state().shown.KeyDownByUser) {
        recordDueDateEdit(true);
    }
}

void NoteWindowToDos::openDueDateCalendar()
{
    if (currentRow() < 0 || !m_dueArrow->isEnabled() || m_window.state().StopCloseDueToModal) {
        return;
    }
    // The field's day at the current time of day; an empty field opens on now.
    const QDate shown = m_due->GetFieldDate();
    const QDateTime start = shown.isValid() ? QDateTime(shown, QTime::currentTime()) : QDateTime();
    // The window refuses to close until the sheet is gone.
    m_window.state().StopCloseDueToModal = true;
    DateTimeControl* sheet = CalendarSheet::openOver(&m_window, start);
    connect(sheet, &DateTimeControl::chosen, this, [this](const QDateTime& picked) { dueDatePicked(picked.date()); });
    connect(sheet, &QDialog::finished, this, [this] { m_window.state().StopCloseDueToModal = false; });
}

void NoteWindowToDos::dueDatePicked(const QDate& day)
{
    const int row = currentRow();
    if (row < 0 || !day.isValid()) {
        return;
    }
    m_due->SetFieldFromDate(day);
    writeDueDate(row, ToDoDue::textOf(day));
    // A pick counts as an edit even when it names the day already written.
    recordDueDateEdit(false);
}

void NoteWindowToDos::writeDueDate(int row, const QString& text)
{
    m_model->setCell(row, ToDoListCell::DueDate, text);
    m_model->setCell(row, ToDoListCell::Changed, QStringLiteral("true"));
}

void NoteWindowToDos::recordDueDateEdit(bool typed)
{
    if (typed) {
        // Each digit can make a new date: the row would jump about while typed.
        m_window.controls().ToDoListBoxSortTimer->start();
    } else {
        SortToDos();
    }
    markEdited();
}
