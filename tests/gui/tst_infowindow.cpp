#include "gui/mainwin/InfoWindow.h"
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

private:
    static QStringList lines(const InfoWindow* window)
    {
        return window->InfoText()->toPlainText().split(QLatin1Char('\n'));
    }
};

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
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Current Note Info"));
    // Wide enough for its title beside the title bar's buttons, never narrower than before.
    QCOMPARE(window->height(), 184);
    QCOMPARE(window->width(), std::max(204, InfoWindow::titleRoom(window)));
    QVERIFY(window->width() > 204);
    QCOMPARE(window->InfoText()->width(), window->width());
    QCOMPARE(window->windowType(), Qt::Tool);
    QCOMPARE(window->InfoText()->objectName(), QStringLiteral("InfoText"));
    // Three quarters across the main window, moved left just enough for its
    // frame to stay on the screen.
    const QRect main = f.main->frameGeometry();
    const QRect screen = window->screen()->availableGeometry();
    const int left = std::min(main.left() + main.width() * 3 / 4, screen.right() + 1 - window->frameGeometry().width());
    QCOMPARE(window->pos(), QPoint(left, main.top() + 20));
    QVERIFY(screen.contains(window->frameGeometry()));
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
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTextEdit* text = window->InfoText();
    text->setFocus();
    const QString shown = text->toPlainText();
    QTest::keyClicks(text, QStringLiteral("typed"));
    QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(text->toPlainText(), shown);
    QVERIFY(text->isReadOnly());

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
    window->InfoText()->setPlainText(QStringLiteral("typed by the user"));

    if (noteStays) {
        QVERIFY(f.pane->showNoteAt(PreviewEditingFixture::s_path));
    } else {
        f.main->shownNote()->CurrentNoteItem.reset();
        f.main->ShowWindowInfo();
    }
    QCOMPARE(lines(window).first(), firstLine);
}

QTEST_MAIN(TestInfoWindow)
#include "tst_infowindow.moc"
