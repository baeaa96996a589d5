/*
 * Runs commands on selected rows of a real main window and checks the outcome in the note files.
 * Started opens the window, imports a few notes from files, and offers helpers that select rows by
 * their text and read notes back from disk. A test picks rows, starts a command through a menu, a
 * button, a drop or a direct call, answers what is asked, and then compares files, index and
 * selection. To-do rows can be picked only after the to-do view is on, and where a command starts
 * a bulk job the files are compared after that job has ended.
 */
#include "core/browser/DetailsColumn.h"
#include "core/browser/DetailsMenuContent.h"
#include "core/mainwin/BottomBarGeometry.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/ToDoViewSwitch.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoTick.h"
#include "gui/app/App.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/DetailsContextMenu.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowRowCommands.h"
#include "gui/mainwin/MainWindowToDos.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/ui/dialogs/DateTimeControlDialog.h"
#include "support/BrowserClicks.h"
#include "support/IndexTestNotes.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

using IndexTestNotes::toDo;
using Command = DetailsMenuContent::Command;
using List = MainWindowRowCommands::List;

NoteItem noteWith(const QString& title, const QList<ToDoObject>& toDos)
{
    NoteItem note = IndexTestNotes::note(0, QStringLiteral("Work"), title, QStringLiteral(":Work:Elsewhere:x.Quillmo"));
    note.ToDos = toDos;
    note.ToDoState = ToDoTick::stateOf(toDos);
    return note;
}

// A new user's start with Alpha (a, b, and c due 5/10/2024) and Beta (d)
// brought in from files, the strip on All.
struct Started : MainWindowStart
{
    // Holds the files to import, apart from the app's own notes folder, and is removed with them
    // when Started goes.
    QTemporaryDir outside;
    // Borrowed from the scratch setup and null until start() has opened the window. stored()
    // dereferences it, so nothing can be read back before a start that succeeded.
    ScriptedDialogs* dialogs = nullptr;

    bool start() { return start(standardNotes()); }
    static QList<NoteItem> standardNotes()
    {
        // Only c has a date. Dated to-dos list before undated ones in the to-do view, so these
        // rows come out as c, a, b, which several expectations below depend on.
        return { noteWith(QStringLiteral("Alpha"),
                          { toDo("a", false), toDo("b", false), toDo("c", false, "5/10/2024") }),
                 noteWith(QStringLiteral("Beta"), { toDo("d", false) }) };
    }
    bool start(const QList<NoteItem>& notes)
    {
        if (!openWindow()) {
            return false;
        }
        dialogs = scratch.dialogs;
        // Notes are brought in only when the window is open and the index has finished loading,
        // since pathOf later finds them through that index.
        if (!QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        // The title doubles as the name of the import file, so the titles passed in must differ
        // from each other and be usable as file names.
        for (const NoteItem& note : notes) {
            const QString path = outside.filePath(note.Title + QStringLiteral(".Quillmo"));
            TestFiles::write(path, NoteFileWriter::document(note, {}));
            app().Event_OpenDocument(path);
        }
        BrowserTableState all;
        all.status = 3;
        main->browser().SetTableState(all);
        main->activateWindow();
        // A notice at this point would come from the start or an import, so it fails the start. A
        // later check that no notice was shown then speaks for the tested command alone.
        return QTest::qWaitForWindowActive(main) && dialogs->notices.isEmpty();
    }

    QTreeView* details() const { return main->browserPane()->detailsTable(); }
    MainWindowRowCommands& rows() const { return main->rowCommands(); }

    // Looks the title up in the index by exact match and returns the first hit, or an empty string
    // when there is none. Stored paths are divided by colons and begin with one, so a caller turns
    // ":Work:x" into "/Work/x" before adding it to the docs folder. Once a note has been
    // duplicated two entries share its title, so the source's path must be fetched beforehand.
    QString pathOf(const QString& title) const
    {
        for (const dObjectPtr& entry : main->loading().thisIndex()->dList()) {
            if (entry->tName == title) {
                return entry->Path;
            }
        }
        return QString();
    }
    // Reads the file anew at each call, so the answer is what was written to disk and not what the
    // table or the index holds.
    std::optional<NoteItem> stored(const QString& title) const
    {
        return NoteFileReader(app().QuillmarDocsPath, *dialogs).MakeNoteItemFromXML(pathOf(title), true);
    }
    // Each to-do of the note's file as "text|due|priority".
    QStringList storedToDos(const QString& title) const
    {
        const std::optional<NoteItem> note = stored(title);
        if (!note) {
            // A marker in place of an empty list, so that a failed comparison tells an unreadable
            // file from a note without to-dos.
            return { QStringLiteral("<unreadable>") };
        }
        QStringList texts;
        for (const ToDoObject& item : note->ToDos) {
            // An unset field leaves its place empty: a reads "a||Low" and c reads
            // "c|5/10/2024|Low".
            texts.append(QStringList { item.todoText, item.dueDate, item.priority }.join(QLatin1Char('|')));
        }
        return texts;
    }
    // The counter goes up by one with each write of the note, so comparing it before and after a
    // command tells how often the file was written. An unreadable note gives -1.
    qint32 saveCtr(const QString& title) const
    {
        const std::optional<NoteItem> note = stored(title);
        return note ? note->SaveCtr : -1;
    }

    // Turns the table's rows from notes into to-dos. viewRow, selectRows and selectedTexts look
    // for to-do texts, so they are of use only after this call.
    void showToDoView() const { main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On); }
    // Gives the first row with that text, or -1 when none has it. For to-dos that read alike it
    // cannot tell one from the other.
    int viewRow(const QString& text) const
    {
        return int(BrowserClicks::rowsOf(details(), DetailsColumn::DueDateOrText).indexOf(text));
    }
    // The texts come in the order of the table's rows, not of the clicks: clicking c and then d
    // gives d, c when d stands higher.
    QStringList selectedTexts() const
    {
        QStringList texts;
        for (const int row : GetSelectedRowNumbers(details())) {
            texts.append(details()->model()->index(row, DetailsColumn::DueDateOrText).data().toString());
        }
        return texts;
    }
    // The plain first click drops an earlier selection and the Ctrl clicks add to it. The row
    // clicked last becomes the current one, which the double-click test relies on.
    void selectRows(const QStringList& texts) const
    {
        for (int i = 0; i < texts.size(); ++i) {
            BrowserClicks::clickRow(details(), viewRow(texts.at(i)), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    // The preview shows the note; its to-do list has these rows selected.
    void selectInPreview(const QString& title, const QStringList& texts) const
    {
        // The click puts the note into the preview, so the to-do model is read only afterwards.
        BrowserClicks::clickRow(details(), BrowserClicks::rowsOf(details(), DetailsColumn::Title).indexOf(title));
        QTreeView* box = main->controls().ToDoListBox;
        const ToDoListModel* model = main->previewPane()->toDos().rows();
        // Whatever was selected before goes first, so that in the end exactly the rows with the
        // given texts are selected.
        box->selectionModel()->clear();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (texts.contains(ToDoListCell::cell(model->rowCells(row), ToDoListCell::Text))) {
                box->selectionModel()->select(box->model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
                // A current row is set as well, as a user's click would do. NoUpdate keeps that
                // from changing the rows selected so far.
                box->selectionModel()->setCurrentIndex(box->model()->index(row, 0), QItemSelectionModel::NoUpdate);
            }
        }
    }
    bool jobEnds() const
    {
        // The spy is in place before the busy check, so the end of a running job cannot slip by.
        // With no job running the result is true at once, so this does not prove that one ran; the
        // tests see that from the files. A job that takes more than ten seconds gives false.
        QSignalSpy finished(&main->bulk(), &MainWindowBulk::jobFinished);
        return main->bulk().isBusy() ? finished.wait(10000) : true;
    }
};

// Chooses the action of that name from the menu shown, and keeps what it offered.
struct MenuChoice
{
    // Compared with the action's object name, not with the text shown.
    QString name;
    // Names of the enabled actions seen so far. Calls add to the list without clearing it, and
    // actions without an object name are left out.
    QStringList enabled;

    // Takes the place of showing the menu and waiting for the user. The search goes through
    // children at any depth, so actions in submenus are found too. A disabled action is returned
    // as well, so a test that cares must look in enabled. Without a match the result is null, as
    // when a menu is closed without a choice. It has to be handed over with std::ref, or the names
    // would be gathered in a copy.
    QAction* operator()(QMenu& menu, const QPoint&)
    {
        QAction* chosen = nullptr;
        for (QAction* action : menu.findChildren<QAction*>()) {
            if (action->isEnabled() && !action->objectName().isEmpty()) {
                enabled.append(action->objectName());
            }
            if (action->objectName() == name) {
                chosen = action;
            }
        }
        return chosen;
    }
};

// The note windows open, by the titles of their notes, in order.
QStringList openNoteTitles()
{
    QStringList titles;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden note windows are passed over, so a window that was made but never shown does not
        // count as open.
        if (auto* window = qobject_cast<NoteWindow*>(widget); window && window->isVisible()) {
            titles << window->controls().theTitle->currentText();
        }
    }
    // Qt promises no order for top-level widgets, so the titles are sorted to make the comparison
    // steady.
    titles.sort();
    return titles;
}

// The to-dos selected in a note window's list.
QStringList selectedToDosOf(NoteWindow* window)
{
    auto* list = window->findChild<QTreeView*>(QStringLiteral("ToDoListBox"));
    QStringList texts;
    if (!list) {
        // A window without such a list looks the same as one with nothing selected.
        return texts;
    }
    // Only rows selected across their whole width are returned, each as its index in the Text
    // column.
    for (const QModelIndex& index : list->selectionModel()->selectedRows(ToDoListCell::Text)) {
        texts << index.data().toString();
    }
    return texts;
}

// Deleting a window deletes its own top-level children: they are watched, not listed.
void closeNoteWindows()
{
    // The windows are gathered first and deleted in a second pass, because deleting one changes
    // the set of top-level widgets.
    QList<QPointer<NoteWindow>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<NoteWindow*>(widget)) {
            windows << window;
        }
    }
    for (const QPointer<NoteWindow>& window : std::as_const(windows)) {
        // A window that already went down with its parent has left a null pointer here, and
        // deleting null does nothing.
        delete window.data();
    }
}

} // namespace

// Each test sets up its own Started on the stack, so no notes, windows or answers are meant to
// pass from one test to the next. Slots ending in _data supply the rows for the slot of the same
// name.
class TestRowCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priorityFromTheViewsMenu();
    void jobKeepsTheSelectedToDoNotOneAlike();
    void dueDateAsksOnce();
    void dueDateCancelAsksForTheNext();
    void dueDateAsksInTheTablesOrder();
    void doubleClickOpensEverySelectedToDosNote();
    void editButtonSelectsTheToDo();
    void dropOnNoDueDateClears();
    void openNoteRefuses_data();
    void openNoteRefuses();
    void previewListMenu_data();
    void previewListMenu();
    void duplicatesMatchTheirSources();
    void duplicateAsksAboutAttachments_data();
    void duplicateAsksAboutAttachments();
};

// "High" on three to-dos of one note: the note is written once.
void TestRowCommands::priorityFromTheViewsMenu()
{
    Started s;
    QVERIFY(s.start());
    // Both counters are read before the command: Alpha's must rise by exactly one and Beta's must
    // not move.
    const qint32 alpha = s.saveCtr(QStringLiteral("Alpha"));
    const qint32 beta = s.saveCtr(QStringLiteral("Beta"));
    s.showToDoView();
    s.selectRows({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    auto* rowMenu = s.main->findChild<DetailsContextMenu*>();
    QVERIFY(rowMenu);
    MenuChoice choice { QStringLiteral("High"), {} };
    // std::ref keeps choice itself in use, so choice.enabled can be looked at after the menu has
    // run.
    rowMenu->menuExec = std::ref(choice);
    QVERIFY(rowMenu->HandleCMMenuItems(QStringLiteral("DetailsTable")));
    // Setting a date is offered with several to-dos selected, not just with one.
    QVERIFY(choice.enabled.contains(QStringLiteral("Due Date...")));
    QVERIFY(s.jobEnds());
    QCOMPARE(s.storedToDos(QStringLiteral("Alpha")), QStringList({ "a||High", "b||High", "c|5/10/2024|High" }));
    // Three to-dos changed but the counter rose by one, so the changes went into a single write.
    QCOMPARE(s.saveCtr(QStringLiteral("Alpha")), alpha + 1);
    QCOMPARE(s.saveCtr(QStringLiteral("Beta")), beta);
    // The view is built again from the saved notes.
    const int row = s.viewRow(QStringLiteral("b"));
    // Three bullets are how the Priority column shows High.
    QCOMPARE(s.details()->model()->index(row, DetailsColumn::Priority).data().toString(),
             QStringLiteral("\u2022\u2022\u2022"));
    // The same three to-dos are selected after the rebuild, listed in table order with the dated c
    // first.
    QCOMPARE(s.selectedTexts(), QStringList({ "c", "a", "b" }));
    QVERIFY(s.dialogs->notices.isEmpty());
}

// Two to-dos of a note read alike in the view; the selection after a job
// stays on the one that was selected, by its place in the note.
void TestRowCommands::jobKeepsTheSelectedToDoNotOneAlike()
{
    Started s;
    // Both to-dos have the text a and only the second has a date, so text alone cannot identify
    // the selected one.
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("a", false), toDo("a", false, "5/10/2024") }) }));
    s.showToDoView();
    // The dated one lists first; the undated one, first in the note, is chosen.
    const QStringList texts = BrowserClicks::rowsOf(s.details(), DetailsColumn::DueDateOrText);
    const int undated = int(texts.lastIndexOf(QStringLiteral("a")));
    // Makes sure that two rows with this text are listed; with only one, both searches would give
    // the same row.
    QVERIFY(undated > texts.indexOf(QStringLiteral("a")));
    BrowserClicks::clickRow(s.details(), undated);
    auto* rowMenu = s.main->findChild<DetailsContextMenu*>();
    QVERIFY(rowMenu);
    MenuChoice choice { QStringLiteral("High"), {} };
    rowMenu->menuExec = std::ref(choice);
    QVERIFY(rowMenu->HandleCMMenuItems(QStringLiteral("DetailsTable")));
    QVERIFY(s.jobEnds());
    // Only the undated to-do, first in the note, became High; the dated one keeps Low.
    QCOMPARE(s.storedToDos(QStringLiteral("Alpha")), QStringList({ "a||High", "a|5/10/2024|Low" }));
    const QList<int> selected = GetSelectedRowNumbers(s.details());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(s.details()->model()->index(selected.first(), DetailsColumn::Priority).data().toString(),
             QStringLiteral("\u2022\u2022\u2022"));
    // This is the key the table gives a to-do without a date, and it sorts after any real date
    // used here. It shows that the selected row is the undated a.
    QCOMPARE(s.details()->model()->index(selected.first(), DetailsColumn::DueKey).data().toString(),
             QStringLiteral("9999-01-01"));
}

// One question for three to-dos of two notes; each note written once.
void TestRowCommands::dueDateAsksOnce()
{
    Started s;
    QVERIFY(s.start());
    const qint32 alpha = s.saveCtr(QStringLiteral("Alpha"));
    s.showToDoView();
    s.selectRows({ QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d") });
    // The call returns while the question is still open; the job begins only after the dialog has
    // been answered.
    QVERIFY(s.rows().run(Command::DueDate, List::Details));
    const QList<DateTimeControlDialog*> asked = s.main->findChildren<DateTimeControlDialog*>();
    QCOMPARE(asked.size(), 1);
    // Puts the date into the dialog as its value; the click on OK then applies it.
    asked.first()->handOver(QDateTime(QDate(2008, 3, 7), QTime(0, 0)));
    QTest::mouseClick(asked.first()->findChild<QToolButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    QVERIFY(s.jobEnds());
    // The old date of c is replaced, and b, which was not selected, stays without one.
    QCOMPARE(s.storedToDos(QStringLiteral("Alpha")), QStringList({ "a|3/7/2008|Low", "b||Low", "c|3/7/2008|Low" }));
    QCOMPARE(s.storedToDos(QStringLiteral("Beta")), QStringList({ "d|3/7/2008|Low" }));
    QCOMPARE(s.saveCtr(QStringLiteral("Alpha")), alpha + 1);
    // The dialog may remain a child of the window until the event loop has run, so its removal is
    // waited for.
    QTRY_VERIFY(s.main->findChildren<DateTimeControlDialog*>().isEmpty());
    QVERIFY(s.dialogs->notices.isEmpty());
}

// Cancel skips a to-do and asks for the next; a note none of whose to-dos got the date is not written.
void TestRowCommands::dueDateCancelAsksForTheNext()
{
    Started s;
    QVERIFY(s.start());
    const qint32 alpha = s.saveCtr(QStringLiteral("Alpha"));
    s.showToDoView();
    // Both are undated and a stands first, so the first question is about Alpha's to-do and the
    // second about Beta's.
    s.selectRows({ QStringLiteral("a"), QStringLiteral("d") });
    QVERIFY(s.rows().run(Command::DueDate, List::Details));
    QList<DateTimeControlDialog*> asked = s.main->findChildren<DateTimeControlDialog*>();
    QCOMPARE(asked.size(), 1);
    QTest::mouseClick(asked.first()->findChild<QToolButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
    // Cancelling the first question starts no job, as there is nothing to write yet.
    QVERIFY(!s.main->bulk().isBusy());
    // The next to-do asks again, in a dialog of its own.
    QTRY_COMPARE(s.main->findChildren<DateTimeControlDialog*>().size(), 1);
    // Fetched again, because the earlier list holds the dialog that was cancelled.
    asked = s.main->findChildren<DateTimeControlDialog*>();
    QVERIFY(asked.first()->isVisible());
    asked.first()->handOver(QDateTime(QDate(2008, 3, 7), QTime(0, 0)));
    QTest::mouseClick(asked.first()->findChild<QToolButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    QVERIFY(s.jobEnds());
    QCOMPARE(s.storedToDos(QStringLiteral("Alpha")), QStringList({ "a||Low", "b||Low", "c|5/10/2024|Low" }));
    // The counter did not move, so Alpha was not even rewritten with the same contents.
    QCOMPARE(s.saveCtr(QStringLiteral("Alpha")), alpha);
    QCOMPARE(s.storedToDos(QStringLiteral("Beta")), QStringList({ "d|3/7/2008|Low" }));
    QTRY_VERIFY(s.main->findChildren<DateTimeControlDialog*>().isEmpty());
}

// Several to-dos are asked about as the table lists them, whichever note
// holds them: Done at once gives the first row's date to every one.
void TestRowCommands::dueDateAsksInTheTablesOrder()
{
    Started s;
    QVERIFY(s.start());
    s.showToDoView();
    // The first round gives d the date 1/3/2000. That is earlier than the 5/10/2024 of c, so
    // Beta's row moves above Alpha's although Alpha was brought in first.
    s.selectRows({ QStringLiteral("d") });
    QVERIFY(s.rows().run(Command::DueDate, List::Details));
    QList<DateTimeControlDialog*> asked = s.main->findChildren<DateTimeControlDialog*>();
    QCOMPARE(asked.size(), 1);
    asked.first()->handOver(QDateTime(QDate(2000, 1, 3), QTime(0, 0)));
    QTest::mouseClick(asked.first()->findChild<QToolButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    QVERIFY(s.jobEnds());
    QTRY_VERIFY(s.main->findChildren<DateTimeControlDialog*>().isEmpty());
    // Beta's to-do now stands before Alpha's in the table.
    s.selectRows({ QStringLiteral("c"), QStringLiteral("d") });
    // The clicks went to c and then d, but the selection is reported in the table's order. This
    // has to hold before the question below can prove anything.
    QCOMPARE(s.selectedTexts(), QStringList({ "d", "c" }));
    QVERIFY(s.rows().run(Command::DueDate, List::Details));
    asked = s.main->findChildren<DateTimeControlDialog*>();
    QCOMPARE(asked.size(), 1);
    // No date is handed over this time, so OK applies the one the dialog opened with. Had c been
    // asked about first, both would have ended up with 5/10/2024 instead of 1/3/2000.
    QTest::mouseClick(asked.first()->findChild<QToolButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    QVERIFY(s.jobEnds());
    QCOMPARE(s.storedToDos(QStringLiteral("Beta")), QStringList({ "d|1/3/2000|Low" }));
    QCOMPARE(s.storedToDos(QStringLiteral("Alpha")), QStringList({ "a||Low", "b||Low", "c|1/3/2000|Low" }));
    QTRY_VERIFY(s.main->findChildren<DateTimeControlDialog*>().isEmpty());
}

// A double-click on a to-do with others selected opens the note of each.
void TestRowCommands::doubleClickOpensEverySelectedToDosNote()
{
    Started s;
    QVERIFY(s.start());
    s.showToDoView();
    s.selectRows({ QStringLiteral("a"), QStringLiteral("d") });
    QTreeView* details = s.details();
    // As the table reports a double-click on the current row.
    Q_EMIT details->doubleClicked(details->currentIndex());
    QTRY_COMPARE(openNoteTitles(), QStringList({ "Alpha", "Beta" }));
    // openNoteTitles sees the note windows of the whole process, so one left open would turn up in
    // a later test.
    closeNoteWindows();
}

// The bottom bar's Edit in the to-do view opens the shown note with the row's to-do selected.
void TestRowCommands::editButtonSelectsTheToDo()
{
    Started s;
    QVERIFY(s.start());
    s.showToDoView();
    s.selectRows({ QStringLiteral("b") });
    // The preview follows the selection with some delay. Edit opens the note shown there, so the
    // click has to wait until Alpha's path appears.
    QTRY_COMPARE(s.main->controls().previewPanePath->text(), s.pathOf(QStringLiteral("Alpha")));
    const MainWindowControls& c = s.main->controls();
    // The bottom bar is clicked as one widget, so the place of its Edit button is computed from
    // the canvas width and the click goes to the middle of it.
    const QPoint at = BottomBarGeometry::slotRect(BottomBarGeometry::Button::Edit, c.NotesCanvas->width()).center();
    QTest::mouseClick(c.BottomBar, Qt::LeftButton, {}, at);
    QTRY_COMPARE(openNoteTitles(), QStringList({ "Alpha" }));
    NoteWindow* window = nullptr;
    // The title check above found exactly one visible note window, so the one picked here is
    // Alpha's.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* open = qobject_cast<NoteWindow*>(widget); open && open->isVisible()) {
            window = open;
        }
    }
    QVERIFY(window);
    QCOMPARE(selectedToDosOf(window), QStringList({ "b" }));
    closeNoteWindows();
}

// Dragged under "No Due Date", a dated to-do loses its date: the drop as the
// table hands it to its model, in front of the first to-do of that group.
void TestRowCommands::dropOnNoDueDateClears()
{
    Started s;
    QVERIFY(s.start());
    // The table of notes only lets rows be dragged out. Switching to the to-do view, checked
    // below, makes it take drops as well.
    QCOMPARE(s.details()->dragDropMode(), QAbstractItemView::DragOnly);
    s.showToDoView();
    QCOMPARE(s.details()->dragDropMode(), QAbstractItemView::DragDrop);
    s.selectRows({ QStringLiteral("c") });
    const int onto = s.viewRow(QStringLiteral("a"));
    // c must stand above a, which shows that the drop lands in a later group than the one c comes
    // from.
    QVERIFY(onto > s.viewRow(QStringLiteral("c")));
    QAbstractItemModel* model = s.details()->model();
    // mimeData hands its object over to the caller, so the pointer owns it and frees it at the end
    // of the test.
    std::unique_ptr<QMimeData> dragged(model->mimeData({ model->index(s.viewRow(QStringLiteral("c")), 0) }));
    QVERIFY(dragged);
    QVERIFY(model->canDropMimeData(dragged.get(), Qt::MoveAction, onto, 0, QModelIndex()));
    // Set up before the drop, so a job that ends during the call is seen too. Unlike jobEnds, the
    // wait below also fails when no job was started.
    QSignalSpy finished(&s.main->bulk(), &MainWindowBulk::jobFinished);
    // The model moves nothing itself, so the table takes no row away.
    QVERIFY(!model->dropMimeData(dragged.get(), Qt::MoveAction, onto, 0, QModelIndex()));
    QVERIFY(finished.wait(10000));
    QCOMPARE(s.storedToDos(QStringLiteral("Alpha")), QStringList({ "a||Low", "b||Low", "c||Low" }));
    // The moved to-do is still the one selected, in its new group.
    QCOMPARE(s.selectedTexts(), QStringList({ "c" }));
}

// Both answers have to leave the notes alone; Show Note must also bring the open window to the
// front.
void TestRowCommands::openNoteRefuses_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Cancel") << Answer::Cancel;
    QTest::newRow("Show Note") << Answer::ShowNote;
}

// One affected note open in a note window: no note changes, not even the others.
void TestRowCommands::openNoteRefuses()
{
    QFETCH(Answer, answer);
    Started s;
    QVERIFY(s.start());
    // Despite its name, alpha holds the bytes of Beta's file. Beta is the selected note that is
    // not open, and these bytes show later that it was left alone too.
    const QByteArray alpha = TestFiles::contents(
        s.app().QuillmarDocsPath + s.pathOf(QStringLiteral("Beta")).replace(QLatin1Char(':'), QLatin1Char('/')));
    // A QPointer, so the checks after the command would notice if the window had been destroyed
    // meanwhile.
    QPointer<NoteWindow> window = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Alpha")), QString(), true);
    QVERIFY(window);
    // The main window is made active again, so that an active note window at the end is due to the
    // Show Note answer.
    s.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main));
    s.showToDoView();
    s.selectRows({ QStringLiteral("a"), QStringLiteral("d") });
    s.dialogs->answerChoice(answer);
    // The refusal comes back as false from the call itself, so no job has to be waited for.
    QVERIFY(!s.rows().setPriority(List::Details, QStringLiteral("Low")));
    QCOMPARE(s.dialogs->choices.size(), 1);
    QCOMPARE(s.dialogs->choices.first().message,
             QStringLiteral("The note %1 is already open.").arg(window->windowTitle()));
    QCOMPARE(s.dialogs->choices.first().explanation, MainWindowRowCommands::openNoteExplanation());
    QVERIFY(!s.main->bulk().isBusy());
    QCOMPARE(s.storedToDos(QStringLiteral("Alpha")), QStringList({ "a||Low", "b||Low", "c|5/10/2024|Low" }));
    // Whole files are compared, so a rewrite that changed no more than the save counter would show
    // as well.
    QCOMPARE(TestFiles::contents(s.app().QuillmarDocsPath
                                 + s.pathOf(QStringLiteral("Beta")).replace(QLatin1Char(':'), QLatin1Char('/'))),
             alpha);
    if (answer == Answer::ShowNote) {
        QTRY_VERIFY(window->isActiveWindow());
    }
    // deleteLater only posts an event. Sending the deferred deletes at once removes the window
    // here, before Started takes the main window down.
    window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The column rows picks to-dos of Alpha by text, item is the object name of the menu action, and
// after is the whole of Alpha as storedToDos reads it.
void TestRowCommands::previewListMenu_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("question"); // of the deletion, or empty
    QTest::addColumn<QStringList>("after");

    // clang-format off
    QTest::newRow("High on two")      << QStringList { "a", "b" } << "High" << ""
                                     << QStringList { "a||High", "b||High", "c|5/10/2024|Low" };
    // The question is in the singular for one to-do and in the plural for two, hence a row for
    // each.
    QTest::newRow("delete one")      << QStringList { "a" } << "Delete..." << "Are you sure you want to delete the selected to-do?"
                                     << QStringList { "b||Low", "c|5/10/2024|Low" };
    QTest::newRow("delete two")      << QStringList { "a", "b" } << "Delete..." << "Are you sure you want to delete the selected to-dos?"
                                     << QStringList { "c|5/10/2024|Low" };
    // clang-format on
}

// The preview's to-do list has its own right-click menu over the shown note.
void TestRowCommands::previewListMenu()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, item);
    QFETCH(QString, question);
    QFETCH(QStringList, after);
    Started s;
    QVERIFY(s.start());
    s.selectInPreview(QStringLiteral("Alpha"), rows);
    MenuChoice choice { item, {} };
    s.rows().menuExec = std::ref(choice);
    // The deletion asks while the menu call is still running, so the answer must be waiting before
    // the menu opens.
    if (!question.isEmpty()) {
        s.dialogs->answerChoice(Answer::Yes);
    }
    QVERIFY(s.rows().ToDoListBox_ContextMenu());
    QVERIFY(choice.enabled.contains(item));
    // Get Info must not be on offer as an enabled action in this menu.
    QVERIFY(!choice.enabled.contains(QStringLiteral("Get Info")));
    QVERIFY(s.jobEnds());
    if (!question.isEmpty()) {
        QCOMPARE(s.dialogs->choices.size(), 1);
        QCOMPARE(s.dialogs->choices.first().message, question);
    }
    QCOMPARE(s.storedToDos(QStringLiteral("Alpha")), after);
    QVERIFY(s.dialogs->notices.isEmpty());
}

// Each copy is made from its own note's file; the sources stay as they were.
void TestRowCommands::duplicatesMatchTheirSources()
{
    Started s;
    QVERIFY(s.start());
    // Turns a stored path into a file name. The QString made from path is a copy, because replace
    // changes the string it is called on.
    const auto fileOf = [&s](const QString& path) {
        return s.app().QuillmarDocsPath + QString(path).replace(QLatin1Char(':'), QLatin1Char('/'));
    };
    QHash<QString, QByteArray> before;
    QHash<QString, QString> sources;
    for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
        // Paths and bytes are kept before the command. Afterwards each title has two index
        // entries, and pathOf could no longer tell the source from the copy.
        sources.insert(title, s.pathOf(title));
        before.insert(title, TestFiles::contents(fileOf(s.pathOf(title))));
    }
    const QStringList titles = BrowserClicks::rowsOf(s.details(), DetailsColumn::Title);
    BrowserClicks::clickRow(s.details(), int(titles.indexOf(QStringLiteral("Alpha"))));
    BrowserClicks::clickRow(s.details(), int(titles.indexOf(QStringLiteral("Beta"))), Qt::ControlModifier);
    // The menu bar brings its items up to date with the selection here; the test needs Duplicate
    // enabled before it can be triggered.
    s.app().menuBar()->refreshEnabling();
    QAction* duplicate = s.app().menuBar()->findItem(QStringLiteral("FileDuplicate"));
    QVERIFY(duplicate && duplicate->isEnabled());
    duplicate->trigger();

    for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
        QStringList paths;
        // The index is read straight after the trigger with no wait, so both copies must be made
        // and listed by the time the command returns.
        for (const dObjectPtr& entry : s.main->loading().thisIndex()->dList()) {
            if (entry->tName == title) {
                paths.append(entry->Path);
            }
        }
        QCOMPARE(paths.size(), 2);
        const QString source = sources.value(title);
        QVERIFY(paths.contains(source));
        QCOMPARE(TestFiles::contents(fileOf(source)), before.value(title));
        const std::optional<NoteItem> original
            = NoteFileReader(s.app().QuillmarDocsPath, *s.dialogs).MakeNoteItemFromXML(source, true);
        // The paths include the source, which equals itself; the other one is the copy that is
        // really being checked.
        for (const QString& path : std::as_const(paths)) {
            const std::optional<NoteItem> copy
                = NoteFileReader(s.app().QuillmarDocsPath, *s.dialogs).MakeNoteItemFromXML(path, true);
            QVERIFY2(copy, qPrintable(path));
            QCOMPARE(copy->Note, original->Note);
            QCOMPARE(copy->Category, original->Category);
            QCOMPARE(copy->Title, original->Title);
            QCOMPARE(copy->ToDos.size(), original->ToDos.size());
        }
    }
    QVERIFY(s.dialogs->notices.isEmpty());
}

// After Cancel only the source remains, a count of 1, so the list in that row has no copy to be
// compared with. Yes and No both give 2 notes and differ in what the copy lists.
void TestRowCommands::duplicateAsksAboutAttachments_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("notes"); // Beta notes after the command
    QTest::addColumn<QStringList>("copyLists"); // the copy's attachments

    QTest::newRow("Yes") << Answer::Yes << 2 << QStringList { "plan.txt" };
    QTest::newRow("No") << Answer::No << 2 << QStringList {};
    QTest::newRow("Cancel") << Answer::Cancel << 1 << QStringList {};
}

// The copy lists the attachments only when wanted; the file stays with its source.
void TestRowCommands::duplicateAsksAboutAttachments()
{
    QFETCH(Answer, answer);
    QFETCH(int, notes);
    QFETCH(QStringList, copyLists);
    Started s;
    QVERIFY(s.start());
    const QString beta = s.pathOf(QStringLiteral("Beta"));
    // Everything before the last colon, so ":A:B.x" gives ":A". The attachment's stored path is
    // built on this folder.
    const QString folder = beta.left(beta.lastIndexOf(QLatin1Char(':')));
    const QString native = s.app().QuillmarDocsPath + QString(beta).replace(QLatin1Char(':'), QLatin1Char('/'));
    const QString attachment = QFileInfo(native).path() + QStringLiteral("/Attachments/plan.txt");
    TestFiles::write(attachment, "the plan");
    QByteArray bytes = TestFiles::contents(native);
    // The test writes the attachment into the note's XML by hand. The path goes into one element
    // and the name into another, and both have to be filled for the note to be consistent.
    const QByteArray block = "<Attachments><AttPath>" + folder.toUtf8()
        + ":Attachments:plan.txt</AttPath><AttPathKind>0</AttPathKind><AttFlag></AttFlag></Attachments>";
    // Replacing text that is not there does nothing and reports nothing, so the test first makes
    // sure that both empty elements exist.
    QVERIFY(bytes.contains("<Attachments/>") && bytes.contains("<AttachmentNames></AttachmentNames>"));
    bytes.replace("<Attachments/>", block)
        .replace("<AttachmentNames></AttachmentNames>", "<AttachmentNames>plan.txt</AttachmentNames>");
    // This goes straight to disk and not through a save of the app, so the attachment is known
    // from the file alone.
    TestFiles::write(native, bytes);

    const QStringList titles = BrowserClicks::rowsOf(s.details(), DetailsColumn::Title);
    BrowserClicks::clickRow(s.details(), int(titles.indexOf(QStringLiteral("Beta"))));
    // Queued before the trigger, because the question comes up while the command runs.
    s.dialogs->answerChoice(answer);
    s.app().menuBar()->refreshEnabling();
    s.app().menuBar()->findItem(QStringLiteral("FileDuplicate"))->trigger();

    QCOMPARE(s.dialogs->choices.size(), 1);
    QCOMPARE(s.dialogs->choices.first().title, QStringLiteral("Attachments?"));
    QCOMPARE(s.dialogs->choices.first().message,
             QStringLiteral("The note \"%1\" has attachments.  Do you want the duplicate to include those attachments?")
                 .arg(s.stored(QStringLiteral("Beta"))->DisplayName));
    QStringList paths;
    for (const dObjectPtr& entry : s.main->loading().thisIndex()->dList()) {
        if (entry->tName == QLatin1String("Beta")) {
            paths.append(entry->Path);
        }
    }
    QCOMPARE(paths.size(), notes);
    // Compared with the bytes as edited above, so the source must keep its attachment entry
    // whatever the answer was.
    QCOMPARE(TestFiles::contents(native), bytes);
    QCOMPARE(TestFiles::contents(attachment), QByteArray("the plan"));
    for (const QString& path : std::as_const(paths)) {
        if (path == beta) {
            continue;
        }
        const std::optional<NoteItem> copy
            = NoteFileReader(s.app().QuillmarDocsPath, *s.dialogs).MakeNoteItemFromXML(path, true);
        QVERIFY(copy);
        QStringList listed;
        for (const QString& attached : copy->AttachmentPaths) {
            // Keeps what follows the last colon, so a path ending in ":Attachments:plan.txt" is
            // compared as "plan.txt", whatever folder the copy refers to.
            listed.append(attached.section(QLatin1Char(':'), -1));
        }
        QCOMPARE(listed, copyLists);
    }
    QVERIFY(s.dialogs->notices.isEmpty());
}

// The windows and menus need a full QApplication, which this macro creates. The moc file is
// included after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestRowCommands)
#include "tst_rowcommands.moc"
