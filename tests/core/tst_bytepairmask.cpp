/*
 * Checks the filter that lets a search skip a text without scanning it. Text and term are folded
 * to bytes, a mask is made of each, and the text's mask may say either "cannot hold this term" or
 * "may hold it". The first test covers the full and the short form of the mask, the second the
 * objects that keep a mask beside their folded text and must renew both together.
 */
#include "core/index/BytePairMask.h"
#include "core/index/FoldedText.h"
#include "core/index/SearchText.h"
#include "core/index/IndexEntryBuilder.h"

#include <QTest>

// A search passes a text by when its byte pairs rule the term out, so the
// masks may never rule out a term that the text holds.
class TestBytePairMask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsWhatTheTextHolds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("ruledOut");

        // clang-format off
        QTest::newRow("word inside") << QStringLiteral("a zephyrine sky") << QStringLiteral("zephyrine") << false;
        QTest::newRow("at the start") << QStringLiteral("zephyr wind") << QStringLiteral("zeph") << false;
        QTest::newRow("at the end") << QStringLiteral("west wind") << QStringLiteral("ind") << false;
        QTest::newRow("the whole text") << QStringLiteral("ab") << QStringLiteral("ab") << false;
        // A single byte has no neighbour to form a pair with, yet it must be handled both ways: x
        // is let through in "x", and in the next row q is ruled out in "abc".
        QTest::newRow("one byte") << QStringLiteral("x") << QStringLiteral("x") << false;
        QTest::newRow("one byte not there") << QStringLiteral("abc") << QStringLiteral("q") << false;
        QTest::newRow("capitals fold") << QStringLiteral("CAFÉ AU LAIT") << QStringLiteral("café") << false;
        // The capital sigma and the final small sigma at the word's end must fold to the same
        // letter, or the term would be wrongly ruled out.
        QTest::newRow("letters of two bytes") << QStringLiteral("ærø and ΟΔΟΣ") << QStringLiteral("οδος") << false;
        QTest::newRow("outside the basic plane") << QStringLiteral("\U00010400bc") << QStringLiteral("\U00010428B") << false;
        QTest::newRow("across a field break") << QStringLiteral("big") + QChar(0) + QStringLiteral("list")
                                              << QStringLiteral("g") + QChar(0) + QStringLiteral("l") << false;
        QTest::newRow("empty term") << QStringLiteral("anything") << QString() << false;
        QTest::newRow("pairs missing") << QStringLiteral("hay and more hay") << QStringLiteral("zephyrine") << true;
        QTest::newRow("empty text") << QString() << QStringLiteral("ab") << true;
        // clang-format on
    }

    void holdsWhatTheTextHolds()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(bool, ruledOut);
        const QByteArray folded = FoldedText::fold(text);
        const BytePairMask mask = BytePairMask::of(folded);
        const BytePairMask needle = BytePairMask::of(FoldedText::fold(term));
        QCOMPARE(!mask.mayHold(needle), ruledOut);
        // The short form is what a record stores, so it has to give the same answer in these rows
        // as the full mask.
        QCOMPARE(!BytePairMask::mayHold(mask.shortForm(), needle.shortForm()), ruledOut);
        // The rule runs one way: a term really found must pass the mask, but a term that passes
        // need not be in the text.
        if (FoldedText::Needle(term).foundIn(folded)) {
            QVERIFY(mask.mayHold(needle));
        }
    }

    // The masks change with the texts they are made of.
    void masksFollowTheirTexts()
    {
        SearchText text(QStringLiteral("hay"));
        // Assigning over an existing text would leave the mask of "hay" in place if only the
        // folded bytes were renewed.
        text = QStringLiteral("Zephyrine");
        QCOMPARE(text.pairs(), BytePairMask::of(text.folded()));
        SearchText copy = text;
        QCOMPARE(copy.pairs(), BytePairMask::of(FoldedText::fold(QStringLiteral("zephyrine"))));
        text.assign(QStringView(u"more hay"));
        QCOMPARE(text.pairs(), BytePairMask::of(FoldedText::fold(QStringLiteral("more hay"))));

        IndexEntryBlock block;
        const ssObject& record = block.record;
        block.entry.Keyword = QStringLiteral("Zephyrine");
        // Setting the keyword does not fold by itself in this test: the call follows each change,
        // and the mask is then compared with the folded bytes of that moment.
        block.record.foldSearchText();
        QCOMPARE(record.foldedPairs, BytePairMask::of(record.foldedText.blockBytes()).shortForm());
        block.entry.Keyword = QStringLiteral("hay");
        block.record.foldSearchText();
        QCOMPARE(record.foldedPairs, BytePairMask::of(record.foldedText.blockBytes()).shortForm());
    }
};

QTEST_GUILESS_MAIN(TestBytePairMask)
#include "tst_bytepairmask.moc"
