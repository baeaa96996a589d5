/*
 * Opens the info window from the menu over the editing fixture's main window and checks its text,
 * size, place, keys and refresh. The window is reached through the static openWindow(), which
 * gives null when none is open; as that state is shared by the whole program, the window is closed
 * after each test. The placing rule is tested on plain rectangles with fixed numbers, and the live
 * window test reuses the rule and adds the screen's right limit.
 */
#include "gui/mainwin/InfoWindow.h"
#include "gui/mainwin/MainWindowInfo.h"
#include "support/PreviewEditingFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

// File > "Get Info..." and the info window that follows the preview's note.
class TestInfoWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void getInfoShowsTheNote();
    void readOnlyAndClosedByKeys_data();
    void readOnlyAndClosedByKeys();
    void refreshes_data();
    void refreshes();
    void placedFromTheScreensLeftEdge_data();
    void placedFromTheScreensLeftEdge();

private:
    // Three quarters of the main window's width from the screen's left edge
    // (the main window's own left is not added), 20 pixels below its top,
    // moved left just enough for the frame to stay on the screen.
    static QPoint expectedPlace(const QWidget& main, const QWidget& window)
    {
        const QRect frame = main.frameGeometry();
        const QRect available = window.screen()->availableGeometry();
        const QPoint wanted = MainWindowInfo::infoWindowPlace(frame, main.screen()->geometry());
        // QRect::right() is the last column inside, so 1 is added to get the edge. With 1920
        // columns from 0 and a frame 204 wide, x may be at most 1919 + 1 - 204 = 1716: a wanted
        // 600 stays, a wanted 1800 becomes 1716.
        return { std::min(wanted.x(), available.right() + 1 - window.frameGeometry().width()), wanted.y() };
    }
    static QStringList lines(const InfoWindow* window)
    {
        return window->InfoText()->toPlainText().split(QLatin1Char('\n'));
    }
};

// Qt Test calls this after each test and each data row, also after a failed one. The wait allows
// for a close that does not clear openWindow() at once; a window left over would break the next
// check that none is open.
void TestInfoWindow::cleanup()
{
    if (InfoWindow* window = InfoWindow::openWindow()) {
        window->close();
    }
    QTRY_VERIFY(!InfoWindow::openWindow());
}

void TestInfoWindow::getInfoShowsTheNote()
{
    PreviewEditingFixture f;
    QVERIFY(!f.itemEnabled("FileGetInfo"));
    QVERIFY(f.showNote());
    // Showing a note does not open the window by itself.
    QVERIFY(!InfoWindow::openWindow());
    QVERIFY(f.itemEnabled("FileGetInfo"));

    f.app.menuBar()->findItem(QStringLiteral("FileGetInfo"))->trigger();
    InfoWindow* window = InfoWindow::openWindow();
    QVERIFY(window);
    // The frame's geometry is settled only once the window system has shown the window, and the
    // place checks below use it.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Current Note Info"));
    // Wide enough for its title beside the title bar's buttons, never narrower than before.
    QCOMPARE(window->height(), 184);
    QCOMPARE(window->width(), std::max(204, InfoWindow::titleRoom(window)));
    // Above 204 it was the title's room that set the width, so the check before this did not pass
    // on the minimum alone.
    QVERIFY(window->width() > 204);
    QCOMPARE(window->InfoText()->width(), window->width());
    QCOMPARE(window->windowType(), Qt::Tool);
    QCOMPARE(window->InfoText()->objectName(), QStringLiteral("InfoText"));
    QCOMPARE(window->pos(), expectedPlace(*f.main, *window));
    QVERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));
    QCOMPARE(lines(window),
             QStringList({ "Category: Work",
                           "Title: Plans",
                           "Date Created: 2026-03-01 09:15:00",
                           "Last Modified: 2026-03-02 18:40:05",
                           "Keyword: Garden",
                           "Flag is: ON",
                           "Encryption is: OFF",
                           "Path: :Work:Plans:Plan.Quillmo",
                           "Save Number: 7",
                           "App Save Version: 2.0.0" }));
    // The picture lands beside the test program, so that folder must be writable or the test
    // fails.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("note-info-window.png"));
    QVERIFY(window->grab().save(path));
}

void TestInfoWindow::readOnlyAndClosedByKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("File > Close's key") << QKeySequence(QKeySequence::Close);
    QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
}

void TestInfoWindow::readOnlyAndClosedByKeys()
{
    QFETCH(QKeySequence, keys);
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    f.app.menuBar()->findItem(QStringLiteral("FileGetInfo"))->trigger();
    InfoWindow* window = InfoWindow::openWindow();
    QVERIFY(window);
    window->activateWindow();
    // Key events and shortcuts go by the active window and the focus, so both are settled before
    // typing.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTextEdit* text = window->InfoText();
    text->setFocus();
    const QString shown = text->toPlainText();
    QTest::keyClicks(text, QStringLiteral("typed"));
    QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(text->toPlainText(), shown);
    QVERIFY(text->isReadOnly());

    // A QPointer turns null if the window is destroyed, so the check at the end catches a deleted
    // main window as well as a hidden one.
    const QPointer<QWidget> main(f.main.get());
    QTest::keySequence(text, keys);
    QTRY_VERIFY(!InfoWindow::openWindow());
    // Only the info window closed.
    QVERIFY(main && main->isVisible());
}

void TestInfoWindow::refreshes_data()
{
    QTest::addColumn<bool>("noteStays");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("showing a note again refreshes the open window") << true << "Category: Work";
    QTest::newRow("no current note changes nothing") << false << "typed by the user";
}

void TestInfoWindow::refreshes()
{
    QFETCH(bool, noteStays);
    QFETCH(QString, firstLine);

    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    f.app.menuBar()->findItem(QStringLiteral("FileGetInfo"))->trigger();
    InfoWindow* window = InfoWindow::openWindow();
    QVERIFY(window);
    // A marker that shows whether a refresh took place: read-only stops the user's typing, not
    // setPlainText().
    window->InfoText()->setPlainText(QStringLiteral("typed by the user"));

    if (noteStays) {
        QVERIFY(f.pane->showNoteAt(PreviewEditingFixture::s_path));
    } else {
        // With the current note taken away, ShowWindowInfo() is called directly and must leave the
        // marker in place.
        f.main->shownNote()->CurrentNoteItem.reset();
        f.main->ShowWindowInfo();
    }
    QCOMPARE(lines(window).first(), firstLine);
}

void TestInfoWindow::placedFromTheScreensLeftEdge_data()
{
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("place");
    const QRect wide(0, 0, 1920, 1080);
    // clang-format off
    QTest::newRow("main window at the screen's left edge") << QRect(0, 30, 800, 600) << wide << QPoint(600, 50);
    // The 300 is left out of x: 800 * 3 / 4 = 600, and y is 30 + 20 = 50.
    QTest::newRow("main window moved right") << QRect(300, 30, 800, 600) << wide << QPoint(600, 50);
    QTest::newRow("main window lower down") << QRect(300, 200, 1000, 600) << wide << QPoint(750, 220);
    // The screen's own left does count: 1920 + 600 = 2520.
    QTest::newRow("on a second screen") << QRect(2200, 30, 800, 600) << QRect(1920, 0, 1920, 1080) << QPoint(2520, 50);
    // clang-format on
}

// Three quarters of the main window's width from its screen's left edge,
// 20 pixels below its top: the main window's own left is not added.
void TestInfoWindow::placedFromTheScreensLeftEdge()
{
    QFETCH(QRect, mainFrame);
    QFETCH(QRect, screen);
    QFETCH(QPoint, place);
    QCOMPARE(MainWindowInfo::infoWindowPlace(mainFrame, screen), place);
}

QTEST_MAIN(TestInfoWindow)
#include "tst_infowindow.moc"
