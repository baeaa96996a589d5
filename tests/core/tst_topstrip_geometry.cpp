#include "core/ui/controls/TopStripGeometry.h"

#include <QTest>

using namespace TopStripGeometry;

class TestTopStripGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchField_data();
    void searchField();
    void narrowStripKeepsAnEmptyField_data();
    void narrowStripKeepsAnEmptyField();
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
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<QString>("focusArea");

    // clang-format off
    QTest::newRow("800 wide") << 800 << "480|25|49|506" << "750|25|49|776" << QRect(510, 30, 241, 15) << "477|22|302|30";
    QTest::newRow("600 wide: left edge at least 418") << 600 << "418|25|49|444" << "550|25|49|576" << QRect(448, 30, 103, 15) << "415|22|164|30";
    QTest::newRow("696 wide: still 418") << 696 << "418|25|49|444" << "646|25|49|672" << QRect(448, 30, 199, 15) << "415|22|260|30";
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

void TestTopStripGeometry::narrowStripKeepsAnEmptyField_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("innerWidth");
    QTest::newRow("501: band 8, field 4") << 501 << 4;
    QTest::newRow("497: band 4, field 0") << 497 << 0;
    QTest::newRow("400: band below 0") << 400 << 0;
    QTest::newRow("0: made 56 wide") << 0 << 0;
    QTest::newRow("negative") << -20 << 0;
}

void TestTopStripGeometry::narrowStripKeepsAnEmptyField()
{
    QFETCH(int, width);
    QFETCH(int, innerWidth);
    const SearchFieldLayout layout = TopStripGeometry::searchField(width);
    QCOMPARE(layout.left, 418);
    QCOMPARE(layout.inner.width(), innerWidth);
    QCOMPARE(layout.inner.topLeft(), QPoint(448, 30));
}

void TestTopStripGeometry::rings()
{
    const SearchFieldLayout layout = TopStripGeometry::searchField(800);
    QCOMPARE(layout.rings[0], QRect(479, 24, 298, 26));
    QCOMPARE(layout.rings[1], QRect(478, 23, 300, 28));
    QCOMPARE(layout.rings[2], QRect(477, 22, 302, 30));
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
    QVERIFY(!hit.contains(hit.bottomRight() + QPoint(1, 0)));
    QVERIFY(!hit.contains(hit.topLeft() - QPoint(1, 0)));
}

void TestTopStripGeometry::sliderZones_data()
{
    QTest::addColumn<int>("x");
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
}

void TestTopStripGeometry::knobPlaces_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("x");
    QTest::newRow("Open") << 0 << 27;
    QTest::newRow("Closed") << 1 << 74;
    QTest::newRow("Other") << 2 << 125;
    QTest::newRow("All") << 3 << 173;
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
    QTest::newRow("empty reads as 0") << "" << QRect(QPoint(0, 0), QPoint(0, 0));
    QTest::newRow("missing fields") << "5|6" << QRect(QPoint(5, 6), QPoint(0, 0));
    QTest::newRow("no number") << "a|25|47|288" << QRect(QPoint(0, 25), QPoint(288, 47));
}

void TestTopStripGeometry::rectTexts()
{
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QCOMPARE(elementFromText(text), rect);
    QVERIFY(elementText(QRect()).isEmpty());
}

QTEST_GUILESS_MAIN(TestTopStripGeometry)
#include "tst_topstrip_geometry.moc"
