/*
 * Carries a to-do from the chosen row, through a window that does not block, into the shown note.
 * run and EditMainWindowToDo both go through HandleExpressToDo, which puts the note's path and the
 * to-do being edited into a Pending; windowFinished receives that Pending when the window closes.
 * The shown note can change in between, so its path and the to-do's place are checked again before
 * save is called. m_shown is set from opening to finishing and holds off a second window. Every
 * way out of windowFinished emits finished, with true after a save that was written.
 */
#include "gui/mainwin/MainWindowQuickToDo.h"

#include "core/app/DialogSeam.h"
#include "core/app/ScopedFlag.h"
#include "core/browser/DetailsColumn.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/QuickToDo.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/ToDoTick.h"
#include "gui/app/App.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/DetailsRows.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/ExpressToDoWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/notewin_base/ToDoPopUps.h"
#include "gui/ui/ScreenPlacement.h"

#include <QAction>
#include <QCursor>
#include <QTreeView>

namespace {

// Rows hold stored paths, which begin with ":".
QString storedPathOf(const QString& path)
{
    // "Work/plan.txt" becomes ":Work/plan.txt"; a path that has its colon, or an empty one, comes
    // back unchanged.
    return path.isEmpty() || path.startsWith(QLatin1Char(':')) ? path : QLatin1Char(':') + path;
}

bool samePath(const QString& a, const QString& b)
{
    // Both sides are brought to the stored form first, so ":Work/Plan.txt" and "work/plan.txt"
    // match. An empty path matches nothing, not even another empty one.
    return !a.isEmpty() && storedPathOf(a).compare(storedPathOf(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// The calendar exchange is handed over as a function, so app.calendarExchange() is called when
// that function runs and not while this object is being built.
MainWindowQuickToDo::MainWindowQuickToDo(MainWindow& window, App& app, PreviewPane& preview)
    : m_window(window)
    , m_app(app)
    , m_preview(preview)
    , m_popUps(new ToDoPopUps([&app]() -> CalendarExchange& { return app.calendarExchange(); }, app, this))
{
    setObjectName(QStringLiteral("MainWindowQuickToDo"));
}

MainWindowQuickToDo::~MainWindowQuickToDo() = default;

ExpressToDoWindow* MainWindowQuickToDo::shownWindow() const
{
    return m_shown;
}

bool MainWindowQuickToDo::answers(MenuCommand) const
{
    const ShownNoteState& shown = *m_window.shownNote();
    // m_shown is tested first: while a to-do window is open the command is off, so a second one
    // cannot take over the pointer windowFinished reads.
    if (m_shown || !shown.CurrentNoteItem || m_window.state().isIndexLoading) {
        return false;
    }
    // Into the note the preview shows, in either view, unless the rows shown
    // selected name another.
    const BrowserPane* browser = m_window.browserPane();
    return browser && !browser->shownNotes().notes().isEmpty()
        && !m_app.CheckForThisNoteWindow(shown.CurrentNoteItem->Path);
}

bool MainWindowQuickToDo::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    // The shown note itself is passed, so the path check in HandleExpressToDo compares it with
    // itself. With edit false the list's selection plays no part.
    HandleExpressToDo(*m_window.shownNote()->CurrentNoteItem, List::Details, false);
    return true;
}

std::optional<ToDoRow> MainWindowQuickToDo::selectedRow(List list) const
{
    if (list == List::Details) {
        BrowserPane* browser = m_window.browserPane();
        // With several rows selected, the first number returned is the one used.
        const QList<int> selected = browser ? GetSelectedRowNumbers(browser->detailsTable()) : QList<int>();
        if (selected.isEmpty()) {
            return std::nullopt;
        }
        const int at = selected.first();
        // In the to-do view a row is a to-do. In the notes view it stands for a whole note, so the
        // path is filled in and the to-do stays empty.
        if (m_window.state().ToDoFlag) {
            return browser->toDoModel()->toDoRow(at);
        }
        ToDoRow note;
        note.notePath = browser->detailsRows().cellText(at, DetailsColumn::Path);
        return note;
    }
    PreviewPane* preview = m_window.previewPane();
    const QList<int> selected = preview ? GetSelectedRowNumbers(m_preview.toDos().listBox()) : QList<int>();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    ToDoRow row = preview->toDos().rows()->toDoRow(selected.first());
    // A preview row may carry no path of its own; it then belongs to the note on show.
    if (row.notePath.isEmpty()) {
        row.notePath = m_window.shownNote()->CurrentFilePath;
    }
    return row;
}

void MainWindowQuickToDo::EditMainWindowToDo(List list)
{
    const std::optional<ToDoRow> row = selectedRow(list);
    BrowserPane* browser = m_window.browserPane();
    if (!row || row->notePath.isEmpty() || !browser) {
        return;
    }
    // An encrypted note's to-dos are compared and shown as the lists show
    // them, opened; one that does not open is left alone.
    NoteRead::Mode mode;
    mode.quiet = true;
    mode.opened = true;
    std::optional<NoteItem> note = browser->readNote(row->notePath, mode).note;
    if (!note) {
        return;
    }
    // The record gets the row's path whatever the read put there, because HandleExpressToDo
    // compares this path with the shown note's.
    note->Path = storedPathOf(row->notePath);
    HandleExpressToDo(*note, list, true);
}

void MainWindowQuickToDo::HandleExpressToDo(const NoteItem& note, List list, bool edit, int left, int top)
{
    // Only an edit needs the chosen row: a new to-do goes into the note.
    const std::optional<ToDoRow> row = selectedRow(list);
    if (m_shown || (edit && !row)) {
        return;
    }
    Pending pending;
    pending.path = storedPathOf(note.Path);
    pending.list = list;
    // The to-do goes into the shown note, which no note window may hold.
    const std::optional<NoteItem>& current = m_window.shownNote()->CurrentNoteItem;
    if (!current || !samePath(current->Path, pending.path) || m_app.CheckForThisNoteWindow(pending.path)) {
        return;
    }
    if (edit) {
        // The to-do is looked up by text and due date in the note given, not by row number, as a
        // list's row need not be its place in the note. A negative result ends the edit before a
        // window is made.
        pending.position = QuickToDo::find(note.ToDos, row->toDo.todoText, row->toDo.dueDate);
        if (pending.position < 0) {
            return;
        }
        // A copy is kept beside the position, so that windowFinished can recognise the to-do even
        // if the shown note's list has shifted by then.
        pending.edited = note.ToDos.at(pending.position);
    }
    m_shown = new ExpressToDoWindow(*m_popUps, m_app.UseICal, &m_window);
    m_shown->setHeading(note.Category + QStringLiteral(" : ") + note.Title + QLatin1Char('\n') + note.DisplayName);
    place(*m_shown, left, top);
    // The fields are filled where the row holds a to-do: in the to-do view or the preview's list.
    // A notes view row has none to give.
    if (pending.edited && (m_window.state().ToDoFlag || list == List::Preview)) {
        m_shown->fill(*pending.edited, QuickToDo::dayOf(row->toDo.dueDate));
    }
    // pending is captured by value, because open() returns at once and this function's locals are
    // gone when the window finishes.
    connect(m_shown, &QDialog::finished, this, [this, pending] { windowFinished(pending); });
    m_shown->open();
}

void MainWindowQuickToDo::place(ExpressToDoWindow& shown, int left, int top) const
{
    // Both must be above zero to count as a given place. The defaults of 0 and 0, or a left of 200
    // with a top of 0, fall through to the pointer rule.
    if (left > 0 && top > 0) {
        ScreenPlacement::place(&shown, QPoint(left, top));
        return;
    }
    // At the pointer while it is over the main window, a third of the
    // window's height above it; else a third of the way into the main window.
    const QPoint pointer = QCursor::pos();
    const QRect main = m_window.frameGeometry();
    if (main.contains(pointer)) {
        // A pointer at y 400 and a window 300 high put the top edge at 300.
        ScreenPlacement::place(&shown, QPoint(pointer.x(), pointer.y() - shown.height() / 3));
        return;
    }
    // A main window at (100, 50), 1200 wide and 900 high, gives (500, 350).
    ScreenPlacement::place(&shown, main.topLeft() + QPoint(main.width() / 3, main.height() / 3));
}

void MainWindowQuickToDo::windowFinished(const Pending& pending)
{
    // The entry is copied out before the window is given up. Clearing m_shown at once, ahead of
    // the delayed deletion, lets the next command open its window without waiting.
    const std::optional<ExpressToDoWindow::Entry> result = m_shown ? m_shown->entry() : std::nullopt;
    if (m_shown) {
        m_shown->deleteLater();
        m_shown = nullptr;
    }
    std::optional<NoteItem>& current = m_window.shownNote()->CurrentNoteItem;
    // The window was modal, but the shown note may have gone all the same.
    if (!result || result->text.isEmpty() || !current || !samePath(current->Path, pending.path)) {
        Q_EMIT finished(false);
        return;
    }
    int position = -1;
    if (pending.edited) {
        // The remembered place is tried first, which settles the matter when two to-dos are equal.
        // If an earlier to-do has gone meanwhile, one remembered at 2 is found at 1 by the search;
        // if it is gone itself, the result is -1 and the edit stops.
        position = pending.position < current->ToDos.size() && current->ToDos.at(pending.position) == *pending.edited
            ? pending.position
            : current->ToDos.indexOf(*pending.edited);
        if (position < 0) {
            Q_EMIT finished(false);
            return;
        }
    }
    // The to-do being replaced is passed along for an edit, and null for a new one.
    const ToDoObject toDo
        = QuickToDo::build(*result, pending.edited ? &*pending.edited : nullptr, QDateTime::currentDateTime());
    if (!save(toDo, position)) {
        Q_EMIT finished(false);
        return;
    }
    showAgain();
    Q_EMIT finished(true);
}

bool MainWindowQuickToDo::save(const ToDoObject& toDo, int position)
{
    MainWindowSaving& saving = m_window.saving();
    // One outcome carries the notice to show, the record to keep and the save's result, and each
    // is dealt with separately: a notice alone does not mean that the save failed.
    const ToDoSaveOutcome saved = saving.saveToDo(toDo, position);
    if (saved.notice) {
        m_app.dialogs().showNotice(*saved.notice);
    }
    if (saved.keptUnsaved()) {
        keepUnsaved(saved.record);
    }
    return saved.save.isSaved();
}

void MainWindowQuickToDo::keepUnsaved(const std::optional<NoteItem>& record)
{
    PreviewPane* preview = m_window.previewPane();
    std::optional<NoteItem>& current = m_window.shownNote()->CurrentNoteItem;
    if (!preview || !record) {
        return;
    }
    // The shown note holds the to-do, and the calendar's link when it gave one.
    current = record;
    // The record is replaced before this, since the list below is filled from current and would
    // otherwise show the to-dos from before the change.
    preview->editing().markFieldEdited(NoteBook::toDosFieldName());
    preview->toDos().PopulateToDoListBoxForMainWindow(*current, true);
}

void MainWindowQuickToDo::showAgain()
{
    // The browser has followed the save (BrowserFollow): the note's row, and
    // its open-to-do mark from the index, are as the file now holds them.
    BrowserPane* browser = m_window.browserPane();
    QTreeView* details = browser ? browser->detailsTable() : nullptr;
    const int row = details ? BrowserViews::ListIndex(details) : -1;
    if (row >= 0) {
        {
            // Selecting a row that is already selected changes nothing and would signal nothing,
            // so the selection is cleared first. The inner block ends KillChangeEvent before the
            // row is selected again; held any longer, it would cover that selection too.
            ScopedFlag kill(m_window.KillChangeEvent);
            BrowserViews::selectOnly(details, -1);
        }
        ScopedFlag force(m_window.state().ForceDetailsChangeEvent);
        BrowserViews::selectOnly(details, row);
        return;
    }
    // Without a current row in the details table there is nothing to reselect, so the saved record
    // goes straight to the preview.
    const std::optional<NoteItem>& saved = m_window.shownNote()->CurrentNoteItem;
    if (PreviewPane* preview = m_window.previewPane(); saved && preview) {
        // The shown record is open already, an encrypted one too.
        preview->ShowNote(*saved, PreviewDisplayBuilder::Fields::Opened);
    }
}
