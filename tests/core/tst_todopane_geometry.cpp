/*
 * Checks where the parts of the to-do pane land for a given window size, split position and
 * calendar row, using plain rectangles and no widgets. shown() builds the input,
 * ArrangeToDoItems() turns it into an output, and the tests compare that with pixel values. Qt
 * Test runs a slot once per row of the slot with the same name plus _data, so the rows share no
 * state.
 */
#include "core/notewin/NoteWindowGeometry.h"
#include "core/notewin/ToDoPaneGeometry.h"

#include <QTest>

using namespace ToDoPaneGeometry;

namespace {

// A window with the pane shown: the note area keeps the design's 588 pixels.
Input shown(QSize window, bool calendarRow, int knobTop = 0)
{
    Input in;
    in.window = window;
    // The pane's left edge is counted from the right side, so a wider window moves that edge along
    // with it.
    in.sepBarLeft = window.width() - NoteWindowGeometry::toDoPaneWidth;
    in.calendarRow = calendarRow;
    // 0 stands for no position asked: the knob then comes from share, which
    // shareFollowsTheHeight() relies on.
    in.knobTop = knobTop;
    in.share = 0.4;
    return in;
}

} // namespace

class TestToDoPaneGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void designWindow_data();
    void designWindow();
    void splitLimits_data();
    void splitLimits();
    void shareFollowsTheHeight();
};

void TestToDoPaneGeometry::designWindow_data()
{
    QTest::addColumn<bool>("calendarRow");
    QTest::addColumn<int>("completedTop");
    QTest::addColumn<int>("priorityTop");
    QTest::addColumn<int>("dueTop");
    QTest::addColumn<int>("textHeight");
    QTest::newRow("without the calendar row") << false << 483 << 503 << 523 << 251;
    // The calendar row costs 21 pixels: the labels move up by 21 (483 to 462) and the text gets 21
    // fewer (251 to 230).
    QTest::newRow("with the calendar row") << true << 462 << 482 << 502 << 230;
}

void TestToDoPaneGeometry::designWindow()
{
    QFETCH(bool, calendarRow);
    // The first show puts the knob at the share of the height, rounded.
    const Output out = ArrangeToDoItems(shown({ 888, 547 }, calendarRow, knobTopOnShow(547, 0.4)));
    QCOMPARE(out.knobTop, 219);
    QCOMPARE(out.toDoView.topLeft(), QPoint(758, 2));
    QCOMPARE(out.sortPopup, QRect(594, 1, 159, 20));
    QCOMPARE(out.remove.topLeft(), QPoint(846, 520));
    QCOMPARE(out.add.topLeft(), QPoint(819, 520));
    QCOMPARE(out.knob, QRect(594, 219, 295, 7));
    QCOMPARE(out.list, QRect(594, 27, 293, 188));
    QTEST(out.completedLabel.y(), "completedTop");
    QTEST(out.priorityLabel.y(), "priorityTop");
    QTEST(out.dueDateLabel.y(), "dueTop");
    QCOMPARE(out.completedLabel.x(), 597);
    QCOMPARE(out.toDoString.topLeft(), QPoint(595, 224));
    QCOMPARE(out.toDoString.width(), 295);
    QTEST(out.toDoString.height(), "textHeight");
    QCOMPARE(out.dueDate.x(), 662);
    QCOMPARE(out.dueDateArrow.x(), 754);
    QCOMPARE(out.priority.x(), 666);
    QCOMPARE(out.status.x(), 666);
    QCOMPARE(out.priorityArrow.x(), 733);
    if (calendarRow) {
        QCOMPARE(out.calendarLabel.y(), 523);
        QCOMPARE(out.calendarName, QPoint(666, 523));
        QCOMPARE(out.calendarArrow, QPoint(746, 527));
    }
}

void TestToDoPaneGeometry::splitLimits_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("calendarRow");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("knobTop");
    // clang-format off
    QTest::newRow("up to the list's minimum")    << QSize(888, 547) << false << 10   << 71;
    QTest::newRow("just at the list's minimum")  << QSize(888, 547) << false << 71   << 71;
    // At 430 the text keeps 40 pixels: it has 251 with the knob at 219, and the knob is now 211
    // lower.
    QTest::newRow("down to the text's minimum")  << QSize(888, 547) << false << 9000 << 547 - 117;
    QTest::newRow("with the calendar row")       << QSize(888, 547) << true  << 9000 << 547 - 138;
    // A negative position is clamped like a small one and not read as unset, which would give 280,
    // 0.4 of 700.
    QTest::newRow("a drag far above the window") << QSize(888, 700) << true  << -400 << 71;
    QTest::newRow("the smallest window")         << QSize(780, 300) << true  << 9000 << 300 - 138;
    QTest::newRow("in between stays")            << QSize(888, 547) << false << 300  << 300;
    // clang-format on
}

void TestToDoPaneGeometry::splitLimits()
{
    QFETCH(QSize, window);
    QFETCH(bool, calendarRow);
    QFETCH(int, wanted);
    const Output out = ArrangeToDoItems(shown(window, calendarRow, wanted));
    QTEST(out.knobTop, "knobTop");
    QVERIFY(out.list.height() >= minimumPartHeight);
    QVERIFY(out.toDoString.height() >= minimumPartHeight);
    // QRect::bottom() is the last pixel row inside the rectangle, so 1 is added to reach its edge
    // before the gap of 4.
    QCOMPARE(out.list.bottom() + 1 + 4, out.knobTop);
}

void TestToDoPaneGeometry::shareFollowsTheHeight()
{
    // No position asked: the share of the height, the fraction dropped.
    Input in = shown({ 888, 700 }, false);
    in.share = 219.0 / 547.0;
    QCOMPARE(ArrangeToDoItems(in).knobTop, 280);
    // 547 * 0.4 is 218.8: knobTopOf() drops the fraction and knobTopOnShow() rounds, so the two
    // differ by a pixel here.
    QCOMPARE(knobTopOf(547, 0.4), 218);
    QCOMPARE(knobTopOnShow(547, 0.4), 219);
}

QTEST_GUILESS_MAIN(TestToDoPaneGeometry)
#include "tst_todopane_geometry.moc"
