/*
 * Opens windows the way a user does and checks that their frames, title bar and borders included,
 * lie inside the available screen area. NoteWindowsStart supplies a running program with a main
 * window and notes, and the helpers click the bottom bar, press Return on a note or open the
 * colour list. One table-driven test covers stored places and sizes that fit badly; it prepares
 * the program step by step, since those values must be in place before the main window opens. The
 * other two follow the to-do pane, which makes a note window 300 pixels wider. They keep their
 * program in m_start, which cleanup() releases.
 */
#include "core/app/WindowThemeObject.h"
#include "core/mainwin/BottomBarGeometry.h"
#include "core/prefs/PrefsPages.h"
#include "gui/mainwin/InfoWindow.h"
#include "gui/mainwin/MainWindowPrefs.h"
#include "gui/menus/MenuBar1.h"
#include "gui/prefswin/PrefsThemesPage.h"
#include "gui/prefswin/PrefsWindow.h"
#include "gui/prefswin/ThemeColorPopup.h"
#include "gui/prefswin/ThemeSwatch.h"
#include "gui/ui/dialogs/ColorPickerWindow.h"
#include "support/NoteWindowsStart.h"
#include "support/OffscreenScreen.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/text/SpellCheckEditField.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>

#include <memory>

// Every window the program places opens wholly inside the screen's available
// area, here a 1280 x 800 screen, shrunk to its minimum if it must.
class TestWindowsOnScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void windowsOpenOnTheScreen_data();
    void windowsOpenOnTheScreen();
    void nextWindowAfterAWidenedOne_data();
    void nextWindowAfterAWidenedOne();
    void widenedNearTheRightEdge();

private:
    // A member and not a local, because a failed check returns early from the test: cleanup() can
    // then still drop the note windows before the program they came from.
    std::unique_ptr<NoteWindowsStart> m_start;
};

namespace {

// How a table row brings up the window to be measured; windowsOpenOnTheScreen() switches on it.
enum class Opening
{
    MainWindow,
    NewFromTheBottomBar,
    EditWithReturn,
    SecondNoteWindow,
    GetInfo,
    ColourList,
};

// Leaves out areas the desktop reserves for itself. The result is in global coordinates, the same
// as frameGeometry().
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

void clickBottomBar(MainWindow& main, BottomBarGeometry::Button button)
{
    QWidget* bar = main.controls().BottomBar;
    // The button positions depend on the width of the notes area, so it is read at the time of the
    // click and not kept.
    const int notesWidth = main.controls().NotesCanvas->width();
    QTest::mouseClick(bar, Qt::LeftButton, {}, BottomBarGeometry::slotRect(button, notesWidth).center());
}

void pressReturnOn(NoteWindowsStart& s, const QString& title)
{
    // The click selects the row and gives the list the note that Return then opens. The note must
    // already be in the list.
    BrowserClicks::clickRow(s.details(), s.rowOf(title));
    QTest::keyClick(s.details(), Qt::Key_Return);
}

// The Themes page of a user theme, and the colour list of its lowest swatch.
QWidget* openColourList(NoteWindowsStart& s)
{
    // Failures are reported as a null pointer, since QVERIFY cannot be used in a function that
    // returns a value. The caller checks the result.
    if (!WindowThemeObject::DuplicateTheme(s.app(), QStringLiteral("Work"))) {
        return nullptr;
    }
    // Chosen before the preferences window is opened, so the Themes page comes up with the copy
    // and not with the theme it was made from.
    s.app().WindowTheme = QStringLiteral("Work");
    PrefsWindow* prefs = s.main->preferences()._EditPreferences_Action();
    prefs->GoToPage(PrefsPages::Themes);
    prefs->show();
    if (!QTest::qWaitForWindowExposed(prefs)) {
        return nullptr;
    }
    ThemeSwatch* lowest = nullptr;
    for (ThemeSwatch* swatch : prefs->findChildren<ThemeSwatch*>()) {
        // Global positions are compared because swatches may sit in different parents, whose local
        // coordinates do not match. The lowest one leaves the least room below it for the list.
        if (swatch->isVisible() && (!lowest || swatch->mapToGlobal(QPoint()).y() > lowest->mapToGlobal(QPoint()).y())) {
            lowest = swatch;
        }
    }
    if (!lowest || !lowest->isEnabled()) {
        return nullptr;
    }
    // The press alone opens the list; no release is sent.
    QTest::mousePress(lowest, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    return prefs->findChild<PrefsThemesPage*>()->colourPopup().picker();
}

} // namespace

// QtTest needs this to carry the enum through addColumn() and QFETCH. It has to stand outside the
// unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(Opening)

void TestWindowsOnScreen::cleanup()
{
    // Runs after every row as well as every test. The table-driven test has no m_start, and
    // resetting an empty pointer does nothing.
    QVERIFY(dropNoteWindows());
    m_start.reset();
}

void TestWindowsOnScreen::windowsOpenOnTheScreen_data()
{
    QTest::addColumn<QString>("mainWinLoc");
    QTest::addColumn<QList<int>>("windowDimensions");
    QTest::addColumn<QString>("noteWindowSize");
    QTest::addColumn<Opening>("opening");
    // True where the stored size cannot fit, so the window is expected to fill the available
    // height or width exactly.
    QTest::addColumn<bool>("shrunk");

    // An empty value in a row means nothing is stored, and the test then leaves the program's own
    // default alone.
    const QList<int> firstRun;
    // clang-format off
    QTest::newRow("the main window at the first run") << QString() << firstRun << QString() << Opening::MainWindow << false;
    // The place is given as top, then left. At 700 down and 1100 across, even the shorter side of
    // 600 would end at 1300 and 1700, outside 800 and 1280, so the window has to move.
    QTest::newRow("the main window stored near the bottom right") << "700,1100" << QList<int>{0, 900, 600} << QString()
        << Opening::MainWindow << false;
    // Moving is not enough here: 1500 by 1200 is larger than 1280 by 800, so the size has to give
    // way too.
    QTest::newRow("the main window stored larger than the screen") << "60,40" << QList<int>{0, 1500, 1200} << QString()
        << Opening::MainWindow << true;
    QTest::newRow("a new note window from the bottom bar") << QString() << firstRun << QString()
        << Opening::NewFromTheBottomBar << false;
    QTest::newRow("a new note window over a main window low on the screen") << "500,200" << firstRun << QString()
        << Opening::NewFromTheBottomBar << false;
    // The size is written as width, then height. 600 fits, but 1400 is more than the 800
    // available, so the height must be cut.
    QTest::newRow("a note opened with Return, remembered taller than the screen") << QString() << firstRun << "600|1400"
        << Opening::EditWithReturn << true;
    // The main window stands low and to the right, so the offset of a second note window could
    // push it over an edge.
    QTest::newRow("a second note window in the cascade") << "500,400" << firstRun << QString()
        << Opening::SecondNoteWindow << false;
    QTest::newRow("the note info window of a main window at the right edge") << "100,500" << firstRun << QString()
        << Opening::GetInfo << false;
    QTest::newRow("the colour list of the Themes page's lowest swatch") << QString() << firstRun << QString()
        << Opening::ColourList << false;
    // clang-format on
}

void TestWindowsOnScreen::windowsOpenOnTheScreen()
{
    QFETCH(QString, mainWinLoc);
    QFETCH(QList<int>, windowDimensions);
    QFETCH(QString, noteWindowSize);
    QFETCH(Opening, opening);
    QFETCH(bool, shrunk);

    NoteWindowsStart s;
    // The stored place and size, as the preferences file would give them.
    QVERIFY(s.scratch.app()->Event_Open());
    if (!mainWinLoc.isEmpty()) {
        s.app().MainWinLoc = mainWinLoc;
    }
    if (!windowDimensions.isEmpty()) {
        s.app().WindowDimensions = windowDimensions;
    }
    // Set by hand because start() is not called here; the helpers and the steps below go through
    // s.main.
    s.main = s.scratch.chain.mainWindow();
    s.main->Event_Open();
    // Wait for loading to end, so the two documents are added to a finished list.
    QTRY_VERIFY(s.main->state().MainWindowOpen && !s.main->loading().isLoading());
    // Has to be set before the first note window opens, as that is where the remembered size is
    // used.
    s.main->state().CurrentNoteWindowSize = noteWindowSize;
    s.app().Event_OpenDocument(s.outsideNote(QStringLiteral("Alpha")));
    s.app().Event_OpenDocument(s.outsideNote(QStringLiteral("Beta")));
    s.showAll();
    s.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main));

    QWidget* window = s.main;
    // Stays empty except for the second note window, so the count expected further down is 1 or,
    // in that case, 2.
    QList<NoteWindow*> before;
    switch (opening) {
    case Opening::MainWindow:
        break;
    case Opening::NewFromTheBottomBar:
        clickBottomBar(*s.main, BottomBarGeometry::Button::New);
        break;
    case Opening::EditWithReturn:
        pressReturnOn(s, QStringLiteral("Alpha"));
        break;
    case Opening::SecondNoteWindow:
        pressReturnOn(s, QStringLiteral("Alpha"));
        QTRY_COMPARE(openNoteWindows().size(), 1);
        before = openNoteWindows();
        // The first note window has taken the focus, and the next Return is meant for the main
        // window's list.
        s.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.main));
        pressReturnOn(s, QStringLiteral("Beta"));
        QTRY_COMPARE(openNoteWindows().size(), 2);
        break;
    case Opening::GetInfo:
        BrowserClicks::clickRow(s.details(), s.rowOf(QStringLiteral("Alpha")));
        // The item becomes enabled some time after the row is selected, and a disabled action
        // ignores trigger().
        QTRY_VERIFY(s.app().menuBar()->findItem(QStringLiteral("FileGetInfo"))->isEnabled());
        s.app().menuBar()->findItem(QStringLiteral("FileGetInfo"))->trigger();
        QTRY_VERIFY(InfoWindow::openWindow());
        window = InfoWindow::openWindow();
        break;
    case Opening::ColourList:
        window = openColourList(s);
        QVERIFY(window);
        break;
    }
    if (opening == Opening::NewFromTheBottomBar || opening == Opening::EditWithReturn
        || opening == Opening::SecondNoteWindow) {
        QTRY_COMPARE(openNoteWindows().size(), before.size() + 1);
        for (NoteWindow* opened : openNoteWindows()) {
            // The window that was not there before is the one to measure; the first note window of
            // the cascade is passed over.
            if (!before.contains(opened)) {
                window = opened;
            }
        }
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The frame is used and not the content, since a window whose content fits can still have its
    // title bar off the screen.
    const QRect frame = window->frameGeometry();
    QVERIFY2(
        available().contains(frame),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    if (shrunk) {
        // One side must use the whole available length, so a window made smaller than necessary
        // fails as well.
        QVERIFY(frame.height() == available().height() || frame.width() == available().width());
        QVERIFY(window->height() >= window->minimumSizeHint().height());
    }
    if (opening == Opening::ColourList) {
        // The list and the preferences window are closed here because cleanup() deals with note
        // windows only. The preferences window is searched for, as openColourList() returns just
        // the list.
        qobject_cast<QDialog*>(window)->reject();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* prefs = qobject_cast<PrefsWindow*>(top)) {
                prefs->close();
            }
        }
    }
}

void TestWindowsOnScreen::nextWindowAfterAWidenedOne_data()
{
    QTest::addColumn<QString>("widening");

    QTest::newRow("Create To-Do Item in the text's menu") << "Create To-Do Item";
    QTest::newRow("the To-Do button") << "To-Do";
}

// A window widened by its to-do pane, saved and closed: the next note, which
// has no to-dos, opens at a note's size, without the pane or an empty to-do,
// its frame on the screen.
void TestWindowsOnScreen::nextWindowAfterAWidenedOne()
{
    QFETCH(QString, widening);

    m_start = std::make_unique<NoteWindowsStart>();
    NoteWindowsStart& s = *m_start;
    QVERIFY(s.start({ QStringLiteral("Contractors"), QStringLiteral("Budget review") }));
    pressReturnOn(s, QStringLiteral("Contractors"));
    QTRY_COMPARE(openNoteWindows().size(), 1);
    NoteWindow* first = openNoteWindows().constFirst();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // Taken before the pane opens. It is the base for the 300 pixels and the size the next note
    // must have.
    const QSize noteSize = first->contentSize();
    QTextEdit* notes = first->controls().theNotes;
    QTextCursor cursor = notes->textCursor();
    cursor.setPosition(0);
    // Selects the first word, so that either command has a text to make a to-do from.
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    notes->setTextCursor(cursor);
    if (widening == QLatin1String("To-Do")) {
        first->toolBar()->button(widening)->trigger();
    } else {
        // Queued before the menu is opened: the menu's own event loop keeps sendEvent() below from
        // returning until a choice is made. The lambda runs inside that loop.
        QTimer::singleShot(0, [widening] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                if (action->text() == widening) {
                    menu->setActiveAction(action);
                }
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QWidget* viewport = notes->viewport();
        // Sent to the viewport, which is where a text edit receives its mouse events, with the
        // same point in local and in global coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), viewport->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(viewport, &event);
    }
    QTRY_COMPARE(first->contentSize().width(), noteSize.width() + 300);
    QCOMPARE(first->toDos().model()->rowCount(), 1);
    QVERIFY(available().contains(first->frameGeometry()));
    // The next window takes the note area's size, not the widened window's.
    QCOMPARE(s.main->state().CurrentNoteWindowSize,
             QStringLiteral("%1|%2").arg(noteSize.width()).arg(noteSize.height()));
    // The menu commands act on the active window, so the note has to be in front before Save and
    // Close are triggered.
    first->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(first));
    s.app().menuBar()->findItem(QStringLiteral("FileSave"))->trigger();
    // Wait until the note is saved, so that Close starts from a note without changes.
    QTRY_VERIFY(!first->state().shown.isNoteDirty);
    s.app().menuBar()->findItem(QStringLiteral("FileClose"))->trigger();
    QTRY_VERIFY(openNoteWindows().isEmpty());

    s.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main));
    pressReturnOn(s, QStringLiteral("Budget review"));
    QTRY_COMPARE(openNoteWindows().size(), 1);
    NoteWindow* next = openNoteWindows().constFirst();
    QVERIFY(QTest::qWaitForWindowExposed(next));
    // Takes the part after the first slash: a title such as "Work/Budget review" gives "Budget
    // review".
    QCOMPARE(next->windowTitle().section(QLatin1Char('/'), 1, 1), QStringLiteral("Budget review"));
    QVERIFY(!next->toDos().isShown());
    QCOMPARE(next->toDos().model()->rowCount(), 0);
    QCOMPARE(next->contentSize(), noteSize);
    QVERIFY(available().contains(next->frameGeometry()));
    // Opening a note and leaving out the pane must not count as an edit.
    QVERIFY(!next->state().shown.isNoteDirty);
}

// The to-do pane widens a window standing near the screen's right edge: the
// window moves left so that its frame stays on the screen.
void TestWindowsOnScreen::widenedNearTheRightEdge()
{
    m_start = std::make_unique<NoteWindowsStart>();
    NoteWindowsStart& s = *m_start;
    QVERIFY(s.start({ QStringLiteral("Contractors") }));
    pressReturnOn(s, QStringLiteral("Contractors"));
    QTRY_COMPARE(openNoteWindows().size(), 1);
    NoteWindow* window = openNoteWindows().constFirst();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // QRect::right() is the last column inside the area, so 51 columns stay free beside the
    // window. The pane needs 300, so the window has to move at least 249 to the left.
    window->move(available().right() - window->frameGeometry().width() - 50, window->y());
    QVERIFY(available().contains(window->frameGeometry()));
    const int width = window->frameGeometry().width();

    window->toolBar()->button(QStringLiteral("To-Do"))->trigger();
    QTRY_COMPARE(window->frameGeometry().width(), width + 300);
    // Retried on its own, as the move may arrive later than the new width.
    QTRY_VERIFY(available().contains(window->frameGeometry()));
}

// The places and sizes in the table are chosen for this screen. On a larger one the rows that
// expect shrinking would no longer force it.
QUILLMAR_TEST_MAIN_ON_SCREEN(TestWindowsOnScreen, 1280, 800)
#include "tst_windowsonscreen.moc"
