/*
 * Drives a real note window's to-do pane through clicks, keys, drops and model calls, then checks
 * the shown rows, the detail fields, the note's dirty flag, the saved file and a fake calendar.
 * One application fixture serves the whole run, while settings and the calendar store are reset
 * before each test and windows are closed after it. Tests that only look at the window use open();
 * those that read back what a save wrote use openSaving() and then stored(). Two views of the list
 * recur: shownTexts() follows the filter, while modelTexts() and rows() also hold the to-dos a
 * filter hides. Work that finishes later, such as resizes, delayed sorting and calendar deletions,
 * is awaited with the QTRY macros.
 */
#include "core/notefile/NoteFileParser.h"
#include "core/notewin/CloseQuestion.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/FakeCalendarStore.h"
#include "core/todos/ToDoDue.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDoSave.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/notewin/ToDoOpenOnlyProxy.h"
#include "gui/notewin/ToDoRowDelegate.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/DateEditField.h"
#include "gui/ui/controls/DateTimeControl.h"
#include "support/BrowserPaneFixture.h"
#include "support/NoteBookFixture.h"
#include "support/SaveFixture.h"
#include "support/StandInNoteWindowHost.h"
#include "support/TestFiles.h"
#include "support/ToDoPaneFixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

using namespace ToDoPaneFixture;

namespace {

// Evaluated before main() runs, as it is a constant at namespace scope. cleanup() rewrites the
// note at this path without to-dos after each test.
const QString s_budget = budgetPath();

// The due date of the first to-do, as its row holds it.
QString dueCell(NoteWindow* window)
{
    // first() needs at least one row, so a test calling this opens its note with a to-do. With
    // several to-dos it reads whichever one the sort put first.
    return window->toDos().rows().first().at(ToDoListCell::DueDate);
}

// Types into a line edit: digits as themselves, and "Tab", "Right" and
// "Backspace" as those keys.
void typeKeys(QWidget* field, const QString& keys)
{
    // The space only separates the steps and so cannot itself be typed. "3 Tab 7 Right 2009" makes
    // five steps: the digit 3, the Tab key, the digit 7, the Right key, then the four digits of
    // 2009 one after another.
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (key == QLatin1String("Tab")) {
            QTest::keyClick(field, Qt::Key_Tab);
        } else if (key == QLatin1String("Right")) {
            QTest::keyClick(field, Qt::Key_Right);
        } else if (key == QLatin1String("Backspace")) {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(field, key);
        }
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared. initTestCase(), init() and
// cleanup() are hooks it calls by name, and a slot ending in _data fills the table for the test of
// the same name without the ending.
class TestNoteWindowToDos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void toggleWidensTheWindow();
    void resizedWithThePaneRecordsTheNoteArea();
    void hidingGivesBackTheWidth();
    void knobDrag();
    void showingChangesNothing();
    void openedWithThePaneShowsTheFirstToDo();
    void fillUnderBothFilters_data();
    void fillUnderBothFilters();
    void addingAndTyping();
    void addRules();
    void addedToDoSortsWithTheOpenOnes();
    void typedNewToDoSortsWhenItsRowIsLeft();
    void captionsShowWholeAndCrisp();
    void droppedText();
    void toolbarTakesSelectedText();
    void selectingByText();
    void editingInPlace();
    void tipsOnlyForClippedTexts();
    void draggingRows();
    void doneBoxes();
    void removing_data();
    void removing();
    void details();
    void typingADueDate_data();
    void typingADueDate();
    void typedDueDateSortsOncePaused();
    void dueDateOffWithoutASelection();
    void pickingADueDate_data();
    void pickingADueDate();
    void sortOrders();
    void filterKeepsHiddenToDos();
    void calendarChangesAreSavedAtOnce_data();
    void calendarChangesAreSavedAtOnce();
    void savingSendsToTheCalendar();
    void aFailedSendIsReported();
    void aRefusedSaveSendsNothing();
    void aFailedWriteSendsNothing();
    void lockEmptiesTheRows();
    void caseOnlyEditIsAskedAboutAndSaved();

private:
    // Gives null when the window does not open, so callers check the result with QVERIFY before
    // using it.
    NoteWindow* open(const NoteItem& note);
    // A window whose saves write into the save fixture's notes home.
    NoteWindow* openSaving(const NoteItem& note);
    // Reads from the home of the save fixture, so it needs a window made by openSaving(); before
    // the first such call m_save is null.
    NoteItem stored(const NoteWindow* window) const;

    // Built once and shared by all the tests, so a setting changed in one of them lasts until
    // init() resets it.
    std::unique_ptr<BrowserPaneFixture> m_f;
    // The declaration order matters: members are destroyed from the last to the first, so the host
    // goes before the book it points to, and the book before the save fixture it was built on.
    std::unique_ptr<SaveFixture> m_save;
    std::unique_ptr<NoteBookFixture> m_book;
    std::unique_ptr<StandInNoteWindowHost> m_host;
    // Borrowed and fetched anew by init(); a pointer kept from an earlier test must not be used.
    FakeCalendarStore* m_store = nullptr;
};

void TestNoteWindowToDos::initTestCase()
{
    // The expected texts are US English, such as "Mar 4, 2008" and the month name "March 2009".
    // Without a fixed default locale they would depend on the machine running the test, so this
    // comes before the first window is made.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<BrowserPaneFixture>();
    m_f->main->show();
}

void TestNoteWindowToDos::init()
{
    // The reset hands back the calendar store for the coming test, which the test fills with
    // linked to-dos or tells to fail before it opens its window.
    m_store = resetToDoSettings(*m_f);
}

// The order counts: closing the windows comes first, then the wait for a calendar removal still
// under way, so that it cannot run on into the next test. The note file is overwritten last, when
// the test's windows have been closed. A timeout in the wait returns early and leaves the file as
// it was.
void TestNoteWindowToDos::cleanup()
{
    closeNoteWindows(*m_f);
    QTRY_VERIFY(m_f->app.calendarExchange().isRemoving() == false);
    BrowserPaneFixture::write(m_f->native(s_budget), NoteFileWriter::document(budget({}), {}));
}

NoteWindow* TestNoteWindowToDos::open(const NoteItem& note)
{
    // The file is written before the window opens, so the note handed to EditNote and the note on
    // disk hold the same to-dos.
    BrowserPaneFixture::write(m_f->native(note.Path), NoteFileWriter::document(note, {}));
    NoteWindow* window = m_f->main->noteWindows().EditNote(note, QString(), false);
    if (window) {
        // The tester watches the model behind the list for as long as the window lives, since the
        // window is its parent. A broken model signal or index fails the running test even where
        // the test checks something else.
        new QAbstractItemModelTester(part<QTreeView>(window, "ToDoListBox")->model(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     window);
    }
    return window;
}

// Makes the window on its own host instead of asking the main window for it, so that its saves go
// through a book set up on a fresh save fixture. A second call in one test would replace the files
// of the first.
NoteWindow* TestNoteWindowToDos::openSaving(const NoteItem& note)
{
    // The old book was built on the old save fixture, so it has to go before the next line
    // replaces that fixture.
    m_book.reset();
    m_save = std::make_unique<SaveFixture>();
    BrowserPaneFixture::write(m_save->native(note.Path), NoteFileWriter::document(note, {}));
    m_book = std::make_unique<NoteBookFixture>(*m_save);
    // The book shares the application's calendar exchange, so that what a save sends arrives in
    // the same m_store the tests inspect.
    m_book->calendar = &m_f->app.calendarExchange();
    m_host = std::make_unique<StandInNoteWindowHost>();
    m_host->book = m_book->book.get();
    m_host->context.browser.unlocked = true;
    auto* window = new NoteWindow(m_f->app, m_host.get());
    window->Event_Open({});
    // The window is made visible only after the note has loaded. A note that cannot be shown comes
    // back as null and stops the test at its QVERIFY.
    if (!window->ShowNote(note)) {
        return nullptr;
    }
    window->show();
    return window;
}

// Reads the saved note back from disk and not from the window, so a test sees what the save really
// wrote. A file that cannot be opened or parsed gives a default NoteItem, which shows up as a
// failed comparison and not as an error of its own.
NoteItem TestNoteWindowToDos::stored(const NoteWindow* window) const
{
    // Index writes may still be pending after a save; they are finished first so that the files
    // are at rest when read.
    m_save->settleIndexWrites();
    // The save files the note under its first line.
    QFile file(m_save->native(window->CurrentFilePath()));
    if (!file.open(QIODevice::ReadOnly)) {
        return NoteItem();
    }
    return NoteFileParser::parseNoteFile(file.readAll()).item.value_or(NoteItem());
}

// Compares widths relative to the size at opening: with a content width of 500, showing the pane
// gives 800 and hiding it gives 500 again. The separator sits at the old right edge, so the pane
// is added beside the note area and takes nothing from it.
void TestNoteWindowToDos::toggleWidensTheWindow()
{
    NoteWindow* window = open(budget({}));
    QVERIFY(window);
    const QSize before = window->contentSize();
    QFrame* sepBar = window->controls().SepBar;
    QVERIFY(sepBar->isHidden());
    QAction* button = window->toolBar()->button(QStringLiteral("To-Do"));
    QVERIFY(button->isEnabled());
    button->trigger();
    // The window may get its new size only after the trigger has returned, hence the waiting
    // comparison. Once it holds, the checks below can read the layout directly.
    QTRY_COMPARE(window->contentSize().width(), before.width() + 300);
    // The minimum grows with the pane: 480 for the note alone, as checked after hiding, plus the
    // pane's 300. Otherwise the user could shrink the window until the note area had no room.
    QCOMPARE(window->centralWidget()->minimumWidth(), 780);
    QVERIFY(!sepBar->isHidden());
    QCOMPARE(sepBar->x(), before.width());
    QVERIFY(part<QTreeView>(window, "ToDoListBox")->isVisible());
    QVERIFY(!part<QComboBox>(window, "FilterToDoListBox")->isVisible());
    // The note area keeps its width; an empty pane gets an empty to-do, selected.
    QCOMPARE(window->controls().theNotes->width(), before.width());
    QCOMPARE(shownTexts(window), QStringList { QString() });
    QVERIFY(part<QTextEdit>(window, "ToDoString")->isEnabled());
    // The knob starts at 40 percent of the content height; at a height of 400 that is y = 160.
    QCOMPARE(part<QWidget>(window, "KnobCanvas1")->y(), qRound(before.height() * 0.4));
    // The empty to-do was put in by the pane and not by the user, so it must not mark the note as
    // changed.
    QVERIFY(!window->state().shown.isNoteDirty);

    button->trigger();
    QTRY_COMPARE(window->contentSize().width(), before.width());
    QCOMPARE(window->centralWidget()->minimumWidth(), 480);
    QVERIFY(sepBar->isHidden());
    QVERIFY(!part<QTreeView>(window, "ToDoListBox")->isVisible());
    QCOMPARE(window->controls().theNotes->width(), before.width());

    // The next window opens as the last one was left.
    button->trigger();
    // The first window is still open with its pane showing when this one opens. Hiding the pane in
    // this second window then makes the third open without it.
    NoteWindow* next = open(budget({ toDo("Call", false) }));
    QVERIFY(next);
    QVERIFY(next->toDos().isShown());
    next->toolBar()->button(QStringLiteral("To-Do"))->trigger();
    QVERIFY(!open(budget({}))->toDos().isShown());
}

// The size the next window opens at is the note area's: a widened window
// made wider still records its width less the pane's, whatever step of the
// resize the separator is at.
void TestNoteWindowToDos::resizedWithThePaneRecordsTheNoteArea()
{
    NoteWindow* window = open(budget({ toDo("Call", false) }));
    QVERIFY(window);
    window->show();
    // Waits until the window is really on screen, so that the resizes below reach a shown window
    // with a settled layout.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QSize before = window->contentSize();
    window->toolBar()->button(QStringLiteral("To-Do"))->trigger();
    QTRY_COMPARE(window->contentSize().width(), before.width() + 300);
    // Widening for the pane is not a resize by the user. Either nothing has been recorded yet or
    // the note area's own size has, but never the width with 300 added.
    const QString recorded = m_f->main->state().CurrentNoteWindowSize;
    QVERIFY(recorded.isEmpty() || recorded == QStringLiteral("%1|%2").arg(before.width()).arg(before.height()));

    window->resize(window->size() + QSize(100, 0));
    // With a note area of 500 by 400, the widened window is 800 wide and 900 after the resize. The
    // recorded size must then be "600|400": the note area takes the extra 100 and the pane stays
    // at 300.
    QTRY_COMPARE(window->contentSize().width(), before.width() + 400);
    QCOMPARE(m_f->main->state().CurrentNoteWindowSize,
             QStringLiteral("%1|%2").arg(before.width() + 100).arg(before.height()));
    QCOMPARE(window->controls().SepBar->x(), before.width() + 100);
}

// Ctrl+T typed in the note's text shows the pane and, typed again, hides it:
// the window goes back to the very width it had, every time, and the next
// windows open at the note's own size.
void TestNoteWindowToDos::hidingGivesBackTheWidth()
{
    NoteWindow* window = open(budget({ toDo("Call", false) }));
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Both the window's size and the size of its contents are kept, since one could return to its
    // old value while the other does not.
    const QSize frame = window->size();
    const QSize note = window->contentSize();
    const QString noteSize = QStringLiteral("%1|%2").arg(note.width()).arg(note.height());
    // Puts the focus in the note's text, so that the first Ctrl+T is typed there.
    QTest::mouseClick(window->controls().theNotes->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    // The key goes to whichever widget has the focus at that moment, so the shortcut must also
    // work from wherever showing the pane has left the focus.
    const auto toggle = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier); };
    // The second round compares with the sizes taken before the first, so even an error of one
    // pixel per toggle adds up and is caught.
    for (int round = 0; round < 2; ++round) {
        toggle();
        QVERIFY(window->toDos().isShown());
        QTRY_COMPARE(window->size(), frame + QSize(300, 0));
        QTRY_COMPARE(window->contentSize(), note + QSize(300, 0));
        toggle();
        QVERIFY(!window->toDos().isShown());
        // The keys left the hidden pane for the note's text.
        QCOMPARE(QApplication::focusWidget(), window->controls().theNotes);
        QTRY_COMPARE(window->size(), frame);
        QTRY_COMPARE(window->contentSize(), note);
        QCOMPARE(window->controls().theNotes->width(), note.width());
        QCOMPARE(m_f->main->state().CurrentNoteWindowSize, noteSize);
    }
    // Closed before the next open(), so that the size checked below comes from a new window and
    // not from this one.
    closeNoteWindows(*m_f);

    NoteWindow* plain = open(budget({}));
    QVERIFY(plain);
    QTRY_COMPARE(plain->size(), frame);
    QCOMPARE(plain->contentSize(), note);
    // Shown and left showing, the pane is still no part of the next window's size.
    plain->toolBar()->button(QStringLiteral("To-Do"))->trigger();
    QTRY_COMPARE(plain->size(), frame + QSize(300, 0));
    QCOMPARE(m_f->main->state().CurrentNoteWindowSize, noteSize);
}

// Opening the pane, sorting, selecting rows and choosing an order merely display the note. If one
// of them set the dirty flag, the user would be asked to save a note they had not touched.
void TestNoteWindowToDos::showingChangesNothing()
{
    // Stored in another order than the list sorts them.
    NoteWindow* window = open(budget({ toDo("Open one", false),
                                       toDo("Paid", true, "High", "3/4/2008"),
                                       toDo("Low one", false, "Low"),
                                       toDo("Medium one", false, "Medium") }));
    QVERIFY(window);
    window->toolBar()->button(QStringLiteral("To-Do"))->trigger();
    // Open to-dos come first by priority, Medium, Low, then none, and the done one comes last
    // although its priority is High.
    QCOMPARE(shownTexts(window), (QStringList { "Medium one", "Low one", "Open one", "Paid" }));
    QVERIFY(!window->state().shown.isNoteDirty);
    // Selecting a row fills the detail fields, which sends change signals like those of typing;
    // they must not be taken for edits.
    for (int row = 0; row < 4; ++row) {
        selectShown(window, row);
    }
    auto* sort = part<QComboBox>(window, "SortPopup");
    sort->setCurrentIndex(sort->findText(QStringLiteral("To-Do Text Only")));
    // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice by the user.
    // The signal is emitted by hand so that the pane sorts as if the entry had been picked.
    Q_EMIT sort->activated(sort->currentIndex());
    QVERIFY(!window->state().shown.isNoteDirty);
}

// The pane left open in the last window opens with the next note that has
// to-dos: its first row is selected and its details can be edited at once.
void TestNoteWindowToDos::openedWithThePaneShowsTheFirstToDo()
{
    // Stands for a last window left with its pane open. It is switched off again right after
    // opening and before the checks, as a failing check leaves the test at once.
    m_f->main->state().ToDoShowing = true;
    NoteWindow* window = open(budget({ toDo("Open one", false), toDo("Medium one", false, "Medium") }));
    m_f->main->state().ToDoShowing = false;
    QVERIFY(window);
    QVERIFY(window->toDos().isShown());
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // The row selected is the first one shown, not the first in the note: the sort puts "Medium
    // one" above "Open one", which is stored before it.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), 0);
    QCOMPARE(shownTexts(window).first(), QStringLiteral("Medium one"));
    auto* text = part<QTextEdit>(window, "ToDoString");
    QVERIFY(text->isEnabled());
    QCOMPARE(text->toPlainText(), QStringLiteral("Medium one"));
    QVERIFY(!window->state().shown.isNoteDirty);
}

void TestNoteWindowToDos::knobDrag()
{
    NoteWindow* window = open(budget({ toDo("Call", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    auto* knob = part<QWidget>(window, "KnobCanvas1");
    auto* list = part<QTreeView>(window, "ToDoListBox");
    const int height = window->contentSize().height();
    // Dragged far up: the list keeps 40 pixels.
    QTest::mousePress(knob, Qt::LeftButton, {}, QPoint(10, 3));
    // Built by hand to show a drag: a move has no button of its own, so the first button argument
    // is NoButton, while the second says that the left button is held.
    QMouseEvent up(QEvent::MouseMove,
                   QPointF(10, -500),
                   knob->mapToGlobal(QPointF(10, -500)),
                   Qt::NoButton,
                   Qt::LeftButton,
                   Qt::NoModifier);
    QApplication::sendEvent(knob, &up);
    // The pointer is far above the window, yet the knob stops at 71, where the list still has its
    // least height. The next move is measured from this spot.
    QCOMPARE(knob->y(), 71);
    QCOMPARE(list->height(), 40);
    QMouseEvent down(QEvent::MouseMove,
                     QPointF(10, 100),
                     knob->mapToGlobal(QPointF(10, 100)),
                     Qt::NoButton,
                     Qt::LeftButton,
                     Qt::NoModifier);
    // The event's point is relative to the knob, which now lies at 71, so the pointer is at 171 in
    // the pane. The knob's top ends 2 pixels above the pointer, at 169.
    QApplication::sendEvent(knob, &down);
    const int top = knob->y();
    QCOMPARE(top, 71 + 100 - 2);
    QTest::mouseRelease(knob, Qt::LeftButton, {}, QPoint(10, 0));
    // The share is kept: hidden and shown again, the knob comes back there.
    window->ToggleToDo();
    window->ToggleToDo();
    // The position is kept as a share of the height: 169 divided by the height and multiplied by
    // it again gives 169, with the rounding taking up any floating point error.
    QCOMPARE(knob->y(), qRound(height * (double(top) / height)));
}

// Both rows use the same three to-dos. "Call" leads because of its High priority, and "Paid" is
// last when shown because it is done.
void TestNoteWindowToDos::fillUnderBothFilters_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("show all") << "Show All To-Dos" << QStringList { "Call", "Write", "Paid" };
    QTest::newRow("hide completed") << "Hide All Completed To-Dos" << QStringList { "Call", "Write" };
}

void TestNoteWindowToDos::fillUnderBothFilters()
{
    QFETCH(QString, setting);
    // Set before the window opens, as this test never touches the filter box and wants the filter
    // in force from the first fill.
    m_f->app.DefaultToDoShow = setting;
    NoteWindow* window = open(budget({ toDo("Paid", true), toDo("Write", false), toDo("Call", false, "High") }));
    QVERIFY(window);
    QTEST(shownTexts(window), "shown");
    // Every to-do keeps its row, with its place in the note in cell 11.
    QCOMPARE(window->toDos().rows().size(), 3);
    QStringList positions;
    for (const QStringList& row : window->toDos().rows()) {
        positions.append(row.at(ToDoListCell::Position));
    }
    // In the note the order is Paid 0, Write 1, Call 2. The list sorts them to Call, Write, Paid,
    // so the positions read 2, 1, 0, also when the filter hides Paid. The cell keeps the place in
    // the note and not the place in the list.
    QCOMPARE(positions, (QStringList { "2", "1", "0" }));
    // A null icon has a cache key of 0, so this checks that the button has an icon.
    QCOMPARE(window->toolBar()->button(QStringLiteral("To-Do"))->icon().cacheKey() != 0, true);
}

void TestNoteWindowToDos::addingAndTyping()
{
    NoteWindow* window = open(budget({ toDo("Call", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    QTest::mouseClick(part<QToolButton>(window, "Add"), Qt::LeftButton);
    QCOMPARE(shownTexts(window), (QStringList { "Call", QString() }));
    // An empty new to-do does not make the note worth saving by itself.
    QVERIFY(!window->state().shown.isNoteDirty);
    // The list is noted as a changed field although the note is not dirty: the two records are
    // kept apart, and adding an empty row touches just this one.
    QVERIFY(window->state().shown.ModFieldNames.contains(QStringLiteral("ToDoListBox")));
    auto* text = part<QTextEdit>(window, "ToDoString");
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Buy"));
    // keyClicks() turns each character into Latin-1, which has no check mark. A single event with
    // an unknown key carries the whole string as its text instead.
    QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, QStringLiteral(" Brötchen ✓"), Qt::NoModifier);
    QCOMPARE(window->toDos().rows().at(1).at(ToDoListCell::Text), QStringLiteral("Buy Brötchen ✓"));
    QVERIFY(window->state().shown.isNoteDirty);
    // A line break stays in the text.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("x"));
    // Typed text is written to the row key by key, with the break stored as "\n". Text given to
    // AddNewToDo() is treated differently: its breaks become spaces.
    QCOMPARE(window->toDos().rows().at(1).at(ToDoListCell::Text), QStringLiteral("Buy Brötchen ✓\nx"));
}

// Checks when a new to-do takes over an empty row, how its text is cleaned and which calendar link
// it starts with. The steps build on each other, since each leaves the rows for the next.
void TestNoteWindowToDos::addRules()
{
    m_f->app.UseICal = true;
    m_f->app.DefaultAutoAddToDos = true;
    NoteWindow* window = open(budget({}));
    QVERIFY(window);
    NoteWindowToDos& toDos = window->toDos();
    window->ToggleToDo();
    QCOMPARE(toDos.rows().size(), 1);
    // The lone empty row is used again; it keeps its due date.
    toDos.model()->setCell(0, ToDoListCell::DueDate, QStringLiteral("3/4/2008"));
    toDos.AddNewToDo(QStringLiteral("a\tb\r\nc"), false);
    QCOMPARE(toDos.rows().size(), 1);
    // Tab, carriage return and line feed are each replaced by one space, so "\r\n" leaves two
    // spaces between b and c.
    QCOMPARE(toDos.rows().at(0).at(ToDoListCell::Text), QStringLiteral("a b  c"));
    QCOMPARE(toDos.rows().at(0).at(ToDoListCell::DueDate), QStringLiteral("3/4/2008"));
    QCOMPARE(toDos.rows().at(0).at(ToDoListCell::Priority), QStringLiteral("-"));
    // The calendar link of a new to-do, also without a calendar named.
    QCOMPARE(toDos.rows().at(0).at(ToDoListCell::Link), QStringLiteral("NEW2DO "));
    m_f->app.DefaultSyncCalName = QStringLiteral("Home");
    toDos.AddNewToDo(QString(), false);
    QCOMPARE(toDos.rows().at(1).at(ToDoListCell::Link), QStringLiteral("NEW2DO Home"));
    // Two empty rows: a third is added.
    toDos.model()->setCell(0, ToDoListCell::Text, QString());
    toDos.AddNewToDo(QString(), false);
    QCOMPARE(toDos.rows().size(), 3);
}

// A to-do added with the button is an open one from the start: the sort puts
// it among the open to-dos, and the save writes it there and not done.
void TestNoteWindowToDos::addedToDoSortsWithTheOpenOnes()
{
    NoteWindow* window = openSaving(budget({ toDo("Call", false), toDo("Paid", true, "High", "3/4/2008") }));
    QVERIFY(window);
    window->ToggleToDo();
    QCOMPARE(shownTexts(window), (QStringList { "Call", "Paid" }));
    QTest::mouseClick(part<QToolButton>(window, "Add"), Qt::LeftButton);
    // A new row is put at the end of the unfiltered rows, so its index is the size less one until
    // the next sort.
    const int added = int(window->toDos().rows().size()) - 1;
    // The cell must hold the word "false" and not be left empty, so that the sort finds the to-do
    // open.
    QCOMPARE(window->toDos().rows().at(added).at(ToDoListCell::Done), QStringLiteral("false"));
    // The text goes straight into the details, which works because the button has also selected
    // the row it added.
    QTest::keyClicks(part<QTextEdit>(window, "ToDoString"), QStringLiteral("Ring"));
    auto* sort = part<QComboBox>(window, "SortPopup");
    QCOMPARE(sort->currentText(), QStringLiteral("Status/Priority/Due Date"));
    // The order is already the current one, so nothing changes in the pop-up; emitting activated()
    // just makes the pane sort again.
    Q_EMIT sort->activated(sort->currentIndex());
    QCOMPARE(shownTexts(window), (QStringList { "Call", "Ring", "Paid" }));

    QVERIFY(window->saveNote(2));
    const NoteItem saved = stored(window);
    QStringList texts;
    for (const ToDoObject& item : saved.ToDos) {
        // Joins text and status in one string, so that a single comparison checks the order in the
        // file and the done mark together.
        texts.append(item.todoText + (item.status ? QStringLiteral(" done") : QString()));
    }
    QCOMPARE(texts, (QStringList { "Call", "Ring", "Paid done" }));
    QVERIFY(m_f->dialogs->notices.isEmpty());
}

// A new to-do whose text alone is typed goes to its place once its row is
// left: the list never contradicts the order its pop-up names.
void TestNoteWindowToDos::typedNewToDoSortsWhenItsRowIsLeft()
{
    NoteWindow* window = open(budget({ toDo("Call", false), toDo("Paid", true, "High", "3/4/2008") }));
    QVERIFY(window);
    window->ToggleToDo();
    QTest::mouseClick(part<QToolButton>(window, "Add"), Qt::LeftButton);
    QTest::keyClicks(part<QTextEdit>(window, "ToDoString"), QStringLiteral("Ring"));
    // While it is typed the row stays where it was added.
    QCOMPARE(shownTexts(window), (QStringList { "Call", "Paid", "Ring" }));
    // The click on another row is what ends the typing in "Ring"; the sort follows that click and
    // may come a little later. "Ring" is open and has no priority, so it lands after "Call" and
    // before the done "Paid".
    auto* list = part<QTreeView>(window, "ToDoListBox");
    const QModelIndex call = list->model()->index(0, ToDoListCell::Text);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(call).center());
    QTRY_COMPARE(shownTexts(window), (QStringList { "Call", "Ring", "Paid" }));
    QCOMPARE(part<QComboBox>(window, "SortPopup")->currentText(), QStringLiteral("Status/Priority/Due Date"));
    // The row clicked stays selected.
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Call"));
}

// The sort pop-up's orders show whole in the pane; each caption's white twin
// lies one whole pixel straight below it, so that it looks engraved, not smeared.
void TestNoteWindowToDos::captionsShowWholeAndCrisp()
{
    NoteWindow* window = open(budget({ toDo("Call", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    window->SelectToDoByString(QStringLiteral("Call"));
    auto* sort = part<QComboBox>(window, "SortPopup");
    // Asks the style for the part of the pop-up that holds the caption, without the frame and the
    // arrow. Measured against the full width of the control, a caption running under the arrow
    // would pass.
    QStyleOptionComboBox option;
    option.initFrom(sort);
    option.rect = sort->rect();
    option.frame = sort->hasFrame();
    const QRect field = sort->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, sort);
    for (int i = 0; i < sort->count(); ++i) {
        QVERIFY2(sort->fontMetrics().horizontalAdvance(sort->itemText(i)) <= field.width(),
                 qPrintable(sort->itemText(i)));
    }
    for (const char* name : { "ToDoDueDateLabel", "ToDoPriorityLabel", "ToDoCompletedLabel" }) {
        auto* label = part<QLabel>(window, name);
        auto* twin = part<QLabel>(window, (QByteArray(name) + '1').constData());
        QVERIFY2(label->isVisible() && twin->isVisible(), name);
        QCOMPARE(twin->pos(), label->pos() + QPoint(0, 1));
        QCOMPARE(twin->palette().color(QPalette::WindowText), QColor(Qt::white));
        // The label itself must not be white, or the pair would show as one blurred white text.
        QVERIFY(label->palette().color(QPalette::WindowText) != QColor(Qt::white));
    }
}

// The drag events are built here and sent to the viewport, which is where a scrolling view
// receives them. That avoids a real drag, whose own event loop would hold up the test.
void TestNoteWindowToDos::droppedText()
{
    NoteWindow* window = open(budget({ toDo("Call", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    QWidget* viewport = part<QTreeView>(window, "ToDoListBox")->viewport();
    QMimeData text;
    text.setText(QStringLiteral("From\tthe note"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // The tab in the dropped text has become a space, as with AddNewToDo().
    QCOMPARE(modelTexts(window), (QStringList { "Call", "From the note" }));
    // Not selected: the details still show the first to-do.
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Call"));
    // QMimeData::hasText() is also true for data that holds nothing but URLs, so a check for text
    // alone would turn a dropped file into a to-do. The row count staying at 2 shows that it does
    // not.
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")) });
    QDropEvent fileDrop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &fileDrop);
    QCOMPARE(window->toDos().rows().size(), 2);
}

void TestNoteWindowToDos::toolbarTakesSelectedText()
{
    NoteWindow* window = open(budget({ toDo("Call", false) }));
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    QTextCursor cursor(notes->document());
    cursor.setPosition(6);
    // Positions 6 to 21 cover 15 characters: 4 of "line", the break and 10 of "The second". In the
    // to-do the break becomes a space.
    cursor.setPosition(21, QTextCursor::KeepAnchor); // "line\rThe second"
    notes->setTextCursor(cursor);
    window->toolBar()->button(QStringLiteral("To-Do"))->trigger();
    QVERIFY(window->toDos().isShown());
    QCOMPARE(modelTexts(window), (QStringList { "Call", "line The second" }));
    // The selection is dropped and the cursor goes back to where it began. If it stayed, the next
    // press of the button would add the same text again instead of hiding the pane.
    QVERIFY(!notes->textCursor().hasSelection());
    QCOMPARE(notes->textCursor().position(), 6);
    // Added, not selected.
    QVERIFY(part<QTextEdit>(window, "ToDoString")->toPlainText() != QLatin1String("line The second"));
    // Without a selection the button only hides the pane.
    window->toolBar()->button(QStringLiteral("To-Do"))->trigger();
    QVERIFY(!window->toDos().isShown());
    QCOMPARE(modelTexts(window).size(), 2);
}

void TestNoteWindowToDos::selectingByText()
{
    NoteWindow* window = open(budget({ toDo("Milk", false), toDo("Bread", false), toDo("Milk", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    // "Milk" stands at rows 0 and 2. The search settles on row 2, so with equal texts the last one
    // wins.
    window->SelectToDoByString(QStringLiteral("Milk"));
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), 2); // the lower of the two
    // The cursor goes to the end of the text, position 4 after the four letters of "Milk", ready
    // for more typing.
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->textCursor().position(), 4);
    window->SelectToDoByString(QStringLiteral("Cheese"));
    // A text that no row has clears the selection instead of leaving the old one, and the details
    // are switched off with it, so that typing cannot reach a row the caller did not mean.
    QVERIFY(list->selectionModel()->selectedRows().isEmpty());
    QVERIFY(!part<QTextEdit>(window, "ToDoString")->isEnabled());
    // This word is a request and not a text to look for: it adds a row, taking the count from 3 to
    // 4, and selects it. It works in lower case, although the link marker is written in capitals.
    window->SelectToDoByString(QStringLiteral("new2do"));
    QCOMPARE(window->toDos().rows().size(), 4);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
}

// A tip repeats the full text of a row whose text does not fit its column; a row that fits gives
// an empty string, so no tip appears.
void TestNoteWindowToDos::tipsOnlyForClippedTexts()
{
    const QString longText = QStringLiteral("Ring the garage about the winter tyres and ask for a date in March");
    NoteWindow* window = open(budget({ toDo("Call", false), toDo(longText, false) }));
    QVERIFY(window);
    window->ToggleToDo();
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    auto* delegate = qobject_cast<ToDoRowDelegate*>(list->itemDelegate());
    QVERIFY(delegate);
    const auto tip = [list, delegate](int shownRow) {
        const QModelIndex index = list->model()->index(shownRow, ToDoListCell::Text);
        // The delegate measures the text with the font and rectangle given here, so both are taken
        // from the list itself. With other values the test would judge a different layout from the
        // one shown.
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.widget = list;
        option.font = list->font();
        option.rect = list->visualRect(index);
        return delegate->tipFor(option, index);
    };
    const int callRow = shownTexts(window).indexOf(QStringLiteral("Call"));
    QCOMPARE(tip(callRow), QString());
    // With two rows numbered 0 and 1, one less the row of "Call" is the other row, whatever order
    // the sort gave them.
    QCOMPARE(tip(1 - callRow), longText);
}

void TestNoteWindowToDos::editingInPlace()
{
    NoteWindow* window = open(budget({ toDo("Call", false), toDo("Write", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    auto* sort = part<QComboBox>(window, "SortPopup");
    // Sorting by text makes an edit of the text move its row, which is what the last comparison
    // needs.
    const int textOnly = sort->findText(QStringLiteral("To-Do Text Only"));
    sort->setCurrentIndex(textOnly);
    Q_EMIT sort->activated(textOnly);
    QCOMPARE(shownTexts(window), (QStringList { "Call", "Write" }));
    window->SelectToDoByString(QStringLiteral("Call"));
    const QModelIndex text = list->model()->index(0, ToDoListCell::Text);
    QVERIFY(list->model()->flags(text).testFlag(Qt::ItemIsEditable));
    QVERIFY(!list->model()->flags(text.siblingAtColumn(ToDoListCell::DueDate)).testFlag(Qt::ItemIsEditable));
    // Writes through the list's own model with the edit role, as an in-place editor does when it
    // closes. The index is not used again afterwards, because the sort has moved the row from 0 to
    // 1.
    QVERIFY(list->model()->setData(text, QStringLiteral("Zebra call"), Qt::EditRole));
    // Reported, shown in the details and sorted again by the text.
    QVERIFY(window->state().shown.isNoteDirty);
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Zebra call"));
    QCOMPARE(shownTexts(window), (QStringList { "Write", "Zebra call" }));
}

void TestNoteWindowToDos::doneBoxes()
{
    NoteWindow* window = open(budget({ toDo("Call", false), toDo("Write", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    NoteWindowToDos& toDos = window->toDos();
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    auto* status = part<QCheckBox>(window, "ToDoStatus");
    // The rows hold days without leading zeros, as in 3/4/2008, so the text is put together from
    // the plain numbers.
    const QString today = QStringLiteral("%1/%2/%3")
                              .arg(QDate::currentDate().month())
                              .arg(QDate::currentDate().day())
                              .arg(QDate::currentDate().year());

    // The list's box: the row alone selected, its completion day set.
    const QModelIndex box = list->model()->index(1, ToDoListCell::Check);
    // Ticks the second row while it need not be selected. The tick must select it alone, so that
    // the details show the to-do that was changed.
    QVERIFY(list->model()->setData(box, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(list->selectionModel()->selectedRows().first().row(), 1);
    QVERIFY(status->isChecked());
    QVERIFY(!status->text().isEmpty());
    QCOMPARE(toDos.rows().at(1).at(ToDoListCell::Completed), today);
    QVERIFY(window->state().shown.isNoteDirty);
    // The same index can be used again because "Write" was already last, so being done did not
    // move it.
    QVERIFY(list->model()->setData(box, Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!status->isChecked());
    QVERIFY(toDos.rows().at(1).at(ToDoListCell::Completed).isEmpty());

    // The details' box sorts the done to-do below the open one.
    selectShown(window, 0);
    QCOMPARE(toDos.rows().at(0).at(ToDoListCell::Text), QStringLiteral("Call"));
    // A check box takes clicks on its box and its caption. The caption is still empty here, so a
    // click at the middle of the widget could miss; 4 pixels from the left edge hits the box.
    QTest::mouseClick(status, Qt::LeftButton, {}, QPoint(4, status->height() / 2));
    QVERIFY(status->isChecked());
    QCOMPARE(modelTexts(window), (QStringList { "Write", "Call" }));
    QCOMPARE(toDos.rows().at(1).at(ToDoListCell::Done), QStringLiteral("true"));
    QCOMPARE(toDos.rows().at(1).at(ToDoListCell::Completed), today);
    QTest::mouseClick(status, Qt::LeftButton, {}, QPoint(4, status->height() / 2));
    QCOMPARE(toDos.rows().at(0).at(ToDoListCell::Done), QStringLiteral("false"));
    QVERIFY(status->text().isEmpty());
}

// A deletion is queued only for a link that names a calendar entry while the exchange is on. The
// marker belongs to a to-do the calendar has not been given yet, so there is nothing to delete
// there.
void TestNoteWindowToDos::removing_data()
{
    QTest::addColumn<bool>("exchange");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("queued");
    QTest::newRow("a linked to-do") << true << "uid-1" << QStringList { "uid-1" };
    QTest::newRow("exchange off") << false << "uid-1" << QStringList();
    QTest::newRow("a marker") << true << "NEW2DO Home" << QStringList();
}

void TestNoteWindowToDos::removing()
{
    QFETCH(bool, exchange);
    QFETCH(QString, link);
    m_f->app.DefaultToDoSyncStatus = exchange;
    CalendarToDo linked;
    linked.uid = QStringLiteral("uid-1");
    linked.text = QStringLiteral("Call");
    // The calendar entry has the same text as the to-do linked to it, so opening the note finds
    // nothing to update and the changes seen come from the Remove button.
    m_store->toDos.insert(linked.uid, linked);
    NoteWindow* window = open(budget({ toDo("Call", false, "-", QString(), link), toDo("Write", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    window->SelectToDoByString(QStringLiteral("Call"));
    QTest::mouseClick(part<QToolButton>(window, "Remove"), Qt::LeftButton);
    QCOMPARE(modelTexts(window), QStringList { "Write" });
    QTEST(window->toDos().deletionQueue(), "queued");
    QVERIFY(window->state().shown.isNoteDirty);
    // Nothing selected: nothing goes.
    QTest::mouseClick(part<QToolButton>(window, "Remove"), Qt::LeftButton);
    QCOMPARE(modelTexts(window), QStringList { "Write" });
    // Nothing is deleted before a save.
    QVERIFY(m_store->deleted.isEmpty());
}

// Compares how the cells are stored with how the details show them, for a to-do with its details
// filled in and for one without.
void TestNoteWindowToDos::details()
{
    m_f->app.DefaultToDoSyncStatus = true;
    NoteWindow* window = open(
        budget({ toDo("Paid", true, "Medium", "3/4/2008", "NEW2DO home"), toDo("Write", false, "-", QString()) }));
    QVERIFY(window);
    window->ToggleToDo();
    window->SelectToDoByString(QStringLiteral("Paid"));
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Paid"));
    QVERIFY(part<QCheckBox>(window, "ToDoStatus")->isChecked());
    // The same day appears in two forms: "Mar 4, 2008" beside the done box and "03/04/2008" in the
    // due field, while the row holds it without zeros as 3/4/2008.
    QCOMPARE(part<QCheckBox>(window, "ToDoStatus")->text(), QStringLiteral("Mar 4, 2008"));
    QCOMPARE(part<QLabel>(window, "ToDoPriority")->text(), QStringLiteral("Medium"));
    QCOMPARE(part<DateEditField>(window, "ToDoDueDate")->text(), QStringLiteral("03/04/2008"));
    // The calendar's name is taken from the link marker and shows with a capital, although the
    // marker spells it "home".
    QCOMPARE(part<QLabel>(window, "ToDoCalName")->text(), QStringLiteral("Home"));
    QVERIFY(part<QWidget>(window, "ToDoPriorityBtn")->isEnabled());
    QCOMPARE(part<QLabel>(window, "ToDoPriority")->cursor().shape(), Qt::PointingHandCursor);

    window->SelectToDoByString(QStringLiteral("Write"));
    // The row's "-" stands for no priority and is shown as a word; a to-do without a link gets the
    // same word for its calendar.
    QCOMPARE(part<QLabel>(window, "ToDoPriority")->text(), QStringLiteral("None"));
    QCOMPARE(part<DateEditField>(window, "ToDoDueDate")->text(), QStringLiteral("mm/dd/yyyy"));
    QVERIFY(part<QCheckBox>(window, "ToDoStatus")->text().isEmpty());
    QCOMPARE(part<QLabel>(window, "ToDoCalName")->text(), QStringLiteral("None"));
}

// Each row gives the date held before, where the cursor starts, the keys, what the field then
// shows and what the row then holds. The last two differ when the field shows something that is
// not a real date.
void TestNoteWindowToDos::typingADueDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("segment"); // the cursor position that selects it
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");
    // clang-format off
    QTest::newRow("March in the file's form") << "" << 0 << "3 Tab 7 Right 2009" << "03/07/2009" << "3/7/2009";
    QTest::newRow("the day's zero too")     << "3/4/2008"  << 0 << "1 0"  << "10/04/2008" << "10/4/2008";
    // Four digits without a Tab: after 12 the month is full, so the 2 and 5 go to the day. The
    // year is not touched.
    QTest::newRow("two-digit day and month") << "3/4/2008" << 0 << "1 2 2 5" << "12/25/2008" << "12/25/2008";
    QTest::newRow("leap day")               << "2/28/2008" << 4 << "2 9"  << "02/29/2008" << "2/29/2008";
    // The old 28 must survive both keys: the lone 3 must not be written as the 3rd, and 30 makes
    // no real day in February. The field goes on showing what was typed. The next row does the
    // same for the 29th in a year that is not a leap year.
    QTest::newRow("February 30")            << "2/28/2008" << 4 << "3 0"  << "02/30/2008" << "2/28/2008";
    QTest::newRow("February 29, 2009")      << "2/28/2009" << 4 << "2 9"  << "02/29/2009" << "2/28/2009";
    QTest::newRow("April 31")               << "4/28/2008" << 4 << "3 1"  << "04/31/2008" << "4/28/2008";
    // A single digit leaves the month unfinished, shown as "m3", and the row keeps its empty date.
    QTest::newRow("month alone")            << ""          << 0 << "3"    << "m3/dd/yyyy" << "";
    // Clearing month, day and year takes the due date away, unlike the unfinished or impossible
    // dates above, which leave the old one alone.
    QTest::newRow("emptied")                << "3/4/2008"  << 0 << "Backspace Tab Backspace Tab Backspace"
                                            << "mm/dd/yyyy" << "";
    // clang-format on
}

void TestNoteWindowToDos::typingADueDate()
{
    QFETCH(QString, stored);
    QFETCH(int, segment);
    QFETCH(QString, keys);
    QFETCH(QString, written);
    NoteWindow* window = open(budget({ toDo("Call", false, "-", stored) }));
    QVERIFY(window);
    window->ToggleToDo();
    window->SelectToDoByString(QStringLiteral("Call"));
    // Showing the row's due date is no edit.
    QVERIFY(!window->state().shown.isNoteDirty);
    QLineEdit* inner = part<DateEditField>(window, "ToDoDueDate")->DateField();
    inner->setFocus(Qt::TabFocusReason);
    // Putting the cursor inside a part of the date selects that part, so the first key replaces it
    // instead of being inserted.
    inner->setCursorPosition(segment);
    typeKeys(inner, keys);
    QTEST(inner->text(), "shown");
    QCOMPARE(dueCell(window), written);
    // The expected state follows from the data: if the stored text did not change, the note must
    // stay clean, the row's Changed cell empty and the list out of the changed fields. This covers
    // the dates that are refused.
    const bool changed = written != stored;
    QCOMPARE(window->state().shown.isNoteDirty, changed);
    QCOMPARE(window->toDos().rows().first().at(ToDoListCell::Changed), changed ? QStringLiteral("true") : QString());
    QCOMPARE(window->state().shown.ModFieldNames.contains(QStringLiteral("ToDoListBox")), changed);
}

void TestNoteWindowToDos::typedDueDateSortsOncePaused()
{
    // Under "Status/Priority/Due Date" the earlier day comes first.
    NoteWindow* window = open(budget({ toDo("Call", false, "-", "3/4/2008"), toDo("Pay", false, "-", "3/9/2008") }));
    QVERIFY(window);
    window->ToggleToDo();
    window->SelectToDoByString(QStringLiteral("Pay"));
    QCOMPARE(shownTexts(window), (QStringList { "Call", "Pay" }));
    QLineEdit* inner = part<DateEditField>(window, "ToDoDueDate")->DateField();
    inner->setFocus(Qt::TabFocusReason);
    // Position 3 is the start of the day in "03/09/2008", so 0 and 1 turn the 9th into the 1st,
    // which comes before the 4th held by "Call".
    inner->setCursorPosition(3);
    typeKeys(inner, QStringLiteral("0 1"));
    // The date reaches the row at once while the sort waits, so for a moment the list is out of
    // order. "Pay" is still at index 1 here.
    QCOMPARE(window->toDos().rows().at(1).at(ToDoListCell::DueDate), QStringLiteral("3/1/2008"));
    // The row stays under the keys, then moves once the typing pauses.
    QCOMPARE(shownTexts(window), (QStringList { "Call", "Pay" }));
    QTRY_COMPARE(shownTexts(window), (QStringList { "Pay", "Call" }));
    // The selection goes with the to-do and not with the row number, so further keys still change
    // "Pay".
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Pay"));
}

void TestNoteWindowToDos::dueDateOffWithoutASelection()
{
    NoteWindow* window = open(budget({ toDo("Call", false, "-", "3/7/2009") }));
    QVERIFY(window);
    window->ToggleToDo();
    part<QTreeView>(window, "ToDoListBox")->clearSelection();
    QVERIFY(!part<DateEditField>(window, "ToDoDueDate")->isEnabled());
    QWidget* arrow = part<QWidget>(window, "ToDoDueDateCalendarBtn");
    QVERIFY(!arrow->isEnabled());
    QTest::mouseClick(arrow, Qt::LeftButton);
    // No sheet has been made under the window, so the click on the disabled arrow really did
    // nothing. Without a selected to-do there would be no row to take the chosen day.
    QVERIFY(!window->findChild<DateTimeControl*>());
    window->SelectToDoByString(QStringLiteral("Call"));
    QVERIFY(arrow->isEnabled());
    QCOMPARE(arrow->cursor().shape(), Qt::PointingHandCursor);
}

void TestNoteWindowToDos::pickingADueDate_data()
{
    const QDate today = QDate::currentDate();
    // Built with the default locale that initTestCase() set, so that it matches the month name in
    // the sheet's pop-up.
    const QString thisMonth
        = QLocale().standaloneMonthName(today.month()) + QLatin1Char(' ') + QString::number(today.year());
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("month"); // the month the sheet opens on
    QTest::addColumn<QString>("day"); // the day button pressed, if any
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("dirty");
    // clang-format off
    QTest::newRow("Done")             << "3/7/2009" << "March 2009" << "w2d3" << "OKBtn"     << "3/10/2009" << true;
    QTest::newRow("Cancel")           << "3/7/2009" << "March 2009" << "w2d3" << "CancelBtn" << "3/7/2009"  << false;
    // No day is pressed, yet Done rewrites the stored "3/07/2009" without its zero. The text
    // differs, so the note counts as changed.
    QTest::newRow("the same day")     << "3/07/2009" << "March 2009" << ""    << "OKBtn"     << "3/7/2009"  << true;
    QTest::newRow("no due date")      << ""         << thisMonth    << ""     << "OKBtn"
                                      << ToDoDue::textOf(today) << true;
    // clang-format on
}

void TestNoteWindowToDos::pickingADueDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, day);
    QFETCH(QString, button);
    QFETCH(QString, written);
    NoteWindow* window = open(budget({ toDo("Call", false, "-", stored) }));
    QVERIFY(window);
    window->ToggleToDo();
    window->SelectToDoByString(QStringLiteral("Call"));
    QTest::mouseClick(part<QWidget>(window, "ToDoDueDateCalendarBtn"), Qt::LeftButton);
    // A guarded pointer, because the sheet is deleted some time after its button is pressed; it
    // turns null then and can be waited on.
    QPointer<DateTimeControl> sheet = window->findChild<DateTimeControl*>();
    QVERIFY(sheet);
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->windowTitle(), QStringLiteral("Date/Time"));
    QTEST(sheet->findChild<QComboBox*>(QStringLiteral("MonthPopup"))->currentText() + QLatin1Char(' ')
              + sheet->findChild<QComboBox*>(QStringLiteral("YearPopup"))->currentText(),
          "month");
    QVERIFY(window->state().StopCloseDueToModal);

    // The window stays while the sheet is open.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QVERIFY(!m_f->dialogs->notices.isEmpty());
    QCOMPARE(m_f->dialogs->notices.last().message,
             QStringLiteral("You can't close a Note Window without closing the date dialog box first."));

    if (!day.isEmpty()) {
        QTest::mouseClick(sheet->findChild<QToolButton*>(day), Qt::LeftButton);
    }
    QTest::mouseClick(sheet->findChild<QToolButton*>(button), Qt::LeftButton);
    // The row has its new date as soon as the button is pressed, before the sheet is gone. The
    // field is compared below only when the text changed; dayOf() gives a day there, as the
    // expected text is then a full date.
    QCOMPARE(dueCell(window), written);
    QTEST(window->state().shown.isNoteDirty, "dirty");
    if (written != stored) {
        QCOMPARE(part<DateEditField>(window, "ToDoDueDate")->GetFieldDate(), *ToDoDue::dayOf(written));
    }
    QVERIFY(!window->state().StopCloseDueToModal);
    QTRY_VERIFY(sheet.isNull());
    // Once the sheet is gone the window closes again.
    window->state().shown.isNoteDirty = false;
    QVERIFY(window->close());
}

// The four to-dos differ so that each order gives a result of its own. Where the order leaves
// ties, as with three High ones or three open ones, just the row whose place is certain is
// checked.
void TestNoteWindowToDos::sortOrders()
{
    NoteWindow* window = open(budget({ toDo("b low early", false, "Low", "2/1/2008"),
                                       toDo("c done", true, "High", "1/1/2008"),
                                       toDo("d high none", false, "High"),
                                       toDo("a high march", false, "High", "3/1/2008") }));
    QVERIFY(window);
    window->ToggleToDo();
    auto* sort = part<QComboBox>(window, "SortPopup");
    QCOMPARE(sort->currentText(), QStringLiteral("Status/Priority/Due Date"));
    // Open before done, then High before Low, and within High the dated one before the one without
    // a date.
    QCOMPARE(shownTexts(window), (QStringList { "a high march", "d high none", "b low early", "c done" }));
    const auto choose = [sort](const QString& caption) {
        const int index = sort->findText(caption);
        sort->setCurrentIndex(index);
        Q_EMIT sort->activated(index);
    };
    choose(QStringLiteral("Status Only"));
    // Sorting by status alone puts the done to-do first, the reverse of the two combined orders,
    // where it comes last.
    QCOMPARE(shownTexts(window).first(), QStringLiteral("c done"));
    choose(QStringLiteral("Date Only"));
    // Dates run from 1 January to 1 March, and a to-do without a date comes after those that have
    // one.
    QCOMPARE(shownTexts(window), (QStringList { "c done", "b low early", "a high march", "d high none" }));
    choose(QStringLiteral("To-Do Text Only"));
    QCOMPARE(shownTexts(window), (QStringList { "a high march", "b low early", "c done", "d high none" }));
    choose(QStringLiteral("Priority Only"));
    QCOMPARE(shownTexts(window).last(), QStringLiteral("b low early"));
    choose(QStringLiteral("Status/Due Date/Priority"));
    QCOMPARE(shownTexts(window), (QStringList { "b low early", "a high march", "d high none", "c done" }));
    // A filter change goes back to the first order.
    choose(QStringLiteral("Date Only"));
    // The click also hides the done to-do, so three rows are left. The order goes back to the
    // first entry, and the pop-up must say so.
    QTest::mouseClick(part<QCheckBox>(window, "ToDoView"), Qt::LeftButton, {}, QPoint(4, 10));
    QCOMPARE(sort->currentText(), QStringLiteral("Status/Priority/Due Date"));
    QCOMPARE(shownTexts(window), (QStringList { "a high march", "d high none", "b low early" }));
}

void TestNoteWindowToDos::draggingRows()
{
    m_f->app.DefaultToDoShow = QStringLiteral("Hide All Completed To-Dos");
    NoteWindow* window
        = openSaving(budget({ toDo("Call", false), toDo("Paid", true), toDo("Write", false), toDo("Post", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    // openSaving() does not attach a tester as open() does, and moving rows is where a model most
    // easily breaks its own rules.
    new QAbstractItemModelTester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, window);
    QVERIFY(list->model()->flags(list->model()->index(0, ToDoListCell::Text)).testFlag(Qt::ItemIsDragEnabled));
    QCOMPARE(shownTexts(window), (QStringList { "Call", "Write", "Post" }));
    selectShown(window, 2);
    QVERIFY(!window->state().shown.isNoteDirty);

    // Dropped on the upper half of the first row: it goes above it.
    const QRect first = list->visualRect(list->model()->index(0, ToDoListCell::Text));
    // One pixel below the top edge is well inside the upper half, so "Post" goes in front of
    // "Call". In the full list "Paid", being done, still stands last and hidden.
    window->toDos().moveSelectedRowsTo(first.topLeft() + QPoint(4, 1));
    QCOMPARE(shownTexts(window), (QStringList { "Post", "Call", "Write" }));
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Post"));
    QVERIFY(window->state().shown.isNoteDirty);

    // Below the last row: to the end, the hidden done one kept.
    window->toDos().moveSelectedRowsTo(QPoint(4, list->viewport()->height() - 2));
    QCOMPARE(shownTexts(window), (QStringList { "Call", "Write", "Post" }));
    QCOMPARE(modelTexts(window), (QStringList { "Call", "Write", "Paid", "Post" }));

    selectShown(window, 0);
    // The bottom edge of "Write" means below it. Among the rows shown, "Call" then stands before
    // "Post", and in the full list it goes right in front of "Post" too, which leaves the hidden
    // "Paid" above it.
    window->toDos().moveSelectedRowsTo(list->visualRect(list->model()->index(1, ToDoListCell::Text)).bottomLeft());
    QVERIFY(window->saveNote(2));
    QStringList texts;
    for (const ToDoObject& item : stored(window).ToDos) {
        texts.append(item.todoText);
    }
    // The file takes over the order made by dragging, with the hidden to-do in its place; the save
    // does not sort again.
    QCOMPARE(texts, (QStringList { "Write", "Paid", "Call", "Post" }));
}

void TestNoteWindowToDos::filterKeepsHiddenToDos()
{
    NoteWindow* window = openSaving(budget({ toDo("Paid", true), toDo("Write", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    auto* view = part<QCheckBox>(window, "ToDoView");
    QVERIFY(!view->isChecked());
    window->SelectToDoByString(QStringLiteral("Write"));
    // Clicks near the left edge, where the box itself is. Ticking it hides the done to-dos and
    // also stores the choice as the application's default.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(4, 10));
    QCOMPARE(shownTexts(window), QStringList { "Write" });
    QCOMPARE(m_f->app.DefaultToDoShow, QStringLiteral("Hide All Completed To-Dos"));
    // The selected to-do is selected again.
    QCOMPARE(part<QTextEdit>(window, "ToDoString")->toPlainText(), QStringLiteral("Write"));
    auto* text = part<QTextEdit>(window, "ToDoString");
    text->setFocus();
    // Moves the cursor to the end first, so that the typed " it" is added after "Write" and does
    // not land before it.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral(" it"));

    window->saveNote(2);
    const NoteItem saved = stored(window);
    // A save made while the filter is on must write the hidden to-do as well. If it took the rows
    // from the filtered list, "Paid" would be lost from the file.
    QCOMPARE(saved.ToDos.size(), 2);
    QStringList texts;
    for (const ToDoObject& item : saved.ToDos) {
        texts.append(item.todoText);
    }
    QVERIFY(texts.contains(QStringLiteral("Paid")));
    QVERIFY(texts.contains(QStringLiteral("Write it")));

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(4, 10));
    QCOMPARE(shownTexts(window), (QStringList { "Write it", "Paid" }));
    QCOMPARE(m_f->app.DefaultToDoShow, QStringLiteral("Show All To-Dos"));
}

// The store holds just "uid-9", so the first row finds its calendar entry with a different text
// and the second finds none.
void TestNoteWindowToDos::calendarChangesAreSavedAtOnce_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("inFile");
    QTest::addColumn<QString>("linkInFile");
    QTest::newRow("changed in the calendar: saved") << "uid-9"
                                                    << "Changed there"
                                                    << "Changed there"
                                                    << "uid-9";
    // A link the calendar dropped only goes with the next save.
    QTest::newRow("gone from the calendar: not saved") << "uid-gone"
                                                       << "Kept here"
                                                       << "Kept here"
                                                       << "uid-gone";
}

void TestNoteWindowToDos::calendarChangesAreSavedAtOnce()
{
    QFETCH(QString, link);
    m_f->app.DefaultToDoSyncStatus = true;
    CalendarToDo linked;
    linked.uid = QStringLiteral("uid-9");
    linked.calendarName = QStringLiteral("Work");
    linked.text = QStringLiteral("Changed there");
    m_store->toDos.insert(linked.uid, linked);
    NoteWindow* window = openSaving(budget({ toDo("Kept here", false, "-", QString(), link) }));
    QVERIFY(window);
    // value(0) gives an empty string for an empty list, so a missing row fails the comparison and
    // does not stop the program.
    QTEST(shownTexts(window).value(0), "shown");
    // No save has been asked for up to here, so a changed text in the file shows that opening the
    // note wrote it. The note must then be clean, as window and file agree.
    const NoteItem saved = stored(window);
    QCOMPARE(saved.ToDos.size(), 1);
    QTEST(saved.ToDos.first().todoText, "inFile");
    QTEST(saved.ToDos.first().iCalUID, "linkInFile");
    QVERIFY(!window->state().shown.isNoteDirty);
}

void TestNoteWindowToDos::savingSendsToTheCalendar()
{
    m_f->app.DefaultToDoSyncStatus = true;
    m_f->app.UseICal = true;
    CalendarToDo linked;
    linked.uid = QStringLiteral("uid-9");
    linked.calendarName = QStringLiteral("Work");
    linked.text = QStringLiteral("Gone soon");
    m_store->toDos.insert(linked.uid, linked);
    // One to-do has a calendar entry, one has a marker asking for a new entry, and one holds a
    // single space. These cover deleting, creating and leaving alone in one save.
    NoteWindow* window
        = openSaving(budget({ toDo("Gone soon", false, "-", QString(), QStringLiteral("uid-9")),
                              toDo("Create me", false, "High", "4/15/2007", QStringLiteral("NEW2DO Home")),
                              toDo(" ", false) }));
    QVERIFY(window);
    window->ToggleToDo();
    window->toDos().AddNewToDo(QString(), false); // a blank row, dropped at the save
    window->SelectToDoByString(QStringLiteral("Gone soon"));
    QTest::mouseClick(part<QToolButton>(window, "Remove"), Qt::LeftButton);
    QVERIFY(m_store->deleted.isEmpty());

    const bool written = window->saveNote(2);
    // When the save fails, the first notice is printed with the failure, as it tells why.
    QVERIFY2(written, qPrintable(m_f->dialogs->notices.isEmpty() ? QString() : m_f->dialogs->notices.first().message));
    // The deletion is sent by the save but finishes later, so it is awaited before the file is
    // read.
    QTRY_COMPARE(m_store->deleted, QStringList { "uid-9" });
    const NoteItem saved = stored(window);
    // Three rows are left after the removal: "Create me", the one with a space and the blank one.
    // The blank one is dropped, so a text of one space still counts as a to-do.
    QCOMPARE(saved.ToDos.size(), 2);
    QString created;
    for (const ToDoObject& item : saved.ToDos) {
        if (item.todoText == QLatin1String("Create me")) {
            created = item.iCalUID;
        }
    }
    // The marker has been exchanged in the file for the uid the fake store gave, so the next save
    // finds the entry and does not create another.
    QVERIFY(created.startsWith(QLatin1String("fake-")));
    QCOMPARE(m_store->toDos.value(created).calendarName, QStringLiteral("Home"));
    QCOMPARE(m_store->toDos.value(created).priority, QStringLiteral("high"));
    QVERIFY(m_f->dialogs->notices.isEmpty());
    QTRY_VERIFY(window->toDos().deletionQueue().isEmpty());
    // A second save deletes nothing again.
    QVERIFY(window->saveNote(2));
    // Gives an unwanted second deletion time to start before the wait for its end; checked at
    // once, the list could look right simply because nothing had run yet.
    QTest::qWait(50);
    QTRY_VERIFY(!m_f->app.calendarExchange().isRemoving());
    QCOMPARE(m_store->deleted, QStringList { "uid-9" });
}

void TestNoteWindowToDos::aFailedSendIsReported()
{
    m_f->app.DefaultToDoSyncStatus = true;
    // With this text set, the store refuses to save and gives it as the reason, which must turn up
    // in the notice.
    m_store->failSaves = QStringLiteral("The calendar folder is read-only.");
    NoteWindow* window
        = openSaving(budget({ toDo("Create me", false, "-", QString(), QStringLiteral("NEW2DO Home")) }));
    QVERIFY(window);
    // The save still succeeds: the note is already written, and a calendar that fails must not
    // make the user think the text is lost.
    QVERIFY(window->saveNote(2));
    // Saved all the same, with the link kept for the next save.
    QCOMPARE(stored(window).ToDos.size(), 1);
    QCOMPARE(stored(window).ToDos.first().iCalUID, QStringLiteral("NEW2DO Home"));
    // One notice for the one failed to-do, naming both the to-do and the reason.
    QCOMPARE(m_f->dialogs->notices.size(), 1);
    QVERIFY(m_f->dialogs->notices.first().message.contains(QStringLiteral("Create me")));
    QVERIFY(m_f->dialogs->notices.first().message.contains(QStringLiteral("read-only")));
}

void TestNoteWindowToDos::aRefusedSaveSendsNothing()
{
    m_f->app.DefaultToDoSyncStatus = true;
    NoteWindow* window
        = openSaving(budget({ toDo("Create me", false, "-", QString(), QStringLiteral("NEW2DO Home")) }));
    QVERIFY(window);
    // The answer is queued before the save, since saveNote(0) asks its question while it runs. It
    // goes to the save fixture's dialogs, not to those of the application fixture.
    m_save->dialogs.answerChoice(Answer::Cancel);
    QVERIFY(!window->saveNote(0));
    QCOMPARE(m_store->saves, 0);
    // The marker must stay in the row after a cancelled save, or a later save would not know that
    // the to-do still has to be created.
    QCOMPARE(window->toDos().rows().at(0).at(ToDoListCell::Link), QStringLiteral("NEW2DO Home"));
}

// The calendar hears of a to-do only once the note holding it is written:
// a save that cannot write sends nothing, and the row keeps its marker.
void TestNoteWindowToDos::aFailedWriteSendsNothing()
{
    m_f->app.DefaultToDoSyncStatus = true;
    NoteWindow* window
        = openSaving(budget({ toDo("Create me", false, "-", QString(), QStringLiteral("NEW2DO Home")) }));
    QVERIFY(window);
    {
        // The faults last for this block only. When it ends the object is destroyed, and the save
        // further down can write again.
        FaultyFileOps ops(m_save->files);
        m_save->failNoteWrites(ops);
        QVERIFY(!window->saveNote(2));
    }
    QCOMPARE(m_store->saves, 0);
    QVERIFY(m_store->toDos.isEmpty());
    QCOMPARE(window->toDos().rows().at(0).at(ToDoListCell::Link), QStringLiteral("NEW2DO Home"));
    // The next save that writes sends it, and the file keeps the calendar's uid.
    QVERIFY(window->saveNote(2));
    QCOMPARE(m_store->toDos.size(), 1);
    // The store has one entry, so its first key is the uid just given. The file must hold that uid
    // and not the marker, or the next save would create the to-do twice.
    QCOMPARE(stored(window).ToDos.first().iCalUID, m_store->toDos.firstKey());
}

void TestNoteWindowToDos::lockEmptiesTheRows()
{
    NoteCipher& cipher = m_f->app.noteCipher();
    cipher.setNewSaltLimits({ 1, 8 });
    SecurityError error;
    // The cipher has to be unlocked before the note is encoded, since the encoding works with its
    // key.
    QVERIFY2(cipher.unlock(QStringLiteral("window password"), &error), qPrintable(error.message));
    NoteItem sealed = budget({ toDo("Secret step", false) });
    sealed.Encryption = true;
    QVERIFY2(EncryptedFields::EncodeEncryptedFields(sealed, cipher, &error), qPrintable(error.message));
    sealed.isEncoded = false;
    NoteWindow* window = open(sealed);
    QVERIFY(window);
    window->ToggleToDo();
    QCOMPARE(shownTexts(window), QStringList { "Secret step" });
    // Locking must take the decrypted text off the window at once, from the list as well as from
    // the details. No wait is made here, so the rows have to be empty when lock() returns.
    cipher.lock();
    QVERIFY(window->toDos().rows().isEmpty());
    QVERIFY(part<QTextEdit>(window, "ToDoString")->toPlainText().isEmpty());
    QVERIFY2(cipher.unlock(QStringLiteral("window password"), &error), qPrintable(error.message));
    // Unlocking with the same password fills the same window again; it does not have to be
    // reopened.
    QCOMPARE(shownTexts(window), QStringList { "Secret step" });
}

// A to-do whose text changes only in letter case is an edit like any other:
// Save is offered, Ctrl+W asks, and Save writes the new text.
void TestNoteWindowToDos::caseOnlyEditIsAskedAboutAndSaved()
{
    NoteWindow* window = openSaving(budget({ toDo("Call plumber", false) }));
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->ToggleToDo();
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, ToDoListCell::Text)).center());
    auto* text = part<QTextEdit>(window, "ToDoString");
    QTRY_COMPARE(text->toPlainText(), QStringLiteral("Call plumber"));
    QAction* save = window->toolBar()->button(QStringLiteral("Save"));
    // Save is off until something changes, so finding it on later is due to the edit.
    QVERIFY(!save->isEnabled());
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Home);
    // Selects just the first letter, so that the typed "c" replaces the "C". The new text equals
    // the old one when case is ignored, which is the comparison this test guards against.
    QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(text, QStringLiteral("c"));
    QCOMPARE(text->toPlainText(), QStringLiteral("call plumber"));
    QVERIFY(window->state().shown.isNoteDirty);
    QVERIFY(save->isEnabled());

    // Queued before Ctrl+W is typed, because the question is asked while that key is handled.
    m_f->dialogs->answerChoice(Answer::Save);
    // Closing may delete the window, so the wait below accepts a null pointer as well as a hidden
    // window.
    const QPointer<NoteWindow> closing(window);
    // The name is read from the window while it is still there; the question asked on closing is
    // compared with it afterwards.
    const QString name = CloseQuestion::noteName(window->categoryText(), window->titleText(), window->notesText());
    QCOMPARE(name, QStringLiteral("Work/Budget/First line"));
    QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!closing || !closing->isVisible());
    QVERIFY(m_f->dialogs->allAnswersUsed());
    QCOMPARE(m_f->dialogs->asked.size(), 1);
    QCOMPARE(m_f->dialogs->asked.first().message, CloseQuestion::saveMessage(name));
    m_save->settleIndexWrites();
    // Looks through the folder instead of calling stored(), which would need the window that may
    // be gone by now. Exactly one note file is expected, so the save has not left an older copy
    // beside the new one.
    const QDir folder(m_save->native(QStringLiteral(":Work:Budget")));
    const QStringList files = folder.entryList({ QStringLiteral("*.Quillmo") }, QDir::Files);
    QCOMPARE(files.size(), 1);
    const std::optional<NoteItem> written
        = NoteFileParser::parseNoteFile(TestFiles::contents(folder.filePath(files.first()))).item;
    // The parse result is optional, so it is checked before its to-dos are read.
    QVERIFY(written);
    QCOMPARE(written->ToDos.size(), 1);
    QCOMPARE(written->ToDos.first().todoText, QStringLiteral("call plumber"));
    QVERIFY(m_f->dialogs->notices.isEmpty());
}

// Supplies main() with an application object and runs the slots. The class is declared in a source
// file and not in a header, so the generated moc code has to be included below it.
QTEST_MAIN(TestNoteWindowToDos)
#include "tst_notewindowtodos.moc"
