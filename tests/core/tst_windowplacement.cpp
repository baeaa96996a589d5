/*
 * Checks how a stored window place and size become the opening geometry. The place is text in the
 * order top, left; the size is a list whose second and third entries are width and height.
 * WindowPlacement::opening combines both with the screens and the frame margins, and the simpler
 * helpers for size and top are checked on their own. Some rows first pass the place through
 * PrefsReader::clampedWindowPlace, because the same text can end up elsewhere when it comes from
 * the file.
 */
#include "core/mainwin/WindowPlacement.h"
#include "core/prefs/PrefsReader.h"

#include <QTest>

using Screens = QList<QRect>;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void place_data();
    void place();
    void size_data();
    void size();
    void recordAfterResize_data();
    void recordAfterResize();
    void topAfterMinimize_data();
    void topAfterMinimize();
};

namespace {

const QRect kLaptop(0, 0, 1280, 800);

} // namespace

void TestWindowPlacement::place_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("throughReader");
    QTest::addColumn<Screens>("screens");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("topLeft"); // x left, y top

    // clang-format off
    QTest::newRow("new user's place") << "52,7" << false << Screens{kLaptop} << QMargins() << QPoint(7, 52);
    // Each negative number falls back by itself: left to 0, top to 50. The next row takes the same
    // text through the reader, which replaces it before opening sees it and so gives (7, 52).
    QTest::newRow("-20,-30 set on App") << "-20,-30" << false << Screens{} << QMargins() << QPoint(0, 50);
    QTest::newRow("-20,-30 read from the file") << "-20,-30" << true << Screens{} << QMargins() << QPoint(7, 52);
    QTest::newRow("empty") << "" << false << Screens{} << QMargins() << QPoint(0, 50);
    // A lone field is the top; the missing left counts as 0.
    QTest::newRow("a single field") << "120" << false << Screens{} << QMargins() << QPoint(0, 120);
    QTest::newRow("no upper bound without a screen") << "900,2500" << false << Screens{} << QMargins() << QPoint(2500, 900);
    // The furthest place that shows the whole window: 1280 - 785 = 495 and 800 - 478 = 322.
    QTest::newRow("900,2500 lands on a 1280x800 screen (derived)")
        << "900,2500" << false << Screens{kLaptop} << QMargins() << QPoint(495, 322);
    // The right and bottom margins of 5 come off those limits, giving 490 and 317.
    QTest::newRow("900,2500 with its frame on the screen (derived)")
        << "900,2500" << false << Screens{kLaptop} << QMargins(5, 30, 5, 5) << QPoint(490, 317);
    QTest::newRow("inside the screen stays")
        << "300,400" << false << Screens{kLaptop} << QMargins() << QPoint(400, 300);
    QTest::newRow("on the second screen stays")
        << "100,1500" << false << Screens{kLaptop, QRect(1280, 0, 1920, 1080)} << QMargins() << QPoint(1500, 100);
    // The primary screen is the first in the list. Only the left is out of its range, so the top
    // of 100 stays.
    QTest::newRow("beyond every screen goes to the primary (derived)")
        << "100,5000" << false << Screens{kLaptop, QRect(1280, 0, 1920, 1080)} << QMargins() << QPoint(495, 100);
    // From x 3000 the window still overlaps the second screen, which ends at 3200, so the left
    // becomes 3200 - 785 = 2415.
    QTest::newRow("overlapping the second screen goes onto it (derived)")
        << "100,3000" << false << Screens{kLaptop, QRect(1280, 0, 1920, 1080)} << QMargins() << QPoint(2415, 100);
    // Fitting the bottom edge would need a top of 400 - 478 = -78. The top edge wins, so the title
    // stays in view.
    QTest::newRow("screen lower than the window keeps its top on it (derived)")
        << "300,10" << false << Screens{QRect(0, 0, 1024, 400)} << QMargins() << QPoint(10, 0);
    // clang-format on
}

void TestWindowPlacement::place()
{
    QFETCH(QString, stored);
    QFETCH(bool, throughReader);
    QFETCH(Screens, screens);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, topLeft);

    const QString mainWinLoc = throughReader ? PrefsReader::clampedWindowPlace(stored) : stored;
    // The size is the same in every row, so only the place varies. The opening must not shrink it,
    // even on the screen that is 400 high.
    const WindowPlacement::Opening opening = WindowPlacement::opening(mainWinLoc, { 0, 785, 478 }, screens, frame);
    QCOMPARE(opening.topLeft, topLeft);
    QCOMPARE(opening.size, QSize(785, 478));
}

void TestWindowPlacement::size_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("record");

    // clang-format off
    QTest::newRow("new user's size") << QList<int>{0, 785, 478} << QSize(785, 478) << QList<int>{0, 785, 478};
    // Sizes below 780 by 400 are raised for the window, but the record keeps the stored numbers.
    QTest::newRow("500x300") << QList<int>{0, 500, 300} << QSize(780, 400) << QList<int>{0, 500, 300};
    // A width over the limit drops to the minimum of 780 and not to the largest allowed. The
    // height is judged apart and stays 600.
    QTest::newRow("40000x600 takes the minimum width") << QList<int>{0, 40000, 600} << QSize(780, 600) << QList<int>{0, 40000, 600};
    QTest::newRow("fourth entry ignored") << QList<int>{0, 1000, 700, 9} << QSize(1000, 700) << QList<int>{0, 1000, 700, 9};
    // Both limits are themselves allowed. A width of 32000 also stays on the 1920-wide screen used
    // below, so the size is not fitted to the screen.
    QTest::newRow("limits themselves") << QList<int>{0, 32000, 400} << QSize(32000, 400) << QList<int>{0, 32000, 400};
    // With fewer than three entries nothing stored is used, not even a valid width as in the 900
    // row. Here the record is replaced too, by the fallback size.
    QTest::newRow("empty") << QList<int>{} << QSize(792, 503) << QList<int>{0, 792, 503};
    QTest::newRow("one entry") << QList<int>{0} << QSize(792, 503) << QList<int>{0, 792, 503};
    QTest::newRow("two entries") << QList<int>{0, 900} << QSize(792, 503) << QList<int>{0, 792, 503};
    // clang-format on
}

void TestWindowPlacement::size()
{
    QFETCH(QList<int>, stored);
    QFETCH(QSize, size);
    QFETCH(QList<int>, record);

    const WindowPlacement::Opening opening
        = WindowPlacement::opening(QStringLiteral("52,7"), stored, { QRect(0, 0, 1920, 1080) });
    QCOMPARE(opening.size, size);
    QCOMPARE(opening.sizeRecord, record);
    // The size taken straight from the list must agree with the one the opening reports.
    QCOMPARE(WindowPlacement::storedSize(stored), size);
}

void TestWindowPlacement::recordAfterResize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("record");

    QTest::newRow("1000x700") << QSize(1000, 700) << QList<int> { 0, 1000, 700 };
    QTest::newRow("smallest") << QSize(780, 400) << QList<int> { 0, 780, 400 };
}

void TestWindowPlacement::recordAfterResize()
{
    QFETCH(QSize, size);
    QFETCH(QList<int>, record);
    QCOMPARE(WindowPlacement::sizeRecord(size), record);
    // The record reads back as the same size.
    QCOMPARE(WindowPlacement::storedSize(WindowPlacement::sizeRecord(size)), size);
}

void TestWindowPlacement::topAfterMinimize_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("after");

    // A negative top becomes 1 and not 0, while 0 itself is left alone.
    QTest::newRow("-20") << -20 << 1;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("52") << 52 << 52;
}

void TestWindowPlacement::topAfterMinimize()
{
    QFETCH(int, top);
    QFETCH(int, after);
    QCOMPARE(WindowPlacement::topAfterMinimize(top), after);
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
