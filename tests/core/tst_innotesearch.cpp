/*
 * Checks the search arithmetic and the field geometry as plain values, with no window drawn. The
 * search keeps no state of its own between finds here: the position returned by one step is handed
 * to the next, so a row tests a whole chain of finds. Two kinds of position are in play, UTF-16
 * indexes for the match and 1-based character positions for where to go on. The layout checks use
 * the same widths for rectangles and for their "|"-separated text forms, so the two must agree.
 */
#include "core/notewin/FindFieldLayout.h"
#include "core/notewin/InNoteSearch.h"

#include <QTest>

// Finding text in a note, one step after another, and where the find field
// draws its parts.
class TestInNoteSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs each slot with its _data slot by name and runs it once per row, so the two
    // must be renamed together.
    void steps_data();
    void steps();
    void characterPositions_data();
    void characterPositions();
    void fieldPlaces_data();
    void fieldPlaces();
    void rectangleTexts_data();
    void rectangleTexts();
};

// Each row runs finds one after another from no search; each step is
// "start+length>next" for a match, "miss" for none.
void TestInNoteSearch::steps_data()
{
    // The next position is the 1-based character after the match: in "aaa", "aa" covers characters
    // 1 and 2, so the search goes on at 3, where one "a" is too short to match.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("expected");

    // clang-format off
    QTest::newRow("overlaps are skipped, then the miss starts over")
        << "aaa" << "aa" << QStringList{ "0+2>3", "miss", "0+2>3" };
    QTest::newRow("case is ignored")
        << "An apple a day" << "APPLE" << QStringList{ "3+5>9", "miss" };
    // The second match ends at 11, the length of the text; position 12 would lie past it, so the
    // next search starts at 1.
    QTest::newRow("a match ending the text wraps without a miss")
        << "cat hat cat" << "cat" << QStringList{ "0+3>4", "8+3>1", "0+3>4" };
    QTest::newRow("one character at the very end follows a match before it")
        << "abab" << "b" << QStringList{ "1+1>3", "3+1>1" };
    // The emoji takes two UTF-16 units but counts as one character: the first "tea" starts at
    // index 3, yet the position after it is 6, not 7.
    QTest::newRow("after an emoji the match is selected exactly")
        << QString::fromUtf8("\xF0\x9F\x98\x80 tea tea") << "tea" << QStringList{ "3+3>6", "7+3>1" };
    QTest::newRow("an empty note finds nothing")
        << "" << "x" << QStringList{ "miss", "miss" };
    // Empty search text must count as a miss, not as a match of length 0.
    QTest::newRow("nothing to look for finds nothing")
        << "text" << "" << QStringList{ "miss" };
    QTest::newRow("across lines")
        << "one\ntwo\none" << "ONE" << QStringList{ "0+3>4", "8+3>1" };
    // clang-format on
}

void TestInNoteSearch::steps()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QStringList, expected);

    int startLoc = 0;
    QStringList got;
    for (int i = 0; i < expected.size(); ++i) {
        const InNoteSearch::Step step = InNoteSearch::next(text, what, startLoc);
        got.append(step.found
                       ? QStringLiteral("%1+%2>%3").arg(step.matchStart).arg(step.matchLength).arg(step.nextStartLoc)
                       : QStringLiteral("miss"));
        // Fed back unchanged, so an error in one position also shows in the steps after it.
        startLoc = step.nextStartLoc;
        // A miss hands back 0, which makes the next find start from the top.
        if (!step.found) {
            QCOMPARE(step.nextStartLoc, 0);
        }
    }
    QCOMPARE(got, expected);
}

void TestInNoteSearch::characterPositions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("loc");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("characters");

    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("plain") << "abc" << 3 << 2 << 3;
    // Character 2 is the "a" after the emoji, at index 2 because the pair fills indexes 0 and 1.
    QTest::newRow("after a pair") << smile + "ab" << 2 << 2 << 3;
    QTest::newRow("beyond the end stays at the end") << "ab" << 9 << 2 << 2;
    QTest::newRow("0 is the start") << "ab" << 0 << 0 << 2;
}

void TestInNoteSearch::characterPositions()
{
    QFETCH(QString, text);
    QFETCH(int, loc);
    QFETCH(int, index);
    QFETCH(int, characters);

    QCOMPARE(InNoteSearch::utf16Index(text, loc), index);
    QCOMPARE(InNoteSearch::characterCount(text), characters);
}

void TestInNoteSearch::fieldPlaces_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("grown");
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<QPoint>("rightCap");
    QTest::addColumn<QRect>("outerRing");

    QTest::newRow("note window design") << QSize(172, 21) << QSize(172, 47) << QRect(43, 19, 78, 15) << QPoint(120, 15)
                                        << QRect(12, 12, 135, 28);
    // Width and height are raised separately: 40 becomes 49 while 60 stays. At that width the
    // inner field comes out at 49 - 94 = -45, and the negative width is expected as it stands, not
    // clamped.
    QTest::newRow("narrow grows to 49") << QSize(40, 60) << QSize(49, 60) << QRect(43, 19, -45, 15) << QPoint(-3, 15)
                                        << QRect(12, 12, 12, 28);
}

void TestInNoteSearch::fieldPlaces()
{
    QFETCH(QSize, size);
    QFETCH(QSize, grown);
    QFETCH(QRect, inner);
    QFETCH(QPoint, rightCap);
    QFETCH(QRect, outerRing);

    QCOMPARE(FindFieldLayout::grown(size), grown);
    const int w = grown.width();
    QCOMPARE(FindFieldLayout::innerField(w, 0), inner);
    // The second argument moves the left edge by its own amount.
    QCOMPARE(FindFieldLayout::innerField(w, 7).left(), inner.left() + 7);
    QCOMPARE(FindFieldLayout::rightCapAt(w), rightCap);
    QCOMPARE(FindFieldLayout::band(w), QRect(38, 18, w - 90, 18));
    const QList<FindFieldLayout::Ring> rings = FindFieldLayout::focusRings(w);
    QCOMPARE(rings.size(), 3);
    QCOMPARE(rings.last().rect, outerRing);
    QCOMPARE(rings.first().cornerWidth, 33);
    QCOMPARE(rings.last().cornerHeight, 22);
}

void TestInNoteSearch::rectangleTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<int>("right");

    QTest::newRow("clear button at 172") << FindFieldLayout::clearButtonText(172) << QPoint(120, 15) << true << 144;
    // The edges belong to the rectangle: x 144 and y 37 still hit, while x 145 in the next row
    // does not.
    QTest::newRow("its bottom right edge") << FindFieldLayout::clearButtonText(172) << QPoint(144, 37) << true << 144;
    QTest::newRow("just outside") << FindFieldLayout::clearButtonText(172) << QPoint(145, 20) << false << 144;
    QTest::newRow("menu glyph") << FindFieldLayout::dropDownText() << QPoint(20, 20) << true << 39;
    // Empty text must miss even at 0,0, where fields read as 0 with inclusive edges would
    // otherwise hit.
    QTest::newRow("not drawn yet") << QString() << QPoint(0, 0) << false << 0;
    QTest::newRow("a missing field reads 0") << QStringLiteral("1|2") << QPoint(1, 0) << false << 0;
}

void TestInNoteSearch::rectangleTexts()
{
    QFETCH(QString, text);
    QFETCH(QPoint, at);
    QFETCH(bool, hit);
    QFETCH(int, right);

    QCOMPARE(FindFieldLayout::hits(text, at.x(), at.y()), hit);
    // Fields count from 1, so the fourth of "120|15|37|144" is 144, the right edge.
    QCOMPARE(FindFieldLayout::field(text, 4), right);
    // The order is left, top, bottom, right, whereas the ring text below gives x, y, width,
    // height.
    QCOMPARE(FindFieldLayout::clearButtonText(172), QStringLiteral("120|15|37|144"));
    QCOMPARE(FindFieldLayout::focusRingText(172), QStringLiteral("12|12|135|28"));
}

QTEST_GUILESS_MAIN(TestInNoteSearch)
#include "tst_innotesearch.moc"
