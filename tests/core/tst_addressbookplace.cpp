/*
 * Checks window and search field geometry against fixed numbers, with no window on screen.
 * AbWinLoc turns a remembered "left;top;width;height" text and the main window's rectangle into a
 * place, and a place back into text; OvalSearchFieldLayout gives the field's boxes and its hit
 * test. Each _data function fills a table, and Qt Test runs the function of the same name once for
 * each row.
 */
#include "core/contacts/AbWinLoc.h"
#include "core/ui/controls/OvalSearchFieldLayout.h"

#include <QTest>

// Where the Address Book window opens, and where its rounded search field
// takes a click on its clear button.
class TestAddressBookPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void place_data();
    void place();
    void placeIsRememberedAsText();
    void listFillsTheWindowBelowTheBand();
    void clearButtonHit_data();
    void clearButtonHit();
    void innerFieldEndsAtTheMiddle();
};

void TestAddressBookPlace::place_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QRect>("expected");

    const QRect main(40, 44, 792, 503);
    // The corner lies 20 right of and below the main window's: 40 + 20 = 60 and 44 + 20 = 64.
    QTest::newRow("nothing remembered") << QString() << main << QRect(60, 64, 353, 310);
    // Top 0 is above the main window's 44, so it becomes 64, while left and size are kept.
    QTest::newRow("above the main window") << "10;0;400;300" << main << QRect(10, 64, 400, 300);
    QTest::newRow("negative left") << "-30;200;400;300" << main << QRect(5, 200, 400, 300);
    // Width 0 and height 1200 are each replaced by the default, 375 and 233, not cut to a limit.
    QTest::newRow("no width, too high") << "100;200;0;1200" << main << QRect(100, 200, 375, 233);
    QTest::newRow("width and height missing") << "100;200" << main << QRect(100, 200, 375, 233);
    QTest::newRow("narrow width kept") << "100;200;300;250" << main << QRect(100, 200, 300, 250);
    // Width 1001 falls back to 375, yet height 1000 stays, so each dimension is judged by itself.
    QTest::newRow("too wide") << "100;200;1001;1000" << main << QRect(100, 200, 375, 1000);
    // Words count as 0: left 0 is kept, top 0 is moved down to 64, and the size falls back to the
    // default.
    QTest::newRow("not numbers") << "left;top;x;y" << main << QRect(0, 64, 375, 233);
    QTest::newRow("fractions rounded") << "10.6;100.2;400.4;300.5" << main << QRect(11, 100, 400, 301);
    // 1e300 does not fit an int, so the position is bounded before it is converted.
    QTest::newRow("far beyond any screen") << "1e300;1e300;5;5" << main << QRect(1000000, 1000000, 5, 5);
    QTest::newRow("blanks around fields") << " 120 ; 80 ;375; 319" << main << QRect(120, 80, 375, 319);
}

void TestAddressBookPlace::place()
{
    QFETCH(QString, remembered);
    QFETCH(QRect, mainWindow);
    QFETCH(QRect, expected);
    QCOMPARE(AbWinLoc::place(remembered, mainWindow), expected);
}

void TestAddressBookPlace::placeIsRememberedAsText()
{
    QCOMPARE(AbWinLoc::text(QRect(120, 80, 375, 319)), QStringLiteral("120;80;375;319"));
    QCOMPARE(AbWinLoc::text(QRect(-8, 30, 400, 300)), QStringLiteral("-8;30;400;300"));
    const QRect main(0, 0, 792, 503);
    // The main window sits at 0,0 here, so no correction applies and the text must give back the
    // same rectangle.
    QCOMPARE(AbWinLoc::place(AbWinLoc::text(QRect(140, 96, 375, 319)), main), QRect(140, 96, 375, 319));
}

void TestAddressBookPlace::listFillsTheWindowBelowTheBand()
{
    QCOMPARE(AbWinLoc::listRect(QSize(600, 500)), QRect(0, 50, 600, 450));
    QCOMPARE(AbWinLoc::listRect(QSize(375, 319)), QRect(0, 50, 375, 269));
    // A window lower than the band of 50 gives height 0, not 20 - 50 = -30.
    QCOMPARE(AbWinLoc::listRect(QSize(375, 20)).height(), 0);
}

void TestAddressBookPlace::clearButtonHit_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("hit");

    // The Address Book's field: left 6, 228 wide; the box's left is 6 + 160 + 5 = 171.
    const int boxLeft = 171 - 6;
    // x counts from the field's left, hence 171 - 6 = 165. The edge itself misses, and hits run
    // from 166 to 188; downwards they begin below 14 and end at 37. The reach is thus 23 both
    // ways, more than the 14 by 14 box.
    QTest::newRow("left edge exactly") << boxLeft << 20 << false;
    QTest::newRow("one right of the edge") << boxLeft + 1 << 20 << true;
    QTest::newRow("23 right of the edge") << boxLeft + 23 << 20 << true;
    QTest::newRow("24 right of the edge") << boxLeft + 24 << 20 << false;
    QTest::newRow("top edge exactly") << boxLeft + 5 << 14 << false;
    QTest::newRow("bottom of the reach") << boxLeft + 5 << 37 << true;
    QTest::newRow("below the reach") << boxLeft + 5 << 38 << false;
    QTest::newRow("in the text") << 60 << 20 << false;
}

void TestAddressBookPlace::clearButtonHit()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, hit);
    QCOMPARE(OvalSearchFieldLayout::hitsClear(6, 228, x, y), hit);
    QCOMPARE(OvalSearchFieldLayout::clearBox(6, 228), QRect(171, 14, 14, 14));
}

void TestAddressBookPlace::innerFieldEndsAtTheMiddle()
{
    QCOMPARE(OvalSearchFieldLayout::middle(228), 160);
    QCOMPARE(OvalSearchFieldLayout::innerField(6, 228), QRect(34, 14, 115, 15));
    QCOMPARE(OvalSearchFieldLayout::rightCapAt(228), QPoint(159, 10));
    QCOMPARE(OvalSearchFieldLayout::whiteField(228), QRect(13, 11, 167, 20));
    // A field too small for its text shows none rather than a negative width.
    QCOMPARE(OvalSearchFieldLayout::innerField(6, 40).width(), 0);
    const QList<OvalSearchFieldLayout::BandRow> rows = OvalSearchFieldLayout::bandRows();
    QCOMPARE(rows.size(), 22);
    QCOMPARE(rows.first().red, 119);
    QCOMPARE(rows.at(1).red, 199);
    QCOMPARE(rows.at(2).red, 241);
    QCOMPARE(rows.at(3).red, 255);
    QCOMPARE(rows.last().y, 31);
    QCOMPARE(rows.last().red, 216);
}

// The class is defined in a .cpp file, so its moc output has to be included below for Q_OBJECT to
// link.
QTEST_GUILESS_MAIN(TestAddressBookPlace)
#include "tst_addressbookplace.moc"
