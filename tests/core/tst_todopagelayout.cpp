#include "core/output/ToDoPageLayout.h"

#include <QRect>
#include <QTest>

namespace {

using Op = ToDoPageLayout::Op;

ToDoPageLayout::Metrics metrics()
{
    ToDoPageLayout::Metrics m;
    // Six units for each character, whatever the character, so widths need no font: "item" is 24
    // wide.
    m.stringWidth = [](const QString& text) { return 6.0 * text.size(); };
    m.textHeight = 10;
    m.textSize = 10;
    m.baseTextSize = 12;
    return m;
}

ToDoPageLayout::Page page()
{
    ToDoPageLayout::Page p;
    p.width = 300;
    p.height = 160;
    // Larger than the height of 160, and the measure that the footer position is taken from.
    p.sheetHeight = 186;
    return p;
}

ToDoPrintEntry entry(const QString& group, const QString& line, bool done = false)
{
    ToDoPrintEntry e;
    e.group = group;
    e.subGroup = QStringLiteral("T");
    e.line = line;
    e.done = done;
    return e;
}

// Every text is unique, as in "item 1.2" for the third entry of the second group, so an entry on
// the wrong sheet shows up in a comparison.
QList<ToDoPrintEntry> groups(int perGroup, int groupCount)
{
    QList<ToDoPrintEntry> entries;
    for (int g = 0; g < groupCount; ++g) {
        for (int i = 0; i < perGroup; ++i) {
            entries.append(entry(QStringLiteral("G%1").arg(g), QStringLiteral("item %1.%2").arg(g).arg(i)));
        }
    }
    return entries;
}

// NewSheet stands between sheets and not before the first, so the result starts with one list, and
// n separators give n + 1 sheets. The separators themselves are dropped.
QList<QList<Op>> sheets(const QList<Op>& ops)
{
    QList<QList<Op>> out(1);
    for (const Op& op : ops) {
        if (op.kind == Op::NewSheet) {
            out.append(QList<Op>());
        } else {
            out.last().append(op);
        }
    }
    return out;
}

const QString footer = QStringLiteral("To-Do List for today");

} // namespace

class TestToDoPageLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void continuedOnlyOnASheetsFirstHeading();
    void rangeGivesThePagesOfAFullPrint_data();
    void rangeGivesThePagesOfAFullPrint();
    void leftOutToDosTakeNoSpace();
    void emptyListsGiveOneFooterSheet();
    void oversizeEntryEnds();
    void entryDrawing();
    void tickStaysInsideItsBox_data();
    void tickStaysInsideItsBox();
};

void TestToDoPageLayout::continuedOnlyOnASheetsFirstHeading()
{
    const ToDoPageLayout::Result r = ToDoPageLayout::layOut(groups(4, 5), true, footer, metrics(), page());
    QVERIFY(r.sheets > 2);
    QCOMPARE(r.sheets, r.pagesLaidOut);
    int continued = 0;
    for (const QList<Op>& sheet : sheets(r.ops)) {
        bool first = true;
        for (const Op& op : sheet) {
            // Headings are the only bold text, which is how they are told apart from entry lines
            // and the footer.
            if (op.kind != Op::Text || !op.bold) {
                continue;
            }
            if (!first) {
                QVERIFY2(!op.text.endsWith(ToDoPageLayout::continuedSuffix()), qPrintable(op.text));
            }
            continued += op.text.endsWith(ToDoPageLayout::continuedSuffix()) ? 1 : 0;
            first = false;
        }
        QCOMPARE(sheet.last().text, footer);
        QCOMPARE(sheet.last().textSize, ToDoPageLayout::FooterTextSize);
        // Six units above the lower edge of the sheet, which is y = 180.
        QCOMPARE(sheet.last().y, 186 - 6);
    }
    // Without this, the test would also pass if no heading were ever marked as continued.
    QVERIFY(continued > 0);
}

void TestToDoPageLayout::rangeGivesThePagesOfAFullPrint_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("2 to 3") << 2 << 3;
    QTest::newRow("first only") << 1 << 1;
    QTest::newRow("last only") << 5 << 5;
}

void TestToDoPageLayout::rangeGivesThePagesOfAFullPrint()
{
    QFETCH(int, first);
    QFETCH(int, last);
    const QList<ToDoPrintEntry> entries = groups(5, 6);
    const ToDoPageLayout::Result full = ToDoPageLayout::layOut(entries, true, footer, metrics(), page());
    // The table asks for sheets up to number 5, so the full print must have that many for the
    // comparison to mean something.
    QVERIFY(full.pagesLaidOut >= 5);
    const ToDoPageLayout::Result part
        = ToDoPageLayout::layOut(entries, true, footer, metrics(), page(), { first, last });
    QCOMPARE(part.sheets, last - first + 1);
    // Page numbers start at 1 and list indexes at 0: pages 2 to 3 are mid(1, 2) of the full print.
    // Each sheet must be identical, its continued headings included.
    QCOMPARE(sheets(part.ops), sheets(full.ops).mid(first - 1, last - first + 1));
}

void TestToDoPageLayout::leftOutToDosTakeNoSpace()
{
    QList<ToDoPrintEntry> withClosed = groups(3, 2);
    QList<ToDoPrintEntry> without = withClosed;
    withClosed.insert(1, entry(QStringLiteral("G0"), QStringLiteral("done"), true));
    // Index 5 lies inside group G1. If the left-out entry still took part in the grouping, G1
    // would be interrupted and get a second heading.
    withClosed.insert(5, entry(QStringLiteral("G9"), QStringLiteral("done group"), true));
    QCOMPARE(ToDoPageLayout::layOut(withClosed, false, footer, metrics(), page()).ops,
             ToDoPageLayout::layOut(without, false, footer, metrics(), page()).ops);
    // With done entries printed the two lists must differ, which shows that the equality above
    // comes from leaving them out.
    QVERIFY(ToDoPageLayout::layOut(withClosed, true, footer, metrics(), page()).ops
            != ToDoPageLayout::layOut(without, true, footer, metrics(), page()).ops);
}

void TestToDoPageLayout::emptyListsGiveOneFooterSheet()
{
    // An empty list and a list whose only entry is left out must look the same: one sheet with the
    // footer and nothing else.
    for (const QList<ToDoPrintEntry>& entries :
         { QList<ToDoPrintEntry> {}, QList<ToDoPrintEntry> { entry("G", "x", true) } }) {
        const ToDoPageLayout::Result r = ToDoPageLayout::layOut(entries, false, footer, metrics(), page());
        QCOMPARE(r.sheets, 1);
        QCOMPARE(r.ops.size(), 1);
        QCOMPARE(r.ops.first().text, footer);
    }
}

void TestToDoPageLayout::oversizeEntryEnds()
{
    QList<ToDoPrintEntry> entries = groups(1, 1);
    // 18000 characters of 6 units make 108000, or 360 lines of 300 units, far more than a sheet
    // holds. The layout must place the entry anyway and go on, not keep moving it to another new
    // sheet.
    entries.append(entry(QStringLiteral("G0"), QString(300 * 60, QLatin1Char('w'))));
    entries.append(entry(QStringLiteral("G0"), QStringLiteral("after")));
    const ToDoPageLayout::Result r = ToDoPageLayout::layOut(entries, true, footer, metrics(), page());
    QCOMPARE(r.sheets, 3);
    const QList<QList<Op>> s = sheets(r.ops);
    // The long entry stands at the top of its own sheet, under its continued heading.
    QCOMPARE(s.at(1).at(0).text, QStringLiteral("G0 / T (continued)"));
    // An open entry has no tick lines, so its text comes third on the sheet, after the heading and
    // the box.
    QCOMPARE(s.at(1).at(2).text.size(), 300 * 60);
    QCOMPARE(s.at(2).at(0).text, QStringLiteral("G0 / T (continued)"));
}

void TestToDoPageLayout::entryDrawing()
{
    const ToDoPageLayout::Result r = ToDoPageLayout::layOut(
        { entry(QStringLiteral("G"), QStringLiteral("x"), true) }, true, footer, metrics(), page());
    // Heading, box, two tick lines, the line, the footer.
    QCOMPARE(r.ops.size(), 6);
    const Op& heading = r.ops.at(0);
    QCOMPARE(heading.kind, Op::Text);
    QVERIFY(heading.bold && heading.condensed);
    QCOMPARE(heading.x, 36);
    QCOMPARE(heading.y, 15 + 26);
    // The entry's baseline is one line (10 + 5) lower: 56.
    QCOMPARE(r.ops.at(1), (Op { Op::Rect, 36, 46, 0, 0, 10, 10, QString(), false, false, 0 }));
    // The box covers 36 to 46 across and 46 to 56 down. The short stroke falls to 40,54 and the
    // long one rises from that same point to 44,48, so both stay within it.
    QCOMPARE(r.ops.at(2), (Op { Op::Line, 38, 51, 40, 54, 0, 0, QString(), false, false, 0 }));
    QCOMPARE(r.ops.at(3), (Op { Op::Line, 40, 54, 44, 48, 0, 0, QString(), false, false, 0 }));
    // The text starts 5 units right of the box: 36 + 10 + 5 = 51.
    QCOMPARE(r.ops.at(4), (Op { Op::Text, 51, 56, 0, 0, 300, 0, QStringLiteral("x"), false, false, 0 }));
}

void TestToDoPageLayout::tickStaysInsideItsBox_data()
{
    QTest::addColumn<int>("textSize");
    QTest::newRow("small print") << 6;
    QTest::newRow("the default size") << 12;
    QTest::newRow("large print") << 24;
}

void TestToDoPageLayout::tickStaysInsideItsBox()
{
    QFETCH(int, textSize);
    ToDoPageLayout::Metrics m = metrics();
    // Size and height change together, so that the box and the tick are both laid out for the new
    // size.
    m.textSize = textSize;
    m.textHeight = textSize;
    const ToDoPageLayout::Result r
        = ToDoPageLayout::layOut({ entry(QStringLiteral("G"), QStringLiteral("x"), true) }, true, footer, m, page());
    QList<Op> ticks;
    QRect box;
    for (const Op& op : r.ops) {
        if (op.kind == Op::Rect) {
            // A QRect of width 10 ends at x + 9, so one is added to let points on the right and
            // lower edges of the box count as inside.
            box = QRect(op.x, op.y, op.width + 1, op.height + 1);
        } else if (op.kind == Op::Line) {
            ticks.append(op);
        }
    }
    // Both strokes must be present, or the loop below could pass with nothing to check.
    QCOMPARE(ticks.size(), 2);
    for (const Op& tick : std::as_const(ticks)) {
        QVERIFY2(box.contains(tick.x, tick.y) && box.contains(tick.x2, tick.y2),
                 qPrintable(QStringLiteral("%1,%2 to %3,%4 outside %5,%6 %7x%8")
                                .arg(tick.x)
                                .arg(tick.y)
                                .arg(tick.x2)
                                .arg(tick.y2)
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
    }
}

// Text widths come from the metrics function, so the layout can be tested without fonts or a GUI
// application.
QTEST_GUILESS_MAIN(TestToDoPageLayout)
#include "tst_todopagelayout.moc"
