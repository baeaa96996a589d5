/*
 * Checks the arithmetic of the bottom bar with plain numbers and no window: the summary's wording
 * and place, the button slots and what a click hits, the look of each button, and the level of
 * each pixel row. The hit tests use the 300 wide bar from the slot tests, so their edges follow
 * from the lefts listed there. The summary tests depend on initTestCase() having set the default
 * locale first.
 */
#include "core/mainwin/BottomBarGeometry.h"

#include <QTest>

using namespace BottomBarGeometry;

class TestBottomBarGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void categoryPart_data();
    void categoryPart();
    void detailsPart_data();
    void detailsPart();
    void wholeSummary();
    void summaryPlace();
    void slots_data();
    void slots();
    void hits_data();
    void hits();
    void looks_data();
    void looks();
    void rows_data();
    void rows();
};

void TestBottomBarGeometry::initTestCase()
{
    // Most summary tests pass no locale. Without a fixed default, the thousands separators in the
    // expected texts would depend on the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Both lists carry an All row which is not counted: 2 rows give "1 Category" and 1,001 give "1,000
// Categories". With 0 rows there is nothing to take off, and the text is still "No", not a
// negative number.
void TestBottomBarGeometry::categoryPart_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QString>("titles");
    QTest::newRow("0 rows") << 0 << "No Categories, "
                            << "No Titles, ";
    QTest::newRow("the All row alone") << 1 << "No Categories, "
                                       << "No Titles, ";
    QTest::newRow("2 rows") << 2 << "1 Category, "
                            << "1 Title, ";
    QTest::newRow("3 rows") << 3 << "2 Categories, "
                            << "2 Titles, ";
    QTest::newRow("1,001 rows") << 1001 << "1,000 Categories, "
                                << "1,000 Titles, ";
}

void TestBottomBarGeometry::categoryPart()
{
    QFETCH(int, rows);
    QFETCH(QString, categories);
    QFETCH(QString, titles);
    QVERIFY(summaryText(rows, 0, 0, false).startsWith(categories + QStringLiteral("No Titles, ")));
    QVERIFY(summaryText(0, rows, 0, false).startsWith(QStringLiteral("No Categories, ") + titles));
}

// Note rows are counted as they are, with no All row to take off, so 1 row is "1 Note". The to-do
// view changes the noun and not the count.
void TestBottomBarGeometry::detailsPart_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("toDoView");
    QTest::addColumn<QString>("notes");
    QTest::newRow("0 notes") << 0 << false << "No Notes";
    QTest::newRow("1 note") << 1 << false << "1 Note";
    QTest::newRow("2 notes") << 2 << false << "2 Notes";
    QTest::newRow("1,234 notes") << 1234 << false << "1,234 Notes";
    QTest::newRow("0 to-dos") << 0 << true << "No To-Dos";
    QTest::newRow("1 to-do") << 1 << true << "1 To-Do";
    QTest::newRow("2 to-dos") << 2 << true << "2 To-Dos";
    QTest::newRow("1,234 to-dos") << 1234 << true << "1,234 To-Dos";
}

void TestBottomBarGeometry::detailsPart()
{
    QFETCH(int, rows);
    QFETCH(bool, toDoView);
    QFETCH(QString, notes);
    QCOMPARE(summaryText(0, 0, rows, toDoView), QStringLiteral("No Categories, No Titles, ") + notes);
}

void TestBottomBarGeometry::wholeSummary()
{
    QCOMPARE(summaryText(0, 0, 0, false), QStringLiteral("No Categories, No Titles, No Notes"));
    QCOMPARE(summaryText(2, 2, 1, true), QStringLiteral("1 Category, 1 Title, 1 To-Do"));
    // Takes one off the first two counts only: 13 becomes 12 and 1,025 becomes 1,024, while 5,500
    // stays.
    QCOMPARE(summaryText(13, 1025, 5500, false), QStringLiteral("12 Categories, 1,024 Titles, 5,500 Notes"));
    // The separators are the locale's, and always present.
    QCOMPARE(summaryText(1001, 0, 0, false, QLocale(QLocale::German, QLocale::Germany)).left(18),
             QStringLiteral("1.000 Categories, "));
    // Qt's C locale leaves group separators out by default, so summaryText() has to switch them on
    // itself to give 1,234,567.
    QCOMPARE(summaryText(0, 0, 1234567, false, QLocale::c()),
             QStringLiteral("No Categories, No Titles, 1,234,567 Notes"));
}

void TestBottomBarGeometry::summaryPlace()
{
    // Positions are whole pixels: heights 24 and 25 share a baseline, and below, 200 and 201 as
    // third argument share a left edge.
    QCOMPARE(summaryBaseline(24), 17);
    QCOMPARE(summaryBaseline(25), 17);
    QCOMPARE(summaryLeft(320, 460, 200), 440);
    QCOMPARE(summaryLeft(320, 460, 201), 440);
    QCOMPARE(summaryLeft(0, 25, 0), 12);
}

// The lefts spread out from the middle of the width. At 300 the middle is 150 and the gap 15,
// whose half counts as 7: 150 + 7 = 157 and 150 - 7 - 39 = 104, with the outer two at 50 and 211.
// At 310 the gap of 15.5 becomes 16, giving 155 + 8 = 163. At 0 there is no gap and the lefts are
// 39 apart.
void TestBottomBarGeometry::slots_data()
{
    QTest::addColumn<int>("notesWidth");
    QTest::addColumn<QList<int>>("lefts");
    QTest::newRow("300 wide: gap 15") << 300 << QList<int> { 50, 104, 157, 211 };
    QTest::newRow("310 wide: a half gap goes up") << 310 << QList<int> { 53, 108, 163, 218 };
    QTest::newRow("0 wide") << 0 << QList<int> { -78, -39, 0, 39 };
}

void TestBottomBarGeometry::slots()
{
    QFETCH(int, notesWidth);
    QFETCH(QList<int>, lefts);
    for (int i = 0; i < ButtonCount; ++i) {
        QCOMPARE(slotLeft(static_cast<Button>(i), notesWidth), lefts.at(i));
        // QRect made from two points includes both corners, so a slot is 40 pixels wide and covers
        // rows 2 to 21.
        QCOMPARE(slotRect(static_cast<Button>(i), notesWidth),
                 QRect(QPoint(lefts.at(i), 2), QPoint(lefts.at(i) + 39, 21)));
    }
}

// New starts at 50 and takes in 50 + 39 = 89, so 90 already lies in the gap before Edit at 104.
// Save ends at 211 + 39 = 250. The result -1 means that no button was hit.
void TestBottomBarGeometry::hits_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    QTest::newRow("New's left edge") << QPoint(50, 10) << int(Button::New);
    QTest::newRow("X 89 still New") << QPoint(89, 10) << int(Button::New);
    QTest::newRow("X 90 nothing") << QPoint(90, 10) << -1;
    QTest::newRow("Edit") << QPoint(104, 2) << int(Button::Edit);
    QTest::newRow("Print") << QPoint(157, 21) << int(Button::Print);
    QTest::newRow("Save's right edge") << QPoint(250, 10) << int(Button::Save);
    QTest::newRow("Y 1 misses") << QPoint(60, 1) << -1;
    QTest::newRow("Y 22 misses") << QPoint(60, 22) << -1;
}

void TestBottomBarGeometry::hits()
{
    QFETCH(QPoint, point);
    QFETCH(int, button);
    QCOMPARE(buttonAt(point, 300), button);
}

// Availability is decided before the pressed name: an unavailable button looks disabled even when
// it is the one named. Names must match exactly, so "print" does not press Print.
void TestBottomBarGeometry::looks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("look");
    // The sets of available buttons are kept as ints to suit the column; looks() turns them back
    // into flags.
    const int all = int(Buttons(ButtonFlag::AllButtons));
    const int newOnly = int(Buttons(ButtonFlag::New));
    // clang-format off
    QTest::newRow("New pressed") << int(Button::New) << "New" << all << int(Look::Pressed);
    QTest::newRow("others stay normal") << int(Button::Save) << "New" << all << int(Look::Normal);
    QTest::newRow("empty name") << int(Button::Edit) << "" << all << int(Look::Normal);
    QTest::newRow("unavailable Edit named pressed") << int(Button::Edit) << "Edit" << newOnly << int(Look::Disabled);
    QTest::newRow("unavailable Save named pressed") << int(Button::Save) << "Save" << newOnly << int(Look::Disabled);
    QTest::newRow("unavailable New") << int(Button::New) << "New" << 0 << int(Look::Disabled);
    QTest::newRow("name case matters") << int(Button::Print) << "print" << all << int(Look::Normal);
    // clang-format on
}

void TestBottomBarGeometry::looks()
{
    QFETCH(int, button);
    QFETCH(QString, pressed);
    QFETCH(int, available);
    QFETCH(int, look);
    QCOMPARE(int(lookOf(static_cast<Button>(button), pressed, Buttons::fromInt(available))), look);
}

void TestBottomBarGeometry::rows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("levels");
    // The first and last rows are dark at 64. Between them the level starts at 205 and falls by 3
    // a row, reaching 205 - 63 = 142 at row 22.
    QList<int> bar24 { 64 };
    for (int y = 1; y <= 22; ++y) {
        bar24.append(205 - (y - 1) * 3);
    }
    bar24.append(64);
    // An inner row holding -1 has no level of its own. The steps 3, 1 and none agree with 75
    // divided by the height in whole numbers: 75 / 24 is 3, 75 / 75 is 1 and 75 / 80 is 0.
    QList<int> bar80(80, -1);
    bar80.first() = 64;
    bar80.last() = 64;
    QTest::newRow("24 high: step 3") << 24 << bar24;
    QTest::newRow("80 high: the dark rows only") << 80 << bar80;
    QTest::newRow("75 high: step 1") << 75 << [] {
        QList<int> levels { 64 };
        for (int y = 1; y < 74; ++y) {
            levels.append(205 - (y - 1));
        }
        levels.append(64);
        return levels;
    }();
    QTest::newRow("2 high") << 2 << QList<int> { 64, 64 };
    // The only row is first and last at once and must appear a single time.
    QTest::newRow("1 high") << 1 << QList<int> { 64 };
    QTest::newRow("0 high: nothing, no division by zero") << 0 << QList<int> {};
    QTest::newRow("negative height") << -3 << QList<int> {};
}

void TestBottomBarGeometry::rows()
{
    QFETCH(int, height);
    QFETCH(QList<int>, levels);
    // Comparing whole lists also checks their length, which is one entry for each pixel row.
    QCOMPARE(rowLevels(height), levels);
}

QTEST_GUILESS_MAIN(TestBottomBarGeometry)
#include "tst_bottombar_geometry.moc"
