/*
 * Checks PaneLayout::compute, which turns a window size, stored edges, shares and the controls'
 * present rectangles into new rectangles, a minimum width and a possible change of the browser's
 * visibility. Tests fill a PaneLayoutInput, run compute and look up controls by name in the
 * result, where a missing name means that the control is not to be moved. The layout hangs on the
 * splitter LeftThumbCanvas: the preview lies to its left, the tables start ten pixels after its
 * left edge, and most expected numbers can be worked out from there. PaneDesign supplies
 * rectangles for controls the input doesn't hold.
 */
#include "core/mainwin/PaneDesign.h"
#include "core/mainwin/PaneLayout.h"

#include <QTest>

using Rects = QMap<QString, QRect>;

class TestPaneLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void browserVisibility_data();
    void browserVisibility();
    void derivedHeaderRows();
    void icons_data();
    void icons();
    void derivedDragLayoutKeepsSplitterAndHeader();
    void derivedLoadBarAtBottomBarEnd();
    void firstRun_data();
    void firstRun();
    void designPlacesForMissingControls();
};

namespace {

const QRect kLargeScreen(0, 0, 1920, 1080);

// The splitter's height of 576 is a 600 pixel window less the 24 pixel bottom bar. An entry for
// the splitter in the extra rectangles would be overwritten by the one made here.
Rects splitterAt(int left, const Rects& more = {})
{
    Rects before = more;
    before.insert(QStringLiteral("LeftThumbCanvas"), QRect(left, 0, 10, 576));
    return before;
}

// Fields not set here keep the defaults of PaneLayoutInput, so tests assign just what they vary
// after this call.
PaneLayoutInput makeInput(const QSize& window, const Rects& before)
{
    PaneLayoutInput in;
    in.window = window;
    in.availableScreen = kLargeScreen;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        in.controls.insert(it.key(), it.value());
    }
    return in;
}

// A failed QVERIFY2 returns from this helper alone, not from the test that called it, though the
// failure is still recorded. Code placed after the call would therefore run on.
void checkNoNegativeSizes(const PaneLayoutResult& result)
{
    for (auto it = result.geometry.cbegin(); it != result.geometry.cend(); ++it) {
        QVERIFY2(it->width() >= 0 && it->height() >= 0, qPrintable(it.key()));
    }
}

} // namespace

// The first row shows the basic sums. The details table starts at 348 + 10 = 358 and is 900 - 358
// = 542 wide; its top is 0.4 * 600 = 240 and its height 600 - 240 - 24 = 336. The two upper tables
// fill the space from 70 down to the 9 pixel divider: 240 - 9 - 70 = 161. The title table starts
// one pixel inside the category table, at 358 + 271 - 1 = 628. The minimum width is the splitter
// plus 500, here 848.
void TestPaneLayout::layout_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<double>("noteWidth");
    QTest::addColumn<int>("storedLeft");
    QTest::addColumn<int>("storedTop");
    QTest::addColumn<bool>("hiddenPreview");
    QTest::addColumn<Rects>("before");
    QTest::addColumn<int>("minimumWidth");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<Rects>("expected");
    QTest::addColumn<int>("sectionWidth");

    // clang-format off
    QTest::newRow("900x600, shares 0.4, splitter 348")
        << QSize(900, 600) << kLargeScreen << 0.4 << 0 << 0 << false << splitterAt(348) << 848 << 900
        << Rects{{"DetailsTable", QRect(358, 240, 542, 336)},
                 {"CategoryTable", QRect(358, 70, 271, 161)},
                 {"TitleTable", QRect(628, 70, 272, 161)},
                 {"MiddleThumbCanvas", QRect(358, 231, 542, 9)},
                 {"LeftThumbCanvas", QRect(348, 0, 10, 576)},
                 {"BottomBar", QRect(0, 576, 900, 24)},
                 {"TopControls", QRect(358, 0, 542, 70)},
                 {"BackBoxForMac", QRect(0, 0, 348, 600)}}
        << 348;
    // A stored edge equal to the width still counts, so the tables shrink to nothing at 900. The
    // title table keeps one pixel because it overlaps its neighbour by one. The minimum width
    // still comes from the old splitter: 348 + 500.
    QTest::newRow("stored left edge equal to the width")
        << QSize(900, 600) << kLargeScreen << 0.4 << 900 << 0 << false << splitterAt(348) << 848 << 900
        << Rects{{"DetailsTable", QRect(900, 240, 0, 336)},
                 {"CategoryTable", QRect(900, 70, 0, 161)},
                 {"TitleTable", QRect(899, 70, 1, 161)},
                 {"TopControls", QRect(900, 0, 0, 70)}}
        << 890;
    // One pixel further the stored edge is out of range and ignored, so the table is back at 358
    // as if nothing were stored.
    QTest::newRow("stored left edge one past the width")
        << QSize(900, 600) << kLargeScreen << 0.4 << 901 << 0 << false << splitterAt(348) << 848 << 900
        << Rects{{"DetailsTable", QRect(358, 240, 542, 336)}}
        << 348;
    // The height would be 600 - 600 - 24 = -24 and is held at zero. The upper tables gain the
    // space: 600 - 9 - 70 = 521.
    QTest::newRow("stored top edge equal to the height (heights derived)")
        << QSize(900, 600) << kLargeScreen << 0.4 << 0 << 600 << false << splitterAt(348) << 848 << 900
        << Rects{{"DetailsTable", QRect(358, 600, 542, 0)},
                 {"CategoryTable", QRect(358, 70, 271, 521)},
                 {"MiddleThumbCanvas", QRect(358, 591, 542, 9)},
                 {"LeftThumbCanvas", QRect(348, 0, 10, 576)},
                 {"BottomBar", QRect(0, 576, 900, 24)}}
        << 348;
    // As with the left edge, one past the limit is ignored and the share decides again: 0.4 * 600
    // = 240.
    QTest::newRow("stored top edge one past the height")
        << QSize(900, 600) << kLargeScreen << 0.4 << 0 << 601 << false << splitterAt(348) << 848 << 900
        << Rects{{"DetailsTable", QRect(358, 240, 542, 336)}}
        << 348;
    // A stored left edge of 300 puts the splitter at 290, and the stored top of 200 leaves the
    // upper tables 200 - 9 - 70 = 121 pixels.
    QTest::newRow("stored edges inside the window (derived)")
        << QSize(900, 600) << kLargeScreen << 0.4 << 300 << 200 << false << splitterAt(290) << 790 << 900
        << Rects{{"DetailsTable", QRect(300, 200, 600, 376)},
                 {"CategoryTable", QRect(300, 70, 300, 121)},
                 {"TitleTable", QRect(599, 70, 301, 121)},
                 {"MiddleThumbCanvas", QRect(300, 191, 600, 9)},
                 {"LeftThumbCanvas", QRect(290, 0, 10, 576)}}
        << 290;
    // The splitter at 390 needs 890 pixels, so the window grows from 800 and the details table
    // gets 890 - 400 = 490. The bottom bar must take the new width, not the one passed in.
    QTest::newRow("narrow window widened to the splitter plus 500 (derived)")
        << QSize(800, 600) << kLargeScreen << 0.4 << 400 << 0 << false << splitterAt(390) << 890 << 890
        << Rects{{"DetailsTable", QRect(400, 240, 490, 336)},
                 {"BottomBar", QRect(0, 576, 890, 24)}}
        << 390;
    // The splitter moves to -10, so its right end touches the window's edge, and the tables use
    // the full 450 pixels. The minimum is reported as 500, yet the window is not widened to it.
    QTest::newRow("preview hidden (derived)")
        << QSize(450, 600) << kLargeScreen << 0.4 << 300 << 0 << true
        << splitterAt(348, {{"DetailsTable", QRect(0, 240, 542, 336)}}) << 500 << 450
        << Rects{{"DetailsTable", QRect(0, 240, 450, 336)},
                 {"CategoryTable", QRect(0, 70, 225, 161)},
                 {"TopControls", QRect(0, 0, 450, 70)},
                 {"LeftThumbCanvas", QRect(-10, 0, 10, 576)},
                 {"BackBoxForMac", QRect(0, 0, 0, 600)},
                 {"BottomBar", QRect(0, 576, 450, 24)}}
        << 0;
    // The details table is left with a 5 pixel strip at 895 while the preview covers the full
    // width. The old splitter plays no part in the minimum, which drops to 500.
    QTest::newRow("share 1.0 fills the window with the preview (derived)")
        << QSize(900, 600) << kLargeScreen << 1.0 << 0 << 0 << false << splitterAt(348) << 500 << 900
        << Rects{{"DetailsTable", QRect(895, 240, 5, 336)},
                 {"BackBoxForMac", QRect(0, 0, 900, 600)},
                 {"BottomBar", QRect(0, 576, 900, 24)}}
        << 900;
    // The stored edge still places the details table at 500, but the preview keeps the whole
    // window, so the two rectangles overlap.
    QTest::newRow("share 1.0 with a stored left edge (derived)")
        << QSize(900, 600) << kLargeScreen << 1.0 << 500 << 0 << false << splitterAt(348) << 500 << 900
        << Rects{{"DetailsTable", QRect(500, 240, 400, 336)},
                 {"BackBoxForMac", QRect(0, 0, 900, 600)}}
        << 900;
    // The minimum of 500 exceeds the window's 450, and the width is left as it is, unlike in the
    // row with a splitter at 390.
    QTest::newRow("share 1.0 in a narrow window is not widened (derived)")
        << QSize(450, 600) << kLargeScreen << 1.0 << 0 << 0 << false << splitterAt(348) << 500 << 450
        << Rects{{"BackBoxForMac", QRect(0, 0, 450, 600)}}
        << 450;
    // Just below 1.0 the splitter is still part of the layout. The left edge fits the share of the
    // width less 5: 0.999 * 895 is 894 after rounding, and the splitter lies ten pixels before it
    // at 884.
    QTest::newRow("share 0.999 (derived)")
        << QSize(900, 600) << kLargeScreen << 0.999 << 0 << 0 << false << splitterAt(348) << 848 << 900
        << Rects{{"DetailsTable", QRect(894, 240, 6, 336)},
                 {"LeftThumbCanvas", QRect(884, 0, 10, 576)},
                 {"BackBoxForMac", QRect(0, 0, 884, 600)}}
        << 884;
    // The splitter would need 600 + 500 = 1100 pixels, more than the screen has. The minimum is
    // cut to 1024 and the splitter pulled back to 1024 - 500 = 524, which overrides the stored
    // edge of 610.
    QTest::newRow("splitter 600 on a 1024 wide screen (rectangles derived)")
        << QSize(792, 600) << QRect(0, 0, 1024, 768) << 0.4 << 610 << 0 << false << splitterAt(600) << 1024 << 1024
        << Rects{{"DetailsTable", QRect(534, 240, 490, 336)},
                 {"LeftThumbCanvas", QRect(524, 0, 10, 576)},
                 {"BackBoxForMac", QRect(0, 0, 524, 600)},
                 {"BottomBar", QRect(0, 576, 1024, 24)}}
        << 524;
    // Pulling back would give 450 - 500 = -50, so the splitter is held at 0. The tables then get
    // 450 - 10 = 440 pixels, less than the 490 they have elsewhere at minimum width.
    QTest::newRow("screen narrower than the browser minimum (derived)")
        << QSize(400, 600) << QRect(0, 0, 450, 768) << 0.4 << 300 << 0 << false << splitterAt(290) << 450 << 450
        << Rects{{"DetailsTable", QRect(10, 240, 440, 336)},
                 {"LeftThumbCanvas", QRect(0, 0, 10, 576)}}
        << 0;
    // A null screen rectangle means unknown, not a width of zero; otherwise the cut to the screen
    // would leave no window at all. The full 600 + 500 applies.
    QTest::newRow("no screen known sets no limit (derived)")
        << QSize(792, 600) << QRect() << 0.4 << 610 << 0 << false << splitterAt(600) << 1100 << 1100
        << Rects{{"DetailsTable", QRect(610, 240, 490, 336)}}
        << 600;
    // The minimum is cut to the screen's 1024, but the window is already 1200 wide and isn't
    // shrunk. Since 650 + 500 fits into it, the splitter stays.
    QTest::newRow("window wider than the screen keeps its splitter (derived)")
        << QSize(1200, 600) << QRect(0, 0, 1024, 768) << 0.4 << 660 << 0 << false << splitterAt(650) << 1024 << 1200
        << Rects{{"DetailsTable", QRect(660, 240, 540, 336)},
                 {"LeftThumbCanvas", QRect(650, 0, 10, 576)}}
        << 650;
    // The details table starts at 0.4 * 60 = 24 and keeps 60 - 24 - 24 = 12 pixels. The upper
    // tables would have 24 - 9 - 70 = -55 and are held at zero, and the divider is not placed
    // above 70, where they begin.
    QTest::newRow("short window holds sizes at zero (derived)")
        << QSize(900, 60) << kLargeScreen << 0.4 << 0 << 0 << false << splitterAt(348) << 848 << 900
        << Rects{{"DetailsTable", QRect(358, 24, 542, 12)},
                 {"CategoryTable", QRect(358, 70, 271, 0)},
                 {"MiddleThumbCanvas", QRect(358, 70, 542, 0)},
                 {"BottomBar", QRect(0, 36, 900, 24)}}
        << 348;
    // clang-format on
}

void TestPaneLayout::layout()
{
    QFETCH(QSize, window);
    QFETCH(QRect, screen);
    QFETCH(double, noteWidth);
    QFETCH(int, storedLeft);
    QFETCH(int, storedTop);
    QFETCH(bool, hiddenPreview);
    QFETCH(Rects, before);
    QFETCH(int, minimumWidth);
    QFETCH(int, windowWidth);
    QFETCH(Rects, expected);
    QFETCH(int, sectionWidth);

    PaneLayoutInput in = makeInput(window, before);
    in.availableScreen = screen;
    in.NoteWidth = noteWidth;
    in.DetailsHeight = 0.4;
    in.DetailsTableLeft = storedLeft;
    in.DetailsTableTop = storedTop;
    in.HiddenPreview = hiddenPreview;
    // Visibility is matched to the share, so compute has no change to ask for and the check for an
    // empty browserVisible below holds in each row.
    in.categoryTableVisible = noteWidth != 1.0;

    const PaneLayoutResult result = PaneLayout::compute(in);
    QCOMPARE(result.minimumWidth, minimumWidth);
    QCOMPARE(result.windowWidth, windowWidth);
    QVERIFY(!result.browserVisible.has_value());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // The rows list just the controls of interest. The name is checked first because value()
        // on a missing key returns a null rectangle, which would hide that the control was left
        // out.
        QVERIFY2(result.geometry.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(result.geometry.value(it.key()), it.value());
    }
    // The sections of the left pane start at the window's edge and share one width, that of the
    // preview, whatever a row says about the tables.
    for (const char* section : { "AttCanvas",
                                 "KnobCanvasAttNotes",
                                 "NotesCanvas",
                                 "KnobCanvasNotesToDo",
                                 "TodoCanvas",
                                 "KnobCanvasToDoElements" }) {
        const QRect rect = result.geometry.value(QLatin1String(section));
        QCOMPARE(rect.left(), 0);
        QCOMPARE(rect.width(), sectionWidth);
    }
    checkNoNegativeSizes(result);
}

void TestPaneLayout::browserVisibility_data()
{
    // The share must be exactly 1.0 for the browser to hide; 0.999 already brings it back. A
    // change is reported only when the present state differs from the wanted one.
    QTest::addColumn<double>("noteWidth");
    QTest::addColumn<bool>("categoryVisible");
    QTest::addColumn<int>("change"); // -1 hide, 0 none, 1 show

    QTest::newRow("1.0 while shown hides") << 1.0 << true << -1;
    QTest::newRow("1.0 while hidden leaves it") << 1.0 << false << 0;
    QTest::newRow("0.999 while hidden shows") << 0.999 << false << 1;
    QTest::newRow("0.4 while shown leaves it") << 0.4 << true << 0;
}

void TestPaneLayout::browserVisibility()
{
    QFETCH(double, noteWidth);
    QFETCH(bool, categoryVisible);
    QFETCH(int, change);

    PaneLayoutInput in = makeInput(QSize(900, 600), splitterAt(348));
    in.NoteWidth = noteWidth;
    in.categoryTableVisible = categoryVisible;
    const PaneLayoutResult result = PaneLayout::compute(in);
    // An empty optional means leave things alone, which is not the same as false, an order to
    // hide.
    if (change == 0) {
        QVERIFY(!result.browserVisible.has_value());
    } else {
        QVERIFY(result.browserVisible.has_value());
        QCOMPARE(*result.browserVisible, change > 0);
    }
    QCOMPARE(PaneLayout::browserControls(),
             QStringList({ "CategoryTable", "TitleTable", "DetailsTable", "TopControls" }));
}

void TestPaneLayout::derivedHeaderRows()
{
    // The header's labels, fields and buttons at their design sizes.
    const PaneLayoutResult result = PaneLayout::compute(makeInput(QSize(900, 600), splitterAt(348)));
    // The input holds no header controls, so their places come from the design. The fields reach
    // to 30 pixels before the splitter: 348 - 81 - 30 = 237.
    const Rects expected {
        { "StaticText1", QRect(10, 8, 68, 20) },      { "theCategoryDisplay", QRect(81, 10, 237, 20) },
        { "StaticText2", QRect(10, 30, 68, 20) },     { "theTitleDisplay", QRect(81, 31, 237, 20) },
        { "theCreatedLabel", QRect(10, 52, 68, 20) }, { "theCreatedDisplay", QRect(81, 52, 237, 20) },
        { "StaticText3", QRect(10, 74, 68, 20) },     { "theStatus0", QRect(81, 75, 55, 20) },
        { "theStatus1", QRect(136, 75, 60, 20) },     { "theStatus2", QRect(199, 75, 54, 20) },
        { "AttCanvas", QRect(0, 99, 348, 98) },       { "ToDoView", QRect(169, 19, 175, 20) },
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(result.geometry.value(it.key()), it.value());
    }
    // Hidden icons are not moved.
    QVERIFY(!result.geometry.contains("theFlaggedCanvas"));
    QVERIFY(!result.geometry.contains("theEncryptedCanvas"));
    QVERIFY(!result.geometry.contains("LockCautionCanvas"));
}

void TestPaneLayout::icons_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<Rects>("expected");
    QTest::addColumn<QStringList>("untouched");
    QTest::addColumn<int>("fieldWidth");

    // clang-format off
    QTest::newRow("both icons (derived)")
        << true << true
        << Rects{{"theFlaggedCanvas", QRect(334, 10, 12, 12)},
                 {"theEncryptedCanvas", QRect(323, 10, 9, 12)},
                 {"LockCautionCanvas", QRect(304, 10, 17, 17)}}
        << QStringList() << 216;
    // Without the flag the encryption icon moves to the right end: 348 - 2 - 9 = 337. The caution
    // icon is left alone here.
    QTest::newRow("only the encryption icon (derived)")
        << false << true
        << Rects{{"theEncryptedCanvas", QRect(337, 10, 9, 12)}}
        << QStringList{"theFlaggedCanvas", "LockCautionCanvas"} << 228;
    // With no icon to place, the fields keep their full 237 pixels.
    QTest::newRow("neither icon (derived)")
        << false << false << Rects{}
        << QStringList{"theFlaggedCanvas", "theEncryptedCanvas", "LockCautionCanvas"} << 237;
    // The field gives up the icon's own 12 pixels: 237 - 12 = 225.
    QTest::newRow("only the flag icon (derived)")
        << true << false
        << Rects{{"theFlaggedCanvas", QRect(334, 10, 12, 12)}}
        << QStringList{"theEncryptedCanvas", "LockCautionCanvas"} << 225;
    // clang-format on
}

void TestPaneLayout::icons()
{
    QFETCH(bool, flag);
    QFETCH(bool, lock);
    QFETCH(Rects, expected);
    QFETCH(QStringList, untouched);
    QFETCH(int, fieldWidth);

    PaneLayoutInput in = makeInput(QSize(900, 600), splitterAt(348));
    in.flaggedIconVisible = flag;
    in.encryptedIconVisible = lock;
    const PaneLayoutResult result = PaneLayout::compute(in);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(result.geometry.value(it.key()), it.value());
    }
    // Icons that don't take part must be missing from the result, not present with an empty
    // rectangle, or the caller would move them.
    for (const QString& name : untouched) {
        QVERIFY2(!result.geometry.contains(name), qPrintable(name));
    }
    // P less the field's left, the icons and 30.
    QCOMPARE(result.geometry.value("theCategoryDisplay").width(), fieldWidth);
    QCOMPARE(result.geometry.value("theTitleDisplay").width(), fieldWidth);
    QCOMPARE(result.geometry.value("theCreatedDisplay").width(), fieldWidth);
}

void TestPaneLayout::derivedDragLayoutKeepsSplitterAndHeader()
{
    // After a drag step put the splitter at 400 and stored the details table's
    // left edge 410.
    const Rects before {
        { "LeftThumbCanvas", QRect(400, 0, 10, 576) },
        { "BottomBar", QRect(0, 576, 900, 24) },
        { "theCategoryDisplay", QRect(81, 10, 237, 20) },
        { "StaticText3", QRect(10, 74, 68, 20) },
    };
    PaneLayoutInput in = makeInput(QSize(900, 600), before);
    in.mode = PaneLayout::DragLayout;
    in.DetailsTableLeft = 410;
    in.DetailsTableTop = 240;
    const PaneLayoutResult result = PaneLayout::compute(in);

    // The minimum follows the dragged splitter: 400 + 500. It equals the window's width, so
    // nothing is widened.
    QCOMPARE(result.minimumWidth, 900);
    // A drag leaves out the splitter, the bottom bar and the header controls whose places don't
    // depend on the pane's width.
    for (const char* kept : { "LeftThumbCanvas",
                              "BottomBar",
                              "StaticText2",
                              "theCreatedLabel",
                              "StaticText3",
                              "theStatus0",
                              "theStatus1",
                              "theStatus2" }) {
        QVERIFY2(!result.geometry.contains(QLatin1String(kept)), kept);
    }
    // The fields keep their places but take the new width.
    QCOMPARE(result.geometry.value("theCategoryDisplay"), QRect(81, 10, 289, 20));
    QCOMPARE(result.geometry.value("theTitleDisplay").width(), 289);
    QCOMPARE(result.geometry.value("theTitleDisplay").topLeft(), PaneDesign::geometry("theTitleDisplay").topLeft());
    QCOMPARE(result.geometry.value("StaticText1"), QRect(10, 8, 68, 20));
    QCOMPARE(result.geometry.value("DetailsTable"), QRect(410, 240, 490, 336));
    QCOMPARE(result.geometry.value("CategoryTable"), QRect(410, 70, 245, 161));
    QCOMPARE(result.geometry.value("TopControls"), QRect(410, 0, 490, 70));
    QCOMPARE(result.geometry.value("BackBoxForMac"), QRect(0, 0, 400, 600));
    QCOMPARE(result.geometry.value("AttCanvas"), QRect(0, 99, 400, 98));
}

void TestPaneLayout::derivedLoadBarAtBottomBarEnd()
{
    const PaneLayoutResult result = PaneLayout::compute(makeInput(QSize(900, 600), splitterAt(348)));
    // The bar ends 35 pixels before the window's right edge, 765 + 100 = 865, and lies 8 pixels
    // below the top of the bottom bar at 576.
    QCOMPARE(result.geometry.value("LoadBar"), QRect(765, 584, 100, 6));
}

void TestPaneLayout::firstRun_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("storedLeft");
    QTest::addColumn<int>("minimumWidth");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QRect>("details");

    // clang-format off
    QTest::newRow("new user's first run keeps 785 (derived)")
        << true << QSize(785, 478) << 288 << 778 << 785 << QRect(288, 192, 497, 262);
    // The same input as the row above but not a first run: the minimum comes from the design
    // splitter, 304 + 500 = 804, and no longer from the stored edge, 288 - 10 + 500 = 778. So the
    // window grows past 785 and the table with it, to 804 - 288 = 516.
    QTest::newRow("later run from the design splitter 304 (derived)")
        << false << QSize(785, 478) << 288 << 804 << 804 << QRect(288, 192, 516, 262);
    // Even on a first run the stored edge can ask for more room than the window has: 400 - 10 +
    // 500 = 890.
    QTest::newRow("first run with a wide stored edge widens (derived)")
        << true << QSize(785, 478) << 400 << 890 << 890 << QRect(400, 192, 490, 262);
    // With no stored edge the numbers fit a share of 0.4 applied twice. The old width gives 0.4 *
    // (792 - 5), about 315, so the minimum is 315 - 10 + 500 = 805. The widened window then gives
    // 0.4 * (805 - 5) = 320 for the table.
    QTest::newRow("first run from the share (derived)")
        << true << QSize(792, 503) << 0 << 805 << 805 << QRect(320, 192, 485, 287);
    // clang-format on
}

void TestPaneLayout::firstRun()
{
    QFETCH(bool, firstRun);
    QFETCH(QSize, window);
    QFETCH(int, storedLeft);
    QFETCH(int, minimumWidth);
    QFETCH(int, windowWidth);
    QFETCH(QRect, details);

    // No controls are passed in, so the present splitter is unknown and its design place has to
    // serve. That is why makeInput is not used here.
    PaneLayoutInput in;
    in.window = window;
    in.firstRun = firstRun;
    in.DetailsTableLeft = storedLeft;
    in.DetailsTableTop = 192;
    const PaneLayoutResult result = PaneLayout::compute(in);
    QCOMPARE(result.minimumWidth, minimumWidth);
    QCOMPARE(result.windowWidth, windowWidth);
    QCOMPARE(result.geometry.value("DetailsTable"), details);
    // The splitter and the table must stay ten pixels apart after widening too.
    QCOMPARE(result.geometry.value("LeftThumbCanvas").left(), details.left() - 10);
}

void TestPaneLayout::designPlacesForMissingControls()
{
    // Each control the layout handles needs a design rectangle to fall back on. A name added to
    // layoutControls() without one fails here, since an unknown name gives a null rectangle.
    for (const QString& name : PaneLayout::layoutControls()) {
        QVERIFY2(!PaneDesign::geometry(name).isNull(), qPrintable(name));
    }
    QVERIFY(PaneDesign::geometry("NoSuchControl").isNull());
}

QTEST_GUILESS_MAIN(TestPaneLayout)
#include "tst_panelayout.moc"
