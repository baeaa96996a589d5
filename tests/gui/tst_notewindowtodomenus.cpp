/*
 * Drives the to-do pane of a real note window with mouse clicks and key presses, and checks what
 * priorities, due dates, calendars and in-place typing do to the rows, the detail fields and the
 * unsaved flag. One main window fixture serves the whole run, while the to-do settings are reset
 * before each test and the note windows closed after it. A typical test opens a note built in
 * memory, selects a row, installs a canned menu answer, presses a control, then compares the row's
 * cell with the label or field beside it. The canned answer has to be in place before the press,
 * because the menu is answered while the click is being handled.
 */
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin/CloseQuestion.h"
#include "core/notewin_base/ToDoListCell.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/notewin/ToDoRowDelegate.h"
#include "gui/notewin_base/ToDoPopUps.h"
#include "gui/ui/controls/DateTimeControl.h"
#include "core/todos/FakeCalendarStore.h"
#include "support/BrowserPaneFixture.h"
#include "support/ToDoPaneFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace ToDoPaneFixture;

namespace {

// A priority cell shows one bullet per level, and "-" for none, while the menu and the label use
// words. One choice of "High" is therefore checked as three bullets in the cell and as "High" in
// the label.
const QString s_low = QStringLiteral("\u2022");
const QString s_medium = QStringLiteral("\u2022\u2022");
const QString s_high = QStringLiteral("\u2022\u2022\u2022");

// What the last menu offered and which item had the check mark.
struct MenuSeen
{
    // Counts on over repeated calls of answerMenus with the same object, so a test can tell that a
    // press opened no further menu.
    int shown = 0;
    QStringList items;
    // Not cleared between menus, unlike the items: a menu without a checked item leaves the
    // caption of an earlier one here.
    QString checked;
};

// Answers every menu with the item captioned `choice`; an empty choice
// dismisses it.
void answerMenus(NoteWindow* window, MenuSeen& seen, const QString& choice)
{
    // The handler stands in for running the menu. It keeps a reference to `seen`, which must
    // outlive every menu opened through it, but its own copy of `choice`. A null return means the
    // menu was dismissed.
    window->toDos().popUps().menuExec = [&seen, choice](QMenu& menu, const QPoint&) -> QAction* {
        ++seen.shown;
        seen.items.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            // Separators are recorded as "-", so a test can compare the whole layout, such as
            // None, -, Home, Work.
            seen.items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->isChecked()) {
                seen.checked = action->text();
            }
            // A separator usually has an empty text, which would match the empty choice that
            // stands for dismissal; the first condition rules that out.
            if (!action->isSeparator() && action->text() == choice) {
                chosen = action;
            }
        }
        return chosen;
    };
}

// Finds the row by its text, so the result doesn't depend on how the list is sorted. The first
// match wins, and a text not found yields a marker that fails the caller's comparison.
QString cellOf(NoteWindow* window, const QString& text, int column)
{
    for (const QStringList& row : window->toDos().rows()) {
        if (row.at(ToDoListCell::Text) == text) {
            return row.at(column);
        }
    }
    return QStringLiteral("<no row>");
}

// A press in a cell of the shown row, as the user's.
void pressCell(NoteWindow* window, int shownRow, int column)
{
    // `shownRow` counts in the order on screen, after sorting. visualRect gives viewport
    // coordinates, so the click must go to the viewport and not to the tree view itself.
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    const QRect cell = list->visualRect(list->model()->index(shownRow, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TestNoteWindowToDoMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void priorityLabel();
    void priorityCells();
    void emptyRowsGetNames();
    void dueDateCell();
    void calendarChoice_data();
    void calendarChoice();
    void typingInPlace();
    void escapeInPlaceCloses();
    void toDoEditOutlivesATextEditTakenBack_data();
    void toDoEditOutlivesATextEditTakenBack();

private:
    // Can return null, so each test verifies the window before using it.
    NoteWindow* open(const NoteItem& note);
    // The exchange on, its calendar "Work" holding "Call" as uid-1, due on due.
    void exchangeWithCallInWork(const QDate& due);

    std::unique_ptr<BrowserPaneFixture> m_f;
    // Fetched again by init() before each test and each data row.
    FakeCalendarStore* m_store = nullptr;
};

void TestNoteWindowToDoMenus::initTestCase()
{
    // The tests expect month-first dates such as 12/5/2008 and English month names; a fixed locale
    // keeps the machine's own settings out of them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<BrowserPaneFixture>();
    m_f->main->show();
}

void TestNoteWindowToDoMenus::init()
{
    m_store = resetToDoSettings(*m_f);
}

void TestNoteWindowToDoMenus::cleanup()
{
    closeNoteWindows(*m_f);
}

NoteWindow* TestNoteWindowToDoMenus::open(const NoteItem& note)
{
    // The file is written before the window opens, so the note being edited exists on disk with
    // the same content.
    BrowserPaneFixture::write(m_f->native(note.Path), NoteFileWriter::document(note, {}));
    NoteWindow* window = m_f->main->noteWindows().EditNote(note, QString(), false);
    if (window) {
        window->ToggleToDo();
    }
    return window;
}

// Called before open(), so the exchange settings and the calendar entry are already there when the
// window loads the row. A null date gives an entry without a due date.
void TestNoteWindowToDoMenus::exchangeWithCallInWork(const QDate& due)
{
    m_f->app.DefaultToDoSyncStatus = true;
    m_f->app.UseICal = true;
    CalendarToDo linked;
    linked.uid = QStringLiteral("uid-1");
    linked.calendarName = QStringLiteral("Work");
    linked.text = QStringLiteral("Call");
    linked.due = due;
    m_store->toDos.insert(linked.uid, linked);
}

void TestNoteWindowToDoMenus::priorityLabel()
{
    NoteWindow* window = open(budget({ toDo("Call", false), toDo("Write", false, "Low") }));
    QVERIFY(window);
    auto* label = part<QLabel>(window, "ToDoPriority");
    MenuSeen seen;
    answerMenus(window, seen, QStringLiteral("High"));
    // Nothing selected: no menu, nothing written.
    part<QTreeView>(window, "ToDoListBox")->clearSelection();
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(seen.shown, 0);

    // With a row selected, the button opens the menu at the row's current priority, here None.
    window->SelectToDoByString(QStringLiteral("Call"));
    QCOMPARE(label->text(), QStringLiteral("None"));
    QTest::mouseClick(part<QWidget>(window, "ToDoPriorityBtn"), Qt::LeftButton);
    QCOMPARE(seen.shown, 1);
    QCOMPARE(seen.items, (QStringList { "None", "Low", "Medium", "High" }));
    QCOMPARE(seen.checked, QStringLiteral("None"));
    QCOMPARE(cellOf(window, "Call", ToDoListCell::Priority), s_high);
    QCOMPARE(label->text(), QStringLiteral("High"));
    QVERIFY(window->state().shown.isNoteDirty);
    // Sorted again at once: the high one leads.
    QCOMPARE(shownTexts(window), (QStringList { "Call", "Write" }));

    // A dismissed menu leaves the row as it was.
    window->SelectToDoByString(QStringLiteral("Write"));
    // Replaces the handler but keeps the same `seen`; the empty choice dismisses the menu.
    answerMenus(window, seen, QString());
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(seen.checked, QStringLiteral("Low"));
    QCOMPARE(cellOf(window, "Write", ToDoListCell::Priority), s_low);
    QCOMPARE(label->text(), QStringLiteral("Low"));
}

void TestNoteWindowToDoMenus::priorityCells()
{
    NoteWindow* window = open(budget({ toDo("Call", false, "Low"), toDo("Write", false, "Medium") }));
    QVERIFY(window);
    // Medium sorts above Low, so "Write" leads although "Call" comes first in the note. The row
    // numbers pressed below rely on this order.
    QCOMPARE(shownTexts(window), (QStringList { "Write", "Call" }));
    MenuSeen seen;
    answerMenus(window, seen, QStringLiteral("High"));
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    list->clearSelection();
    // The first press only selects.
    pressCell(window, 1, ToDoListCell::Priority);
    QCOMPARE(seen.shown, 0);
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Call"));

    // With a row selected, a press on another row's priority selects that
    // one and opens the menu at its priority.
    pressCell(window, 0, ToDoListCell::Priority);
    QCOMPARE(seen.shown, 1);
    // Medium is the priority of "Write", not of the "Call" selected before, so the selection moved
    // before the menu was built.
    QCOMPARE(seen.checked, QStringLiteral("Medium"));
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Write"));
    QCOMPARE(cellOf(window, "Write", ToDoListCell::Priority), s_high);
    QCOMPARE(cellOf(window, "Write", ToDoListCell::Changed), QStringLiteral("true"));
    QVERIFY(window->state().shown.isNoteDirty);
    // The sort waits for the presses to pause.
    QTimer* timer = window->controls().ToDoListBoxSortTimer;
    QVERIFY(timer->isActive());
    // This second press must come before the timer fires, while "Write" is still in row 0.
    answerMenus(window, seen, QStringLiteral("None"));
    pressCell(window, 0, ToDoListCell::Priority);
    QCOMPARE(cellOf(window, "Write", ToDoListCell::Priority), QStringLiteral("-"));
    // The order is still the old one right after the change. The retrying comparison below lets
    // the event loop run until the timer has sorted, and then Low leads over no priority.
    QCOMPARE(shownTexts(window), (QStringList { "Write", "Call" }));
    QTRY_COMPARE(shownTexts(window), (QStringList { "Call", "Write" }));
}

void TestNoteWindowToDoMenus::emptyRowsGetNames()
{
    NoteWindow* window = open(budget({ toDo("new to-do list", false) }));
    QVERIFY(window);
    MenuSeen seen;
    answerMenus(window, seen, QStringLiteral("Medium"));
    QStringList named;
    for (int i = 0; i < 2; ++i) {
        window->toDos().AddNewToDo(QString(), true);
        // Sorting decides where the empty row lands, so it is looked up by its empty text. The row
        // from the previous round has its name by now, which leaves one match.
        const int shown = shownTexts(window).indexOf(QString());
        QVERIFY(shown >= 0);
        pressCell(window, shown, ToDoListCell::Priority);
        named.append(part<QTextEdit>(window, "ToDoString")->toPlainText());
    }
    // The numbers don't run on one by one: the first empty row becomes 2 and the second 4.
    QCOMPARE(named, (QStringList { "New To-Do 2", "New To-Do 4" }));
}

void TestNoteWindowToDoMenus::dueDateCell()
{
    NoteWindow* window = open(budget({ toDo("Call", false, "-", "12/5/2008") }));
    QVERIFY(window);
    window->SelectToDoByString(QStringLiteral("Call"));
    pressCell(window, 0, ToDoListCell::DueDate);
    // A guarded pointer, as the sheet may be deleted once it is answered.
    QPointer<DateTimeControl> sheet = window->findChild<DateTimeControl*>();
    QVERIFY(sheet);
    QCOMPARE(sheet->findChild<QComboBox*>(QStringLiteral("MonthPopup"))->currentText(), QStringLiteral("December"));
    QCOMPARE(sheet->findChild<QComboBox*>(QStringLiteral("YearPopup"))->currentText(), QStringLiteral("2008"));
    QVERIFY(sheet->selectedDateTime());
    QCOMPARE(sheet->selectedDateTime()->date(), QDate(2008, 12, 5));
    // Set while the sheet is open and cleared again after OK, as the last check shows.
    QVERIFY(window->state().StopCloseDueToModal);
    // The name reads as week 2, day 3 of a grid starting on Sunday. The first week of December
    // 2008 runs from November 30 to December 6, the second starts on the 7th, and its third day is
    // the 9th.
    QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("w2d3")), Qt::LeftButton);
    QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    QCOMPARE(cellOf(window, "Call", ToDoListCell::DueDate), QStringLiteral("12/9/2008"));
    QVERIFY(window->state().shown.isNoteDirty);
    QVERIFY(!window->state().StopCloseDueToModal);
}

void TestNoteWindowToDoMenus::calendarChoice_data()
{
    // The link takes three forms: empty for an unlinked row, "NEW2DO" plus a calendar name for a
    // marked one, or the uid of a calendar entry.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("choice"); // empty: dismissed
    QTest::addColumn<QString>("linkAfter");
    QTest::addColumn<QString>("calendarAfter");
    QTest::addColumn<QString>("label");
    // clang-format off
    QTest::newRow("unlinked, a calendar") << ""               << "Work" << "NEW2DO Work" << "Work" << "Work";
    // None on an unlinked row changes neither cell, yet still counts as an edit, unlike the
    // dismissal in the next row.
    QTest::newRow("unlinked, None")       << ""               << "None" << ""            << ""     << "None";
    QTest::newRow("unlinked, dismissed")  << ""               << ""     << ""            << ""     << "None";
    // The marker keeps its old name "Home"; the new choice goes into the calendar cell, and the
    // label follows that cell.
    QTest::newRow("marked, a calendar")   << "NEW2DO Home"    << "Work" << "NEW2DO Home" << "Work" << "Work";
    QTest::newRow("marked, None")         << "NEW2DO Home"    << "None" << ""            << ""     << "None";
    // With the calendar cell empty, the label takes its name from the marker.
    QTest::newRow("marked, dismissed")    << "NEW2DO Home"    << ""     << "NEW2DO Home" << ""     << "Home";
    // Moving a linked row keeps its uid, so it still points at the same entry, and only the
    // calendar cell holds the new name.
    QTest::newRow("linked, a calendar")   << "uid-1"          << "Home" << "uid-1"       << "Home" << "Home";
    QTest::newRow("linked, None")         << "uid-1"          << "None" << ""            << ""     << "None";
    // Here the label's "Work" can come from neither cell; it is the calendar of the stored entry
    // uid-1.
    QTest::newRow("linked, dismissed")    << "uid-1"          << ""     << "uid-1"       << ""     << "Work";
    // clang-format on
}

void TestNoteWindowToDoMenus::calendarChoice()
{
    QFETCH(QString, link);
    QFETCH(QString, choice);
    // No due date on the entry, matching the row below, so the two sides differ in nothing but the
    // calendar.
    exchangeWithCallInWork(QDate());
    NoteWindow* window = open(budget({ toDo("Call", false, "-", QString(), link) }));
    QVERIFY(window);
    window->SelectToDoByString(QStringLiteral("Call"));
    MenuSeen seen;
    answerMenus(window, seen, choice);
    QTest::mouseClick(part<QWidget>(window, "ToDoCalNameBtn"), Qt::LeftButton);
    QCOMPARE(seen.shown, 1);
    QCOMPARE(seen.items, (QStringList { "None", "-", "Home", "Work" }));
    QTEST(cellOf(window, "Call", ToDoListCell::Link), "linkAfter");
    QTEST(cellOf(window, "Call", ToDoListCell::CalendarName), "calendarAfter");
    QTEST(part<QLabel>(window, "ToDoCalName")->text(), "label");
    // Any picked item marks the note as changed, None included; only a dismissal leaves it clean.
    QCOMPARE(window->state().shown.isNoteDirty, !choice.isEmpty());
}

void TestNoteWindowToDoMenus::toDoEditOutlivesATextEditTakenBack_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("due date picked") << "due";
    QTest::newRow("priority") << "priority";
    QTest::newRow("calendar") << "calendar";
}

// A to-do edit stays unsaved, with Save on and the question at closing,
// after a letter typed into the note and deleted again.
void TestNoteWindowToDoMenus::toDoEditOutlivesATextEditTakenBack()
{
    QFETCH(QString, edit);
    // The entry has the same due date as the row, so the edit made below is the one difference
    // between them.
    exchangeWithCallInWork(QDate(2009, 3, 7));
    NoteWindow* window = open(budget({ toDo("Call", false, "-", "3/7/2009", QStringLiteral("uid-1")) }));
    QVERIFY(window);
    window->SelectToDoByString(QStringLiteral("Call"));
    MenuSeen seen;
    if (edit == QLatin1String("due")) {
        QTest::mouseClick(part<QWidget>(window, "ToDoDueDateCalendarBtn"), Qt::LeftButton);
        QPointer<DateTimeControl> sheet = window->findChild<DateTimeControl*>();
        QVERIFY(sheet);
        // March 2009 starts on a Sunday, so the second week begins on the 8th and its third day is
        // the 10th.
        QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("w2d3")), Qt::LeftButton);
        QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        QCOMPARE(cellOf(window, "Call", ToDoListCell::DueDate), QStringLiteral("3/10/2009"));
    } else if (edit == QLatin1String("priority")) {
        answerMenus(window, seen, QStringLiteral("High"));
        QTest::mouseClick(part<QWidget>(window, "ToDoPriorityBtn"), Qt::LeftButton);
        QCOMPARE(cellOf(window, "Call", ToDoListCell::Priority), s_high);
    } else {
        answerMenus(window, seen, QStringLiteral("Home"));
        QTest::mouseClick(part<QWidget>(window, "ToDoCalNameBtn"), Qt::LeftButton);
        QCOMPARE(cellOf(window, "Call", ToDoListCell::CalendarName), QStringLiteral("Home"));
    }
    QVERIFY(window->state().shown.isNoteDirty);

    auto* notes = part<QTextEdit>(window, "theNotes");
    notes->setFocus(Qt::OtherFocusReason);
    // At the end of the text, Backspace removes exactly the letter just typed, which brings the
    // note back to its saved wording.
    notes->moveCursor(QTextCursor::End);
    QTest::keyClick(notes, Qt::Key_X);
    QTest::keyClick(notes, Qt::Key_Backspace);
    QCOMPARE(notes->toPlainText(), QStringLiteral("First line\nThe second line of the note."));
    QVERIFY(window->state().shown.isNoteDirty);
    QVERIFY(window->toolBar()->button(QStringLiteral("Save"))->isEnabled());

    // Taken before closing, so the later comparison proves that exactly one question was asked.
    const qsizetype asked = m_f->dialogs->choices.size();
    const QString name = CloseQuestion::noteName(window->categoryText(), window->titleText(), window->notesText());
    QVERIFY(!name.isEmpty());
    // The answer is queued first, because the question comes up inside close(). Cancel makes
    // close() return false and leaves the window open.
    m_f->dialogs->answerChoice(Answer::Cancel);
    QVERIFY(!window->close());
    QCOMPARE(m_f->dialogs->choices.size(), asked + 1);
    QCOMPARE(m_f->dialogs->choices.last().message, CloseQuestion::saveMessage(name));
    QVERIFY(window->isVisible());
    QVERIFY(m_f->dialogs->allAnswersUsed());
}

void TestNoteWindowToDoMenus::typingInPlace()
{
    NoteWindow* window = open(budget({ toDo("Call", false) }));
    QVERIFY(window);
    window->SelectToDoByString(QStringLiteral("Call"));
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    // Opens the in-place editor, which is then found as a child of the list.
    list->edit(list->model()->index(0, ToDoListCell::Text));
    auto* editor = list->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Emptied while typed: the row stays, the details follow each key.
    QCOMPARE(modelTexts(window), QStringList { "Call" });
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QString());
    QTest::keyClicks(editor, QStringLiteral("Ring"));
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Ring"));
    QVERIFY(window->state().shown.isNoteDirty);
    // Return ends the editing. The check after it is retried, so it also passes when the new text
    // reaches the model a little later.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(modelTexts(window), QStringList { "Ring" });
}

void TestNoteWindowToDoMenus::escapeInPlaceCloses()
{
    NoteWindow* window = open(budget({ toDo("Call", false) }));
    QVERIFY(window);
    // Turns null if the window is deleted, so the check near the end stops the test before it
    // reads from a window that is gone.
    QPointer<NoteWindow> alive(window);
    window->SelectToDoByString(QStringLiteral("Call"));
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    list->edit(list->model()->index(0, ToDoListCell::Text));
    auto* editor = list->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Drops any selection and puts the cursor after "Call", so the typed text is appended instead
    // of replacing it.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral(" back"));
    // The close asks about the changed note; Cancel keeps the window and the text.
    m_f->dialogs->answerChoice(Answer::Cancel);
    // Escape doesn't take the typing back: it leads to the closing question, and the row keeps
    // "Call back".
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(m_f->dialogs->choices.size() > 0);
    QVERIFY(alive);
    QCOMPARE(modelTexts(window), QStringList { "Call back" });
}

// Supplies main() with an application object and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestNoteWindowToDoMenus)
#include "tst_notewindowtodomenus.moc"
