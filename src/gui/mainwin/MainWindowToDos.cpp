#include "gui/mainwin/MainWindowToDos.h"

#include "core/app/DialogSeam.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/ToDoRow.h"
#include "core/todos/ToDoPriority.h"
#include "gui/app/App.h"
#include "gui/app/SelectedRows.h"
#include "gui/app/WaitPointer.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/menus/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QTreeView>

#include <memory>

namespace {

// Rows hold stored paths, which begin with ":".
QString storedPathOf(const QString& path)
{
    return path.isEmpty() || path.startsWith(QLatin1Char(':')) ? path : QLatin1Char(':') + path;
}

bool samePath(const QString& a, const QString& b)
{
    return storedPathOf(a).compare(storedPathOf(b), Qt::CaseInsensitive) == 0;
}

} // namespace

MainWindowToDos::MainWindowToDos(MainWindow& window, App& app, PreviewPane& preview)
    : m_window(window)
    , m_app(app)
    , m_preview(preview)
{
    if (BrowserPane* browser = window.browserPane()) {
        // Queued: the click that asked has left the table before any dialog shows.
        connect(browser->toDoModel(),
                &ToDoViewModel::toDoTicked,
                this,
                &MainWindowToDos::tickFromViewRow,
                Qt::QueuedConnection);
    }
    connect(
        &preview.toDos(), &PreviewToDoList::toDoTicked, this, &MainWindowToDos::tickFromPreview, Qt::QueuedConnection);
    // Queued: never inside the display that showed the copies, which the
    // note's change shows again.
    connect(&preview.toDos(),
            &PreviewToDoList::calendarChangesShown,
            this,
            &MainWindowToDos::takeCalendarChanges,
            Qt::QueuedConnection);
}

MainWindowToDos::~MainWindowToDos() = default;

NoteBook* MainWindowToDos::book() const
{
    NoteBook* book = m_window.loading().noteBook();
    if (book) {
        m_window.saving().watchIndexWriter(book->store());
    }
    return book;
}

QString MainWindowToDos::loadingTickMessage()
{
    return tr("You cannot change the to-do status while the index is loading.");
}

QString MainWindowToDos::openNoteTitle()
{
    return tr("Note Already Open");
}

QString MainWindowToDos::openNoteTickMessage()
{
    return tr("This note is open.  You can't change to-do statuses of an open note.");
}

QString MainWindowToDos::openNoteDeleteMessage()
{
    return tr("You cannot delete a to-do item from a note what is currently open.  Please delete it from the note "
              "window.");
}

QString MainWindowToDos::loadingDeleteMessage()
{
    return tr("You cannot delete a to-do while the index is loading.");
}

QString MainWindowToDos::deleteQuestion(int rows)
{
    return rows > 1 ? tr("Are you sure you want to delete the selected to-dos?")
                    : tr("Are you sure you want to delete the selected to-do?");
}

QString MainWindowToDos::deleteExplanation()
{
    return tr("You cannot undo this deletion.");
}

QString MainWindowToDos::calendarIdNotSavedMessage()
{
    return NoteEdit::Messages::calendarIdNotSaved();
}

void MainWindowToDos::notify(const QString& message, const QString& explanation, DialogIcon icon) const
{
    NoticeRequest notice;
    notice.message = message;
    notice.explanation = explanation;
    notice.icon = icon;
    m_app.dialogs().showNotice(notice);
}

bool MainWindowToDos::refusedWhileLoading(const QString& message) const
{
    if (!m_window.state().isIndexLoading) {
        return false;
    }
    QApplication::beep();
    notify(message);
    return true;
}

bool MainWindowToDos::refusedForRebuild() const
{
    if (!m_window.loading().indexNeedsRebuild()) {
        return false;
    }
    QApplication::beep();
    notify(NoteBook::rebuildMessage(), QString(), DialogIcon::Caution);
    return true;
}

bool MainWindowToDos::settlePreview(QString& path) const
{
    const bool shown = samePath(m_preview.shownPath(), path);
    if (!PreviewSink::mayProceed(m_window.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        return false;
    }
    // A save of the preview's edits may have filed the note elsewhere.
    const QString now = m_preview.shownPath();
    if (shown && !now.isEmpty()) {
        path = storedPathOf(now);
    }
    return true;
}

void MainWindowToDos::report(const NoteEdit::Outcome& outcome) const
{
    if (!outcome.notice) {
        return;
    }
    if (outcome.beep) {
        QApplication::beep();
    }
    m_app.dialogs().showNotice(*outcome.notice);
}

bool MainWindowToDos::tickFromPreviewRow(const ToDoRow& row, bool done)
{
    return tickRow(row, done) == TickEnd::Saved;
}

MainWindowToDos::TickEnd MainWindowToDos::tickRow(const ToDoRow& row, bool done)
{
    const QString path = row.notePath.isEmpty() ? m_preview.shownPath() : row.notePath;
    return tickNote(path, { row.toDo.todoText, done, row.toDo.dueDate, row.toDo.iCalUID, row.position });
}

void MainWindowToDos::tickFromPreview(const ToDoRow& ticked, bool done)
{
    // Saved, the note was shown again; found stale, its list was refilled
    // from the file: either way the boxes show what the file holds.
    if (tickRow(ticked, done) != TickEnd::Refused) {
        return;
    }
    // Refused or not saved: the box goes back to what the note holds. The
    // list stayed as it was, so the row is the one of the to-do's place.
    ToDoListModel* rows = m_preview.toDos().rows();
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->toDoRow(row).position == ticked.position) {
            rows->setDone(row, !done);
            return;
        }
    }
}

bool MainWindowToDos::tickFromViewRow(const ToDoRow& row, bool done)
{
    return tickRow(row, done) == TickEnd::Saved;
}

bool MainWindowToDos::tick(
    const QString& notePath, const QString& text, bool done, const QString& due, const QString& link)
{
    return tickNote(notePath, { text, done, due, link }) == TickEnd::Saved;
}

MainWindowToDos::TickEnd MainWindowToDos::tickNote(const QString& notePath, const ToDoTick::Request& request)
{
    if (refusedWhileLoading(loadingTickMessage())) {
        return TickEnd::Refused;
    }
    QString path = storedPathOf(notePath);
    if (path.isEmpty()) {
        return TickEnd::Refused;
    }
    if (m_app.CheckForThisNoteWindow(path)) {
        NoticeRequest notice;
        notice.title = openNoteTitle();
        notice.message = openNoteTickMessage();
        notice.icon = DialogIcon::Stop;
        m_app.dialogs().showNotice(notice);
        return TickEnd::Refused;
    }
    if (refusedForRebuild() || !settlePreview(path)) {
        return TickEnd::Refused;
    }
    NoteBook* notes = book();
    if (!notes) {
        return TickEnd::Refused;
    }
    NoteEdit::Outcome outcome;
    {
        // What the tick met is said first; then the lists and the preview
        // follow the note as the book announces it (BrowserFollow).
        const NoteBook::Hold hold(notes);
        {
            const WaitPointer wait;
            outcome = notes->edit(path, NoteEdit::Tick { request, QDate::currentDate() });
        }
        report(outcome);
    }
    if (!outcome.isSaved()) {
        // A stale list shows the note's to-dos as its file holds them again.
        if (outcome.result == NoteEdit::Result::Unchanged && outcome.read && samePath(m_preview.shownPath(), path)) {
            showOpened(*outcome.read);
            return TickEnd::ShownAgain;
        }
        return TickEnd::Refused;
    }
    return TickEnd::Saved;
}

void MainWindowToDos::takeCalendarChanges(const QString& notePath)
{
    const QString path = storedPathOf(notePath);
    const ShownNoteState& shown = m_preview.shownNote();
    if (path.isEmpty() || !samePath(shown.CurrentFilePath, path) || !shown.CurrentNoteItem
        || !m_preview.toDos().mayTakeCalendarChanges(*shown.CurrentNoteItem)) {
        return;
    }
    if (shown.isNoteDirty || !shown.ModFieldNames.isEmpty()) {
        // Edited since it was shown: the preview's own save writes its
        // to-dos, the calendar's copies among them, with the edits.
        m_preview.editing().markFieldEdited(NoteBook::toDosFieldName());
        return;
    }
    // The note as this took the copies in, shown again, and still unlike
    // them: its file cannot hold what the calendar says (a character XML
    // forbids, a copy stamped in the future). Written once, not again.
    if (samePath(m_taken.path, path) && m_taken.saveCtr == shown.CurrentNoteItem->SaveCtr) {
        return;
    }
    NoteBook* notes = book();
    if (!notes) {
        return;
    }
    // The lists and the preview follow the note as the book announces it.
    const NoteBook::Hold hold(notes);
    const NoteEdit::Outcome outcome = notes->edit(path, NoteEdit::TakeCalendarChanges {});
    if (outcome.saved) {
        m_taken = { outcome.saved->Path, outcome.saved->SaveCtr };
    }
    report(outcome);
}

void MainWindowToDos::showOpened(const NoteItem& note) const
{
    // The record is open already: an encrypted note's fields are not opened
    // a second time, which would fail and offer to delete the note.
    m_preview.ShowNote(note, PreviewDisplayBuilder::Fields::Opened);
}

bool MainWindowToDos::mayDeleteSelected() const
{
    BrowserPane* browser = m_window.browserPane();
    if (!browser || !m_window.state().ToDoFlag) {
        return false;
    }
    for (const int row : GetSelectedRowNumbers(browser->detailsTable())) {
        if (!browser->toDoModel()->toDoRow(row).notePath.isEmpty()) {
            return true;
        }
    }
    return false;
}

void MainWindowToDos::enableMenuItems(MenuBar1& bar) const
{
    // In the to-do view "Delete..." deletes the selected to-dos, and is
    // refused with a word while the index loads rather than greyed.
    if (!m_window.state().ToDoFlag) {
        return;
    }
    if (QAction* item = bar.findItem(MenuCommand::EditDeleteNote)) {
        item->setEnabled(mayDeleteSelected());
    }
}

bool MainWindowToDos::deleteSelectedToDos()
{
    if (!mayDeleteSelected()) {
        return false;
    }
    const ToDoViewModel& model = *m_window.browserPane()->toDoModel();
    QList<ToDoRow> rows;
    for (const int row : GetSelectedRowNumbers(m_window.browserPane()->detailsTable())) {
        rows.append(model.toDoRow(row));
    }
    return removeRows(removalRows(rows, QString()));
}

QList<MainWindowToDos::RemovalRow> MainWindowToDos::removalRows(const QList<ToDoRow>& toDos, const QString& listedNote)
{
    QList<RemovalRow> rows;
    for (const ToDoRow& row : toDos) {
        const QString path = row.notePath.isEmpty() ? listedNote : row.notePath;
        if (!path.isEmpty()) {
            rows.append({ storedPathOf(path),
                          { ToDoPriority::bulletsOf(row.toDo.priority), row.toDo.todoText, row.toDo.dueDate } });
        }
    }
    return rows;
}

bool MainWindowToDos::removeFromPreviewRows(const QList<ToDoRow>& previewRows)
{
    return removeRows(removalRows(previewRows, m_preview.shownPath()));
}

bool MainWindowToDos::askToDelete(int rows) const
{
    ChoiceRequest question;
    question.message = deleteQuestion(rows);
    question.explanation = deleteExplanation();
    question.buttons = { { Answer::Yes, tr("Yes") }, { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    return m_app.dialogs().choose(question) == Answer::Yes;
}

bool MainWindowToDos::removeRows(QList<RemovalRow> rows)
{
    if (rows.isEmpty() || refusedWhileLoading(loadingDeleteMessage())) {
        return false;
    }
    QStringList paths;
    for (const RemovalRow& row : std::as_const(rows)) {
        if (!paths.contains(row.path, Qt::CaseInsensitive)) {
            paths.append(row.path);
        }
    }
    for (const QString& path : std::as_const(paths)) {
        if (m_app.CheckForThisNoteWindow(path)) {
            QApplication::beep();
            notify(openNoteDeleteMessage());
            return false;
        }
    }
    if (!askToDelete(int(rows.size())) || refusedForRebuild()) {
        return false;
    }
    const QString shown = storedPathOf(m_preview.shownPath());
    QString shownNow = shown;
    if (!settlePreview(shownNow)) {
        return false;
    }
    for (RemovalRow& row : rows) {
        if (!shown.isEmpty() && samePath(row.path, shown)) {
            row.path = shownNow;
        }
    }
    for (QString& path : paths) {
        if (!shown.isEmpty() && samePath(path, shown)) {
            path = shownNow;
        }
    }
    NoteBook* notes = book();
    if (!notes) {
        return false;
    }
    bool removedAny = false;
    // The lists and the preview follow the notes once, when all are done.
    const NoteBook::Hold hold(notes);
    // One save per note, whatever number of its to-dos go.
    for (const QString& path : std::as_const(paths)) {
        NoteEdit::RemoveToDos removal;
        for (const RemovalRow& row : std::as_const(rows)) {
            if (samePath(row.path, path)) {
                removal.rows.append(row.row);
            }
        }
        NoteEdit::Outcome outcome;
        {
            const WaitPointer wait;
            outcome = notes->edit(path, removal);
        }
        if (outcome.result == NoteEdit::Result::Unchanged) {
            continue;
        }
        if (!outcome.isSaved()) {
            // The notes not reached yet keep their to-dos, and their rows.
            report(outcome);
            break;
        }
        removedAny = true;
    }
    return removedAny;
}
