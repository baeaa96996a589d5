#include "gui/notewin/NoteWindowToDoSave.h"

#include "core/app/DialogSeam.h"
#include "core/notewin_base/SaveOutcome.h"
#include "core/notewin_base/ToDoListCell.h"
#include "gui/app/App.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/CalendarFollow.h"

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

bool NoteWindowToDoSave::ProcessAllICalToDos(bool encrypted)
{
    ToDoListModel& model = *m_toDos.model();
    QList<ToDoObject> toDos;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QStringList cells = model.rowCells(row);
        ToDoObject toDo;
        toDo.todoText = ToDoListCell::cell(cells, ToDoListCell::Text);
        toDo.status = ToDoListCell::isDone(cells);
        toDo.priority = ToDoListCell::cell(cells, ToDoListCell::Priority);
        toDo.dueDate = ToDoListCell::cell(cells, ToDoListCell::DueDate);
        toDo.iCalUID = ToDoListCell::cell(cells, ToDoListCell::Link);
        toDo.iCalCalName = ToDoListCell::cell(cells, ToDoListCell::CalendarName);
        // The day the user ticked it, not the day of the save.
        toDo.completedDate = ToDoListCell::cell(cells, ToDoListCell::Completed);
        toDos.append(toDo);
    }
    const CalendarFollow::Outcome sent
        = CalendarFollow::send(m_window.application().calendarExchange(), toDos, CalendarExchange::kindOf(encrypted));
    for (const int row : sent.sent) {
        model.setCell(row, ToDoListCell::Link, toDos.at(row).iCalUID);
        model.setCell(row, ToDoListCell::Changed, QString());
    }
    for (const CalendarFollow::Failure& failure : sent.failed) {
        if (m_failed.isEmpty()) {
            m_reason = failure.reason;
        }
        m_failed.append(toDos.at(failure.position).todoText);
    }
    m_toDos.UpdateParent();
    return !sent.relinked.isEmpty();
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
