/*
 * Checks the numbers behind the progress display of a load: the place of the bar at the bottom of
 * the window and the text for the time left. The functions under test take plain numbers, sizes
 * and rectangles, so tables of worked values cover them without a window. The estimate takes two
 * steps, seconds first and then words, and the test joins them with the rule that decides whether
 * there is anything to show yet.
 */
#include "core/ui/LoadBarGeometry.h"
#include "core/ui/LoadEstimate.h"

#include <QTest>

class TestLoadBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void place_data();
    void place();
    void placeInWindow_data();
    void placeInWindow();
    void estimate_data();
    void estimate();
};

// The time left is elapsed * (total - done) / done, cut to whole seconds. For the 10 second row
// that is 2000 * 500 / 100 = 10000 ms.
void TestLoadBar::estimate_data()
{
    QTest::addColumn<qint64>("runningMs");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("shown"); // empty: nothing shown

    // clang-format off
    QTest::newRow("under a second: nothing") << qint64(999) << qint64(999) << qint64(10) << qint64(1000) << "";
    // Five seconds is long enough to show, so the empty text has to come from secondsLeft() giving
    // no value: with 0 done there is no pace to reckon with.
    QTest::newRow("no entry yet: nothing") << qint64(5000) << qint64(5000) << qint64(0) << qint64(1000) << "";
    QTest::newRow("a second, half done") << qint64(1000) << qint64(1000) << qint64(500) << qint64(1000)
                                         << "1 seconds remaining...";
    QTest::newRow("10 seconds") << qint64(2000) << qint64(2000) << qint64(100) << qint64(600)
                                << "10 seconds remaining...";
    // From 11 seconds on the exact number gives way to words; 10 is the last one shown as a count.
    QTest::newRow("11 seconds") << qint64(1100) << qint64(1100) << qint64(100) << qint64(1100)
                                << "Less than a minute remaining...";
    QTest::newRow("59 seconds") << qint64(5900) << qint64(5900) << qint64(100) << qint64(1100)
                                << "Less than a minute remaining...";
    QTest::newRow("60 seconds") << qint64(6000) << qint64(6000) << qint64(100) << qint64(1100)
                                << "About a minute remaining...";
    QTest::newRow("119 seconds") << qint64(11900) << qint64(11900) << qint64(100) << qint64(1100)
                                 << "About a minute remaining...";
    // Two minutes is where counting in minutes starts, and part minutes are dropped: 179 seconds
    // still reads as 2.
    QTest::newRow("120 seconds: two minutes") << qint64(12000) << qint64(12000) << qint64(100) << qint64(1100)
                                              << "2 minutes remaining...";
    QTest::newRow("179 seconds: still two") << qint64(17900) << qint64(17900) << qint64(100) << qint64(1100)
                                            << "2 minutes remaining...";
    QTest::newRow("180 seconds: three") << qint64(18000) << qint64(18000) << qint64(100) << qint64(1100)
                                        << "3 minutes remaining...";
    QTest::newRow("half after 600 seconds: 10 minutes") << qint64(600000) << qint64(600000) << qint64(500)
                                                        << qint64(1000) << "10 minutes remaining...";
    // 1999 * 1 / 1 is 1999 ms, shown as 1 second and not 2.
    QTest::newRow("fraction dropped") << qint64(1999) << qint64(1999) << qint64(1) << qint64(2)
                                      << "1 seconds remaining...";
    QTest::newRow("all done") << qint64(3000) << qint64(3000) << qint64(1000) << qint64(1000)
                              << "0 seconds remaining...";
    // The remainder is -1 here, and the text must still not go below 0 seconds.
    QTest::newRow("more done than counted: never below 0") << qint64(3000) << qint64(3000) << qint64(1001)
                                                           << qint64(1000) << "0 seconds remaining...";
    // The pace comes from the 300 ms part: 300 * 200 / 100 = 600 ms, so 0 seconds. Using the 1500
    // ms of the whole run would give 3.
    QTest::newRow("the pace of the last part, the run of the whole")
        << qint64(1500) << qint64(300) << qint64(100) << qint64(300) << "0 seconds remaining...";
    // The plain product is about 1.8e22, beyond what a qint64 holds. The result stops at the
    // largest int, 2147483647 seconds, which is 35791394 whole minutes.
    QTest::newRow("an absurd pace") << qint64(9000000000000) << qint64(9000000000000) << qint64(1)
                                    << qint64(2000000000) << "35791394 minutes remaining...";
    // clang-format on
}

// The estimate a long load shows in its progress text.
void TestLoadBar::estimate()
{
    QFETCH(qint64, runningMs);
    QFETCH(qint64, elapsedMs);
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(QString, shown);
    // Two different clocks: secondsLeft() gets the time of the measured part, worthShowing() the
    // time of the whole run.
    const std::optional<int> left = LoadEstimate::secondsLeft(elapsedMs, done, total);
    const QString text = LoadEstimate::worthShowing(runningMs) && left ? LoadEstimate::text(*left) : QString();
    QCOMPARE(text, shown);
}

// The left edge is the window width less 135, and the width is fixed at 100. The rows fit a top a
// third of the way down the bottom bar and a height of a quarter of it, fractions dropped: a 40
// high bar gives 13 and 10, a 30 high one 10 and 7.
void TestLoadBar::place_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QRect>("bottomBar");
    QTest::addColumn<QRect>("expected");

    // clang-format off
    QTest::newRow("792 wide, 40 high bar") << 792 << QRect(0, 460, 792, 40) << QRect(657, 473, 100, 10);
    QTest::newRow("standard 24 high bar") << 792 << QRect(0, 479, 792, 24) << QRect(657, 487, 100, 6);
    QTest::newRow("fraction rounds to nearest") << 900 << QRect(0, 576, 900, 30) << QRect(765, 586, 100, 7);
    // A quarter of 3 leaves a height of 0, which is returned as it is.
    QTest::newRow("bar too low for a height") << 792 << QRect(0, 500, 792, 3) << QRect(657, 501, 100, 0);
    // 100 - 135 is -35: the left edge is not held inside the window.
    QTest::newRow("narrow window") << 100 << QRect(0, 376, 100, 24) << QRect(-35, 384, 100, 6);
    // clang-format on
}

void TestLoadBar::place()
{
    QFETCH(int, windowWidth);
    QFETCH(QRect, bottomBar);
    QFETCH(QRect, expected);
    QCOMPARE(LoadBarGeometry::place(windowWidth, bottomBar), expected);
}

// Gives what place() gives for a 24 high bar at the bottom of the window: at 503 high that bar
// starts at 479, and 479 + 8 is 487.
void TestLoadBar::placeInWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("expected");

    // clang-format off
    QTest::newRow("start-up size") << QSize(792, 503) << QRect(657, 487, 100, 6);
    QTest::newRow("smallest window") << QSize(780, 400) << QRect(645, 384, 100, 6);
    QTest::newRow("large window") << QSize(1920, 1080) << QRect(1785, 1064, 100, 6);
    QTest::newRow("odd sizes") << QSize(1001, 777) << QRect(866, 761, 100, 6);
    // clang-format on
}

void TestLoadBar::placeInWindow()
{
    QFETCH(QSize, window);
    QFETCH(QRect, expected);
    const QRect bar = LoadBarGeometry::placeInWindow(window);
    QCOMPARE(bar, expected);
    // It keeps its place relative to the bottom right corner.
    QCOMPARE(window.width() - bar.left(), 135);
    // A third of 24 is 8, which leaves 16 from the top of the bar to the bottom of the window,
    // whatever the window's size.
    QCOMPARE(window.height() - bar.top(), 16);
}

QTEST_GUILESS_MAIN(TestLoadBar)
#include "tst_loadbar.moc"
