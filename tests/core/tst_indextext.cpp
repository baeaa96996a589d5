/*
 * Holds IndexText to the behaviour of QString, with the QString itself as the yardstick. The
 * table-driven tests build an IndexText from each row's text and compare its conversions,
 * comparisons and in-place reads with what Qt gives for the same text. The rows are chosen around
 * the forms a text can be held in: a heap block, or no block for the empty text and for date
 * stamps of one exact shape. The last two tests cover what the forms must keep: the order and
 * number of packed dates, and the sharing of blocks between copies.
 */
#include "core/index/IndexText.h"

#include <QTest>

#include <algorithm>

// The index's compact text: whatever goes in comes back exactly, whichever of
// its forms holds it, and it compares as the QString it stands for.
class TestIndexText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesBackTheText_data()
    {
        QTest::addColumn<QString>("text");
        // Whether constData() and heapBlock() are to be non-null. It is false for the empty text
        // and for stamps shaped dddd-dd-dd dd:dd:dd in ASCII digits, which need no block.
        QTest::addColumn<bool>("inABlock");

        // clang-format off
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("ASCII") << QStringLiteral(":Books:Anan va:Enrodoli.Quillmo") << true;
        QTest::newRow("two- and three-byte letters") << QStringLiteral("Café – Ærø ΟΔΟΣ") << true;
        QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600 notes") << true;
        // UTF-8 has no form for half a surrogate pair, so a block that kept plain UTF-8 would lose
        // this text; it has to come back unit for unit.
        QTest::newRow("a lone surrogate") << (QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B")) << true;
        // The length has to be kept with the text: reading up to the first NUL would give back "a"
        // alone.
        QTest::newRow("a NUL inside") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << true;
        QTest::newRow("a date stamp") << QStringLiteral("2022-09-25 08:12:48") << false;
        // The shape decides, not the calendar: month 99 is still packed. Its fourteen nines make
        // the largest number a stamp can give, 99999999999999, which is too big for 32 bits.
        QTest::newRow("a date stamp of nines") << QStringLiteral("9999-99-99 99:99:99") << false;
        // All its digits make the number 0, yet it must not be taken for the empty text: isEmpty()
        // has to be false here.
        QTest::newRow("a date stamp of zeros") << QStringLiteral("0000-00-00 00:00:00") << false;
        // Packing keeps the digits, not the separators, so a stamp with a T would come back with a
        // space; it has to stay in a block.
        QTest::newRow("a date with a T") << QStringLiteral("2022-09-25T08:12:48") << true;
        QTest::newRow("a date with a letter") << QStringLiteral("2022-09-2x 08:12:48") << true;
        // 18 characters, and the next row has 20; a packed stamp has exactly 19.
        QTest::newRow("a date one short") << QStringLiteral("2022-09-25 08:12:4") << true;
        QTest::newRow("a date one long") << QStringLiteral("2022-09-25 08:12:488") << true;
        // These are digits to Unicode, but a packed stamp comes back in ASCII digits, so a test
        // such as QChar::isDigit would be too wide here.
        QTest::newRow("a date in other digits") << QStringLiteral("٢٠٢٢-09-25 08:12:48") << true;
        // clang-format on
    }
    void givesBackTheText()
    {
        QFETCH(QString, text);
        QFETCH(bool, inABlock);

        const IndexText fromText(text);
        const IndexText fromBytes = IndexText::fromUtf8(text.toUtf8());
        QCOMPARE(fromText.toString(), text);
        QCOMPARE(QString(fromText), text);
        QCOMPARE(fromText.isEmpty(), text.isEmpty());
        QCOMPARE(fromText.constData() != nullptr, inABlock);
        // Both operand orders are tried, since QString may stand on either side.
        QVERIFY(fromText == text && text == fromText && !(fromText != text));
        QCOMPARE(fromText.compare(QStringView(text)), 0);
        QCOMPARE(fromText.utf8().view().toByteArray(), text.toUtf8());
        QCOMPARE(fromText.toUtf8(), text.toUtf8());
        if (text.isValidUtf16()) { // bytes of a lone surrogate are not the text
            QCOMPARE(fromBytes.toString(), text);
            QVERIFY(fromBytes == fromText);
            // Equal texts must hash alike under the same seed, here 7, or a hash lookup would miss
            // a text that was built the other way.
            QCOMPARE(qHash(fromBytes, 7), qHash(fromText, 7));
        }
        const IndexText copy = fromText;
        // Holds for the rows without a block too, so sharesWith cannot ask for a block in common;
        // the pointers compared next are then both null.
        QVERIFY(copy.sharesWith(fromText));
        QCOMPARE(copy.constData(), fromText.constData());
        QCOMPARE(fromText.heapBlock() != nullptr, inABlock);
        QCOMPARE(copy.heapBlock(), fromText.heapBlock());
    }

    // Equality and order against QString::compare on the same two texts, in
    // both senses of case and whichever form each side is held in.
    void comparesAsQString_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");

        // clang-format off
        QTest::newRow("equal") << QStringLiteral("Books") << QStringLiteral("Books");
        QTest::newRow("case apart") << QStringLiteral("books") << QStringLiteral("BOOKS");
        QTest::newRow("prefix") << QStringLiteral("Book") << QStringLiteral("Books");
        QTest::newRow("empty and not") << QString() << QStringLiteral("a");
        QTest::newRow("both empty") << QString() << QString();
        QTest::newRow("accented, case apart") << QStringLiteral("Éte") << QStringLiteral("éTE");
        QTest::newRow("ASCII and accented") << QStringLiteral("ete") << QStringLiteral("été");
        QTest::newRow("two dates") << QStringLiteral("2022-09-25 08:12:48") << QStringLiteral("2021-12-31 23:59:59");
        // One side is packed and the other in a block. The shorter is a prefix of the longer, so
        // it sorts first, just as it would between two blocks.
        QTest::newRow("a date and its text one longer") << QStringLiteral("2022-09-25 08:12:48")
                                                        << QStringLiteral("2022-09-25 08:12:48 ");
        QTest::newRow("a date and a name") << QStringLiteral("2022-09-25 08:12:48") << QStringLiteral("Anan");
        // QString orders by UTF-16 unit: U+FF21 is above 0xD83D, the first unit of U+1F600, so it
        // sorts after it. UTF-8 bytes say the opposite, EF before F0, so a plain byte comparison
        // fails this row.
        QTest::newRow("above the surrogates and beyond the plane") << QStringLiteral("\uFF21") << QStringLiteral("\U0001F600");
        // clang-format on
    }
    void comparesAsQString()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);

        // QString::compare promises a sign, not a size, so its result is cut to -1, 0 or 1.
        // IndexText::compare is not passed through this and must return exactly those values.
        const auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
        const IndexText ia(a);
        const IndexText ib(b);
        for (const Qt::CaseSensitivity cs : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
            const int expected = sign(a.compare(b, cs));
            QCOMPARE(ia.compare(ib, cs), expected);
            QCOMPARE(ia.compare(QStringView(b), cs), expected);
            QCOMPARE(ib.compare(QStringView(a), cs), -expected);
            // toLatin1 puts a substitute for letters it cannot hold, so the Latin-1 overload is
            // tried only when b survives the round trip.
            if (b.size() == b.toLatin1().size() && QString::fromLatin1(b.toLatin1()) == b) {
                const QByteArray latin = b.toLatin1();
                QCOMPARE(ia.compare(QLatin1StringView(latin), cs), expected);
            }
        }
        QCOMPARE(ia == ib, a == b);
        QCOMPARE(ia == b, a == b);
        QCOMPARE(ia < ib, a < b);
    }

    // What a loop over every entry reads in place (the folded and lowered
    // text, the length, a prefix, the text into a kept QString) is what the
    // QString's own calls give.
    void readsInPlaceAsQString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prefix");

        // clang-format off
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ASCII in both cases") << QStringLiteral(":Books:Anan VA:Enrodoli.Quillmo") << QStringLiteral(":books");
        QTest::newRow("accented") << QStringLiteral("Ærø Café") << QStringLiteral("æRØ");
        // The prefix is the lower-case partner of the first letter, and each takes two UTF-16
        // units. Folding unit by unit would leave both as they are and miss the match.
        QTest::newRow("outside the basic plane") << QStringLiteral("𐐀 notes") << QStringLiteral("𐐨");
        QTest::newRow("a lone surrogate") << (QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B")) << QStringLiteral("a");
        QTest::newRow("a date stamp") << QStringLiteral("2022-09-25 08:12:48") << QStringLiteral("2022-09");
        QTest::newRow("a date with a T") << QStringLiteral("2022-09-25T08:12:48") << QStringLiteral("2022-09-25t");
        // clang-format on
    }
    void readsInPlaceAsQString()
    {
        QFETCH(QString, text);
        QFETCH(QString, prefix);

        const IndexText held(text);
        QCOMPARE(held.toCaseFolded(), text.toCaseFolded());
        QCOMPARE(held.toLower(), text.toLower());
        // The size is in UTF-16 units, not in bytes held: "Ærø Café" is 8 units but 11 bytes of
        // UTF-8.
        QCOMPARE(held.size(), text.size());
        // ASCII is where Latin-1 and UTF-8 give the same bytes; "é" takes one byte in the first
        // and two in the second. The round trip rules out letters that Latin-1 had to replace.
        QCOMPARE(held.isAscii(), text == QString::fromLatin1(text.toLatin1()) && text.toLatin1() == text.toUtf8());
        for (const Qt::CaseSensitivity cs : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
            QCOMPARE(held.startsWith(QStringView(prefix), cs), text.startsWith(prefix, cs));
            if (prefix.toLatin1() == prefix.toUtf8()) {
                const QByteArray latin = prefix.toLatin1();
                QCOMPARE(held.startsWith(QLatin1StringView(latin), cs), text.startsWith(prefix, cs));
            }
        }
        QString fresh;
        held.readInto(&fresh);
        QCOMPARE(fresh, text);
        // A room kept from a longer text, and one another string shares,
        // which must keep its own text.
        QString room = QStringLiteral("a longer text than any of the table's rows");
        // A QStringLiteral points at constant data; detaching gives the string a buffer of its own
        // that readInto may write over.
        room.detach();
        held.readInto(&room);
        QCOMPARE(room, text);
        QString shared = QStringLiteral("kept as it is");
        // Now two strings share one buffer, so readInto must not write into it in place.
        const QString other = shared;
        held.readInto(&shared);
        QCOMPARE(shared, text);
        QCOMPARE(other, QStringLiteral("kept as it is"));
    }

    // Packed dates sort as their texts do, so a date order needs no text.
    void datesSortAsTheirTexts()
    {
        QStringList texts = { QStringLiteral("2022-09-25 08:12:48"),
                              QStringLiteral("2022-09-25 08:12:47"),
                              QStringLiteral("1999-01-01 00:00:00"),
                              QStringLiteral("2022-10-01 00:00:00"),
                              QStringLiteral("2022-09-25 18:00:00") };
        // Sorted by IndexText's own operator<, while texts is sorted by QString's; the two orders
        // must agree.
        QList<IndexText> held(texts.cbegin(), texts.cend());
        std::sort(texts.begin(), texts.end());
        std::sort(held.begin(), held.end());
        QCOMPARE(QStringList(held.cbegin(), held.cend()), texts);
        // As numbers yyyyMMddHHmmss, which order alike; other texts give none.
        qint64 before = -1;
        for (const IndexText& date : std::as_const(held)) {
            qint64 number = 0;
            QVERIFY(date.isPackedDate() && date.dateNumber(&number));
            // "2022-09-25 08:12:47" gives 20220925081247. The padding restores leading zeros that
            // a number drops, as for a year below 1000.
            QCOMPARE(QString::number(number).rightJustified(14, QLatin1Char('0')),
                     date.toString().remove(QLatin1Char('-')).remove(QLatin1Char(' ')).remove(QLatin1Char(':')));
            QVERIFY(number > before);
            before = number;
        }
        // On a text that is not packed, dateNumber returns false and leaves the caller's number
        // alone.
        qint64 untouched = 42;
        const IndexText name(QStringLiteral("2022-09-25T08:12:48"));
        QVERIFY(!name.isPackedDate() && !name.dateNumber(&untouched));
        QCOMPARE(untouched, qint64(42));
    }

    // A copy shares its block until it is given another text; a lasting text
    // outlives every copy; moving leaves the source empty.
    void copiesShareAndLetGo()
    {
        IndexText first(QStringLiteral("a long enough text"));
        IndexText second = first;
        QVERIFY(second.sharesWith(first));
        // The new text goes to second alone; writing into the shared block would change first as
        // well.
        second = QStringLiteral("another");
        QVERIFY(!second.sharesWith(first));
        QCOMPARE(first.toString(), QStringLiteral("a long enough text"));
        IndexText moved = std::move(first);
        QVERIFY(first.isEmpty()); // NOLINT: the moved-from state is part of the rule
        QCOMPARE(moved.toString(), QStringLiteral("a long enough text"));
        moved.clear();
        QVERIFY(moved.isEmpty() && moved == QString());

        // A lasting text must still read right after its copies are gone, and asking again for the
        // same literal gives one that shares with it.
        const IndexText flag = IndexText::lasting("false");
        {
            const IndexText a = flag;
            const IndexText b = a;
            QVERIFY(a.sharesWith(flag) && b.sharesWith(flag));
        }
        QCOMPARE(flag.toString(), QStringLiteral("false"));
        QVERIFY(IndexText::lasting("false").sharesWith(flag));
        QVERIFY(flag == "false" && flag == QLatin1StringView("false") && flag != "true");
    }
};

QTEST_GUILESS_MAIN(TestIndexText)
#include "tst_indextext.moc"
