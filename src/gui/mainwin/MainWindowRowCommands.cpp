/*
 * Applies the to-do commands to the rows selected in the details table or in the preview's list.
 * The commands that change priority or due date gather those rows into a Taken, let refused stop
 * them, and pass through start, which gives the bulk job one change per note. Taken groups the
 * rows by note for saving and also keeps them in row order, which the due date calendars follow. A
 * drag in the to-do view ends in setDueDate, and the preview's context menu ends in run, which
 * asks answers again before it acts.
 */
#include "gui/mainwin/MainWindowRowCommands.h"

#include "core/app/DialogSeam.h"
#include "core/browser/DetailsColumn.h"
#include "core/browser/ToDoDropTarget.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/security/NoteCipher.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"
#include "gui/app/App.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/DetailsRows.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowToDos.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/RowMenuFill.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/ui/dialogs/DateTimeControlDialog.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace {

// Name of the property under which a menu action keeps its index into the list of commands built
// with the menu.
const char* const kEntryIndex = "quillmarEntryIndex";

// Rows hold stored paths, which begin with ":".
QString storedPathOf(const QString& path)
{
    // "Work/plan.txt" becomes ":Work/plan.txt". An empty path stays empty, and the callers rely on
    // that to tell rows that name no note.
    return path.isEmpty() || path.startsWith(QLatin1Char(':')) ? path : QLatin1Char(':') + path;
}

// An empty result means that the command is not a priority command; answers and run both use it as
// that test. PriorityNone gives the word "None", which is not empty, so it counts as a priority
// like the others.
QString priorityOf(DetailsMenuContent::Command command)
{
    using C = DetailsMenuContent::Command;
    switch (command) {
    case C::PriorityNone:
        return QStringLiteral("None");
    case C::PriorityLow:
        return QStringLiteral("Low");
    case C::PriorityMedium:
        return QStringLiteral("Medium");
    case C::PriorityHigh:
        return QStringLiteral("High");
    default:
        return QString();
    }
}

} // namespace

MainWindowRowCommands::MainWindowRowCommands(MainWindow& window, App& app, PreviewPane& preview)
    : QObject(&window)
    , m_window(window)
    , m_app(app)
    , m_preview(preview)
{
    // Queued: the press has left the list before the menu shows.
    connect(&preview.toDos(),
            &PreviewToDoList::contextMenuRequested,
            this,
            &MainWindowRowCommands::ToDoListBox_ContextMenu,
            Qt::QueuedConnection);
    connectToDoView();
}

MainWindowRowCommands::~MainWindowRowCommands() = default;

// Without a browser pane nothing is connected. Each call adds a connection, so calling it twice
// for the same model would deliver every drop twice.
void MainWindowRowCommands::connectToDoView()
{
    if (BrowserPane* browser = m_window.browserPane()) {
        // Queued: the drag has ended before a question or the save comes.
        connect(browser->toDoModel(),
                &ToDoViewModel::toDosDropped,
                this,
                &MainWindowRowCommands::DetailsTable_DragReorderRows,
                Qt::QueuedConnection);
    }
}

QString MainWindowRowCommands::openNoteMessage(const QString& title)
{
    return tr("The note %1 is already open.").arg(title);
}

QString MainWindowRowCommands::openNoteExplanation()
{
    return tr("You can't modify to-do items in the Main Window when it's note is open in a Note Window.");
}

MainWindowRowCommands::Taken MainWindowRowCommands::taken(List list) const
{
    Taken result;
    // Rows without a note path are skipped. One encrypted row is enough to set the flag for the
    // whole selection.
    auto add = [&result](const QString& notePath, const QString& text, const QString& dueKey, bool encrypted) {
        const QString path = storedPathOf(notePath);
        if (path.isEmpty()) {
            return;
        }
        result.add(path, { text, dueKey });
        result.encrypted = result.encrypted || encrypted;
    };
    if (list == List::Details) {
        BrowserPane* browser = m_window.browserPane();
        // In the notes view the table's rows are not to-dos, so the result stays empty and the
        // callers stop at their check of paths.
        if (!browser || !m_window.state().ToDoFlag) {
            return result;
        }
        const ToDoViewModel& rows = *browser->toDoModel();
        for (const int row : GetSelectedRowNumbers(browser->detailsTable())) {
            const ToDoRow toDo = rows.toDoRow(row);
            add(toDo.notePath,
                toDo.toDo.todoText,
                toDo.toDo.dueDate,
                rows.cellText(row, DetailsColumn::ToDoEncrypted) == QLatin1String("true"));
        }
    } else {
        const ShownNoteState& shown = *m_window.shownNote();
        // The preview's rows have no encrypted column to read, so the shown note's own setting
        // stands for all of them.
        const bool encrypted = shown.CurrentNoteItem && shown.CurrentNoteItem->Encryption;
        for (const int row : GetSelectedRowNumbers(m_preview.toDos().listBox())) {
            const ToDoRow toDo = previewRow(row);
            add(toDo.notePath, toDo.toDo.todoText, ToDoDue::keyOf(toDo.toDo.dueDate), encrypted);
        }
    }
    // Sorting touches the notes to be saved and nothing else; inTableOrder keeps the order in
    // which the rows were read.
    std::sort(result.paths.begin(), result.paths.end());
    return result;
}

bool MainWindowRowCommands::takesAny(List list) const
{
    // The row menu asks for each of its to-do items, with possibly thousands
    // of rows selected: the first row naming a note answers.
    if (list == List::Details) {
        BrowserPane* browser = m_window.browserPane();
        if (!browser || !m_window.state().ToDoFlag) {
            return false;
        }
        const DetailsRows& rows = browser->detailsRows();
        for (const int row : GetSelectedRowNumbers(browser->detailsTable())) {
            if (!storedPathOf(rows.cellText(row, DetailsColumn::ToDoPath)).isEmpty()) {
                return true;
            }
        }
        return false;
    }
    for (const int row : GetSelectedRowNumbers(m_preview.toDos().listBox())) {
        if (!storedPathOf(previewRow(row).notePath).isEmpty()) {
            return true;
        }
    }
    return false;
}

ToDoRow MainWindowRowCommands::previewRow(int row) const
{
    PreviewPane* preview = m_window.previewPane();
    if (!preview) {
        return {};
    }
    ToDoRow toDo = preview->toDos().rows()->toDoRow(row);
    // A row without its own path belongs to the note on show. Filling it in here gives taken,
    // takesAny and the menu the same answer.
    if (toDo.notePath.isEmpty()) {
        toDo.notePath = preview->shownPath();
    }
    return toDo;
}

// True means that the caller must stop, and the user has been told why by then. Since it can put
// up a dialog, callers run it after their silent checks.
bool MainWindowRowCommands::refused(const Taken& rows) const
{
    for (const QString& path : rows.paths) {
        // The search ends at the first note held by a note window, so one question is asked even
        // when several are open.
        QWidget* window = m_app.CheckForThisNoteWindow(path);
        if (!window) {
            continue;
        }
        QApplication::beep();
        ChoiceRequest question;
        question.message = openNoteMessage(window->windowTitle());
        question.explanation = openNoteExplanation();
        question.buttons = { { Answer::ShowNote, tr("Show Note") }, { Answer::Cancel, tr("Cancel") } };
        question.cancelButton = Answer::Cancel;
        question.icon = DialogIcon::Caution;
        // Show Note brings the window forward but does not let the command go on: either answer
        // leads to the same refusal.
        if (m_app.dialogs().choose(question) == Answer::ShowNote) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        return true;
    }
    // Without the key the note's fields could be neither read nor sealed again.
    if (rows.encrypted && !m_app.noteCipher().isUnlocked()) {
        QApplication::beep();
        NoticeRequest notice;
        notice.message = SaveInteraction::lockedMessage();
        notice.icon = DialogIcon::Caution;
        m_app.dialogs().showNotice(notice);
        return true;
    }
    return false;
}

bool MainWindowRowCommands::start(const Taken& rows,
                                  std::function<NoteEdit::Change(const QList<BulkChanges::ToDoRow>&)> change)
{
    // One change per note, so a note with several selected to-dos is saved once.
    QHash<QString, NoteEdit::Change> changes;
    // The keys are case-folded paths, as Taken::add made them. The job is given the paths as
    // spelled in the rows, so the lookup below has to fold them again to find its change.
    for (auto it = rows.rows.cbegin(); it != rows.rows.cend(); ++it) {
        changes.insert(it.key(), change(it.value()));
    }
    // A null job means that none was started, and the caller gets false. True tells that the job
    // has begun, not that the notes are written.
    return m_window.bulk().startJob(rows.paths,
                                    [changes](const QString& path) {
                                        // Every path is one of the rows' notes; none stands for a change of no to-do.
                                        return changes.value(path.toCaseFolded(), NoteEdit::SetToDoDue {});
                                    },
                                    {})
        != nullptr;
}

bool MainWindowRowCommands::setPriority(List list, const QString& word)
{
    const Taken rows = taken(list);
    // An unknown word is turned away before refused, so it fails without a beep or a dialog.
    if (rows.paths.isEmpty() || BulkChanges::priorityWord(word).isEmpty() || refused(rows)) {
        return false;
    }
    return start(rows, [word](const QList<BulkChanges::ToDoRow>& noteRows) {
        return NoteEdit::SetToDoPriority { noteRows, word };
    });
}

// An empty day is passed into the change as it is. The drop handler never sends one, since it
// stops when no day comes out of the drop.
bool MainWindowRowCommands::setDueDate(List list, const std::optional<QDate>& day)
{
    const Taken rows = taken(list);
    if (rows.paths.isEmpty() || refused(rows)) {
        return false;
    }
    return start(rows, [day](const QList<BulkChanges::ToDoRow>& noteRows) {
        return NoteEdit::SetToDoDue { noteRows, day };
    });
}

bool MainWindowRowCommands::askDueDate(List list)
{
    const Taken rows = taken(list);
    if (rows.paths.isEmpty() || refused(rows)) {
        return false;
    }
    // The calendar opens without waiting, so true here means that the first question is up and not
    // that a date was set.
    askDueDateFrom(rows, 0);
    return true;
}

// Two rows for ":A.txt" and ":a.txt" give one entry in paths, spelled as the first row had it, one
// key in rows with both to-dos under it, and two entries in inTableOrder.
void MainWindowRowCommands::Taken::add(const QString& path, const BulkChanges::ToDoRow& row)
{
    const QString folded = path.toCaseFolded();
    if (!rows.contains(folded)) {
        paths.append(path);
    }
    rows[folded].append(row);
    inTableOrder.append({ path, row });
}

// Asks for one to-do at a time, calling itself from the finished handler with the next index. With
// three to-dos, a cancel on the first and a date on the second, the first stays as it was and the
// second and third get that date. Cancelling all three changes nothing.
void MainWindowRowCommands::askDueDateFrom(const Taken& rows, int first)
{
    const QList<TakenRow>& ordered = rows.inTableOrder;
    if (first >= ordered.size()) {
        return;
    }
    // A to-do without a due date starts the calendar on today.
    const std::optional<QDate> due = ToDoDropTarget::dateOfKey(ordered.at(first).row.dueKey);
    // The key's date 9999-01-01 counts as no due date; without this test the calendar would open
    // in that year.
    const QDate opening = due && *due != QDate(9999, 1, 1) ? *due : QDate::currentDate();
    auto* dialog = new DateTimeControlDialog(&m_window, &m_window);
    dialog->handOver(opening.startOfDay());
    dialog->placeAtPointer(QCursor::pos());
    // rows is captured by value because the caller's Taken is gone by the time the dialog
    // finishes.
    connect(dialog, &QDialog::finished, this, [this, dialog, rows, first] {
        dialog->deleteLater();
        // This refers into the dialog. deleteLater waits until control is back in the event loop,
        // so the reference holds to the end of this handler.
        const std::optional<QDateTime>& chosen = dialog->selectedDateTime();
        if (!dialog->OKBtnPressed() || !chosen || !chosen->isValid()) {
            // Cancel leaves this to-do as it is and asks again for the next one.
            askDueDateFrom(rows, first + 1);
            return;
        }
        // The chosen date goes to this to-do and every one after it.
        Taken rest;
        // The remaining rows are added anew, so paths and the grouping by note cover just these,
        // and notes whose to-dos were all skipped are not saved.
        for (qsizetype i = first; i < rows.inTableOrder.size(); ++i) {
            rest.add(rows.inTableOrder.at(i).path, rows.inTableOrder.at(i).row);
        }
        std::sort(rest.paths.begin(), rest.paths.end());
        // The flag is kept for the selection as a whole and not per row, so it is carried over
        // rather than worked out again.
        rest.encrypted = rows.encrypted;
        // A note window may have opened while the calendar was up.
        if (refused(rest)) {
            return;
        }
        start(rest, [day = chosen->date()](const QList<BulkChanges::ToDoRow>& noteRows) {
            return NoteEdit::SetToDoDue { noteRows, day };
        });
    });
    dialog->open();
}

QList<ToDoDropTarget::Row> MainWindowRowCommands::dropRows() const
{
    QList<ToDoDropTarget::Row> targets;
    BrowserPane* browser = m_window.browserPane();
    if (!browser) {
        return targets;
    }
    const DetailsRows& rows = browser->detailsRows();
    const QList<int> selected = GetSelectedRowNumbers(browser->detailsTable());
    // Every row of the table gets an entry, also those that are not to-dos, so an index in the
    // result equals the table's row number and the insertion row can be compared with it.
    for (int row = 0; row < rows.rowTotal(); ++row) {
        const bool isToDo = !rows.cellText(row, DetailsColumn::ToDoPath).isEmpty();
        // A row that is no to-do has an empty key and never counts as selected, even when it is
        // highlighted.
        targets.append({ isToDo ? rows.cellText(row, DetailsColumn::DueKey) : QString(),
                         isToDo,
                         isToDo && selected.contains(row) });
    }
    return targets;
}

bool MainWindowRowCommands::dropOnToDoView(int newPosition)
{
    const std::optional<QDate> day = ToDoDropTarget::dueDate(dropRows(), newPosition, m_window.state().ToDoFlag);
    // A drop that yields no day changes nothing and returns false. Otherwise the new date goes to
    // all the selected to-dos, through the same checks as the menu command.
    return day && setDueDate(List::Details, day);
}

bool MainWindowRowCommands::DetailsTable_DragReorderRows(int insertionRow)
{
    // The view reports the row at which the drop was inserted; that is first converted into the
    // position dropOnToDoView expects.
    return dropOnToDoView(ToDoDropTarget::newPositionOf(dropRows(), insertionRow));
}

bool MainWindowRowCommands::answers(Command command, List list) const
{
    // No index loading and no bulk job under way: the commands that depend on this start a job or
    // change a note's to-dos.
    const bool idle = !m_window.state().isIndexLoading && !m_window.bulk().isBusy();
    if (command == Command::EditToDo) {
        // Offered even without a usable row or while a job runs; EditMainWindowToDo returns
        // quietly when it finds nothing to edit.
        return true;
    }
    if (command == Command::DueDate || !priorityOf(command).isEmpty()) {
        return idle && takesAny(list);
    }
    // From here on the commands belong to the preview's list. This must come after the checks
    // above, which serve both lists.
    if (list == List::Details) {
        return false;
    }
    // The preview list's other entries, as its menu offers them.
    const ShownNoteState& shown = *m_window.shownNote();
    switch (command) {
    case Command::EditNote:
        return shown.CurrentNoteItem.has_value();
    case Command::NewToDo:
        return shown.CurrentNoteItem.has_value() && idle;
    case Command::Delete:
        return idle;
    default:
        return false;
    }
}

bool MainWindowRowCommands::run(Command command, List list)
{
    // Checked again although the menu did so when it was filled, since a job or a loading index
    // may have begun while the menu was open.
    if (!answers(command, list)) {
        return false;
    }
    const QString priority = priorityOf(command);
    if (!priority.isEmpty()) {
        return setPriority(list, priority);
    }
    QTreeView* box = m_preview.toDos().listBox();
    switch (command) {
    case Command::DueDate:
        return askDueDate(list);
    case Command::EditToDo:
        m_window.quickToDo().EditMainWindowToDo(list);
        // Tells that the command was taken, whether or not a window came up.
        return true;
    case Command::EditNote: {
        // The current row counts here and not the selection. Without one, an empty text is passed
        // and the note opens all the same.
        const int current = box->currentIndex().isValid() ? box->currentIndex().row() : -1;
        m_window.noteWindows().EditNote_Preface(current >= 0 ? previewRow(current).toDo.todoText : QString());
        return true;
    }
    case Command::NewToDo:
        // answers has found CurrentNoteItem set, so there is a note to dereference.
        m_window.quickToDo().HandleExpressToDo(*m_window.shownNote()->CurrentNoteItem, List::Preview, false);
        return true;
    case Command::Delete: {
        QList<ToDoRow> rows;
        // The to-dos themselves are collected, with their note paths, so the removal does not
        // depend on row numbers that shift as rows go.
        for (const int row : GetSelectedRowNumbers(box)) {
            rows.append(previewRow(row));
        }
        return m_window.toDos().removeFromPreviewRows(rows);
    }
    default:
        return false;
    }
}

DetailsMenuContent::Click
MainWindowRowCommands::windowClick(MainWindow& window, const App& app, DetailsMenuContent::List list)
{
    DetailsMenuContent::Click c;
    c.list = list;
    c.toDoView = window.state().ToDoFlag;
    c.loading = window.state().isIndexLoading;
    c.detailsDateColumn = app.DetailsDateCol;
    c.noteShown = window.shownNote()->CurrentNoteItem.has_value();
    const QString shownPath = window.shownNote()->CurrentFilePath;
    // With no note shown or an empty path, no note window is looked for and the result is false.
    c.shownNoteInWindow = c.noteShown && !shownPath.isEmpty() && app.CheckForThisNoteWindow(shownPath);
    return c;
}

DetailsMenuContent::Click MainWindowRowCommands::previewClick() const
{
    DetailsMenuContent::Click c = windowClick(m_window, m_app, DetailsMenuContent::List::ToDoListBox);
    QTreeView* box = m_preview.toDos().listBox();
    // The count covers the whole selection, while the path, text and priority below describe the
    // current row alone.
    c.selectedRows = int(GetSelectedRowNumbers(box).size());
    if (box->currentIndex().isValid()) {
        const ToDoRow current = previewRow(box->currentIndex().row());
        c.rowPath = current.notePath;
        c.toDoText = current.toDo.todoText;
        // The menu compares against the form the priority has in a table cell, so the stored value
        // is converted to bullets.
        c.priorityCell = ToDoPriority::bulletsOf(current.toDo.priority);
    }
    c.noteOpenElsewhere = !c.rowPath.isEmpty() && m_app.CheckForThisNoteWindow(c.rowPath);
    return c;
}

bool MainWindowRowCommands::ToDoListBox_ContextMenu()
{
    QTreeView* box = m_preview.toDos().listBox();
    // The request arrives queued, so the selection may have gone since the press; the menu needs
    // both a selection and a current row.
    if (GetSelectedRowNumbers(box).isEmpty() || !box->currentIndex().isValid()) {
        return false;
    }
    const std::vector<SearchMenuEntry> entries = DetailsMenuContent::HandleCMMenuItems(previewClick());
    if (entries.empty()) {
        return false;
    }
    auto menu = std::make_unique<QMenu>(&m_window);
    menu->setObjectName(QStringLiteral("ToDoListBoxContextMenu"));
    std::vector<Command> commands;
    RowMenuFill::fill(*menu, entries, [&](QAction& action, const SearchMenuEntry& entry) {
        const std::optional<Command> command = DetailsMenuContent::commandOf(entry);
        // An entry is enabled when the menu's content allows it, it maps to a command, and answers
        // accepts that command now.
        action.setEnabled(entry.enabled && command && answers(*command, List::Preview));
        if (command) {
            // The index is taken before the command is appended, so the first command gets 0.
            // Entries without a command get no property and cannot lead to a run.
            action.setProperty(kEntryIndex, int(commands.size()));
            commands.push_back(*command);
        }
    });
    const QPoint at = QCursor::pos();
    // menuExec, when set, takes the place of the blocking menu and returns the chosen action
    // itself.
    const QAction* chosen = menuExec ? menuExec(*menu, at) : menu->exec(at);
    const QVariant chosenIndex = chosen ? chosen->property(kEntryIndex) : QVariant();
    const int index = chosenIndex.isValid() ? chosenIndex.toInt() : -1;
    // The index is read before this, since the actions go with the menu. The menu is gone before
    // run, which may open a dialog of its own.
    menu.reset();
    if (index >= 0 && index < int(commands.size())) {
        run(commands.at(size_t(index)), List::Preview);
    }
    // True means that a menu was shown, also when it was closed without a choice.
    return true;
}
