#include "core/index/IndexEntryBuilder.h"
#include "core/index/IndexingArrays.h"
#include "core/mainwin/SavedRowPlace.h"

#include <QTest>

namespace {

IndexingArrays::Item entryOf(const QString& spec)
{
    // "status/category/title/path"
    const QStringList f = spec.split(QLatin1Char('/'));
    const auto [entry, record] = IndexEntryBlock::make();
    entry->Status = f.at(0).toInt();
    entry->cName = f.at(1);
    entry->tName = f.at(2);
    entry->Path = f.at(3);
    return { entry, record };
}

} // namespace

class TestSavedRowPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeAsAQueryGivesIt_data();
    void placeAsAQueryGivesIt();
};

void TestSavedRowPlace::placeAsAQueryGivesIt_data()
{
    QTest::addColumn<QString>("index"); // entries filed in this order, "," between them
    QTest::addColumn<QString>("shown"); // paths of the rows shown, taken in the index's order
    QTest::addColumn<QString>("stale"); // a shown entry taken out of the index since, or ""
    QTest::addColumn<QString>("saved"); // path of the saved note's old entry
    QTest::addColumn<QString>("after"); // the new entry
    QTest::addColumn<int>("place"); // -1: only a query can tell
    // clang-format off
    QTest::newRow("same key: first of its group")
        << "0/A/T/a1,0/A/T/a2,0/A/T/a3,0/B/T/b1" << "a1 a2 a3 b1" << "" << "a3" << "0/A/T/a3" << 0;
    QTest::newRow("status moves it behind the others")
        << "0/A/T/a1,0/A/T/a2,0/B/T/b1"           << "a1 a2 b1"    << "" << "a1" << "1/A/T/a1" << 2;
    QTest::newRow("among rows a filter kept")
        << "0/A/T/a1,0/B/T/b1,0/B/U/b2,0/C/T/c1" << "a1 b2 c1"    << "" << "b2" << "0/B/U/b2" << 1;
    QTest::newRow("a row gone from the index")
        << "0/A/T/a1,0/B/T/b1,0/C/T/c1,0/D/T/d1"  << "a1 b1 c1 d1" << "c1" << "b1" << "0/B/T/b1" << -1;
    QTest::newRow("saved note not shown")
        << "0/A/T/a1,0/B/T/b1"                    << "a1"          << "" << "b1" << "0/B/T/b1" << -1;
    // clang-format on
}

void TestSavedRowPlace::placeAsAQueryGivesIt()
{
    QFETCH(QString, index);
    QFETCH(QString, shown);
    QFETCH(QString, stale);
    QFETCH(QString, saved);
    QFETCH(QString, after);
    QFETCH(int, place);

    IndexingArrays arrays;
    QHash<QString, dObjectPtr> byPath;
    for (const QString& spec : index.split(QLatin1Char(','))) {
        const auto [entry, record] = entryOf(spec);
        arrays.insert(entry, record);
        byPath.insert(entry->Path, entry);
    }
    const QStringList shownPaths = shown.split(QLatin1Char(' '));
    QList<dObjectPtr> rows;
    for (const dObjectPtr& entry : arrays.dList()) {
        if (shownPaths.contains(entry->Path)) {
            rows.append(entry);
        }
    }
    if (!stale.isEmpty()) {
        arrays.removeAt(arrays.positionOf(byPath.value(stale).get()));
    }
    // As a save does it: the old entry out, the new one filed.
    const dObjectPtr before = byPath.value(saved);
    const auto [renewed, renewedRecord] = entryOf(after);
    if (arrays.positionOf(before.get()) >= 0) {
        arrays.removeAt(arrays.positionOf(before.get()));
    }
    arrays.insert(renewed, renewedRecord);
    QCOMPARE(int(SavedRowPlace::of(arrays, rows, before, renewed)), place);
}

QTEST_GUILESS_MAIN(TestSavedRowPlace)
#include "tst_savedrowplace.moc"
