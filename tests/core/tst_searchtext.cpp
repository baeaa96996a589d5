/*
 * Checks the text steps around a search: preparing the field text, deciding whether a change of
 * text schedules a search, keeping the recent searches and swapping the scope word. The steps are
 * separate calls that share no state between tests. The recent searches are a list that the caller
 * owns and record changes in place, so the order of the calls decides the result.
 */
#include "core/browser/RecentSearches.h"
#include "core/browser/SearchPreparation.h"
#include "core/browser/SearchScope.h"

#include <QTest>

class TestSearchText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preparation_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("phrase with scope") << "=apple pie kind:title" << "\"apple pie\" kind:title";
        QTest::newRow("blanks inside trimmed") << "= apple pie " << "\"apple pie\"";
        // With nothing behind the =, the result is an empty phrase, two quotes.
        QTest::newRow("equals alone") << "=" << "\"\"";
        // One blank separates the scope word; the other stays inside the phrase, before its
        // closing quote.
        QTest::newRow("two blanks before scope") << "=apple pie  kind:title" << "\"apple pie \" kind:title";
        QTest::newRow("plain text trimmed") << "  apple pie " << "apple pie";
        // An = counts as the phrase sign at the start of the text, not inside it.
        QTest::newRow("equals inside kept") << "a=b" << "a=b";
        QTest::newRow("empty") << "" << "";
        // clang-format on
    }
    void preparation()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(SearchPreparation::searchText(field), expected);
    }

    // The last character decides these rows: after a blank, a colon or an =, no search is
    // scheduled. So "apple kind:" schedules none, and "apple kind:title" does.
    void schedules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("schedules");
        QTest::newRow("word") << "apple" << true;
        QTest::newRow("trailing blank") << "apple " << false;
        QTest::newRow("trailing colon") << "apple kind:" << false;
        QTest::newRow("trailing equals") << "=" << false;
        QTest::newRow("scope word") << "apple kind:title" << true;
        QTest::newRow("empty") << "" << false;
    }
    void schedules()
    {
        QFETCH(QString, text);
        QFETCH(bool, schedules);
        QCOMPARE(SearchPreparation::textChangeSchedulesSearch(text), schedules);
    }

    void recentSearches_data()
    {
        QTest::addColumn<QStringList>("searched"); // in order
        QTest::addColumn<QStringList>("expected"); // newest first
        QStringList eleven;
        QStringList newestTen;
        // s1 to s11 are searched in this order. The list holds ten, so s11 comes first, s2 last,
        // and s1 is dropped.
        for (int i = 1; i <= 11; ++i) {
            eleven.append(QStringLiteral("s%1").arg(i));
        }
        for (int i = 11; i >= 2; --i) {
            newestTen.append(QStringLiteral("s%1").arg(i));
        }
        QTest::newRow("eleven distinct keep the ten newest") << eleven << newestTen;
        // After apple and pear the list is pear, apple; searching apple again does not move it to
        // the front.
        QTest::newRow("a repeat keeps its place")
            << QStringList { "apple", "pear", "apple" } << QStringList { "pear", "apple" };
        // Repeats are found without regard to case, and the older spelling stays.
        QTest::newRow("a repeat in other case") << QStringList { "apple", "Apple" } << QStringList { "apple" };
        QTest::newRow("empty adds nothing") << QStringList { "apple", "" } << QStringList { "apple" };
    }
    void recentSearches()
    {
        QFETCH(QStringList, searched);
        QFETCH(QStringList, expected);
        QStringList recent;
        for (const QString& text : searched) {
            RecentSearches::record(&recent, text);
        }
        QCOMPARE(recent, expected);
    }

    void scope_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("empty field") << "" << "kind:title" << "kind:title";
        QTest::newRow("no scope yet: text as typed") << "Apple Pie" << "kind:note" << "Apple Pie kind:note";
        // Replacing a scope word rebuilds the text from its parsed terms, which lowers them; in
        // the row above the scope is just appended and the capitals stay.
        QTest::newRow("scope replaced, terms rebuilt") << "Apple Pie kind:title" << "kind:notes" << "apple pie kind:notes";
        QTest::newRow("lone scope word") << "kind:att" << "kind:todos" << "kind:todos";
        QTest::newRow("never two scope words") << "plum kind:title kind:note" << "kind:keyword" << "plum kind:keyword";
        // A term holding a blank gets its quotes back, or it would split into two terms at the
        // next search.
        QTest::newRow("phrase keeps its quotes") << "\"apple pie\" kind:title" << "kind:notes" << "\"apple pie\" kind:notes";
        QTest::newRow("phrase and word") << "\"Apple pie\" tart kind:att" << "kind:title" << "\"apple pie\" tart kind:title";
        // clang-format on
    }
    void scope()
    {
        QFETCH(QString, field);
        QFETCH(QString, scope);
        QFETCH(QString, expected);
        QCOMPARE(SearchScope::replaceScope(field, scope), expected);
    }
};

QTEST_GUILESS_MAIN(TestSearchText)
#include "tst_searchtext.moc"
