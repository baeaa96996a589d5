/*
 * Types and clicks due dates in the real windows and checks both what the date field shows and
 * what is stored. Each test row starts from one stored note, Alpha, with a single to-do "call" due
 * 2/28/2027, and reads the note back afterwards. One test takes 30 February to three places, with
 * a helper for each; the other plays scripts of keys into the quick to-do's field and covers
 * partial, cleared and out-of-range dates too. A refusal is expected as the field's tool tip, not
 * as a dialog, so the scripted dialogs must stay without notices.
 */
#include "core/browser/DetailsColumn.h"
#include "core/browser/DetailsMenuContent.h"
#include "core/mainwin/ToDoViewSwitch.h"
#include "core/notewin_base/ToDoListCell.h"
#include "gui/mainwin/ExpressToDoWindow.h"
#include "gui/mainwin/MainWindowQuickToDo.h"
#include "gui/mainwin/MainWindowRowCommands.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/ui/controls/DateEditField.h"
#include "gui/ui/dialogs/DateTimeControlDialog.h"
#include "support/BrowserClicks.h"
#include "support/IndexTestNotes.h"
#include "support/ToDoNotesStart.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

using IndexTestNotes::toDo;

// Types into the date field segment by segment, from the month: digits as
// themselves, "Tab" as the key that moves to the next segment.
void typeDate(DateEditField* field, const QString& keys)
{
    QLineEdit* inner = field->DateField();
    // Focus is given with the Tab reason, as if the user had tabbed into the field.
    inner->setFocus(Qt::TabFocusReason);
    // A field that already has focus does not get it anew, so the cursor is put at the month
    // explicitly. The second call in quickToDo() relies on this.
    inner->setCursorPosition(0);
    // Keys are separated by spaces so that "Tab" can stand among digits: "Tab 2 8" skips the
    // month, then types 28 as the day.
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (key == QLatin1String("Tab")) {
            QTest::keyClick(inner, Qt::Key_Tab);
        } else {
            QTest::keyClicks(inner, key);
        }
    }
}

// No separators are needed: a segment filled with its digits passes the cursor on, so these eight
// keys give 02/30/2027.
const QString s_thirtiethOfFebruary = QStringLiteral("0 2 3 0 2 0 2 7");
// The tip quotes the field's text and gives the month's real length. 2027 is not a leap year,
// hence 28 days.
const QString s_message = QStringLiteral("\"02/30/2027\" is not a date: February 2027 has 28 days.");

// Names the place a test row tries, so that one data-driven test can choose the matching helper.
enum class Field
{
    QuickToDo,
    NoteWindowToDo,
    ToDoViewDueDate,
};

} // namespace

// Lets the enum be used as a test data column. The macro specialises a Qt template, so it has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Field)

// Every place a due date is given refuses 30 February: typed, the field is
// marked and says why, and nothing is saved as another day; the calendars
// offer no such day to click.
class TestImpossibleDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. Month names and the order of day and month follow the locale, so
    // a fixed default keeps the expected texts the same on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void thirtiethOfFebruaryIsRefused_data();
    void thirtiethOfFebruaryIsRefused();
    void typedDueDates_data();
    void typedDueDates();

private:
    // These helpers are not slots, so QtTest does not run them by itself; the switch in
    // thirtiethOfFebruaryIsRefused() calls them.
    void quickToDo(ToDoNotesStart& s);
    void noteWindowToDo(ToDoNotesStart& s);
    void toDoViewDueDate(ToDoNotesStart& s);
};

void TestImpossibleDates::thirtiethOfFebruaryIsRefused_data()
{
    QTest::addColumn<Field>("field");
    QTest::newRow("File > New To-Do") << Field::QuickToDo;
    QTest::newRow("note window to-do") << Field::NoteWindowToDo;
    QTest::newRow("to-do view Due Date...") << Field::ToDoViewDueDate;
}

void TestImpossibleDates::thirtiethOfFebruaryIsRefused()
{
    QFETCH(Field, field);
    ToDoNotesStart s;
    // The to-do starts on the last day of that February, so 30 February rolled over to 2 March
    // would show as a changed date.
    QVERIFY(s.start({ IndexTestNotes::workNoteWith(QStringLiteral("Alpha"), { toDo("call", false, "2/28/2027") }) }));
    switch (field) {
    case Field::QuickToDo:
        quickToDo(s);
        break;
    case Field::NoteWindowToDo:
        noteWindowToDo(s);
        break;
    case Field::ToDoViewDueDate:
        toDoViewDueDate(s);
        break;
    }
    // Holds for all three places: the refusal is told at the field, and no dialog comes up.
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestImpossibleDates::typedDueDates_data()
{
    QTest::addColumn<QString>("keys"); // typed from the month; "<" Shift+Tab, ">" Tab, "#" Backspace
    // The field's text after the last key and before Save is clicked.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored"); // the due date saved; empty for none
    QTest::addColumn<QString>("refusal"); // the field's tip when Save is refused
    // %1 takes the field's text as it stands, placeholder letters included.
    const QString halfTyped = QStringLiteral(
        "\"%1\" is not a whole date: type the rest of it, or clear each part with Backspace for no due date.");
    // clang-format off
    QTest::newRow("digits alone")            << "03072027"    << "03/07/2027" << "3/7/2027" << "";
    // A typed slash ends a segment early: "3/" becomes 03 in the field. The stored form has no
    // leading zeros, so 03/07/2027 is saved as 3/7/2027.
    QTest::newRow("with separators")         << "3/7/2027"    << "03/07/2027" << "3/7/2027" << "";
    QTest::newRow("as the field shows it")   << "03/07/2027"  << "03/07/2027" << "3/7/2027" << "";
    QTest::newRow("Tab after one digit")     << "3>7>2027"    << "03/07/2027" << "3/7/2027" << "";
    // An untouched field is a valid choice: Save goes through and the to-do has no due date.
    QTest::newRow("nothing typed")           << ""            << "mm/dd/yyyy" << ""         << "";
    // After 03 the cursor is in the day; "<" returns to the month and "#" empties it, so the field
    // counts as untouched again, not as half typed.
    QTest::newRow("typed, then cleared")     << "03<#"        << "mm/dd/yyyy" << ""         << "";
    // Leaving the year and coming back starts it afresh, so 27 replaces 2024 instead of adding to
    // it. Two digits fill the year from the right, and yy27 is not taken to mean 2027.
    QTest::newRow("a year typed over afresh") << "03162024<>27" << "03/16/yy27" << ""       << halfTyped.arg("03/16/yy27");
    QTest::newRow("the month alone")         << "02"          << "02/dd/yyyy" << ""         << halfTyped.arg("02/dd/yyyy");
    // 16 March 2427 is a real day, so this refusal is about the range of years and has its own
    // text.
    QTest::newRow("a year no due date has")  << "03162427"    << "03/16/2427" << ""
        << "\"03/16/2427\" is not a due date: its year must be from 1900 to 2099.";
    QTest::newRow("30 February")             << "02302027"    << "02/30/2027" << ""         << s_message;
    // clang-format on
}

// Keys typed into the quick to-do's due date, as a user types them: what the
// field shows, and what Save stores or why it refuses.
void TestImpossibleDates::typedDueDates()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    ToDoNotesStart s;
    QVERIFY(s.start({ IndexTestNotes::workNoteWith(QStringLiteral("Alpha"), { toDo("call", false, "2/28/2027") }) }));
    BrowserClicks::clickRow(s.details(), 0);
    MenuBar1& bar = *s.app().menuBar();
    // trigger() does nothing on a disabled action, so the menu has to take note of the row just
    // clicked before New To-Do is used.
    bar.refreshEnabling();
    bar.findItem(QStringLiteral("FileNewToDo"))->trigger();
    // A QPointer turns null if the window is destroyed, so the checks after Save can tell a closed
    // and deleted window from one still open.
    QPointer<ExpressToDoWindow> window = s.main->quickToDo().shownWindow();
    QVERIFY(window);
    // The spy is set up before Save is clicked, so a signal sent during the click is counted too.
    QSignalSpy finished(&s.main->quickToDo(), &MainWindowQuickToDo::finished);
    QTest::keyClicks(window->findChild<QPlainTextEdit*>(QStringLiteral("ToDoString")), QStringLiteral("pay"));
    auto* due = window->findChild<DateEditField*>(QStringLiteral("ToDoDueDate"));
    QLineEdit* inner = due->DateField();
    inner->setFocus(Qt::TabFocusReason);
    inner->setCursorPosition(0);
    // Plays one key per character. Anything but the three signs is typed as it is, so the slashes
    // in "3/7/2027" reach the field.
    for (const QChar key : keys) {
        if (key == QLatin1Char('<')) {
            QTest::keyClick(inner, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (key == QLatin1Char('>')) {
            QTest::keyClick(inner, Qt::Key_Tab);
        } else if (key == QLatin1Char('#')) {
            QTest::keyClick(inner, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(inner, QString(key));
        }
    }
    QCOMPARE(due->text(), shown);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BevelButton1")), Qt::LeftButton);
    if (!refusal.isEmpty()) {
        // Refused where it was typed, saying why; nothing is saved.
        QVERIFY(window && window->isVisible());
        QVERIFY(finished.isEmpty());
        QCOMPARE(inner->toolTip(), refusal);
        QCOMPARE(window->focusWidget(), inner);
        QCOMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "call" }));
        // Closes the refused window without saving, so that it is not left open when the row ends.
        window->reject();
        return;
    }
    // Retries because the save may finish after the click has returned.
    QTRY_COMPARE(finished.size(), 1);
    const std::optional<NoteItem> note = s.stored(QStringLiteral("Alpha"));
    QVERIFY(note);
    // The new to-do is added after the one the note began with, so it is the last of two.
    QCOMPARE(note->ToDos.size(), 2);
    QCOMPARE(note->ToDos.last().todoText, QStringLiteral("pay"));
    QCOMPARE(note->ToDos.last().dueDate, stored);
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestImpossibleDates::quickToDo(ToDoNotesStart& s)
{
    BrowserClicks::clickRow(s.details(), 0);
    MenuBar1& bar = *s.app().menuBar();
    bar.refreshEnabling();
    QAction* newToDo = bar.findItem(QStringLiteral("FileNewToDo"));
    // Checked first because triggering a disabled action would do nothing, and the missing window
    // would not say why.
    QVERIFY(newToDo && newToDo->isEnabled());
    newToDo->trigger();
    QPointer<ExpressToDoWindow> window = s.main->quickToDo().shownWindow();
    QVERIFY(window);
    QSignalSpy finished(&s.main->quickToDo(), &MainWindowQuickToDo::finished);
    QTest::keyClicks(window->findChild<QPlainTextEdit*>(QStringLiteral("ToDoString")), QStringLiteral("pay"));
    auto* due = window->findChild<DateEditField*>(QStringLiteral("ToDoDueDate"));
    typeDate(due, s_thirtiethOfFebruary);
    QCOMPARE(due->text(), QStringLiteral("02/30/2027"));
    // The typed text stays in the field while its date counts as invalid, so the user can correct
    // it and no caller gets another day in its place.
    QVERIFY(due->holdsImpossibleDate());
    QCOMPARE(due->DateField()->toolTip(), s_message);
    QVERIFY(!due->GetFieldDate().isValid());

    auto* save = window->findChild<QPushButton*>(QStringLiteral("BevelButton1"));
    QTest::mouseClick(save, Qt::LeftButton);
    // Refused where it was typed: the window stays with the field in front.
    QVERIFY(window && window->isVisible());
    QVERIFY(finished.isEmpty());
    QCOMPARE(window->focusWidget(), due->DateField());
    // The note still holds just its first to-do, so nothing of "pay" was saved, not even without a
    // date.
    QCOMPARE(s.storedTexts(QStringLiteral("Alpha")), QStringList({ "call" }));

    // Corrects the day alone: Tab passes over the month, 28 replaces 30, and the year stays 2027.
    // The mark and the tip must go, and the same Save button must then work.
    typeDate(due, QStringLiteral("Tab 2 8"));
    QCOMPARE(due->text(), QStringLiteral("02/28/2027"));
    QVERIFY(!due->holdsImpossibleDate());
    QVERIFY(due->DateField()->toolTip().isEmpty());
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(finished.size(), 1);
    // The signal's first argument must be true here; the refused attempt sent no signal at all.
    QVERIFY(finished.first().first().toBool());
    const std::optional<NoteItem> stored = s.stored(QStringLiteral("Alpha"));
    QVERIFY(stored);
    QCOMPARE(stored->ToDos.size(), 2);
    QCOMPARE(stored->ToDos.last().todoText, QStringLiteral("pay"));
    QCOMPARE(stored->ToDos.last().dueDate, QStringLiteral("2/28/2027"));
}

void TestImpossibleDates::noteWindowToDo(ToDoNotesStart& s)
{
    QPointer<NoteWindow> window = s.main->noteWindows().EditNote(*s.stored(QStringLiteral("Alpha")), QString(), true);
    QVERIFY(window);
    window->ToggleToDo();
    window->SelectToDoByString(QStringLiteral("call"));
    auto* due = window->findChild<DateEditField*>(QStringLiteral("ToDoDueDate"));
    // The field pads the stored 2/28/2027 to two digits for month and day.
    QCOMPARE(due->text(), QStringLiteral("02/28/2027"));
    typeDate(due, s_thirtiethOfFebruary);
    QCOMPARE(due->text(), QStringLiteral("02/30/2027"));
    QVERIFY(due->holdsImpossibleDate());
    QCOMPARE(due->DateField()->toolTip(), s_message);
    // The row keeps the day it had, and so does the saved note.
    QCOMPARE(window->toDos().rows().first().at(ToDoListCell::DueDate), QStringLiteral("2/28/2027"));
    // Another edit makes the note one to save.
    QTest::keyClicks(window->findChild<QTextEdit*>(QStringLiteral("ToDoString")), QStringLiteral("s"));
    // Unlike the quick to-do, this save succeeds while the field still shows 02/30/2027. The
    // impossible day is left out and the row's earlier day is written.
    QVERIFY(window->saveNote(2));
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->ToDos.first().dueDate, QStringLiteral("2/28/2027"));
    window->close();
}

void TestImpossibleDates::toDoViewDueDate(ToDoNotesStart& s)
{
    s.main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On);
    // The row is looked up by its text, so the test does not depend on the order of the view.
    // indexOf() gives -1 when it is absent, which is checked before the click.
    const int row
        = int(BrowserClicks::rowsOf(s.details(), DetailsColumn::DueDateOrText).indexOf(QStringLiteral("call")));
    QVERIFY(row >= 0);
    BrowserClicks::clickRow(s.details(), row);
    QVERIFY(s.main->rowCommands().run(DetailsMenuContent::Command::DueDate, MainWindowRowCommands::List::Details));
    // run() returns while the picker is still open, so it can be found among the main window's
    // children. Exactly one must be there.
    const QList<DateTimeControlDialog*> asked = s.main->findChildren<DateTimeControlDialog*>();
    QCOMPARE(asked.size(), 1);
    DateTimeControlDialog* picker = asked.first();
    // It opens on the to-do's day, in a February of 28 days: there is no 30 to click.
    QCOMPARE(picker->findChild<QComboBox*>(QStringLiteral("MonthPopup"))->currentText(), QStringLiteral("February"));
    QStringList days;
    for (const QToolButton* day : picker->findChildren<QToolButton*>()) {
        // Day buttons are told from the picker's other buttons by the "w" their names begin with.
        // isVisibleTo() leaves out the hidden ones, whose text would otherwise be counted as days.
        if (day->isVisibleTo(picker) && day->objectName().startsWith(QLatin1Char('w'))) {
            days.append(day->text());
        }
    }
    QCOMPARE(days.size(), 28);
    QVERIFY(!days.contains(QStringLiteral("29")) && !days.contains(QStringLiteral("30")));
    // Cancelling must leave the stored day as it was.
    QTest::mouseClick(picker->findChild<QToolButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
    QCOMPARE(s.stored(QStringLiteral("Alpha"))->ToDos.first().dueDate, QStringLiteral("2/28/2027"));
}

QTEST_MAIN(TestImpossibleDates)
#include "tst_impossibledates.moc"
