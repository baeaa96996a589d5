/*
 * Holds IndexTextList and IndexList to the behaviour of the QStringList and QList they stand in
 * for. Most tests build both kinds from the same items and compare what they read, join, find and
 * print. The others cover what the compact form adds: copies that own their items but share the
 * texts, appending from the list itself, and lists of empty items that are only counted until a
 * real value needs a block.
 */
#include "core/index/IndexTextList.h"

#include <QTest>

#include <cmath>

// The index's compact lists: they read, compare, join and search as the
// QStringList or QList they replace, a copy is a list of its own, and an
// item appended from the list itself survives the list's growth.
class TestIndexTextList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAsItsStringList_data()
    {
        QTest::addColumn<QStringList>("texts");

        QStringList many;
        for (int i = 0; i < 40; ++i) {
            many.append(QStringLiteral("to-do %1").arg(i));
        }
        // clang-format off
        QTest::newRow("empty") << QStringList();
        QTest::newRow("one text") << QStringList { QStringLiteral("call Ann") };
        // A null and an empty QString compare equal, so the list need not tell them apart.
        QTest::newRow("empty texts among others") << QStringList { QString(), QStringLiteral("buy"), QStringLiteral("") };
        QTest::newRow("letters beyond ASCII and a date stamp")
            << QStringList { QStringLiteral("Café – Ærø"), QStringLiteral("\U0001F600 notes"),
                             QStringLiteral("2022-09-25 08:12:48") };
        QTest::newRow("a lone surrogate") << QStringList { QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B") };
        // Looking up the last "High" must give 0, not 2: indexOf stops at the first match.
        QTest::newRow("repeated texts") << QStringList { QStringLiteral("High"), QStringLiteral("Low"), QStringLiteral("High") };
        QTest::newRow("more than the first room") << many;
        // clang-format on
    }
    void readsAsItsStringList()
    {
        QFETCH(QStringList, texts);

        // Built item by item, so its block grows along the way, while converted takes all the
        // texts at once. Both must read alike and equal each other.
        IndexTextList appended;
        for (const QString& text : std::as_const(texts)) {
            appended.append(text);
        }
        const IndexTextList converted = texts;
        for (const IndexTextList* list : { &std::as_const(appended), &converted }) {
            QCOMPARE(list->size(), texts.size());
            QCOMPARE(list->isEmpty(), texts.isEmpty());
            QVERIFY(*list == texts);
            QCOMPARE(*list, texts);
            QCOMPARE(list->toStringList(), texts);
            QCOMPARE(list->join(QLatin1Char(',')), texts.join(QLatin1Char(',')));
            QCOMPARE(list->join(u"; "), texts.join(u"; "));
            QCOMPARE(QDebug::toString(*list), QDebug::toString(texts));
            // Holds because each row that isn't empty has at least one text with something in it;
            // a list of nothing but empty texts may have no block.
            QCOMPARE(list->heapBlock() != nullptr, !texts.isEmpty());
            for (qsizetype i = 0; i < texts.size(); ++i) {
                QCOMPARE(list->at(i), texts.at(i));
                QCOMPARE(list->value(i), texts.at(i));
                QCOMPARE(list->indexOf(texts.at(i)), texts.indexOf(texts.at(i)));
                QCOMPARE(list->indexOf(IndexText(texts.at(i))), texts.indexOf(texts.at(i)));
                QVERIFY(list->contains(texts.at(i)));
            }
            // value() past the end gives an empty text, so callers need no range check with it; no
            // such promise is tested for at().
            QVERIFY(list->value(texts.size()).isEmpty());
            QCOMPARE(list->indexOf(QStringLiteral("not among them")), -1);
        }
        QVERIFY(appended == converted);
    }

    // A copy holds its own items: a change to one leaves the other as it was.
    void copiesAreTheirOwn()
    {
        IndexTextList first = { QStringLiteral("one"), QStringLiteral("two") };
        IndexTextList second = first;
        // Writing through operator[] replaces the item in this list's own block, so first still
        // reads "one".
        second[0] = QStringLiteral("changed");
        QCOMPARE(first, QStringList({ "one", "two" }));
        QCOMPARE(second, QStringList({ "changed", "two" }));
        QVERIFY(first != second);
        QVERIFY(second.at(1).sharesWith(first.at(1))); // the texts themselves are shared
        IndexTextList moved = std::move(first);
        QVERIFY(first.isEmpty()); // NOLINT: the moved-from state is part of the rule
        QCOMPARE(moved, QStringList({ "one", "two" }));
        // Assigning over a list that already has items must let go of the old ones and take copies
        // of the new.
        moved = second;
        QCOMPARE(moved, second);
        moved.clear();
        QVERIFY(moved.isEmpty() && moved.heapBlock() == nullptr);
    }

    // Appending one of the list's own items while its block grows.
    void appendsItsOwnItemsWhileGrowing()
    {
        IndexTextList texts = { QStringLiteral("first to-do text") };
        IndexList<double> dates = { 3860481600.0 };
        for (int i = 0; i < 20; ++i) {
            // at(0) may refer into the very block that append is about to replace, so the item has
            // to be secured before the old block goes. Two appends a round make 1 + 2 × 20 = 41
            // texts, and one a round makes 21 dates.
            texts.append(texts.at(0));
            texts.append(texts.last());
            dates.append(dates.at(0));
        }
        QCOMPARE(texts.size(), 41);
        QCOMPARE(dates.size(), 21);
        for (const IndexText& text : texts) {
            QCOMPARE(text, QStringLiteral("first to-do text"));
        }
        for (const double date : dates) {
            QCOMPARE(date, 3860481600.0);
        }
    }

    // A list of empty items keeps no block until an item is written; then it
    // reads as before.
    void emptyItemsKeepNoBlock_data()
    {
        QTest::addColumn<int>("empties");
        QTest::addColumn<int>("written"); // the item given a text, -1 for none

        QTest::newRow("none") << 0 << -1;
        QTest::newRow("one empty") << 1 << -1;
        QTest::newRow("several empty") << 7 << -1;
        // Up to 64 empty items are kept as a bare count; the 65th, in the next row, forces a
        // block.
        QTest::newRow("the most counted") << 64 << -1;
        QTest::newRow("one more than counted") << 65 << -1;
        QTest::newRow("the first written") << 5 << 0;
        QTest::newRow("the last written") << 5 << 4;
    }
    void emptyItemsKeepNoBlock()
    {
        QFETCH(int, empties);
        QFETCH(int, written);

        QStringList expected(empties, QString());
        IndexTextList list;
        // Reserving must not make a block by itself, or the rows of up to 64 empties would fail
        // the heapBlock check below.
        list.reserve(empties);
        for (int i = 0; i < empties; ++i) {
            list.append(QString());
        }
        QCOMPARE(list.heapBlock() != nullptr, empties > 64);
        QCOMPARE(list, expected);
        const IndexTextList copy = list;
        QCOMPARE(copy, expected);
        if (written >= 0) {
            // The first write has to turn the count into real items: with 5 empties and item 4
            // written, items 0 to 3 must still read as empty. The copy taken before it stays a
            // list of empties.
            list[written] = QStringLiteral("due");
            expected[written] = QStringLiteral("due");
            QVERIFY(list.heapBlock() != nullptr);
        }
        QCOMPARE(list, expected);
        QCOMPARE(copy, QStringList(empties, QString()));
        // Appending a text to counted items must keep their places: 7 empties and "last" make 8
        // items, with the text at index 7.
        list.append(QStringLiteral("last"));
        expected.append(QStringLiteral("last"));
        QCOMPARE(list, expected);
        QCOMPARE(list.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));

        IndexList<double> zeros = { 0.0, 0.0 };
        // -0.0 == 0.0 is true, so testing for an empty item with == would count this one and lose
        // its sign; the stored bits have to decide.
        IndexList<double> signedZeros = { 0.0, -0.0 }; // kept as written
        QVERIFY(zeros.heapBlock() == nullptr && signedZeros.heapBlock() != nullptr);
        QVERIFY(std::signbit(signedZeros.at(1)) && !std::signbit(zeros.at(1)));
    }

    // The done marks and dates: lists of numbers the same way.
    void numbersReadAsTheirList_data()
    {
        QTest::addColumn<QList<bool>>("marks");

        QTest::newRow("none") << QList<bool>();
        QTest::newRow("all open") << QList<bool> { false, false };
        QTest::newRow("one done") << QList<bool> { false, true, false };
        QTest::newRow("all done") << QList<bool> { true };
    }
    void numbersReadAsTheirList()
    {
        QFETCH(QList<bool>, marks);

        const IndexList<bool> list = marks;
        QVERIFY(list == marks);
        QCOMPARE(list.toList(), marks);
        // For the row without marks this must be false, even though value() past the end also
        // gives false.
        QCOMPARE(list.contains(false), marks.contains(false));
        QCOMPARE(list.contains(true), marks.contains(true));
        QCOMPARE(QDebug::toString(list), QDebug::toString(marks));
        for (qsizetype i = 0; i < marks.size(); ++i) {
            QCOMPARE(list.at(i), marks.at(i));
        }
        // One past the last mark: the default for bool comes back, whatever the marks are.
        QCOMPARE(list.value(marks.size()), false);
    }
};

QTEST_GUILESS_MAIN(TestIndexTextList)
#include "tst_indextextlist.moc"
