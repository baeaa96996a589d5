/*
 * Checks how search text is split into terms, how the field text is lowered and how a leading =
 * becomes a quoted phrase. Splitting keeps the letter case, so lowering has to happen in fieldText
 * before it. applyExactPhrase also comes before the split, as the quotes it adds are what keeps
 * the phrase in one term.
 */
#include "core/ui/controls/SearchString.h"

#include <QTest>

class TestSearchString : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("expected");
        const QString q = QStringLiteral("\"");
        // clang-format off
        QTest::newRow("one word") << "apple" << QStringList{"apple"};
        QTest::newRow("two words") << "apple pie" << QStringList{"apple", "pie"};
        // A blank ends a term, so the second blank ends an empty one.
        QTest::newRow("two blanks") << "apple  pie" << QStringList{"apple", "", "pie"};
        QTest::newRow("blanks around") << "  apple pie  " << QStringList{"apple", "pie"};
        QTest::newRow("term and phrase") << "a " + q + "b c" + q << QStringList{"a", "b c"};
        QTest::newRow("phrase alone") << q + "apple pie" + q << QStringList{"apple pie"};
        // The closing quote ends no term; the blank behind it does, which leaves an empty term
        // before tart.
        QTest::newRow("phrase then word") << q + "apple pie" + q + " tart" << QStringList{"apple pie", "", "tart"};
        QTest::newRow("scope") << "apple kind:title" << QStringList{"apple", "kind:title"};
        QTest::newRow("scope keeps case") << "apple kind:Title" << QStringList{"apple", "kind:Title"};
        QTest::newRow("lone scope word") << "kind:todos" << QStringList{"kind:todos"};
        QTest::newRow("unknown scope") << "apple kind:colour" << QStringList{"apple", "kind:colour"};
        QTest::newRow("empty scope") << "apple kind:" << QStringList{"apple", "kind:"};
        QTest::newRow("scope with second colon") << "apple kind:title:x" << QStringList{"apple", "kind:title:x"};
        // Splitting drops no scope word: both stay as entries of their own.
        QTest::newRow("only last scope") << "x kind:title kind:note" << QStringList{"x", "kind:title", "kind:note"};
        // Extra blanks before a scope word add no empty terms, unlike the two blanks between plain
        // words above.
        QTest::newRow("blanks before scope") << "apple   kind:att" << QStringList{"apple", "kind:att"};
        // The end of the text closes an open phrase.
        QTest::newRow("unclosed phrase") << "a " + q + "b c" << QStringList{"a", "b c"};
        // A quote does not start a new term: ab runs on into the quoted part, and the blank inside
        // it is kept.
        QTest::newRow("quote joins") << "ab" + q + "cd ef" + q << QStringList{"abcd ef"};
        QTest::newRow("quote in one word") << "ap" + q + "ple" << QStringList{"apple"};
        QTest::newRow("opening quote at end") << "ab cd" + q << QStringList{"ab"};
        QTest::newRow("keeps case") << "Apple" << QStringList{"Apple"};
        QTest::newRow("empty") << "" << QStringList{""};
        // clang-format on
    }

    void parse()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, expected);
        QCOMPARE(SearchString::GetParsedSearchString(input), expected);
    }

    void fieldTextIsLowered()
    {
        QCOMPARE(
            SearchString::GetParsedSearchString(SearchString::fieldText(QStringLiteral("  Apple PIE kind:Title  "))),
            (QStringList { "apple", "pie", "kind:title" }));
        // A null field text still gives a list of one empty term, as the empty row above does.
        QCOMPARE(SearchString::GetParsedSearchString(SearchString::fieldText(QString())), QStringList { QString() });
    }

    void exactPhrase_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("plain text unchanged") << "apple pie" << "apple pie";
        // The trailing blank is trimmed before the closing quote is set.
        QTest::newRow("whole rest") << "=apple pie " << "\"apple pie\"";
        // The scope word has to stay outside the quotes, or it would become part of the phrase.
        QTest::newRow("scope kept") << "=apple pie kind:title" << "\"apple pie\" kind:title";
        // The scope word is recognised in any letter case and left as typed.
        QTest::newRow("scope any case") << "=red car KIND:keyword" << "\"red car\" KIND:keyword";
        // clang-format on
    }

    void exactPhrase()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(SearchString::applyExactPhrase(input), expected);
    }

    void exactPhraseParsesToOnePhrase()
    {
        QCOMPARE(SearchString::GetParsedSearchString(
                     SearchString::applyExactPhrase(QStringLiteral("=apple pie kind:title"))),
                 (QStringList { "apple pie", "kind:title" }));
    }
};

QTEST_GUILESS_MAIN(TestSearchString)
#include "tst_searchstring.moc"
