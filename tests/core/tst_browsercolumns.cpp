/*
 * Checks how DetailsColumnLayout turns a stored list of widths into the columns of the details
 * table, for the notes view and the to-do view, and how DateColumnWidth finds the room a date
 * needs. Stored widths pass through forView, which repairs them and marks one column "*";
 * pixelWidths then gives that column whatever the others leave. In the other direction,
 * withDraggedWidth returns the list to store after a drag, which the next forView reads again. The
 * tables spell out all 16 columns, so a change to one default shows up in many rows.
 */
#include "core/browser/DateColumnWidth.h"
#include "core/browser/DetailsColumnLayout.h"

#include <QTest>

using DetailsColumn::View;

// Lets QTest::addColumn and QFETCH carry the enum in a test table. It has to stand at global
// scope, before the first use.
Q_DECLARE_METATYPE(DetailsColumn::View)

namespace {

// The notes defaults with some columns replaced, as pairs of column and width. A column must lie
// between 0 and 15, since the list is not extended.
QList<int> stored(std::initializer_list<std::pair<int, int>> changes)
{
    QList<int> widths { 20, 0, 20, 75, 350, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (const auto& [column, width] : changes) {
        widths[column] = width;
    }
    return widths;
}

// Has the same name as a test slot of the class, which hides it there; the slot therefore calls it
// as ::headings.
QStringList headings(const DetailsColumnLayout& layout)
{
    QStringList texts;
    for (const DetailsColumnLayout::Column& column : layout.columns()) {
        texts.append(column.heading);
    }
    return texts;
}

} // namespace

class TestBrowserColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultWidths_data();
    void defaultWidths();
    void widthText_data();
    void widthText();
    void headings_data();
    void headings();
    void shownAndHiddenColumns();
    void pixelWidths_data();
    void pixelWidths();
    void draggedWidth_data();
    void draggedWidth();
    void draggedWidthSurvivesTheNextSetUp();
    void dateColumnsKeepTheirDates_data();
    void dateColumnsKeepTheirDates();
    void widestDates_data();
    void widestDates();
};

void TestBrowserColumns::defaultWidths_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<QList<int>>("widths");
    // clang-format off
    QTest::newRow("notes")  << View::Notes << QList<int>{ 20, 0, 20, 75, 350, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    // Column 6 is stored as 0 but is a shown column, so the layout raises it to 10. This list
    // holds what is stored, not what is laid out.
    QTest::newRow("to-dos") << View::ToDos << QList<int>{ 300, 0, 20, 30, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    // clang-format on
}

void TestBrowserColumns::defaultWidths()
{
    QFETCH(View, view);
    QFETCH(QList<int>, widths);
    QCOMPARE(DetailsColumnLayout::defaultWidths(view), widths);
    QCOMPARE(widths.size(), DetailsColumn::kDeclaredColumns);
    // Nothing stored, or a list that cannot be used, lays out as the defaults would.
    const QString asStored = DetailsColumnLayout::forView(view, widths, 1).widthText();
    QCOMPARE(DetailsColumnLayout::forView(view, {}, 1).widthText(), asStored);
    // One entry too few: a list of the wrong length is dropped as a whole, not filled up.
    QCOMPARE(DetailsColumnLayout::forView(view, widths.mid(1), 1).widthText(), asStored);
    // Column -1 names no column, so nothing is dragged and the defaults come back.
    QCOMPARE(DetailsColumnLayout::withDraggedWidth(view, {}, -1, 0), widths);
}

void TestBrowserColumns::widthText_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<QList<int>>("stored");
    // One item for each column: a number of pixels, or "*" for the column that takes the rest. The
    // default widths of those columns, 350 for notes and 300 for to-dos, never appear here.
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("notes, nothing stored") << View::Notes << QList<int>{}
        << "20,0,20,75,*,75,75,0,0,0,0,0,0,0,0,0";
    QTest::newRow("to-dos, nothing stored") << View::ToDos << QList<int>{}
        << "*,0,20,30,75,75,10,0,0,0,0,0,0,0,0,0";
    // A shown column is at least 10 wide, and a negative width is raised in the same way. Hidden
    // columns are not: they stay at 0 whatever is stored.
    QTest::newRow("stored 5 becomes 10") << View::Notes << stored({{3, 5}})
        << "20,0,20,10,*,75,75,0,0,0,0,0,0,0,0,0";
    QTest::newRow("negative width becomes 10") << View::Notes << stored({{5, -3}})
        << "20,0,20,75,*,10,75,0,0,0,0,0,0,0,0,0";
    QTest::newRow("hidden column stays hidden") << View::Notes << stored({{1, 300}, {9, 40}})
        << "20,0,20,75,*,75,75,0,0,0,0,0,0,0,0,0";
    // In the notes view column 0 is fixed at 20 and column 4 is the "*" column, so neither 99 nor
    // 500 has an effect.
    QTest::newRow("forced columns ignore the stored value") << View::Notes << stored({{0, 99}, {4, 500}})
        << "20,0,20,75,*,75,75,0,0,0,0,0,0,0,0,0";
    QTest::newRow("stored widths kept") << View::Notes << stored({{2, 33}, {3, 120}, {6, 200}})
        << "20,0,33,120,*,75,200,0,0,0,0,0,0,0,0,0";
    QTest::newRow("too short a list gives the defaults") << View::Notes << stored({}).mid(0, 15)
        << "20,0,20,75,*,75,75,0,0,0,0,0,0,0,0,0";
    // Here 17 entries, based on the notes widths. Had they been used, column 3 would read 75; the
    // 30 shows that the to-do defaults took their place.
    QTest::newRow("too long a list gives the defaults") << View::ToDos << (stored({}) << 5)
        << "*,0,20,30,75,75,10,0,0,0,0,0,0,0,0,0";
    QTest::newRow("to-do column 0 is always the rest") << View::ToDos
        << QList<int>{400, 0, 25, 40, 90, 95, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << "*,0,25,40,90,95,12,0,0,0,0,0,0,0,0,0";
    // clang-format on
}

void TestBrowserColumns::widthText()
{
    QFETCH(View, view);
    QFETCH(QList<int>, stored);
    QFETCH(QString, expected);
    const DetailsColumnLayout layout = DetailsColumnLayout::forView(view, stored, 1);
    QCOMPARE(layout.widthText(), expected);
    QCOMPARE(layout.columns().size(), DetailsColumn::kDeclaredColumns);
}

void TestBrowserColumns::headings_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("detailsDateCol");
    QTest::addColumn<QStringList>("expected");
    // Seven headings are written out in each row, and nine blanks bring them to the 16 declared
    // columns.
    const QStringList blanks(9, QStringLiteral(" "));
    // clang-format off
    QTest::newRow("modification date") << View::Notes << 1
        << (QStringList{" ", " ", " ", "Date (M)", "Note", "Category", "Title"} + blanks);
    QTest::newRow("creation date") << View::Notes << 2
        << (QStringList{" ", " ", " ", "Date (C)", "Note", "Category", "Title"} + blanks);
    // Only setting 1 gives "(M)"; the other values tried, 0 and 2, both give "(C)".
    QTest::newRow("any other setting") << View::Notes << 0
        << (QStringList{" ", " ", " ", "Date (C)", "Note", "Category", "Title"} + blanks);
    QTest::newRow("to-do view") << View::ToDos << 1
        << (QStringList{"Due Date/To-Do Text", " ", "\u221A", "Pri", "Category", "Title", " "} + blanks);
    // clang-format on
}

void TestBrowserColumns::headings()
{
    QFETCH(View, view);
    QFETCH(int, detailsDateCol);
    QFETCH(QStringList, expected);
    QCOMPARE(::headings(DetailsColumnLayout::forView(view, {}, detailsDateCol)), expected);
}

void TestBrowserColumns::shownAndHiddenColumns()
{
    for (View view : { View::Notes, View::ToDos }) {
        // Stores 300 for hidden column 1, to show that a stored width cannot bring it into view.
        const DetailsColumnLayout layout = DetailsColumnLayout::forView(view, stored({ { 1, 300 } }), 1);
        for (int column = 0; column < DetailsColumn::kDeclaredColumns; ++column) {
            const DetailsColumnLayout::Column& setup = layout.columns().at(column);
            // Both views show the same six columns, 0 and 2 to 6, and hide the other ten.
            const bool shown = column == 0 || (column >= 2 && column <= 6);
            QCOMPARE(setup.shown, shown);
            QCOMPARE(setup.resizable, shown);
            QCOMPARE(setup.minimumWidth, shown ? 10 : 0);
            // A hidden column has 0 as both minimum and maximum, which keeps it closed. A shown
            // one has -1 here instead of a limit in pixels.
            QCOMPARE(setup.maximumWidth, shown ? -1 : 0);
        }
    }
    QCOMPARE(DetailsColumnLayout::forView(View::Notes, {}, 1).starColumn(), 4);
    QCOMPARE(DetailsColumnLayout::forView(View::ToDos, {}, 1).starColumn(), 0);
}

void TestBrowserColumns::pixelWidths_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("expected");
    // clang-format off
    QTest::newRow("notes, room to spare") << View::Notes << 600
        << QList<int>{20, 0, 20, 75, 335, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("notes, no room keeps 10") << View::Notes << 100
        << QList<int>{20, 0, 20, 75, 10, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // 20 + 30 + 75 + 75 + 10 = 210 are taken, which leaves 290 for column 0.
    QTest::newRow("to-dos") << View::ToDos << 500
        << QList<int>{290, 0, 20, 30, 75, 75, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // clang-format on
}

void TestBrowserColumns::pixelWidths()
{
    QFETCH(View, view);
    QFETCH(int, available);
    QFETCH(QList<int>, expected);
    QCOMPARE(DetailsColumnLayout::forView(view, {}, 1).pixelWidths(available), expected);
}

void TestBrowserColumns::draggedWidth_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("dateMinimum");
    QTest::addColumn<QList<int>>("expected");
    // clang-format off
    QTest::newRow("nothing stored yet") << View::Notes << QList<int>{} << 5 << 120 << 0
        << QList<int>{20, 0, 20, 75, 350, 120, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("onto a stored list") << View::Notes << stored({{6, 90}}) << 3 << 88 << 0
        << QList<int>{20, 0, 20, 88, 350, 75, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("below 10") << View::Notes << QList<int>{} << 3 << 4 << 0
        << QList<int>{20, 0, 20, 10, 350, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The old 300 is dropped along with the dragged 60: a hidden column is stored as 0.
    QTest::newRow("hidden column stays 0") << View::Notes << stored({{1, 300}}) << 1 << 60 << 0
        << QList<int>{20, 0, 20, 75, 350, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("to-do list") << View::ToDos << QList<int>{} << 3 << 44 << 0
        << QList<int>{300, 0, 20, 44, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // In the notes view column 3 holds the dates, so 50 is raised to 84. The same drag on column 5
    // stays at 50, two rows below, as the minimum applies to the date column alone.
    QTest::newRow("the date column below its dates") << View::Notes << QList<int>{} << 3 << 50 << 84
        << QList<int>{20, 0, 20, 84, 350, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("the date column wider than its dates") << View::Notes << QList<int>{} << 3 << 130 << 84
        << QList<int>{20, 0, 20, 130, 350, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("another column below the dates' width") << View::Notes << QList<int>{} << 5 << 50 << 84
        << QList<int>{20, 0, 20, 75, 350, 50, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // clang-format on
}

void TestBrowserColumns::draggedWidth()
{
    QFETCH(View, view);
    QFETCH(QList<int>, stored);
    QFETCH(int, column);
    QFETCH(int, width);
    QFETCH(int, dateMinimum);
    QFETCH(QList<int>, expected);
    QCOMPARE(DetailsColumnLayout::withDraggedWidth(view, stored, column, width, dateMinimum), expected);
}

void TestBrowserColumns::draggedWidthSurvivesTheNextSetUp()
{
    // Feeds the result of a drag straight back into forView, as happens between two set-ups. The
    // dragged 140 must come out unchanged, and the "*" column must still be the rest.
    const QList<int> afterDrag = DetailsColumnLayout::withDraggedWidth(View::Notes, {}, 6, 140);
    QCOMPARE(DetailsColumnLayout::forView(View::Notes, afterDrag, 1).widthText(),
             QStringLiteral("20,0,20,75,*,75,140,0,0,0,0,0,0,0,0,0"));
}

// A date column is never narrower than its dates: a stored width below is
// raised as it is read, a wider one stays, and the rest of the table's width
// goes to the "*" column.
void TestBrowserColumns::dateColumnsKeepTheirDates_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("dateMinimum");
    QTest::addColumn<QString>("widths");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("pixels");
    // clang-format off
    QTest::newRow("notes: the stored 75 raised") << View::Notes << QList<int>{} << 84
        << "20,0,20,84,*,75,75,0,0,0,0,0,0,0,0,0" << 1200
        << QList<int>{20, 0, 20, 84, 926, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("notes: a stored 10 raised") << View::Notes << stored({{3, 10}}) << 84
        << "20,0,20,84,*,75,75,0,0,0,0,0,0,0,0,0" << 600
        << QList<int>{20, 0, 20, 84, 326, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("notes: a wider stored width stays") << View::Notes << stored({{3, 120}}) << 84
        << "20,0,20,120,*,75,75,0,0,0,0,0,0,0,0,0" << 1200
        << QList<int>{20, 0, 20, 120, 890, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Here the date column is also the "*" column. The others need 210 of the 150 available, so
    // nothing is left and the minimum of 84 decides. The width text cannot show this; it keeps the
    // "*".
    QTest::newRow("to-dos: the first column keeps its dates") << View::ToDos << QList<int>{} << 84
        << "*,0,20,30,75,75,10,0,0,0,0,0,0,0,0,0" << 150
        << QList<int>{84, 0, 20, 30, 75, 75, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // clang-format on
}

void TestBrowserColumns::dateColumnsKeepTheirDates()
{
    QFETCH(View, view);
    QFETCH(QList<int>, stored);
    QFETCH(int, dateMinimum);
    QFETCH(QString, widths);
    QFETCH(int, available);
    QFETCH(QList<int>, pixels);
    const DetailsColumnLayout layout = DetailsColumnLayout::forView(view, stored, 1, dateMinimum);
    QCOMPARE(layout.widthText(), widths);
    QCOMPARE(layout.pixelWidths(available), pixels);
    for (int column = 0; column < DetailsColumn::kDeclaredColumns; ++column) {
        // Column 3 for notes and column 0 for to-dos. Its minimum replaces the usual 10, which
        // also limits how far the column can shrink on screen.
        const bool date = DetailsColumnLayout::isDateColumn(view, column);
        QCOMPARE(layout.columns().at(column).minimumWidth,
                 date ? dateMinimum : (layout.columns().at(column).shown ? 10 : 0));
    }
}

void TestBrowserColumns::widestDates_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("widest");
    QTest::addColumn<int>("width");
    // Letters 6 pixels, blanks 3, the digit 8 is the widest at 9, others 7.
    QTest::newRow("C: a month's name") << QLocale::c() << "88 Sep 8888" << 6 * 9 + 3 * 6 + 2 * 3;
    QTest::newRow("US English: numbers only")
        << QLocale(QLocale::English, QLocale::UnitedStates) << "88/88/88" << 6 * 9 + 2 * 6;
}

void TestBrowserColumns::widestDates()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, widest);
    QFETCH(int, width);
    // Takes the place of a font, so that the widths are the same on every machine and no GUI is
    // needed.
    const auto measure = [](const QString& text) {
        int pixels = 0;
        for (const QChar c : text) {
            pixels += c == QLatin1Char('8') ? 9 : c.isDigit() ? 7 : c.isSpace() ? 3 : 6;
        }
        return pixels;
    };
    // The first argument is the digit that fills each numeric place. widestDate is given no digit,
    // only the measure, and has to arrive at the same width.
    const QStringList texts = DateColumnWidth::widestTexts(QStringLiteral("8"), locale);
    QVERIFY2(texts.contains(widest), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY(texts.contains(QStringLiteral("Today")));
    // The texts are the dates to compare together with the words a date cell may show instead,
    // such as "Today".
    QCOMPARE(texts.size(), 14);
    QCOMPARE(DateColumnWidth::widestDate(measure, locale), width);
    // Checks the table's own arithmetic against the widest text, so that a slip in a row is not
    // taken for an error of widestDate.
    QCOMPARE(measure(widest), width);
}

QTEST_GUILESS_MAIN(TestBrowserColumns)
#include "tst_browsercolumns.moc"
