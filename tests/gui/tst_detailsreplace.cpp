#include "core/browser/DetailsColumn.h"
#include "gui/browser/DetailsTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDate s_today(2024, 5, 10);

// count entries in query order, each an hour older than the one before,
// except that entry 2 and entry 3 share a date.
QList<dObjectPtr> entries(int count)
{
    QList<dObjectPtr> list;
    const QDateTime newest(s_today, QTime(23, 0));
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_shared<dObject>();
        entry->ID = i + 1;
        entry->Path = QStringLiteral(":Cat:Title:note%1.Quillmo").arg(i);
        entry->DisplayName = QStringLiteral("note%1").arg(i);
        entry->ModDateNum = newest.addSecs(-3600 * (i == 3 ? 2 : i)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        entry->CreationDateNum = entry->ModDateNum;
        list.append(entry);
    }
    return list;
}

QList<dObjectPtr> rowEntries(const DetailsTableModel& model)
{
    QList<dObjectPtr> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.append(model.entryAt(row));
    }
    return rows;
}

} // namespace

class TestDetailsReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aReplacedEntryGivesTheFillsRows_data();
    void aReplacedEntryGivesTheFillsRows();
    void aReplacedEntryNeedsAFillsDateOrder();
};

void TestDetailsReplace::aReplacedEntryGivesTheFillsRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("saved"); // the saved note's place in the query
    QTest::addColumn<int>("place"); // its new entry's place, counted without it
    QTest::addColumn<QString>("modified"); // the new entry's date; "" keeps it
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("moves"); // told as a move rather than a change
    // clang-format off
    const struct { const char* name; int count; int saved; int place; const char* modified; bool moves; } rows[] = {
        {"saved in its place",               10,  4,   4,   "",                    false},
        {"a short way to the newest end",    10,  7,   7,   "2024-05-11 08:00:00", false},
        {"to another place in the query",    10,  6,   1,   "2024-05-11 08:00:00", false},
        {"onto another note's date",         10,  8,   2,   "2024-05-10 21:00:00", false},
        {"a long way to the newest end",     600, 500, 500, "2024-05-11 08:00:00", true},
        {"a long way to the oldest end",     600, 20,  20,  "2023-01-01 00:00:00", true},
    };
    // clang-format on
    for (const auto& row : rows) {
        for (int direction : { -1, 1 }) {
            QTest::addRow("%s, %s", row.name, direction == -1 ? "newest first" : "oldest first")
                << row.count << row.saved << row.place << QString::fromLatin1(row.modified) << direction << row.moves;
        }
    }
}

void TestDetailsReplace::aReplacedEntryGivesTheFillsRows()
{
    QFETCH(int, count);
    QFETCH(int, saved);
    QFETCH(int, place);
    QFETCH(QString, modified);
    QFETCH(int, direction);
    QFETCH(bool, moves);
    const QList<dObjectPtr> before = entries(count);
    auto renewed = std::make_shared<dObject>(*before.at(saved));
    if (!modified.isEmpty()) {
        renewed->ModDateNum = modified;
    }
    QList<dObjectPtr> after = before;
    after.removeAt(saved);
    after.insert(place, renewed);

    DetailsTableModel model;
    model.setClock([] { return s_today; });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fill(before, direction, DetailsColumn::DateKey);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    const int row = model.replaceEntry(before.at(saved), renewed, place);

    DetailsTableModel filled;
    filled.setClock([] { return s_today; });
    filled.fill(after, direction, DetailsColumn::DateKey);
    QCOMPARE(rowEntries(model), rowEntries(filled));
    QCOMPARE(row, filled.rowOfPath(renewed->Path));
    QCOMPARE(resets.count(), 0);
    // Only a long way is worth the view's relayout of every row.
    QCOMPARE(moved.count(), moves ? 1 : 0);
    QVERIFY(model.isSortedBy(DetailsColumn::DateKey, direction));
    for (int r = 0; r < model.rowCount(); r += std::max(1, count / 20)) {
        QCOMPARE(model.rowOfPath(model.entryAt(r)->Path), r);
        QCOMPARE(model.rowOfId(model.entryAt(r)->ID), r);
    }
    // A second save from there still finds its way.
    auto again = std::make_shared<dObject>(*renewed);
    again->ModDateNum = QStringLiteral("2024-05-12 08:00:00");
    QCOMPARE(model.replaceEntry(renewed, again, 0) >= 0, true);
    after.removeAt(place);
    after.insert(0, again);
    filled.fill(after, direction, DetailsColumn::DateKey);
    QCOMPARE(rowEntries(model), rowEntries(filled));
}

void TestDetailsReplace::aReplacedEntryNeedsAFillsDateOrder()
{
    const QList<dObjectPtr> before = entries(10);
    auto renewed = std::make_shared<dObject>(*before.at(3));
    DetailsTableModel model;
    model.fill(before, -1, DetailsColumn::DateKey);
    model.sort(DetailsColumn::Path, Qt::AscendingOrder);
    const QList<dObjectPtr> sorted = rowEntries(model);
    QCOMPARE(model.replaceEntry(before.at(3), renewed, 3), -1);
    QCOMPARE(rowEntries(model), sorted);
    model.fill(before, -1, DetailsColumn::DateKey);
    const QList<dObjectPtr> filled = rowEntries(model);
    // An entry not shown, or a place past the end.
    QCOMPARE(model.replaceEntry(renewed, before.at(3), 3), -1);
    QCOMPARE(model.replaceEntry(before.at(3), renewed, 10), -1);
    QCOMPARE(rowEntries(model), filled);
}

QTEST_MAIN(TestDetailsReplace)
#include "tst_detailsreplace.moc"
