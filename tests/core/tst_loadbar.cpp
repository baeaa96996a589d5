#include "core/ui/LoadBarGeometry.h"

#include <QTest>

class TestLoadBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void place_data();
    void place();
    void placeInWindow_data();
    void placeInWindow();
};

void TestLoadBar::place_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QRect>("bottomBar");
    QTest::addColumn<QRect>("expected");

    // clang-format off
    QTest::newRow("792 wide, 40 high bar") << 792 << QRect(0, 460, 792, 40) << QRect(657, 473, 100, 10);
    QTest::newRow("standard 24 high bar") << 792 << QRect(0, 479, 792, 24) << QRect(657, 487, 100, 6);
    QTest::newRow("fraction rounds to nearest") << 900 << QRect(0, 576, 900, 30) << QRect(765, 586, 100, 7);
    QTest::newRow("bar too low for a height") << 792 << QRect(0, 500, 792, 3) << QRect(657, 501, 100, 0);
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
    QCOMPARE(window.height() - bar.top(), 16);
}

QTEST_GUILESS_MAIN(TestLoadBar)
#include "tst_loadbar.moc"
