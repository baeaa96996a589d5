/*
 * Checks the arithmetic that keeps a window, together with its title bar and borders, on a
 * screen's usable area. The rectangles asked for and returned are those of the client area, while
 * the fitting is done with the frame margins added around them. WindowFit::screenFor picks the
 * area, WindowFit::fitted moves or shrinks the window into it, and the last test chains
 * NoteWindowStartState::cascadeFrom with WindowFit::clientPlace, feeding each result into the next
 * step. Screens are passed in as plain rectangles, so no real display is involved.
 */
#include "core/notewin/NoteWindowStartState.h"
#include "core/ui/WindowFit.h"

#include <QTest>

using Screens = QList<QRect>;

class TestWindowFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitted_data();
    void fitted();
    void screenFor_data();
    void screenFor();
    void noteWindowsInARow_data();
    void noteWindowsInARow();
};

namespace {

const QRect kLaptop(0, 0, 1280, 800);
// A desktop with a 28-pixel panel along the top.
const QRect kBelowPanel(0, 28, 1280, 772);
// Directly right of the laptop screen: it covers x from 1280 to 3199.
const QRect kSecond(1280, 0, 1920, 1080);
// QMargins takes left, top, right, bottom, so the 24 is the title bar.
const QMargins kFrame(1, 24, 1, 1);
// A note window at its design size with its menu bar and toolbar.
const QSize kNoteWindow(588, 605);
// The lower limit for shrinking. It is a client size, so the frame comes on top of it.
const QSize kNoteMinimum(480, 358);

} // namespace

void TestWindowFit::fitted_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<Screens>("screens");
    QTest::addColumn<QRect>("geometry");

    // clang-format off
    QTest::newRow("inside stays") << QRect(QPoint(100, 100), kNoteWindow) << kFrame << kNoteMinimum << Screens{kLaptop}
        << QRect(QPoint(100, 100), kNoteWindow);
    // The lowest client top is 800 - 605 - 1 = 194: screen height less client height less bottom
    // border.
    QTest::newRow("a new note window at y 210 moves up") << QRect(QPoint(346, 210), kNoteWindow) << kFrame << kNoteMinimum
        << Screens{kLaptop} << QRect(QPoint(346, 194), kNoteWindow);
    // With a bottom border of 10 the limit becomes 800 - 605 - 10 = 185.
    QTest::newRow("its frame counts at the bottom") << QRect(QPoint(346, 210), kNoteWindow) << QMargins(4, 30, 4, 10)
        << kNoteMinimum << Screens{kLaptop} << QRect(QPoint(346, 185), kNoteWindow);
    // The rightmost client left is 1280 - 588 - 1 = 691.
    QTest::newRow("past the right edge moves left") << QRect(QPoint(1000, 100), kNoteWindow) << kFrame << kNoteMinimum
        << Screens{kLaptop} << QRect(QPoint(691, 100), kNoteWindow);
    QTest::newRow("above the area comes down, title bar and all") << QRect(QPoint(100, -40), kNoteWindow) << kFrame
        << kNoteMinimum << Screens{kLaptop} << QRect(QPoint(100, 24), kNoteWindow);
    // The client top is the panel's 28 plus the title bar's 24, which makes 52.
    QTest::newRow("under a panel") << QRect(QPoint(100, 10), kNoteWindow) << kFrame << kNoteMinimum << Screens{kBelowPanel}
        << QRect(QPoint(100, 52), kNoteWindow);
    // The height left for the client is 800 - 24 - 1 = 775. The left edge moves from 0 to 1 to
    // make room for the border.
    QTest::newRow("taller than the area shrinks to fit") << QRect(0, 0, 790, 900) << kFrame << QSize(780, 400)
        << Screens{kLaptop} << QRect(1, 24, 790, 775);
    QTest::newRow("wider and taller than the area") << QRect(50, 50, 1400, 1000) << kFrame << QSize(780, 400)
        << Screens{kLaptop} << QRect(1, 24, 1278, 775);
    // Shrinking stops at 780 by 600 although the area is only 640 by 480. The window then hangs
    // over the right and bottom edges, and the title bar stays reachable.
    QTest::newRow("no smaller than its minimum: the top-left stays on the area") << QRect(200, 200, 900, 700) << kFrame
        << QSize(780, 600) << Screens{QRect(0, 0, 640, 480)} << QRect(1, 24, 780, 600);
    // The limits are counted from the second screen's own edges: 3200 - 588 - 1 = 2611 and 1080 -
    // 605 - 1 = 474.
    QTest::newRow("on the second screen, kept there") << QRect(QPoint(2900, 900), kNoteWindow) << kFrame << kNoteMinimum
        << Screens{kLaptop, kSecond} << QRect(QPoint(2611, 474), kNoteWindow);
    QTest::newRow("no screen: unchanged") << QRect(QPoint(346, 210), kNoteWindow) << kFrame << kNoteMinimum << Screens{}
        << QRect(QPoint(346, 210), kNoteWindow);
    // clang-format on
}

void TestWindowFit::fitted()
{
    QFETCH(QRect, wanted);
    QFETCH(QMargins, frame);
    QFETCH(QSize, minimum);
    QFETCH(Screens, screens);
    QFETCH(QRect, geometry);
    const WindowFit::Request request { wanted, frame, minimum };
    const QRect result = WindowFit::fitted(request, screens);
    QCOMPARE(result, geometry);
    // Looks the area up with the framed rectangle, as the frame can overlap a screen that the
    // client does not.
    const QRect area = WindowFit::screenFor(wanted.marginsAdded(frame), screens);
    // Full containment can only be asked for when the minimum plus frame fits. The 640 by 480 row
    // is left out here, since 780 + 2 is wider than 640, and so is the row without screens.
    if (!area.isEmpty() && area.width() >= minimum.width() + frame.left() + frame.right()
        && area.height() >= minimum.height() + frame.top() + frame.bottom()) {
        QVERIFY(area.contains(result.marginsAdded(frame)));
    }
}

void TestWindowFit::screenFor_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<Screens>("screens");
    QTest::addColumn<QRect>("screen");

    // clang-format off
    QTest::newRow("holds the top-left corner") << QRect(1300, 10, 600, 600) << Screens{kLaptop, kSecond} << kSecond;
    // The corner at y -100 lies on neither screen, so the overlap decides: 280 by 500 on the
    // laptop against 520 by 500 on the second screen.
    QTest::newRow("overlaps most") << QRect(1000, -100, 800, 600) << Screens{kLaptop, kSecond} << kSecond;
    QTest::newRow("nowhere: the first") << QRect(5000, 5000, 100, 100) << Screens{kLaptop, kSecond} << kLaptop;
    // Without screens the result is a null rectangle, which callers can test with isEmpty().
    QTest::newRow("no screens") << QRect(0, 0, 100, 100) << Screens{} << QRect();
    // clang-format on
}

void TestWindowFit::screenFor()
{
    QFETCH(QRect, frame);
    QFETCH(Screens, screens);
    QFETCH(QRect, screen);
    QCOMPARE(WindowFit::screenFor(frame, screens), screen);
}

void TestWindowFit::noteWindowsInARow_data()
{
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("firstFrame"); // where the first window's frame went
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRect>>("clients"); // what the next windows are given

    // clang-format off
    QTest::newRow("a 20-pixel title bar, the first window at the top")
        << QMargins(1, 20, 1, 1) << kLaptop << QPoint(105, 0) << kNoteWindow
        << QList<QRect>{ QRect(QPoint(126, 40), kNoteWindow), QRect(QPoint(146, 60), kNoteWindow) };
    QTest::newRow("below a panel, the first window just under it")
        << QMargins(1, 20, 1, 1) << kBelowPanel << QPoint(105, 28) << kNoteWindow
        << QList<QRect>{ QRect(QPoint(126, 68), kNoteWindow), QRect(QPoint(146, 88), kNoteWindow) };
    // 779 + 20 + 1 is exactly 800, so the only place for the frame is at the top. The windows
    // still step to the right.
    QTest::newRow("as tall as the area: each frame starts at its top")
        << QMargins(1, 20, 1, 1) << kLaptop << QPoint(105, 0) << QSize(588, 779)
        << QList<QRect>{ QRect(126, 20, 588, 779), QRect(146, 20, 588, 779) };
    QTest::newRow("taller than the area: cut, the title bar on it")
        << QMargins(1, 20, 1, 1) << kLaptop << QPoint(105, 0) << QSize(588, 900)
        << QList<QRect>{ QRect(126, 20, 588, 779), QRect(146, 20, 588, 779) };
    QTest::newRow("the first window's frame above the area")
        << QMargins(1, 20, 1, 1) << kLaptop << QPoint(105, -20) << kNoteWindow
        << QList<QRect>{ QRect(QPoint(126, 20), kNoteWindow), QRect(QPoint(146, 40), kNoteWindow) };
    // clang-format on
}

// Each next note window is cascaded from the frame of the last: the place
// each is given is its client's, below its own title bar, and the whole
// frame lies on the area.
void TestWindowFit::noteWindowsInARow()
{
    QFETCH(QMargins, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, firstFrame);
    QFETCH(QSize, size);
    QFETCH(QList<QRect>, clients);
    QPoint lastFrame = firstFrame;
    for (const QRect& expected : clients) {
        // Each step adds 20 both ways to the last frame corner: (105, 0) gives (125, 20), and with
        // margins of 1 and 20 the client lands at (126, 40).
        const QPoint wanted = NoteWindowStartState::cascadeFrom(lastFrame, area);
        const QRect client = WindowFit::clientPlace(wanted, size, frame, kNoteMinimum, { area });
        QCOMPARE(client, expected);
        QVERIFY(area.contains(client.marginsAdded(frame)));
        QVERIFY(client.top() - frame.top() >= area.top());
        // The cascade counts from frame corners, so the margins are taken off again. Passing on
        // the client corner (126, 40) would put the next frame at (146, 60) instead of (145, 40).
        lastFrame = client.topLeft() - QPoint(frame.left(), frame.top());
    }
}

QTEST_GUILESS_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
