/*
 * Checks the geometry that dragging the left and the middle splitter gives, and that the pane
 * layout agrees with it afterwards. A step takes the mouse position within the splitter, moves it
 * into window coordinates, limits it, and places the splitter and the panes beside it. The new
 * left and top of the details table are also returned as plain numbers, which the last test hands
 * to PaneLayout, first in drag mode and then as a full layout.
 */
#include "core/mainwin/PaneLayout.h"
#include "core/mainwin/SplitterDrag.h"

#include <QTest>

class TestSplitterDrag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leftStep_data();
    void leftStep();
    void middleStep_data();
    void middleStep();
    void release();
    void leftDragThenLayouts();
};

namespace {

// The panes of a 900 by 600 window laid out with shares of 0.4.
SplitterDrag::LeftStep leftAt(int x, int windowWidth = 900)
{
    SplitterDrag::LeftStep step;
    // x counts from the splitter's left edge, and xOffset is where in the splitter the press was.
    // With x equal to 4 nothing moves.
    step.x = x;
    step.xOffset = 4;
    step.splitter = QRect(348, 0, 10, 576);
    // Starts where the splitter ends, 348 + 10, and reaches the window's right edge at any width.
    step.detailsTable = QRect(358, 240, windowWidth - 358, 336);
    step.otherRightEdge = 269;
    step.windowWidth = windowWidth;
    return step;
}

SplitterDrag::MiddleStep middleAt(int y, int windowHeight = 600)
{
    SplitterDrag::MiddleStep step;
    step.y = y;
    step.yOffset = 3;
    step.splitter = QRect(358, 231, 542, 9);
    // The height makes the table end at the bottom bar: 240 + 600 - 264 is 576, the same as 600 -
    // 24.
    step.detailsTable = QRect(358, 240, 542, windowHeight - 264);
    step.categoryTable = QRect(358, 70, 271, 161);
    step.titleTable = QRect(628, 70, 272, 161);
    step.bottomBarTop = windowHeight - 24;
    step.windowHeight = windowHeight;
    return step;
}

} // namespace

// The mouse is at 348 + x, held between 269 and the window width less 500. For x = 30 it is 378,
// the splitter starts 4 further left at 374, and the details table at 384 with 900 - 384 = 516
// left for it.
void TestSplitterDrag::leftStep_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("mouse");
    QTest::addColumn<QRect>("splitter");
    QTest::addColumn<QRect>("details");

    // clang-format off
    QTest::newRow("inside the bounds (derived)")
        << 30 << 900 << 378 << QRect(374, 0, 10, 576) << QRect(384, 240, 516, 336);
    QTest::newRow("left of the Other button stops at its edge (derived)")
        << -200 << 900 << 269 << QRect(265, 0, 10, 576) << QRect(275, 240, 625, 336);
    QTest::newRow("within 500 of the right edge stops there (derived)")
        << 300 << 900 << 400 << QRect(396, 0, 10, 576) << QRect(406, 240, 494, 336);
    // At width 700 the upper bound is 200, below the lower one of 269. The upper bound has to be
    // applied last for 200 to come out.
    QTest::newRow("too narrow for both bounds: the upper wins (derived)")
        << 0 << 700 << 200 << QRect(196, 0, 10, 576) << QRect(206, 240, 494, 336);
    QTest::newRow("at the press point nothing moves")
        << 4 << 900 << 352 << QRect(348, 0, 10, 576) << QRect(358, 240, 542, 336);
    // clang-format on
}

void TestSplitterDrag::leftStep()
{
    QFETCH(int, x);
    QFETCH(int, windowWidth);
    QFETCH(int, mouse);
    QFETCH(QRect, splitter);
    QFETCH(QRect, details);

    const SplitterDrag::LeftStep step = leftAt(x, windowWidth);
    const SplitterDrag::Result result = SplitterDrag::leftStep(step);
    QCOMPARE(result.mouse, mouse);
    QCOMPARE(result.geometry.value("LeftThumbCanvas"), splitter);
    QCOMPARE(result.geometry.value("DetailsTable"), details);
    // The right edge must not move during the drag. It is summed from left and width because
    // QRect::right() is one less than that.
    QCOMPARE(result.geometry.value("DetailsTable").left() + result.geometry.value("DetailsTable").width(),
             step.detailsTable.left() + step.detailsTable.width());
    QCOMPARE(result.DetailsTableLeft, details.left());
    QCOMPARE(result.DetailsTableTop, details.top());
}

// The mouse is at 231 + y, held between 170, which is 70 + 100, and the window height less 100.
// For y = 50 it is 281, the splitter's top 278 and the details table's top 287, with 576 - 287 =
// 289 left for its height.
void TestSplitterDrag::middleStep_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("mouse");
    QTest::addColumn<int>("splitterTop");
    QTest::addColumn<QRect>("details");

    // clang-format off
    QTest::newRow("inside the bounds (derived)") << 50 << 600 << 281 << 278 << QRect(358, 287, 542, 289);
    QTest::newRow("100 below the category list's top (derived)") << -200 << 600 << 170 << 167 << QRect(358, 176, 542, 400);
    QTest::newRow("100 above the window's bottom (derived)") << 500 << 600 << 500 << 497 << QRect(358, 506, 542, 70);
    // At height 250 the upper bound of 150 lies below the lower one of 170 and wins, as in the
    // left drag.
    QTest::newRow("bounds crossing: the upper wins (derived)") << 0 << 250 << 150 << 147 << QRect(358, 156, 542, 70);
    QTest::newRow("at the press point nothing moves") << 3 << 600 << 234 << 231 << QRect(358, 240, 542, 336);
    // clang-format on
}

void TestSplitterDrag::middleStep()
{
    QFETCH(int, y);
    QFETCH(int, windowHeight);
    QFETCH(int, mouse);
    QFETCH(int, splitterTop);
    QFETCH(QRect, details);

    const SplitterDrag::MiddleStep step = middleAt(y, windowHeight);
    const SplitterDrag::Result result = SplitterDrag::middleStep(step);
    QCOMPARE(result.mouse, mouse);
    QCOMPARE(result.geometry.value("MiddleThumbCanvas"), QRect(358, splitterTop, 542, 9));
    QCOMPARE(result.geometry.value("DetailsTable"), details);
    // The lists end at the splitter; the details table ends at the bottom bar.
    QCOMPARE(result.geometry.value("CategoryTable"), QRect(358, 70, 271, splitterTop - 70));
    QCOMPARE(result.geometry.value("TitleTable"), QRect(628, 70, 272, splitterTop - 70));
    QCOMPARE(details.top() + details.height(), step.bottomBarTop);
    QCOMPARE(result.DetailsTableLeft, 358);
    QCOMPARE(result.DetailsTableTop, details.top());
}

void TestSplitterDrag::release()
{
    // Letting go of the left splitter asks for a full layout; letting go of the middle one does
    // not.
    QVERIFY(SplitterDrag::releaseRunsFullLayout(SplitterDrag::Grip::Left));
    QVERIFY(!SplitterDrag::releaseRunsFullLayout(SplitterDrag::Grip::Middle));
}

void TestSplitterDrag::leftDragThenLayouts()
{
    const SplitterDrag::Result drag = SplitterDrag::leftStep(leftAt(30));

    PaneLayoutInput in;
    in.window = QSize(900, 600);
    in.availableScreen = QRect(0, 0, 1920, 1080);
    in.DetailsTableLeft = drag.DetailsTableLeft;
    in.DetailsTableTop = drag.DetailsTableTop;
    // The layout gets the splitter where the drag left it, so the drag's results have to be passed
    // on before compute runs.
    in.controls.insert("LeftThumbCanvas", drag.geometry.value("LeftThumbCanvas"));
    in.mode = PaneLayout::DragLayout;
    const PaneLayoutResult during = PaneLayout::compute(in);
    // In drag mode the layout leaves the splitter out of its result, so it cannot overrule the
    // position set by the drag step.
    QVERIFY(!during.geometry.contains("LeftThumbCanvas"));
    QCOMPARE(during.geometry.value("DetailsTable"), QRect(384, 240, 516, 336));
    // The box ends where the dragged splitter starts, at 374.
    QCOMPARE(during.geometry.value("BackBoxForMac"), QRect(0, 0, 374, 600));
    QCOMPARE(during.minimumWidth, 874);

    // Only the mode changes. The full layout now places the splitter itself and must arrive at the
    // drag's own numbers, or the panes would jump on release.
    in.mode = PaneLayout::FullLayout;
    const PaneLayoutResult released = PaneLayout::compute(in);
    QCOMPARE(released.geometry.value("LeftThumbCanvas"), QRect(374, 0, 10, 576));
    QCOMPARE(released.geometry.value("DetailsTable"), QRect(384, 240, 516, 336));
}

QTEST_GUILESS_MAIN(TestSplitterDrag)
#include "tst_splitterdrag.moc"
