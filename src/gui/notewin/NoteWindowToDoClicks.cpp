#include "gui/notewin/NoteWindowToDos.h"

#include "core/notewin/ToDoPaneRules.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/todos/ToDoDue.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowEditing.h"
#include "gui/notewin/ToDoOpenOnlyProxy.h"
#include "gui/ui/controls/CalendarSheet.h"
#include "gui/ui/controls/DateTimeControl.h"

#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

bool NoteWindowToDos::listPress(QMouseEvent* press)
{
    const QModelIndex shown = m_list->indexAt(press->position().toPoint());
    if (!shown.isValid()) {
        return false;
    }
    const int row = m_proxy->mapToSource(shown).row();
    // Only with a row already selected does a press in these cells act; the
    // first press just selects.
    const bool anySelected = currentRow() >= 0;
    switch (shown.column()) {
    case ToDoListCell::Check:
        // The box toggles as the list's own; the row is sent as changed.
        m_model->setCell(row, ToDoListCell::Changed, QStringLiteral("true"));
        return false;
    case ToDoListCell::Priority:
        if (!anySelected) {
            return false;
        }
        selectOnly(row);
        choosePriorityInList(row, press->globalPosition().toPoint());
        return true;
    case ToDoListCell::DueDate:
        if (!anySelected) {
            return false;
        }
        selectOnly(row);
        openRowCalendar(row);
        return true;
    default:
        return false;
    }
}

void NoteWindowToDos::openRowCalendar(int row)
{
    if (m_window.state().StopCloseDueToModal) {
        return;
    }
    const QDate day = ToDoPaneRules::cellDate(m_model->cell(row, ToDoListCell::DueDate));
    const QPersistentModelIndex target(m_model->index(row, 0));
    m_window.state().StopCloseDueToModal = true;
    DateTimeControl* sheet
        = CalendarSheet::openOver(&m_window, day.isValid() ? QDateTime(day, QTime::currentTime()) : QDateTime());
    connect(sheet, &DateTimeControl::chosen, this, [this, target](const QDateTime& picked) {
        // The row may have moved, or gone with a refill, while the sheet was up.
        if (!target.isValid() || !picked.date().isValid()) {
            return;
        }
        m_model->setCell(target.row(), ToDoListCell::DueDate, ToDoDue::textOf(picked.date()));
        recordPress(target.row());
    });
    connect(sheet, &QDialog::finished, this, [this] { m_window.state().StopCloseDueToModal = false; });
}

void NoteWindowToDos::recordPress(int row)
{
    if (m_model->cell(row, ToDoListCell::Text).isEmpty()) {
        QStringList texts;
        for (const QStringList& cells : m_model->rows()) {
            texts.append(ToDoListCell::cell(cells, ToDoListCell::Text));
        }
        m_model->setCell(row, ToDoListCell::Text, ToDoPaneRules::defaultText(texts));
    }
    m_model->setCell(row, ToDoListCell::Changed, QStringLiteral("true"));
    if (row == currentRow()) {
        showDetails(row);
    }
    markEdited();
    Set2DoImage(0);
    // Presses in quick succession sort once, after the last.
    m_window.controls().ToDoListBoxSortTimer->start();
}

void NoteWindowToDos::markEdited()
{
    NoteWindowEditing& editing = m_window.editing();
    editing.touch(QStringLiteral("ToDoListBox"), true);
    // A to-do edit of a stored note marks it changed outright, even one that
    // wrote what the row held already; a new note once it can be filed.
    // Later edits compare every field of the to-dos, so they keep the mark.
    const bool stored = m_window.CurrentNoteItem() != nullptr && !m_model->rows().isEmpty();
    editing.SetDirtyNote(
        stored ? DirtyComparison::MarkDirty : DirtyComparison::Check, QStringLiteral("ToDoListBox"), QString());
}

void NoteWindowToDos::textTypedInPlace(const QString& text)
{
    if (!m_text->isVisible() || !m_text->isEnabled()) {
        return;
    }
    // Only mirrored: the row takes the text when the edit ends, so an emptied
    // text does not drop the row while it is being typed.
    {
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(text);
    }
    markEdited();
}

void NoteWindowToDos::escapeInPlace()
{
    // After the editor has closed, the window's close check asks about the note.
    QTimer::singleShot(0, &m_window, [this] { m_window.close(); });
}
