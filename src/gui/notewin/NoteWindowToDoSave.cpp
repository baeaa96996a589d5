#include "gui/notewin/NoteWindowToDoSave.h"

#include "core/app/DialogSeam.h"
#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/SaveOutcome.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListWriteBack.h"
#include "gui/app/App.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "platform/calendar/CalendarExchange.h"

NoteWindowToDoSave::NoteWindowToDoSave(NoteWindow& window, NoteWindowToDos& toDos)
    : QObject(&window)
    , m_window(window)
    , m_toDos(toDos)
{
    connect(&window.application().calendarExchange(),
            &CalendarExchange::removalFinished,
            this,
            &NoteWindowToDoSave::removalFinished);
}

NoteWindowToDoSave::~NoteWindowToDoSave() = default;

void NoteWindowToDoSave::PreSaveAction()
{
    m_toDos.RemoveBlankToDos();
    m_toDos.UpdateParent();
}

void NoteWindowToDoSave::ProcessAllICalToDos(NoteFields& fields)
{
    CalendarExchange& exchange = m_window.application().calendarExchange();
    ToDoListModel& model = *m_toDos.model();
    if (exchange.isOn()) {
        for (int row = 0; row < model.rowCount(); ++row) {
            const QStringList cells = model.rowCells(row);
            if (ToDoListCell::cell(cells, ToDoListCell::Link).isEmpty()) {
                continue;
            }
            ToDoObject toDo;
            toDo.todoText = ToDoListCell::cell(cells, ToDoListCell::Text);
            toDo.status = ToDoListCell::isDone(cells);
            toDo.priority = ToDoListCell::cell(cells, ToDoListCell::Priority);
            toDo.dueDate = ToDoListCell::cell(cells, ToDoListCell::DueDate);
            toDo.iCalUID = ToDoListCell::cell(cells, ToDoListCell::Link);
            toDo.iCalCalName = ToDoListCell::cell(cells, ToDoListCell::CalendarName);
            // The day the user ticked it, not the day of the save.
            toDo.completedDate = ToDoListCell::cell(cells, ToDoListCell::Completed);
            QString reason;
            switch (exchange.SendUpdateToIcal(toDo, CalendarExchange::kindOf(fields.encrypted), &reason)) {
            case CalendarExchange::SendOutcome::Sent:
            case CalendarExchange::SendOutcome::LinkDropped:
                model.setCell(row, ToDoListCell::Link, toDo.iCalUID);
                model.setCell(row, ToDoListCell::Changed, QString());
                break;
            case CalendarExchange::SendOutcome::Failed:
                if (m_failed.isEmpty()) {
                    m_reason = reason;
                }
                m_failed.append(toDo.todoText);
                break;
            case CalendarExchange::SendOutcome::NotSent:
            case CalendarExchange::SendOutcome::Withheld:
                break;
            }
        }
    }
    // The note is written with the links as they are now.
    fields.toDoRows = model.rows();
    if (fields.current) {
        QList<QStringList> rows = fields.toDoRows;
        ToDoListWriteBack::apply(rows, {}, *fields.current);
    }
    m_toDos.UpdateParent();
}

void NoteWindowToDoSave::afterSave(const SaveOutcome& outcome, bool deleteRemoved)
{
    if (outcome.isSaved() && deleteRemoved) {
        RemoveICalToDos();
    }
    reportFailures();
}

void NoteWindowToDoSave::RemoveICalToDos()
{
    QStringList fresh;
    for (const QString& uid : std::as_const(m_toDos.deletionQueue())) {
        bool running = false;
        for (const Batch& batch : std::as_const(m_batches)) {
            running = running || batch.uids.contains(uid);
        }
        if (!running) {
            fresh.append(uid);
        }
    }
    if (fresh.isEmpty()) {
        return;
    }
    CalendarExchange& exchange = m_window.application().calendarExchange();
    // Behind a running job these wait for the next one, which reports second.
    m_batches.append({ fresh, exchange.isRemoving() ? 2 : 1 });
    exchange.iCal_Remove(fresh);
}

void NoteWindowToDoSave::removalFinished(const QStringList& removed, const QString& error)
{
    Q_UNUSED(error);
    QStringList& queue = m_toDos.deletionQueue();
    for (const QString& uid : removed) {
        queue.removeAll(uid);
    }
    // A batch whose job has reported is done; what it could not delete stays
    // queued for the next save.
    for (int i = int(m_batches.size()) - 1; i >= 0; --i) {
        if (--m_batches[i].jobsLeft <= 0) {
            m_batches.removeAt(i);
        }
    }
}

QString NoteWindowToDoSave::failureMessage(const QStringList& texts, const QString& reason)
{
    QStringList quoted;
    for (const QString& text : texts) {
        quoted.append(QStringLiteral("\u201C%1\u201D").arg(text));
    }
    QString message = texts.size() == 1
        ? tr("The to-do %1 could not be sent to its calendar. The note keeps it and sends it again when it is next "
             "saved.")
              .arg(quoted.constFirst())
        : tr("These to-dos could not be sent to their calendars: %1. The note keeps them and sends them again when it "
             "is next saved.")
              .arg(quoted.join(QStringLiteral(", ")));
    if (!reason.isEmpty()) {
        message += QLatin1Char(' ') + reason;
    }
    return message;
}

void NoteWindowToDoSave::reportFailures()
{
    if (m_failed.isEmpty()) {
        return;
    }
    NoticeRequest notice;
    notice.message = failureMessage(m_failed, m_reason);
    notice.icon = DialogIcon::Caution;
    m_failed.clear();
    m_reason.clear();
    m_window.application().dialogs().showNotice(notice);
}
