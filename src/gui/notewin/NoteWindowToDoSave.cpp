#include "gui/notewin/NoteWindowToDoSave.h"

#include "core/app/DialogSeam.h"
#include "core/notebook/NoteSave.h"
#include "core/notewin_base/ToDoListCell.h"
#include "gui/app/App.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "core/todos/CalendarExchange.h"

#include <QTimer>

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

void NoteWindowToDoSave::takeLinks(const CalendarReport& report)
{
    ToDoListModel& model = *m_toDos.model();
    // What the calendars changed since, and the user left alone, was written with the note.
    for (const CalendarReport::Taken& taken : report.taken) {
        for (const int column : { ToDoListCell::Text,
                                  ToDoListCell::Done,
                                  ToDoListCell::Priority,
                                  ToDoListCell::DueDate,
                                  ToDoListCell::Completed }) {
            model.setCell(taken.row, column, ToDoListCell::cell(taken.cells, column));
        }
    }
    if (!report.taken.isEmpty()) {
        m_toDos.showCurrentDetails();
    }
    for (const CalendarReport::Sent& sent : report.sent) {
        model.setCell(sent.row, ToDoListCell::Link, sent.link);
        model.setCell(sent.row, ToDoListCell::Changed, QString());
    }
    if (report.hasFailures()) {
        if (m_failed.isEmpty()) {
            m_reason = report.reason;
        }
        m_failed.append(report.unsent);
    }
    m_toDos.UpdateParent();
}

QStringList NoteWindowToDoSave::linksToRemove() const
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
    return fresh;
}

void NoteWindowToDoSave::afterSave(const CalendarReport& report)
{
    const CalendarFollow::Removal& removal = report.removal;
    if (!removal.uids.isEmpty()) {
        // Behind a running job these wait for the next one, which reports second.
        m_batches.append({ removal.uids, removal.behindRunningJob ? 2 : 1 });
    }
    reportFailures();
    if (!report.kept.isEmpty()) {
        // Once the save's caller is done: a lock that saved the note goes on
        // first, and the word waits on the locked screen. The application
        // outlives a window that closes with its save.
        App& app = m_window.application();
        QTimer::singleShot(0, &app, [&app, message = report.kept] {
            NoticeRequest notice;
            notice.message = message;
            notice.icon = DialogIcon::Note;
            app.dialogs().showNotice(notice);
        });
    }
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

void NoteWindowToDoSave::reportFailures()
{
    if (m_failed.isEmpty()) {
        return;
    }
    CalendarReport failed;
    failed.unsent = m_failed;
    failed.reason = m_reason;
    NoticeRequest notice;
    notice.message = failed.failureMessage();
    notice.icon = DialogIcon::Caution;
    m_failed.clear();
    m_reason.clear();
    m_window.application().dialogs().showNotice(notice);
}
