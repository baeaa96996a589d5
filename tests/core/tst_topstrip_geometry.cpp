/*
 * Pins the pixel layout of a strip that holds a four-value slider, up to five buttons and a search
 * field. A width goes into stripLayout or searchField, and the rectangles that come back are
 * compared with numbers written out in the tables. The geometry functions are called without any
 * setup, so the tests share no state and do not depend on their order. Many rectangles are
 * compared as text: elementText writes left|top|bottom|right with inclusive edges, while areaText
 * writes left|top|width|height.
 */
#include "core/ui/controls/TopStripGeometry.h"

#include <QStringList>
#include <QTest>

#include <algorithm>

using namespace TopStripGeometry;

// Qt Test runs the private slots as tests. A slot ending in _data is no test itself: it fills the
// table whose rows the slot of the same name reads with QFETCH, so column names and types must
// match in both.
class TestTopStripGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchField_data();
    void searchField();
    void narrowStripGivesWay_data();
    void narrowStripGivesWay();
    void everyWidthKeepsItsElementsApart();
    void rings();
    void buttons_data();
    void buttons();
    void sliderZones_data();
    void sliderZones();
    void knobPlaces_data();
    void knobPlaces();
    void labels();
    void rectTexts_data();
    void rectTexts();
};

void TestTopStripGeometry::searchField_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("dropDown");
    QTest::addColumn<QString>("clear");
    // The text box starts 30 right of the field's left edge L and is W - L - 79 wide: at 800, L is
    // 480 and 800 - 480 - 79 = 241.
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<QString>("focusArea");

    // clang-format off
    QTest::newRow("800 wide") << 800 << "480|25|49|506" << "750|25|49|776" << QRect(510, 30, 241, 15) << "477|22|302|30";
    // With the field at its usual least left of 418 the text box would get only 600 - 418 - 79 =
    // 103, so the field moves left to 398 and the box becomes 123 wide.
    QTest::newRow("600 wide: the buttons close up for the text box") << 600 << "398|25|49|424" << "550|25|49|576" << QRect(428, 30, 123, 15) << "395|22|184|30";
    QTest::newRow("696 wide: still 418") << 696 << "418|25|49|444" << "646|25|49|672" << QRect(448, 30, 199, 15) << "415|22|260|30";
    // The division truncates: 696 * 3 / 5 is 417, so the floor of 418 wins, and 697 * 3 / 5 is
    // 418, equal to the floor. The left edge first moves at 699, to 419.
    QTest::newRow("697 wide: 0.6 W takes over") << 697 << "418|25|49|444" << "647|25|49|673" << QRect(448, 30, 200, 15) << "415|22|261|30";
    QTest::newRow("835 wide: exact 0.6 W") << 835 << "501|25|49|527" << "785|25|49|811" << QRect(531, 30, 255, 15) << "498|22|316|30";
    // clang-format on
}

void TestTopStripGeometry::searchField()
{
    QFETCH(int, width);
    QFETCH(QString, dropDown);
    QFETCH(QString, clear);
    QFETCH(QRect, inner);
    QFETCH(QString, focusArea);
    // The namespace must be written out, because inside this class the plain name searchField
    // finds the test slot and hides the function.
    const SearchFieldLayout layout = TopStripGeometry::searchField(width);
    QCOMPARE(elementText(layout.dropDown), dropDown);
    QCOMPARE(elementText(layout.clear), clear);
    QCOMPARE(layout.inner, inner);
    QCOMPARE(areaText(layout.focusArea), focusArea);
    // The field runs from L to W - 24; the band starts over the cap's last column.
    QCOMPARE(layout.leftCap, QPoint(layout.left, 25));
    QCOMPARE(layout.middle.left(), layout.left + 25);
    QCOMPARE(layout.rightCap.x() + 26, width - 24);
}

namespace {

// The buttons a layout shows, left to right, as "todo flag lock back fwd".
QString shownButtons(const StripLayout& layout)
{
    // The index into layout.buttons is also the value of the Button enum, so these names must stay
    // in the enum's order.
    static const char* const names[] = { "todo", "flag", "lock", "back", "fwd" };
    QStringList shown;
    for (size_t b = 0; b < layout.buttons.size(); ++b) {
        // A button that has no room keeps its slot in the array but holds an invalid rectangle, so
        // the indexes of the others do not shift.
        if (layout.buttons.at(b).isValid()) {
            shown.append(QString::fromLatin1(names[b]));
        }
    }
    return shown.join(QLatin1Char(' '));
}

} // namespace

void TestTopStripGeometry::narrowStripGivesWay_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("buttonLefts");
    QTest::addColumn<int>("fieldLeft");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("rightMargin");

    // clang-format off
    QTest::newRow("617: the design, text box 120") << 617 << "todo flag lock back fwd" << "217 257 297 337 377" << 418 << 120 << 24;
    // The step between buttons shrinks from 40 to 39, so the last one starts at 217 + 4 * 39 =
    // 373. The field follows 41 further on at 414, which leaves 616 - 414 - 79 = 123 for the text.
    QTest::newRow("616: the buttons close up") << 616 << "todo flag lock back fwd" << "217 256 295 334 373" << 414 << 123 << 24;
    QTest::newRow("580: then move left") << 580 << "todo flag lock back fwd" << "208 241 274 307 340" << 381 << 120 << 24;
    // The tightest spacing starts at 203 with steps of 33, puts the field 37 after the last
    // button's left edge and leaves 8 at the right: 335 + 37 = 372, and 555 - 372 - 55 - 8 = 120.
    QTest::newRow("555: every space at its tightest") << 555 << "todo flag lock back fwd" << "203 236 269 302 335" << 372 << 120 << 8;
    // One pixel less no longer fits five buttons. Dropping one frees 33 or more, so the remaining
    // four open up again and the right margin returns to 24.
    QTest::newRow("554: the forward arrow goes") << 554 << "todo flag lock back" << "215 248 281 314" << 355 << 120 << 24;
    QTest::newRow("522: four at their tightest") << 522 << "todo flag lock back" << "203 236 269 302" << 339 << 120 << 8;
    QTest::newRow("521: the back arrow goes") << 521 << "todo flag lock" << "215 248 281" << 322 << 120 << 24;
    QTest::newRow("497: the first run's strip") << 497 << "todo flag lock" << "203 236 269" << 306 << 120 << 16;
    QTest::newRow("490: the narrowest beside the preview") << 490 << "todo flag lock" << "203 236 269" << 306 << 120 << 9;
    QTest::newRow("488: the to-do toggle goes") << 488 << "flag lock" << "215 248" << 289 << 120 << 24;
    QTest::newRow("455: the lock goes") << 455 << "flag" << "215" << 256 << 120 << 24;
    // Without buttons the field starts at 207 and has room to spare: 422 - 207 - 79 = 136.
    QTest::newRow("422: the flag goes") << 422 << "" << "" << 207 << 136 << 24;
    QTest::newRow("386: the field beside the slider") << 386 << "" << "" << 203 << 120 << 8;
    // From here on nothing is left to give way, so the text box itself drops below 120, down to 0
    // and not to a negative width.
    QTest::newRow("385: too narrow for 120") << 385 << "" << "" << 203 << 119 << 8;
    QTest::newRow("0: made 56 wide") << 0 << "" << "" << 203 << 0 << 8;
    // clang-format on
}

void TestTopStripGeometry::narrowStripGivesWay()
{
    QFETCH(int, width);
    QFETCH(QString, buttons);
    QFETCH(QString, buttonLefts);
    QFETCH(int, fieldLeft);
    QFETCH(int, textWidth);
    QFETCH(int, rightMargin);
    const StripLayout layout = stripLayout(width);
    QCOMPARE(shownButtons(layout), buttons);
    QStringList lefts;
    for (const QRect& button : layout.buttons) {
        if (button.isValid()) {
            lefts.append(QString::number(button.left()));
            // Buttons move closer together or vanish, but they are not scaled: each one shown
            // keeps the design's size and top edge.
            QCOMPARE(button.size(), buttonRect(Button::Flag).size());
            QCOMPARE(button.top(), 25);
        }
    }
    QCOMPARE(lefts.join(QLatin1Char(' ')), buttonLefts);
    QCOMPARE(layout.field.left, fieldLeft);
    QCOMPARE(layout.field.inner.width(), textWidth);
    // Under MinStripWidth the width asked for is not compared with the field's right end.
    if (width >= MinStripWidth) {
        QCOMPARE(width - (layout.field.rightCap.x() + 26), rightMargin);
    }
    // Both entry points must give the same text box, or the painted field and the strip around it
    // would disagree.
    QCOMPARE(TopStripGeometry::searchField(width).inner, layout.field.inner);
}

// At every width that holds the slider and the smallest field, the slider,
// the kept buttons and the field with its focus rings lie side by side inside
// the strip and the text box is at least 120 wide; from 617 on the design's
// rule stands.
void TestTopStripGeometry::everyWidthKeepsItsElementsApart()
{
    // 386 is the smallest width that passes the text box check: 203 + 55 + 120 + 8. At 385 the box
    // is 119.
    for (int width = 386; width <= 2000; ++width) {
        const StripLayout layout = stripLayout(width);
        int right = sliderArea().right();
        for (const QRect& button : layout.buttons) {
            if (button.isValid()) {
                QVERIFY2(button.left() > right, qPrintable(QString::number(width)));
                // Only buttons with a valid rectangle move this edge on, so each is compared with
                // its nearest shown neighbour, and the first with the slider.
                right = button.right();
            }
        }
        const SearchFieldLayout& field = layout.field;
        // The focus area reaches 3 beyond the field on each side, so this is stricter than
        // comparing the field's own left edge.
        QVERIFY2(field.focusArea.left() > right, qPrintable(QString::number(width)));
        QVERIFY2(field.focusArea.right() < width, qPrintable(QString::number(width)));
        QCOMPARE(field.inner.left(), field.left + 30);
        QCOMPARE(field.inner.width(), std::max(0, field.middleWidth - 4));
        QVERIFY2(field.inner.width() >= MinTextWidth, qPrintable(QString::number(width)));
        if (width >= 617) {
            QCOMPARE(field.left, std::max(width * 3 / 5, 418));
            QCOMPARE(field.middleWidth, width - field.left - 75);
            for (size_t b = 0; b < layout.buttons.size(); ++b) {
                // From 617 on, the full layout must equal the fixed design rectangles, button by
                // button.
                QCOMPARE(layout.buttons.at(b), buttonRect(static_cast<Button>(b)));
            }
        }
    }
}

void TestTopStripGeometry::rings()
{
    const SearchFieldLayout layout = TopStripGeometry::searchField(800);
    // Ring n is the field, 296 by 24 at 480|25, grown by n on each side: 296 + 2 = 298 and 24 + 2
    // = 26 for the first.
    QCOMPARE(layout.rings[0], QRect(479, 24, 298, 26));
    QCOMPARE(layout.rings[1], QRect(478, 23, 300, 28));
    QCOMPARE(layout.rings[2], QRect(477, 22, 302, 30));
    // Each further ring adds 3 to the corner's width and 1 to its height, starting from 30 by 19.
    QCOMPARE(ringCorner(1), QSize(33, 20));
    QCOMPARE(ringCorner(2), QSize(36, 21));
    QCOMPARE(ringCorner(3), QSize(39, 22));
}

void TestTopStripGeometry::buttons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("to-do") << int(Button::ToDo) << "217|25|47|248";
    QTest::newRow("flag") << int(Button::Flag) << "257|25|47|288";
    QTest::newRow("lock") << int(Button::Lock) << "297|25|47|328";
    QTest::newRow("back") << int(Button::Back) << "337|25|47|368";
    QTest::newRow("forward") << int(Button::Fwd) << "377|25|47|408";
}

void TestTopStripGeometry::buttons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto b = static_cast<Button>(button);
    QCOMPARE(elementText(buttonRect(b)), text);
    QCOMPARE(buttonPicturePlace(b), buttonRect(b).topLeft());
    // All four edges belong to the element.
    const QRect hit = buttonRect(b);
    QVERIFY(hit.contains(hit.topLeft()));
    QVERIFY(hit.contains(hit.bottomRight()));
    // QRect counts its right and bottom edges as inside, so a button from 257 to 288 is 32 wide
    // and 289 is the first column outside.
    QVERIFY(!hit.contains(hit.bottomRight() + QPoint(1, 0)));
    QVERIFY(!hit.contains(hit.topLeft() - QPoint(1, 0)));
}

void TestTopStripGeometry::sliderZones_data()
{
    QTest::addColumn<int>("x");
    // Position 0 means that x decides. Positions 1 to 4 give the value one lower, and x is then a
    // dummy -1; a position past 4 falls back to 3.
    QTest::addColumn<int>("sliderPosition");
    QTest::addColumn<int>("value");

    // clang-format off
    QTest::newRow("x 20 Open") << 20 << 0 << 0;
    QTest::newRow("x 63 Open") << 63 << 0 << 0;
    QTest::newRow("x 64 Closed") << 64 << 0 << 1;
    QTest::newRow("x 107 Closed") << 107 << 0 << 1;
    QTest::newRow("x 108 Other") << 108 << 0 << 2;
    QTest::newRow("x 151 Other") << 151 << 0 << 2;
    QTest::newRow("x 152 All") << 152 << 0 << 3;
    QTest::newRow("x 197 All") << 197 << 0 << 3;
    // A point right of the last zone is not refused but gives 3, the same as the last zone.
    QTest::newRow("outside every zone: All") << 250 << 0 << 3;
    QTest::newRow("position 1") << -1 << 1 << 0;
    QTest::newRow("position 2") << -1 << 2 << 1;
    QTest::newRow("position 3") << -1 << 3 << 2;
    QTest::newRow("position 4") << -1 << 4 << 3;
    QTest::newRow("position 99") << -1 << 99 << 3;
    // clang-format on
}

void TestTopStripGeometry::sliderZones()
{
    QFETCH(int, x);
    QFETCH(int, sliderPosition);
    QFETCH(int, value);
    QCOMPARE(sliderValueAt(x, sliderPosition), value);
    // The zone a real press lands in is the one that names the value.
    if (sliderPosition == 0 && inSliderArea(QPoint(x, 30))) {
        QVERIFY(sliderZone(value).contains(x, 30));
        QVERIFY(sliderArea().contains(sliderZone(value)));
    }
    QVERIFY(sliderZone(-1).isEmpty());
    QVERIFY(sliderZone(4).isEmpty());
}

void TestTopStripGeometry::knobPlaces_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("x");
    QTest::newRow("Open") << 0 << 27;
    QTest::newRow("Closed") << 1 << 74;
    QTest::newRow("Other") << 2 << 125;
    QTest::newRow("All") << 3 << 173;
    // -1 is the answer for a value without a knob place, so callers must not draw at it.
    QTest::newRow("below the range") << -1 << -1;
    QTest::newRow("above the range") << 4 << -1;
}

void TestTopStripGeometry::knobPlaces()
{
    QFETCH(int, value);
    QFETCH(int, x);
    QCOMPARE(knobX(value), x);
}

void TestTopStripGeometry::labels()
{
    const auto& labels = sliderLabels();
    QCOMPARE(QString::fromLatin1(labels[0].text), QStringLiteral("Status Filter"));
    QCOMPARE(labels[0].baseline, QPoint(76, 20));
    QCOMPARE(labels[1].baseline, QPoint(20, 56));
    QCOMPARE(labels[2].baseline, QPoint(65, 56));
    QCOMPARE(labels[3].baseline, QPoint(120, 56));
    QCOMPARE(labels[4].baseline, QPoint(175, 56));
    // The slider area covers columns 20 to 197 and rows 20 to 55, both ends included; these five
    // points sit just inside or outside those edges.
    QVERIFY(!inSliderArea(QPoint(19, 30)));
    QVERIFY(inSliderArea(QPoint(20, 20)));
    QVERIFY(inSliderArea(QPoint(197, 55)));
    QVERIFY(!inSliderArea(QPoint(198, 55)));
    QVERIFY(!inSliderArea(QPoint(100, 56)));
}

void TestTopStripGeometry::rectTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("flag") << "257|25|47|288" << QRect(QPoint(257, 25), QPoint(288, 47));
    // Two corners at 0|0 make a valid rectangle of one pixel, not an empty one, because both
    // corners are inclusive.
    QTest::newRow("empty reads as 0") << "" << QRect(QPoint(0, 0), QPoint(0, 0));
    // Missing numbers also read as 0, so the right edge lies left of the left edge and the
    // rectangle is invalid.
    QTest::newRow("missing fields") << "5|6" << QRect(QPoint(5, 6), QPoint(0, 0));
    QTest::newRow("no number") << "a|25|47|288" << QRect(QPoint(0, 25), QPoint(288, 47));
}

void TestTopStripGeometry::rectTexts()
{
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QCOMPARE(elementFromText(text), rect);
    // The default QRect writes as empty text, but empty text reads back as the pixel at 0|0, so
    // this pair does not round-trip.
    QVERIFY(elementText(QRect()).isEmpty());
}

// Runs without a GUI application; QRect and QPoint come from Qt Core. The moc include below is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestTopStripGeometry)
#include "tst_topstrip_geometry.moc"
