/*
 * Checks IndexSetSearch::InStrInSet, which looks for a term among the notes whose paths are handed
 * to it. For each row, search fills a new index with the same three notes, runs the search over
 * the row's set and turns the found entries back into paths with pathsOf. The paths must match in
 * order and number, so the rows also settle how repeated, unknown and reordered paths come out.
 */
#include "core/index/IndexObject.h"
#include "core/index/IndexSetSearch.h"
#include "support/IndexTestNotes.h"

#include <QTest>

using IndexTestNotes::note;

namespace {

// Three shown notes; the search text of each holds its title and category.
void fill(IndexObject& index)
{
    index.Initialize();
    NoteItem withToDo = note(0, QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral(":Home:Garden:a"));
    // Set by hand so that "tulips" has a to-do word to hit: neither the title nor the category
    // holds it.
    withToDo.SearchString = QStringLiteral("[5]hello Garden Home buy Tulips");
    QStringList errors;
    index.IndexNotes({ note(0, QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral(":Work:Plans:a")),
                       note(1, QStringLiteral("Work"), QStringLiteral("Budget"), QStringLiteral(":Work:Budget:a")),
                       withToDo },
                     &errors);
}

QStringList pathsOf(const IndexQryResult& result)
{
    QStringList paths;
    for (const dObjectPtr& entry : result.dItemList) {
        paths.append(entry->Path);
    }
    return paths;
}

} // namespace

class TestIndexSetSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void search_data();
    void search();
};

void TestIndexSetSearch::search_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("expected");
    const QString plans = QStringLiteral(":Work:Plans:a");
    const QString budget = QStringLiteral(":Work:Budget:a");
    const QString garden = QStringLiteral(":Home:Garden:a");
    QTest::newRow("empty set") << QStringList {} << "hello" << QStringList {};
    QTest::newRow("none holds the term") << QStringList { plans, budget } << "absent" << QStringList {};
    // The index is given Plans before Budget, so budget coming out first shows that the order is
    // the set's.
    QTest::newRow("case ignored, set order kept")
        << QStringList { budget, plans } << "WORK" << QStringList { budget, plans };
    QTest::newRow("title only") << QStringList { plans, budget, garden } << "budget" << QStringList { budget };
    QTest::newRow("to-do text") << QStringList { plans, garden } << "tulips" << QStringList { garden };
    // Each mention in the set gives a result of its own; equal paths are not merged.
    QTest::newRow("a path twice comes twice")
        << QStringList { plans, plans } << "plans" << QStringList { plans, plans };
    QTest::newRow("a path the index lacks is passed over")
        << QStringList { QStringLiteral(":Nowhere:x"), garden } << "hello" << QStringList { garden };
    // Three paths go in and two come out: even an empty term needs an entry to match.
    QTest::newRow("empty term matches every shown path")
        << QStringList { garden, QStringLiteral(":Nowhere:x"), plans } << "" << QStringList { garden, plans };
}

void TestIndexSetSearch::search()
{
    QFETCH(QStringList, set);
    QFETCH(QString, term);
    QFETCH(QStringList, expected);
    IndexObject index;
    fill(index);
    const IndexQryResult result = IndexSetSearch::InStrInSet(index, set, term);
    QCOMPARE(pathsOf(result), expected);
    // Hits go to dItemList alone; the name lists stay empty and no other results are flagged.
    QVERIFY(result.cNames.isEmpty());
    QVERIFY(result.tNames.isEmpty());
    QVERIFY(!result.OtherResults);
}

QTEST_GUILESS_MAIN(TestIndexSetSearch)
#include "tst_indexsetsearch.moc"
