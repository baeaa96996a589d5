/*
 * Exercises ticking and deleting to-dos from the main window, both in its to-do view and in the
 * preview's list, and compares the result with the note file on disk. Each test writes its notes
 * first, starts the window on them and acts through table models, mouse clicks or direct calls. It
 * then checks that file, view, preview and, for linked to-dos, calendar agree. Dialogs are
 * scripted, so an answer has to be set before the action that asks for it, and notices are
 * collected for comparison. The save counter shows whether a note was written and how often.
 */
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/ToDoViewSwitch.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/notewin_base/ToDoRow.h"
#include "core/notewin_base/ToDoTick.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/FakeCalendarStore.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoSortOrder.h"
#include "gui/app/App.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBottomBar.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowToDos.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/BrowserClicks.h"
#include "support/IndexTestNotes.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TextTyping.h"
#include "support/ToDoNotesStart.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

using IndexTestNotes::toDo;

// A Work note of that title with these to-dos, as a file outside the notes folder.
NoteItem noteWith(const QString& title, const QList<ToDoObject>& toDos)
{
    NoteItem note = IndexTestNotes::note(0, QStringLiteral("Work"), title, QStringLiteral(":Work:Elsewhere:x.Quillmo"));
    note.ToDos = toDos;
    // The state is derived from the to-dos so that the note starts out consistent. In the tests
    // below it is "1" while a to-do is open and "2" once all are done.
    note.ToDoState = ToDoTick::stateOf(toDos);
    return note;
}

// A to-do of the preview's to-do list, of the note at path.
ToDoRow previewRow(const QString& path, const ToDoObject& toDo)
{
    // The row holds what a list shows, which may differ from the file; several tests pass outdated
    // or differently cased values on purpose.
    return ToDoRow { toDo, path };
}

// Adds lookups by a to-do's text to the base start. Rows are searched again on each call instead
// of being kept, because saves, deletions and group rows change their numbers.
struct Started : ToDoNotesStart
{
    ToDoViewModel* view() const { return main->browserPane()->toDoModel(); }
    MainWindowToDos& toDos() const { return main->toDos(); }

    // Asks for the mode On instead of flipping the view, so the result doesn't depend on what was
    // shown before.
    void showToDoView() const { main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On); }
    QStringList viewTexts() const { return BrowserClicks::rowsOf(details(), DetailsColumn::DueDateOrText); }
    // Gives the first row with that text, or -1 when there is none. Due-date rows count as rows
    // too, so this isn't the to-do's position within its note.
    int viewRow(const QString& text) const { return int(viewTexts().indexOf(text)); }
    // Meant for texts known to be shown: an absent one is looked up at row -1, and an empty check
    // state converts to 0, which is Unchecked.
    Qt::CheckState box(const QString& text) const
    {
        const QModelIndex cell = details()->model()->index(viewRow(text), DetailsColumn::Done);
        return Qt::CheckState(cell.data(Qt::CheckStateRole).toInt());
    }
    // Asks for a tick as the table's delegate does for a click on the box.
    void setBox(const QString& text, bool done) const
    {
        const QModelIndex cell = details()->model()->index(viewRow(text), DetailsColumn::Done);
        details()->model()->setData(cell, done ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    void clickBox(const QString& text) const
    {
        // The row must be scrolled into view first, because the click goes to viewport
        // coordinates. The style works out where the box lies inside the cell, and it needs the
        // HasCheckIndicator feature to allow for one.
        const QModelIndex cell = details()->model()->index(viewRow(text), DetailsColumn::Done);
        details()->scrollTo(cell);
        QStyleOptionViewItem option;
        option.initFrom(details());
        option.rect = details()->visualRect(cell);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = details()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, details());
        QTest::mouseClick(details()->viewport(), Qt::LeftButton, {}, box.center());
    }
    QAction* item(const QString& name) const
    {
        // Enabling depends on the selection and the view, so the bar is refreshed before each
        // lookup.
        app().menuBar()->refreshEnabling();
        return app().menuBar()->findItem(name);
    }
    void selectRows(const QStringList& texts) const
    {
        // The first click replaces the selection, and the following ones hold Ctrl to extend it.
        for (int i = 0; i < texts.size(); ++i) {
            BrowserClicks::clickRow(details(), viewRow(texts.at(i)), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
};

} // namespace

// Refusals and answers are table driven: a slot whose name ends in _data supplies the rows, and
// the slot of the same name runs once for each.
class TestMainToDos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tickInTheViewReachesTheFile();
    void viewTickRefused_data();
    void viewTickRefused();
    void previewTickBringsTheMarkUpToDate();
    void previewBoxesTickOrTurnBack();
    void staleBoxShowsTheFileAgain();
    void boxOfAToDoTheNoteLacksSaysWhy();
    void tickKeepsTheChosenSort();
    void tickKeepsThePreviewsEdits_data();
    void tickKeepsThePreviewsEdits();
    void deleteFromTheView_data();
    void deleteFromTheView();
    void deleteRefused_data();
    void deleteRefused();
    void linkedToDoFollowsInTheCalendar();
};

// Follows a tick and its removal from the view's box through to the file and back to the view and
// the preview. The first uses a real mouse click, the second sets the model's check state
// directly.
void TestMainToDos::tickInTheViewReachesTheFile()
{
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false), toDo("pay", false) }) }));
    s.showToDoView();
    QCOMPARE(s.box(QStringLiteral("call")), Qt::Unchecked);
    // The row is chosen first (a click on the box itself selects nothing).
    BrowserClicks::clickRow(s.details(), s.viewRow(QStringLiteral("call")));
    s.clickBox(QStringLiteral("call"));
    // The click returns before the save is done, so the file is polled. storedTexts adds " done"
    // to a finished to-do.
    QTRY_COMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "call done", "pay" }));
    const NoteItem note = *s.stored(QStringLiteral("Alpha"));
    QCOMPARE(note.ToDos.at(0).completedDate, ToDoDue::textOf(QDate::currentDate()));
    // "call" is done but "pay" is open, so the note as a whole still counts as having open to-dos.
    QCOMPARE(note.ToDoState, QStringLiteral("1"));
    // The row keeps its place and shows the saved state; the preview shows the saved note.
    QCOMPARE(s.box(QStringLiteral("call")), Qt::Checked);
    QCOMPARE(s.box(QStringLiteral("pay")), Qt::Unchecked);
    QCOMPARE(s.main->controls().previewPanePath->text(), s.pathOf(QStringLiteral("Alpha")));
    // Equal save counters show that the preview holds the note as just saved, not the copy loaded
    // before the tick.
    QCOMPARE(s.main->shownNote()->CurrentNoteItem->SaveCtr, note.SaveCtr);
    QVERIFY(s.dialogs->notices.isEmpty());

    s.setBox(QStringLiteral("call"), false);
    QTRY_COMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "call", "pay" }));
    // Reopening a to-do must also clear the completion date that the tick wrote.
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->ToDos.at(0).completedDate, QString());
    QCOMPARE(s.box(QStringLiteral("call")), Qt::Unchecked);
}

void TestMainToDos::viewTickRefused_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    // clang-format off
    QTest::newRow("index loading")   << "loading" << "" << MainWindowToDos::loadingTickMessage();
    // For each reason the columns give the expected title and message of the notice. An empty
    // title means that the notice has none.
    QTest::newRow("open note")       << "window"  << "Note Already Open"
                                     << "This note is open.  You can't change to-do statuses of an open note.";
    QTest::newRow("file gone")       << "gone"    << "" << ""; // names the note's path
    // clang-format on
}

void TestMainToDos::viewTickRefused()
{
    QFETCH(QString, why);
    QFETCH(QString, title);
    QFETCH(QString, message);
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false) }) }));
    const QString file = s.nativePathOf(QStringLiteral("Alpha"));
    // The raw bytes are kept because a refused tick must not rewrite the file at all, not even to
    // save equal content with a new save counter.
    const QByteArray before = TestFiles::contents(file);
    s.showToDoView();
    QPointer<NoteWindow> window;
    if (why == QLatin1String("loading")) {
        // Set by hand to imitate an index still loading, and put back once the box has been
        // checked.
        s.main->state().isIndexLoading = true;
    } else if (why == QLatin1String("window")) {
        window = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Alpha")), QString(), true);
        QVERIFY(window);
    } else {
        // Removed after the view has been filled, so the row is still there while its note is
        // gone. The message contains the path, known only after start(), so it replaces the empty
        // one from the data row.
        QVERIFY(QFile::remove(file));
        message = NoteRewrite::missingMessage(s.pathOf(QStringLiteral("Alpha")));
    }
    s.setBox(QStringLiteral("call"), true);
    // The refusal arrives after setBox has returned, so the notice is awaited.
    QTRY_COMPARE(s.dialogs->notices.size(), 1);
    QCOMPARE(s.dialogs->notices.first().message, message);
    QCOMPARE(s.dialogs->notices.first().title, title);
    QCOMPARE(s.dialogs->notices.first().icon, DialogIcon::Stop);
    // The box shows the stored state still.
    QCOMPARE(s.box(QStringLiteral("call")), Qt::Unchecked);
    s.main->state().isIndexLoading = false;
    // In the "gone" case there is no file left to compare.
    if (why != QLatin1String("gone")) {
        QCOMPARE(TestFiles::contents(file), before);
    }
    if (window) {
        // Sending the deferred deletions at once destroys the window here, while the fixture it
        // was opened from still exists.
        window->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestMainToDos::previewTickBringsTheMarkUpToDate()
{
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false), toDo("Pay", true) }) }));
    const QString path = s.pathOf(QStringLiteral("Alpha"));
    BrowserClicks::clickRow(s.details(), 0);
    QCOMPARE(s.main->controls().previewPanePath->text(), path);
    // Reads the note's mark in the details list afresh on each call, so it shows whether the row
    // was updated after a save.
    auto mark = [&s] { return s.details()->model()->index(0, DetailsColumn::ToDoMark).data().toString(); };
    QCOMPARE(mark(), QStringLiteral("\u221A"));

    // "CALL" must find the to-do stored as "call", so upper and lower case don't matter in the
    // match. The stored spelling stays, as the texts compared further down show.
    QVERIFY(s.toDos().tickFromPreviewRow(previewRow(path, toDo("CALL", false)), true));
    // Both to-dos are now done, so the state goes from "1" to "2" and the mark becomes a blank.
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->ToDoState, QStringLiteral("2"));
    QCOMPARE(mark(), QStringLiteral(" "));
    QCOMPARE(s.main->controls().previewPanePath->text(), path);

    // A stale row (the to-do is done already) changes nothing.
    const qint32 saves = s.stored(QStringLiteral("Alpha"))->SaveCtr;
    // The row claims the to-do is open although the file has it done. The call returns false, and
    // the unchanged counter proves that nothing was saved.
    QVERIFY(!s.toDos().tickFromPreviewRow(previewRow(path, toDo("call", false)), true));
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->SaveCtr, saves);

    // Reopening "Pay" alone is enough to bring back state "1" and the mark, though "call" stays
    // done.
    QVERIFY(s.toDos().tickFromPreviewRow(previewRow(path, toDo("pay", true)), false));
    QCOMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "call done", "Pay" }));
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->ToDoState, QStringLiteral("1"));
    QCOMPARE(mark(), QStringLiteral("\u221A"));
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestMainToDos::previewBoxesTickOrTurnBack()
{
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false), toDo("pay", false) }) }));
    BrowserClicks::clickRow(s.details(), 0);
    ToDoListModel* rows = s.main->previewPane()->toDos().rows();
    // Finds the row by its text each time, as the list may be filled again after a save. It gives
    // -1 when the text isn't listed.
    const auto rowOf = [rows](const QString& text) {
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->cell(row, ToDoListCell::Text) == text) {
                return row;
            }
        }
        return -1;
    };
    const auto tick = [&](const QString& text, bool done) {
        // Changes the check state through the model, the same call an item view makes when a box
        // is clicked.
        rows->setData(
            rows->index(rowOf(text), ToDoListCell::Check), done ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    };
    // The model keeps the done state as text, hence the comparisons with "true" and "false".
    const auto shown = [&](const QString& text) { return rows->cell(rowOf(text), ToDoListCell::Done); };

    tick(QStringLiteral("call"), true);
    QTRY_COMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "call done", "pay" }));
    QCOMPARE(shown(QStringLiteral("call")), QStringLiteral("true"));

    // Refused: the box goes back to what the file holds.
    s.main->state().isIndexLoading = true;
    // The tick is asked for while the index counts as loading. The notice and the box turning back
    // are both awaited, because neither has to be finished when setData returns.
    tick(QStringLiteral("pay"), true);
    QTRY_COMPARE(s.dialogs->notices.size(), 1);
    QCOMPARE(s.dialogs->notices.first().message, MainWindowToDos::loadingTickMessage());
    QTRY_COMPARE(shown(QStringLiteral("pay")), QStringLiteral("false"));
    s.main->state().isIndexLoading = false;
    // Only the first tick reached the file; the refused one left "pay" open.
    QCOMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "call done", "pay" }));
}

void TestMainToDos::staleBoxShowsTheFileAgain()
{
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false) }) }));
    BrowserClicks::clickRow(s.details(), 0);
    ToDoListModel* rows = s.main->previewPane()->toDos().rows();
    const qint32 saves = s.stored(QStringLiteral("Alpha"))->SaveCtr;
    // The list has gone stale: it shows the to-do done, the file holds it open.
    rows->setDone(0, true);
    // The user unticks a box that looks ticked, but the file already holds the to-do as open. The
    // request therefore asks for what is already stored and must not cause a save.
    rows->setData(rows->index(0, ToDoListCell::Check), Qt::Unchecked, Qt::CheckStateRole);
    // The queued tick is handled: nothing to change, the list shows the file
    // again, and its box is not turned back to the stale state.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->SaveCtr, saves);
    // One row means the list was filled again rather than added to.
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->cell(0, ToDoListCell::Done), QStringLiteral("false"));
    QVERIFY(s.dialogs->notices.isEmpty());
}

// A box whose to-do the note does not hold at all (not by its text, nor by
// its link and place) turns back with a word, not silently.
void TestMainToDos::boxOfAToDoTheNoteLacksSaysWhy()
{
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false) }) }));
    BrowserClicks::clickRow(s.details(), 0);
    ToDoListModel* rows = s.main->previewPane()->toDos().rows();
    const qint32 saves = s.stored(QStringLiteral("Alpha"))->SaveCtr;
    // The list shows a to-do the file no longer holds.
    rows->setCell(0, ToDoListCell::Text, QStringLiteral("ghost"));
    // The row now has a text that the note lacks. The tick finds no to-do to change, so it must
    // lead to a notice and leave the save counter alone.
    rows->setData(rows->index(0, ToDoListCell::Check), Qt::Checked, Qt::CheckStateRole);
    QTRY_COMPARE(s.dialogs->notices.size(), 1);
    QCOMPARE(s.dialogs->notices.first().message, NoteEdit::Messages::toDoNotFound(QStringLiteral("ghost")));
    // A caution, whereas the refusals in the to-do view use the stop icon.
    QCOMPARE(s.dialogs->notices.first().icon, DialogIcon::Caution);
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->SaveCtr, saves);
    // The list shows the note as its file holds it.
    QTRY_COMPARE(rows->cell(0, ToDoListCell::Text), QStringLiteral("call"));
    QCOMPARE(rows->cell(0, ToDoListCell::Done), QStringLiteral("false"));
}

// A tick saves the note and shows it again: the order the user chose stays,
// and the rows stand in it.
void TestMainToDos::tickKeepsTheChosenSort()
{
    Started s;
    // In the file "call" comes before "Answer", while sorting by text puts "Answer" first. The two
    // orders differ, so a list that fell back to file order would be noticed.
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false), toDo("Answer", false) }) }));
    BrowserClicks::clickRow(s.details(), 0);
    auto* sort = s.main->findChild<QComboBox*>(QStringLiteral("SortPopup"));
    const int textOnly = sort->findData(int(ToDoSortOrder::TextOnly));
    // findData gives -1 for an unknown value, and 0 is the first order, which a freshly shown note
    // starts from. Only a later index can show that the user's choice was kept.
    QVERIFY(textOnly > 0);
    sort->setCurrentIndex(textOnly);
    ToDoListModel* rows = s.main->previewPane()->toDos().rows();
    QCOMPARE(rows->cell(0, ToDoListCell::Text), QStringLiteral("Answer"));
    // Row 1 in the sorted list is "call", the first to-do in the file. The tick must find it by
    // its content, not by the row number.
    rows->setData(rows->index(1, ToDoListCell::Check), Qt::Checked, Qt::CheckStateRole);
    // Sorting affects the list alone; the file keeps its own order.
    QTRY_COMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "call done", "Answer" }));
    QCOMPARE(sort->currentIndex(), textOnly);
    QCOMPARE(rows->cell(0, ToDoListCell::Text), QStringLiteral("Answer"));
    QCOMPARE(rows->cell(1, ToDoListCell::Text), QStringLiteral("call"));
    // Shown afresh, after the pane was cleared, it starts from the first order.
    QVERIFY(s.main->previewPane()->showNoteAt(s.pathOf(QStringLiteral("Alpha"))));
    QCOMPARE(sort->currentIndex(), 0);
}

// The columns are the answer to the save question, whether the tick then goes through, and the
// note text the file must hold afterwards.
void TestMainToDos::tickKeepsThePreviewsEdits_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("text");

    // clang-format off
    QTest::newRow("Save")       << Answer::Save << true << "hello typed";
    // Declining to save drops the typed words but doesn't stop the tick.
    QTest::newRow("Don't Save") << Answer::DontSave << true << "hello";
    // Cancelling stops the tick as well, so the file keeps both its old text and the open to-do.
    QTest::newRow("Cancel")     << Answer::Cancel << false << "hello";
    // clang-format on
}

// The preview's unsaved edits are settled before the note is read, so that
// neither the tick nor the edits overwrite the other in the file.
void TestMainToDos::tickKeepsThePreviewsEdits()
{
    QFETCH(Answer, answer);
    QFETCH(bool, ticked);
    QFETCH(QString, text);
    Started s;
    NoteItem note = noteWith(QStringLiteral("Alpha"), { toDo("call", false) });
    note.Note = QStringLiteral("hello");
    QVERIFY(s.start({ note }));
    const QString path = s.pathOf(QStringLiteral("Alpha"));
    BrowserClicks::clickRow(s.details(), 0);
    SpellCheckEditField* notes = s.main->controls().theNotes;
    // Typing leaves the preview with unsaved changes, which makes the tick ask about saving them.
    typeAtEnd(notes, QStringLiteral(" typed"));

    // Scripted beforehand, because the question comes up while the tick call is still running.
    s.dialogs->answerChoice(answer);
    QCOMPARE(s.toDos().tickFromPreviewRow(previewRow(path, toDo("call", false)), true), ticked);
    QCOMPARE(s.dialogs->choices.size(), 1);
    const std::optional<NoteItem> stored = s.stored(QStringLiteral("Alpha"));
    QVERIFY(stored);
    QCOMPARE(stored->Note, text);
    // The status is true for a done to-do, so the same column covers both the returned value and
    // the file.
    QCOMPARE(stored->ToDos.first().status, ticked);
    if (ticked) {
        // The preview shows the note as saved, with nothing left to ask about.
        QCOMPARE(notes->toPlainText(), text);
        QVERIFY(!s.main->shownNote()->isNoteDirty);
    }
}

// Besides the question and the to-dos left, each row says by how much the save counter must grow:
// 0 when cancelled, 1 when anything is deleted.
void TestMainToDos::deleteFromTheView_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("saves");

    const QString one = QStringLiteral("Are you sure you want to delete the selected to-do?");
    const QString several = QStringLiteral("Are you sure you want to delete the selected to-dos?");
    // clang-format off
    QTest::newRow("one, Yes")       << QStringList { "call" } << Answer::Yes << one << QStringList { "pay" } << 1;
    QTest::newRow("one, Cancel")    << QStringList { "call" } << Answer::Cancel << one << QStringList { "call", "pay" } << 0;
    // Two to-dos of one note must go in a single save, so the counter grows by 1 and not by 2.
    QTest::newRow("both, one save") << QStringList { "call", "pay" } << Answer::Yes << several << QStringList {} << 1;
    // clang-format on
}

void TestMainToDos::deleteFromTheView()
{
    QFETCH(QStringList, selected);
    QFETCH(Answer, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, left);
    QFETCH(int, saves);
    Started s;
    // "call" alone in its due day's group, "pay" under "No Due Date".
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false, "5/10/2024"), toDo("pay", false) }) }));
    const qint32 saveCtr = s.stored(QStringLiteral("Alpha"))->SaveCtr;
    s.showToDoView();
    // Taken before the deletion, since afterwards there may be no "call" row left to ask for its
    // group.
    const QString callGroup = s.view()->groupLabel(s.viewRow(QStringLiteral("call")));
    // The bottom bar counts to-dos, not the due-date rows between them.
    QCOMPARE(s.main->bottomBar().scene().detailRows, 2);
    // Fetched while nothing is selected, so it must be disabled. The same action is triggered
    // later, after another item() call has refreshed it with the rows selected.
    QAction* command = s.item(QStringLiteral("EditDeleteNote"));
    QVERIFY(command && !command->isEnabled());
    s.selectRows(selected);
    // More than a check: the lookup refreshes the bar, and triggering an action that is still
    // disabled would do nothing.
    QVERIFY(s.item(QStringLiteral("EditDeleteNote"))->isEnabled());

    s.dialogs->answerChoice(answer);
    command->trigger();
    QCOMPARE(s.dialogs->choices.size(), 1);
    const ChoiceRequest& asked = s.dialogs->choices.first();
    QCOMPARE(asked.message, question);
    QCOMPARE(asked.explanation, QStringLiteral("You cannot undo this deletion."));
    QCOMPARE(asked.icon, DialogIcon::Caution);
    QCOMPARE(captionsOf(asked), QStringList({ "Yes", "Cancel" }));
    QCOMPARE(s.storedTexts(QStringLiteral("Alpha")), left);
    // In the "one, Cancel" row saves is 0, so the counter must be exactly what it was before.
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->SaveCtr, saveCtr + saves);
    // The view must agree with the file for both to-dos, whether deleted or kept.
    for (const QString& text : { QStringLiteral("call"), QStringLiteral("pay") }) {
        QCOMPARE(s.viewTexts().contains(text), left.contains(text));
    }
    // A group left without to-dos goes with its last one.
    QCOMPARE(s.view()->rowOfGroup(callGroup) >= 0, left.contains(QStringLiteral("call")));
    QCOMPARE(s.main->bottomBar().scene().detailRows, left.size());
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestMainToDos::deleteRefused_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("message");

    // clang-format off
    QTest::newRow("open note")     << "window"  << "You cannot delete a to-do item from a note what is currently open.  "
                                                   "Please delete it from the note window.";
    QTest::newRow("index loading") << "loading" << "You cannot delete a to-do while the index is loading.";
    // clang-format on
}

// Tries the deletion on both routes, the menu command for the view's selection and the direct call
// for preview rows. Both must give the same notice and leave the file as it was.
void TestMainToDos::deleteRefused()
{
    QFETCH(QString, why);
    QFETCH(QString, message);
    Started s;
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false) }) }));
    s.showToDoView();
    // Selected before the obstacle is set up, so the command has a to-do to act on and is refused
    // only because of the open note or the loading index.
    s.selectRows({ QStringLiteral("call") });
    QPointer<NoteWindow> window;
    if (why == QLatin1String("window")) {
        window = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Alpha")), QString(), true);
        QVERIFY(window);
        // The new note window comes to the front and the menu bar serves the active window, so the
        // main window must be active again before its command is used.
        s.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.main));
    } else {
        s.main->state().isIndexLoading = true;
    }
    // No question is asked: an unscripted one fails the test.
    QVERIFY(s.item(QStringLiteral("EditDeleteNote"))->isEnabled());
    s.item(QStringLiteral("EditDeleteNote"))->trigger();
    QVERIFY(!s.toDos().removeFromPreviewRows({ previewRow(s.pathOf(QStringLiteral("Alpha")), toDo("call", false)) }));
    // One notice for each route, in the order in which they were tried.
    QCOMPARE(s.dialogs->notices.size(), 2);
    QCOMPARE(s.dialogs->notices.first().message, message);
    QCOMPARE(s.dialogs->notices.last().message, message);
    // Put back before the file and the view are checked, so the window isn't left in the loading
    // state.
    s.main->state().isIndexLoading = false;
    QCOMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "call" }));
    QVERIFY(s.viewTexts().contains(QStringLiteral("call")));
    if (window) {
        window->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestMainToDos::linkedToDoFollowsInTheCalendar()
{
    Started s;
    // The link "NEW2DO Home" stands for a to-do not yet in the calendar; the part after the prefix
    // names the calendar it should go to, as the check for "Home" shows.
    QVERIFY(s.start({ noteWith(QStringLiteral("Alpha"), { toDo("call", false, {}, "NEW2DO Home") }) }));
    // Both settings must be in place before the tick, which is the moment the to-do is sent to the
    // calendar.
    s.app().DefaultToDoSyncStatus = true;
    s.app().DefaultToDoAppName = QStringLiteral("iCal");
    const QString path = s.pathOf(QStringLiteral("Alpha"));
    BrowserClicks::clickRow(s.details(), 0);

    QVERIFY(s.toDos().tickFromPreviewRow(previewRow(path, toDo("call", false, {}, "NEW2DO Home")), true));
    // The fake store receives exactly one entry, already completed with today's date, because the
    // tick itself caused it to be sent.
    QCOMPARE(s.calendar->toDos.size(), 1);
    const CalendarToDo sent = s.calendar->toDos.first();
    QCOMPARE(sent.calendarName, QStringLiteral("Home"));
    QCOMPARE(sent.completed, QDate::currentDate());
    // The calendar's identifier reached the file, not only the shown note.
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->ToDos.at(0).iCalUID, sent.uid);
    // The preview must hold the new identifier too, or a later change made from it would still
    // carry the old link.
    QCOMPARE(s.main->shownNote()->CurrentNoteItem->ToDos.at(0).iCalUID, sent.uid);

    // Answers the question that the removal below asks.
    s.dialogs->answerChoice(Answer::Yes);
    // Created before the removal starts, so that a removal finishing before the call returns is
    // still counted.
    QSignalSpy removed(&s.app().calendarExchange(), &CalendarExchange::removalFinished);
    // The row has to match the to-do as it is now: done, and linked by the identifier the calendar
    // gave it.
    QVERIFY(s.toDos().removeFromPreviewRows({ previewRow(path, toDo("call", true, {}, sent.uid)) }));
    // The file is already up to date when the call returns, while the calendar's part may finish
    // later and is awaited.
    QVERIFY(s.stored(QStringLiteral("Alpha"))->ToDos.isEmpty());
    QVERIFY(removed.count() > 0 || removed.wait(10000));
    // Exactly the linked entry was deleted, so the identifier saved in the file is the one used to
    // find it in the calendar.
    QCOMPARE(s.calendar->deleted, QStringList({ sent.uid }));
    QVERIFY(s.calendar->toDos.isEmpty());
    QVERIFY(s.dialogs->notices.isEmpty());
}

QTEST_MAIN(TestMainToDos)
#include "tst_maintodos.moc"
