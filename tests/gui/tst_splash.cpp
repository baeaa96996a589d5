/*
 * Checks the window that serves both as start-up splash and as About box: its texts, its fixed
 * layout, and what clicks do. Both uses share one class and constructor; hiding the progress bar
 * is what makes a window an About box, which a click then closes. The link is tested with a fake
 * desktop that records requests, and the last tests go through the real About menu item and save a
 * picture.
 */
#include "gui/app/App.h"
#include "gui/help/SplashWindow.h"
#include "gui/menus/MenuBar1.h"
#include "gui/startup/Startup.h"
#include "platform/desktop/FakeDesktopServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QUrl>

class TestSplash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionText_data();
    void versionText();
    void copyrightEndsWithTheYear();
    void layout();
    void clickClosesOnlyTheAboutBox();
    void linkOpensTheWebSite_data();
    void linkOpensTheWebSite();
    void aboutItemOpensANewBoxEachTime();
    void screenshot();
};

void TestSplash::versionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("bug");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("nonRelease");
    QTest::addColumn<QString>("expected");
    // The stage picks the suffix: 3 gives "(build 12)", while 2, 1 and 0 give "b", "a" and "d"
    // behind the number, as in "(v7b)". A bug-fix number of 0 is left out, so 3, 1, 0 reads "3.1".
    QTest::newRow("final without bug-fix number") << 3 << 1 << 0 << 3 << 12 << "Version: 3.1 (build 12)";
    QTest::newRow("beta with bug-fix number") << 2 << 0 << 4 << 2 << 7 << "Version: 2.0.4 (v7b)";
    QTest::newRow("development") << 1 << 2 << 0 << 0 << 5 << "Version: 1.2 (v5d)";
    QTest::newRow("alpha") << 1 << 2 << 3 << 1 << 9 << "Version: 1.2.3 (v9a)";
    // Stages outside 0 to 3, on either side, give the bare version without brackets.
    QTest::newRow("unknown stage") << 2 << 0 << 0 << 4 << 1 << "Version: 2.0";
    QTest::newRow("negative stage") << 2 << 0 << 0 << -1 << 1 << "Version: 2.0";
}

void TestSplash::versionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, bug);
    QFETCH(int, stage);
    QFETCH(int, nonRelease);
    QFETCH(QString, expected);
    QCOMPARE(SplashWindow::versionText(major, minor, bug, stage, nonRelease), expected);
}

void TestSplash::copyrightEndsWithTheYear()
{
    // The year comes from the date passed in, not from the clock; the two dates lie on either side
    // of a New Year.
    QVERIFY(SplashWindow::copyrightText(QDate(2027, 1, 1)).endsWith(QLatin1String("2027")));
    QVERIFY(SplashWindow::copyrightText(QDate(2026, 12, 31)).endsWith(QLatin1String("2026")));
}

void TestSplash::layout()
{
    App app;
    SplashWindow splash(app.desktopServices(), App::BuildDate());
    QCOMPARE(splash.size(), QSize(505, 317));
    // Equal smallest and largest sizes mean the user cannot resize the window.
    QCOMPARE(splash.minimumSize(), splash.maximumSize());
    QCOMPARE(splash.windowTitle(), QStringLiteral("SplashWindow"));
    QCOMPARE(splash.pBar()->objectName(), QStringLiteral("pBar"));
    QCOMPARE(splash.pBar()->geometry(), QRect(98, 256, 329, 16));
    QCOMPARE(splash.pBar()->maximum(), 100);
    QCOMPARE(splash.pBar()->value(), 0);
    QCOMPARE(splash.pBarText()->geometry(), QRect(98, 277, 329, 20));
    QVERIFY(splash.pBarText()->text().isEmpty());

    auto* version = splash.findChild<QLabel*>(QStringLiteral("StaticText5"));
    QVERIFY(version->text().startsWith(QLatin1String("Version: 2.0")));
    auto* build = splash.findChild<QLabel*>(QStringLiteral("StaticText7"));
    QCOMPARE(build->text(), SplashWindow::buildStampText(App::BuildDate()));
    QVERIFY(build->text().startsWith(QLatin1String("Build: ")));
    QVERIFY(build->text().contains(QLatin1String(" @ ")));
    auto* link = splash.findChild<QLabel*>(QStringLiteral("StaticText4"));
    QCOMPARE(link->text(), SplashWindow::webAddress());
    // isVisibleTo asks whether the label would show if the window did. The splash is not shown in
    // this test, so isVisible would be false whatever the address.
    QCOMPARE(link->isVisibleTo(&splash), !SplashWindow::webAddress().isEmpty());
    // Labels on the picture stand where the window coordinates say.
    QCOMPARE(link->mapTo(&splash, QPoint(0, 0)), QPoint(76, 211));
    QCOMPARE(version->mapTo(&splash, QPoint(0, 0)), QPoint(311, 153));
    for (const char* pointing : { "StaticText4", "StaticText5", "StaticText7" }) {
        QCOMPARE(splash.findChild<QLabel*>(QString::fromLatin1(pointing))->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("StaticText3"))->cursor().shape(), Qt::ArrowCursor);
}

// Two windows of the same class stand side by side, and only the one with its progress bar hidden
// may react to a click.
void TestSplash::clickClosesOnlyTheAboutBox()
{
    App app;
    // A QPointer becomes null when its object is deleted, which lets the test see a window delete
    // itself without touching freed memory.
    QPointer<SplashWindow> splash = new SplashWindow(app.desktopServices(), App::BuildDate());
    splash->show();
    QTest::mouseClick(splash->findChild<QWidget*>(QStringLiteral("Canvas1")), Qt::LeftButton);
    QVERIFY(splash->isVisible());

    QPointer<SplashWindow> about = new SplashWindow(app.desktopServices(), App::BuildDate());
    // This is the whole difference between the two windows.
    about->pBar()->setVisible(false);
    about->show();
    // On the picture as well as on the plain background.
    QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("StaticText5")), Qt::LeftButton);
    // Hidden at once but still alive; the deletion follows from the event loop, hence the polling
    // on the next line.
    QVERIFY(!about->isVisible());
    QTRY_VERIFY(!about);
    QVERIFY(splash->isVisible());
    // The splash does not go away by a click, so the test has to delete it.
    delete splash;
}

void TestSplash::linkOpensTheWebSite_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("no address") << QString();
    QTest::newRow("an address") << QStringLiteral("https://support.example.org/quillmar");
}

void TestSplash::linkOpensTheWebSite()
{
    QFETCH(QString, address);
    App app;
    // Records each request instead of opening a browser, so calls can be counted and read.
    FakeDesktopServices desktop;
    SplashWindow splash(desktop, App::BuildDate());
    // Set before the window is shown; an address decides whether the link label appears at all.
    splash.setWebAddress(address);
    splash.show();
    auto* link = splash.findChild<QLabel*>(QStringLiteral("StaticText4"));
    // Clicked where the link stands, whether it shows or not.
    QTest::mouseClick(
        splash.findChild<QWidget*>(QStringLiteral("Canvas1")), Qt::LeftButton, {}, link->geometry().center());
    if (address.isEmpty()) {
        QVERIFY(!link->isVisible());
        QVERIFY(desktop.calls.isEmpty());
        return;
    }
    QVERIFY(link->isVisible());
    QCOMPARE(link->text(), address);
    QTest::mouseClick(link, Qt::LeftButton);
    // One call, from the click on the label itself. The earlier click went straight to the canvas
    // beneath and opened nothing, even though it was aimed at the link's place.
    QCOMPARE(desktop.calls.size(), 1);
    QCOMPARE(desktop.calls.first().operation, QStringLiteral("url"));
    // Compared as QUrl, so a different but equal spelling of the address would not fail the test.
    // value(0) yields an empty string if no argument was recorded.
    QCOMPARE(QUrl(desktop.calls.first().arguments.value(0)), QUrl(address));
    // The version label has no action of its own.
    QTest::mouseClick(splash.findChild<QWidget*>(QStringLiteral("StaticText5")), Qt::LeftButton);
    QCOMPARE(desktop.calls.size(), 1);
}

// Triggers the menu item twice and expects two independent boxes; closing one must leave the other
// open.
void TestSplash::aboutItemOpensANewBoxEachTime()
{
    StartupChain chain;
    chain._Startup();
    QAction* about = chain.app()->menuBar()->findItem(QStringLiteral("EditAboutQuillmar"));
    QVERIFY(about->isEnabled());
    about->trigger();
    about->trigger();
    const QList<SplashWindow*> boxes = [] {
        QList<SplashWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Top-level widgets include hidden windows, such as a closed box still awaiting
            // deletion, so only visible boxes count.
            if (auto* box = qobject_cast<SplashWindow*>(w); box && box->isVisible()) {
                found << box;
            }
        }
        return found;
    }();
    QCOMPARE(boxes.size(), 2);
    for (SplashWindow* box : boxes) {
        QVERIFY(!box->pBar()->isVisibleTo(box));
        QCOMPARE(box->pBarText()->text(), QStringLiteral("Click anywhere to close"));
    }
    // About boxes are not kept in the app's SplashW, which stays null here as no open event has
    // run.
    QVERIFY(!chain.app()->SplashW);
    QTest::mouseClick(boxes.first(), Qt::LeftButton);
    QVERIFY(!boxes.first()->isVisible());
    QVERIFY(boxes.last()->isVisible());
    // Closed by hand so that no box is left on screen for the next test.
    boxes.last()->close();
}

void TestSplash::screenshot()
{
    // A picture of the start-up splash for people to look at; kept in the build folder.
    App app;
    SplashWindow splash(app.desktopServices(), App::BuildDate());
    // A range from 0 to 0 turns a QProgressBar into a busy indicator without a percentage.
    splash.pBar()->setMaximum(0);
    splash.pBarText()->setText(QStringLiteral("Loading fonts..."));
    splash.show();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("splash-window.png"));
    QVERIFY(splash.grab().save(path));
    QVERIFY(QFileInfo(path).size() > 0);
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
