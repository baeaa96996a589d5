/*
 * Pins down how index entries are ordered by status, then category, then title, where equal keys
 * go, and how entries are found and removed. Entries are written as short text, parsed into items
 * and inserted one at a time or in bulk; both ways must give the same order, which the tests read
 * back as joined paths. checkParallel() confirms that a position still means the same entry across
 * the parallel lists after inserting, removing or sorting.
 */
#include "core/index/IndexEntryBuilder.h"
#include "core/index/IndexingArrays.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The entry and its record are made as a pair; only the entry is filled here, and checkParallel()
// expects the record to give the same path.
IndexingArrays::Item makeItem(int status, const QString& category, const QString& title, const QString& path)
{
    const auto [entry, record] = IndexEntryBlock::make();
    entry->Status = status;
    entry->cName = category;
    entry->tName = title;
    entry->Path = path;
    return { entry, record };
}

// "status/category/title/path" per entry, "," between entries.
QList<IndexingArrays::Item> parseItems(const QString& list)
{
    // All four fields must be there, as f.at(3) is read unchecked, and no field can contain "/" or
    // ",". Paths with colons, such as ":a:x.Quillmo", pass through whole.
    QList<IndexingArrays::Item> items;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char('/'));
        items.append(makeItem(f.at(0).toInt(), f.at(1), f.at(2), f.at(3)));
    }
    return items;
}

QString paths(const IndexingArrays& arrays)
{
    return arrays.pathsList().join(QLatin1Char(' '));
}

// A failed QCOMPARE returns from this helper only; the test is marked as failed, but its caller
// runs on.
void checkParallel(const IndexingArrays& arrays)
{
    QCOMPARE(arrays.statusList().size(), arrays.size());
    QCOMPARE(arrays.dList().size(), arrays.size());
    QCOMPARE(arrays.sList().size(), arrays.size());
    QCOMPARE(arrays.pathsList().size(), arrays.size());
    for (int i = 0; i < arrays.size(); ++i) {
        QCOMPARE(arrays.pathsList().at(i), arrays.dList().at(i)->Path);
        QCOMPARE(arrays.sList().at(i)->Path(), arrays.dList().at(i)->Path);
        QCOMPARE(arrays.statusList().at(i), arrays.dList().at(i)->Status);
        if (i > 0) {
            // Neighbours may be equal, so the test is "not less than the one before" rather than
            // "greater".
            QVERIFY(!(arrays.sctIndex().at(i) < arrays.sctIndex().at(i - 1)));
        }
    }
}

} // namespace

class TestIndexArrays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data();
    void order();
    void bulkMatchesOneByOne_data();
    void bulkMatchesOneByOne();
    void bulkIntoFilledArrays();
    void ranges();
    void pathIndex();
    void removal();
    void sortKeepsTies();
};

void TestIndexArrays::order_data()
{
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("first entry")
        << "0/Work/Plans/a" << "a";
    QTest::newRow("lower status goes first")
        << "1/A/A/a,0/Z/Z/b" << "b a";
    QTest::newRow("higher status goes last")
        << "0/Z/Z/a,2/A/A/b" << "a b";
    QTest::newRow("status 1 between 0 and 2")
        << "0/B/B/a,2/A/A/b,1/Z/Z/c" << "a c b";
    QTest::newRow("category then title")
        << "0/Work/Plans/a,0/Home/Zoo/b,0/Work/Ideas/c" << "b c a";
    // Both join to "ABD", so the fields must be compared one by one: category A comes before AB,
    // which puts y first.
    QTest::newRow("AB+D and A+BD stay apart")
        << "0/AB/D/x,0/A/BD/y" << "y x";
    // Sorted by the joined text, "ABD" would fall between "AA" and "AZ" and split category A.
    QTest::newRow("a category stays together")
        << "0/A/A/a1,0/A/Z/a2,0/AB/D/ab" << "a1 a2 ab";
    QTest::newRow("case ignored")
        << "0/work/b/a,0/Work/A/b,0/WORK/c/c" << "b a c";
    // An equal key normally goes in front of its group, so the newest entry comes first.
    QTest::newRow("equal key goes before")
        << "0/A/A/first,0/B/B/other,0/A/A/second" << "second first other";
    // The exception: when the group is a single entry at the very end of the arrays, the new one
    // goes after it.
    QTest::newRow("lone last entry: equal key after")
        << "0/A/A/first,0/A/A/second" << "first second";
    // With two entries the group is no longer lone, so the third goes in front again: "first",
    // "first second", "third first second".
    QTest::newRow("lone last entry: third goes first")
        << "0/A/A/first,0/A/A/second,0/A/A/third" << "third first second";
    // The entry of status 1 stands behind the group, so the exception does not apply although the
    // group has one entry.
    QTest::newRow("lone group not last: before")
        << "1/A/A/later,0/A/A/first,0/A/A/second" << "second first later";
    QTest::newRow("lone last group of status 1")
        << "0/Z/Z/z,1/A/A/first,1/A/A/second" << "z first second";
    // clang-format on
}

void TestIndexArrays::order()
{
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    IndexingArrays oneByOne;
    for (const auto& [entry, record] : parseItems(inserted)) {
        oneByOne.insert(entry, record);
    }
    QCOMPARE(paths(oneByOne), expected);
    checkParallel(oneByOne);

    // The same text is parsed again, so the bulk arrays get entries of their own.
    IndexingArrays bulk;
    bulk.insertMany(parseItems(inserted));
    QCOMPARE(paths(bulk), expected);
    checkParallel(bulk);
}

void TestIndexArrays::bulkMatchesOneByOne_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make a failing row repeatable by its name.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QTest::addRow("seed %u", seed) << seed;
    }
}

void TestIndexArrays::bulkMatchesOneByOne()
{
    // Few distinct names, so ties and lone groups come up often.
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // "A" and "a" are the same key, since case is ignored, which adds to the ties.
    const QStringList names { QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("AB"), QStringLiteral("B") };
    // From 0 to 5 entries are there beforehand and 1 to 11 are added, so bulk insertion into empty
    // arrays is covered too.
    const int before = random.bounded(6);
    const int added = random.bounded(1, 12);
    QList<IndexingArrays::Item> first;
    QList<IndexingArrays::Item> second;
    for (int i = 0; i < before + added; ++i) {
        // C++ leaves the order of evaluating arguments open, so a seed may give other items with
        // another compiler; both arrays get the same ones. The path is the running number, which
        // tells equal keys apart.
        auto item = makeItem(random.bounded(3),
                             names.at(random.bounded(names.size())),
                             names.at(random.bounded(names.size())),
                             QString::number(i));
        (i < before ? first : second).append(item);
    }
    IndexingArrays oneByOne;
    IndexingArrays bulk;
    // Both start from the same filling, made one by one, so a difference can only come from the
    // second batch.
    for (const auto& [entry, record] : first) {
        oneByOne.insert(entry, record);
        bulk.insert(entry, record);
    }
    for (const auto& [entry, record] : second) {
        oneByOne.insert(entry, record);
    }
    bulk.insertMany(second);
    QCOMPARE(paths(bulk), paths(oneByOne));
    checkParallel(bulk);
}

void TestIndexArrays::bulkIntoFilledArrays()
{
    IndexingArrays arrays;
    for (const auto& [entry, record] : parseItems(QStringLiteral("0/A/A/lone"))) {
        arrays.insert(entry, record);
    }
    arrays.insertMany(parseItems(QStringLiteral("0/A/A/p0,0/A/A/p1,2/B/B/p2")));
    // The tie rule is applied entry by entry within the batch: p0 goes after the lone last entry,
    // p1 then goes before the group of two, and p2 goes last by its status.
    QCOMPARE(paths(arrays), QStringLiteral("p1 lone p0 p2"));
}

void TestIndexArrays::ranges()
{
    IndexingArrays arrays;
    arrays.insertMany(parseItems(
        QStringLiteral("0/Work/Ideas/a,0/Work/Ideas/b,0/Work/Plans/c,0/WorkP/lans/d,1/Work/Plans/e,2/Home/Plans/f")));
    using Range = std::pair<int, int>;
    // Ranges are first and last position, both inclusive; -1, -1 means no match.
    QCOMPARE(arrays.statusRange(0), Range(0, 3));
    QCOMPARE(arrays.statusRange(1), Range(4, 4));
    QCOMPARE(arrays.statusRange(3), Range(-1, -1));
    // WorkP/lans at position 3 stays out, although joined it reads the same as Work/Plans.
    QCOMPARE(arrays.categoryRange(0, QStringLiteral("work")), Range(0, 2));
    QCOMPARE(arrays.categoryRange(0, QStringLiteral("WorkP")), Range(3, 3));
    QCOMPARE(arrays.keyRange(0, QStringLiteral("Work"), QStringLiteral("Plans")), Range(2, 2));
    QCOMPARE(arrays.keyRange(0, QStringLiteral("Work"), QStringLiteral("Nothing")), Range(-1, -1));
    // Home exists, but only under status 2.
    QCOMPARE(arrays.categoryRange(1, QStringLiteral("Home")), Range(-1, -1));
}

void TestIndexArrays::pathIndex()
{
    IndexingArrays arrays;
    const auto items = parseItems(QStringLiteral("0/B/B/:b:x.Quillmo,0/A/A/:a:x.Quillmo,0/C/C/:a:x.Quillmo"));
    for (const auto& [entry, record] : items) {
        arrays.insert(entry, record);
    }
    // The lookup ignores case. Sorted by category, this path stands at 1 though it was inserted
    // first.
    QCOMPARE(arrays.pathIndex(QStringLiteral(":B:X.quillmo")), 1);
    QCOMPARE(arrays.pathIndex(QStringLiteral(":a:x.Quillmo")), 0); // inserted twice: the lower position
    QCOMPARE(arrays.pathIndex(QStringLiteral(":none")), -1);
    // The entry itself is looked for here, so the second holder of the doubled path is found at 2,
    // where pathIndex() gives 0.
    QCOMPARE(arrays.positionOf(items.at(2).first.get()), 2);
}

void TestIndexArrays::removal()
{
    IndexingArrays arrays;
    arrays.insertMany(parseItems(QStringLiteral("0/A/A/a,0/B/B/b,0/C/C/c,1/D/D/d")));
    const int idOfC = arrays.dList().at(2)->ID;
    arrays.removeAt(1);
    QCOMPARE(paths(arrays), QStringLiteral("a c d"));
    // The ID belongs to the entry and stays the same when its position moves from 2 to 1.
    QCOMPARE(arrays.dList().at(1)->ID, idOfC);
    QCOMPARE(arrays.pathIndex(QStringLiteral("b")), -1);
    // Path lookups must follow the shift: d moved from 3 to 2.
    QCOMPARE(arrays.pathIndex(QStringLiteral("d")), 2);
    checkParallel(arrays);

    // Both positions count in the list as it stands before the call, "a c d", which leaves c.
    arrays.removeMany({ 2, 0 });
    QCOMPARE(paths(arrays), QStringLiteral("c"));
    QCOMPARE(arrays.pathIndex(QStringLiteral("c")), 0);
    arrays.removeAt(0);
    QVERIFY(arrays.isEmpty());
    checkParallel(arrays);
}

void TestIndexArrays::sortKeepsTies()
{
    IndexingArrays arrays;
    arrays.insertMany(parseItems(QStringLiteral("0/A/A/first,0/A/A/second,0/A/A/third,0/B/B/b")));
    // Read back rather than written out, because insertion has already reordered the ties to
    // "third first second". The sort must be stable to keep that.
    const QString before = paths(arrays);
    arrays.sortByKey();
    QCOMPARE(paths(arrays), before);
    checkParallel(arrays);
}

QTEST_GUILESS_MAIN(TestIndexArrays)
#include "tst_index_arrays.moc"
