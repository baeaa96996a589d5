/*
 * Checks that DetailsTableModel can take a saved note through replaceEntry(), or a changed list
 * through updateInPlace(), and end with the rows a fresh fill() would give. Apart from the test of
 * refused calls, each test makes its change twice: on the model under test, and on a plain list
 * that fills a second model for comparison. Signal spies and held indexes show that views hear of
 * changed rows, without a reset or moved rows. The last test compares two windows pixel by pixel.
 */
#include "core/browser/DetailsColumn.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/DetailsTreeView.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <vector>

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
        // Entry 0 is from 23:00 and entry 1 from 22:00; entries 2 and 3 both get 21:00, and entry
        // 4 goes on at 19:00. The equal pair makes the query order matter where dates cannot
        // decide. Written year first, the dates sort correctly as text.
        entry->ModDateNum = newest.addSecs(-3600 * (i == 3 ? 2 : i)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        entry->CreationDateNum = entry->ModDateNum;
        list.append(entry);
    }
    return list;
}

// The lists compare shared pointers, so equality means the very same entry objects in the same
// order, and not just equal contents.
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
    void heldIndexesKeepTheirPlaces_data();
    void heldIndexesKeepTheirPlaces();
    void aLongWayShowsAsAFillShowsIt_data();
    void aLongWayShowsAsAFillShowsIt();
};

// In the row with 8 and 2, the new date equals that of entries 2 and 3, so three entries share
// 21:00 and only the query order can rank them. The rows of 600 make the entry pass hundreds of
// others, whichever way the table is sorted.
void TestDetailsReplace::aReplacedEntryGivesTheFillsRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("saved"); // the saved note's place in the query
    QTest::addColumn<int>("place"); // its new entry's place, counted without it
    QTest::addColumn<QString>("modified"); // the new entry's date; "" keeps it
    QTest::addColumn<int>("direction");
    // clang-format off
    const struct { const char* name; int count; int saved; int place; const char* modified; } rows[] = {
        {"saved in its place",               10,  4,   4,   ""},
        {"a short way to the newest end",    10,  7,   7,   "2024-05-11 08:00:00"},
        {"to another place in the query",    10,  6,   1,   "2024-05-11 08:00:00"},
        {"onto another note's date",         10,  8,   2,   "2024-05-10 21:00:00"},
        {"a long way to the newest end",     600, 500, 500, "2024-05-11 08:00:00"},
        {"a long way to the oldest end",     600, 20,  20,  "2023-01-01 00:00:00"},
    };
    // clang-format on
    for (const auto& row : rows) {
        for (int direction : { -1, 1 }) {
            QTest::addRow("%s, %s", row.name, direction == -1 ? "newest first" : "oldest first")
                << row.count << row.saved << row.place << QString::fromLatin1(row.modified) << direction;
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
    const QList<dObjectPtr> before = entries(count);
    // A copy, so the old entry keeps its date and stays in the first list; the new one shares its
    // path and ID.
    auto renewed = std::make_shared<dObject>(*before.at(saved));
    if (!modified.isEmpty()) {
        renewed->ModDateNum = modified;
    }
    QList<dObjectPtr> after = before;
    // Taken out before the insert, which gives place its meaning: from 6 to 1 puts the new entry
    // between entries 0 and 1.
    after.removeAt(saved);
    after.insert(place, renewed);

    DetailsTableModel model;
    model.setClock([] { return s_today; });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fill(before, direction, DetailsColumn::DateKey);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const int oldRow = model.rowOfPath(renewed->Path);
    const int row = model.replaceEntry(before.at(saved), renewed, place);

    DetailsTableModel filled;
    filled.setClock([] { return s_today; });
    filled.fill(after, direction, DetailsColumn::DateKey);
    QCOMPARE(rowEntries(model), rowEntries(filled));
    QCOMPARE(row, filled.rowOfPath(renewed->Path));
    QCOMPARE(resets.count(), 0);
    // However far the row goes, the views hear of the rows between changing.
    QCOMPARE(moved.count(), 0);
    QCOMPARE(changed.count(), 1);
    // One signal covers all rows from the old place to the new. On the long way to the newest end,
    // newest first, the entry goes from row 500 to row 0, and everything from 0 to 500 has shifted
    // or changed.
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.index(std::min(row, oldRow), 0));
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), model.index(std::max(row, oldRow), model.columnCount() - 1));
    QVERIFY(model.isSortedBy(DetailsColumn::DateKey, direction));
    // Looks at 20 rows of 600, or at each of 10: there count / 20 is 0, and max() keeps the loop
    // moving. The lookups by path and ID have to follow the rows that shifted.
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

// replaceEntry() works only on rows in the date order of a fill. After a sort by another column it
// answers -1 and leaves the rows as they are, and likewise for an entry it does not hold or a
// place out of range.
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
    // Without the replaced entry nine remain, so 0 to 9 are the valid places and 10 is the first
    // beyond them.
    QCOMPARE(model.replaceEntry(before.at(3), renewed, 10), -1);
    QCOMPARE(rowEntries(model), filled);
}

void TestDetailsReplace::heldIndexesKeepTheirPlaces_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("direction");
    const char* const changes[]
        = { "saved far down", "saved near the top", "refill, a note gone", "refill, a note come" };
    for (const char* change : changes) {
        for (int direction : { -1, 1 }) {
            QTest::addRow("%s, %s", change, direction == -1 ? "newest first" : "oldest first")
                << QString::fromLatin1(change) << direction;
        }
    }
}

// A screen reader that read the whole table holds a persistent index for
// every cell: a save or a refill tells the views by place, so each stays on
// its cell (and reads what the row shows now) or goes with its row at the end.
void TestDetailsReplace::heldIndexesKeepTheirPlaces()
{
    QFETCH(QString, change);
    QFETCH(int, direction);
    constexpr int kCount = 600;
    const QList<dObjectPtr> before = entries(kCount);
    QList<dObjectPtr> after = before;
    DetailsTableModel model;
    model.setClock([] { return s_today; });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fill(before, direction, DetailsColumn::DateKey);
    // Filled row by row, so with c columns the index at position i belongs to row i / c and column
    // i % c; the loop at the end relies on this.
    std::vector<QPersistentModelIndex> held;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            held.emplace_back(model.index(row, column));
        }
    }
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    if (change.startsWith(QLatin1String("saved"))) {
        const int saved = change == QLatin1String("saved far down") ? 450 : 3;
        auto renewed = std::make_shared<dObject>(*before.at(saved));
        renewed->ModDateNum = QStringLiteral("2024-05-11 08:00:00");
        after.removeAt(saved);
        after.insert(0, renewed);
        QVERIFY(model.replaceEntry(before.at(saved), renewed, 0) >= 0);
    } else {
        if (change == QLatin1String("refill, a note gone")) {
            after.removeAt(200);
        } else {
            auto fresh = std::make_shared<dObject>(*before.at(300));
            fresh->Path = QStringLiteral(":Cat:Title:fresh.Quillmo");
            // Half past ten lies between entry 0 at 23:00 and entry 1 at 22:00, so place 1 in the
            // query agrees with the date.
            fresh->ModDateNum = QStringLiteral("2024-05-10 22:30:00");
            after.insert(1, fresh);
        }
        QVERIFY(model.updateInPlace(after, direction, DetailsColumn::DateKey));
    }

    DetailsTableModel filled;
    filled.setClock([] { return s_today; });
    filled.fill(after, direction, DetailsColumn::DateKey);
    QCOMPARE(rowEntries(model), rowEntries(filled));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(resets.count(), 0);
    // Rows come and go at the end only.
    for (const QList<QVariant>& signal : std::as_const(removed)) {
        // Argument 1 is the first row removed. When 600 rows become 599 it must be 599, the
        // present count: the rows after the lost note take over their neighbours' contents and the
        // last row goes.
        QCOMPARE(signal.at(1).toInt(), model.rowCount());
    }
    for (const QList<QVariant>& signal : std::as_const(inserted)) {
        QCOMPARE(signal.at(2).toInt(), model.rowCount() - 1);
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
        const int row = int(i) / model.columnCount();
        const int column = int(i) % model.columnCount();
        // Reached only when the refill dropped a note: the indexes held on the old last row must
        // have become invalid.
        if (row >= model.rowCount()) {
            QVERIFY(!held[i].isValid());
            continue;
        }
        QCOMPARE(held[i].row(), row);
        QCOMPARE(held[i].column(), column);
        QCOMPARE(held[i].data(DetailsTableModel::RawValueRole),
                 model.index(row, column).data(DetailsTableModel::RawValueRole));
    }
}

// The entry goes to row 0 from row 500 or row 12. Seen from row 250, the renewed note itself stays
// out of sight, and what changes is that each row in view now shows the entry that stood one row
// higher.
void TestDetailsReplace::aLongWayShowsAsAFillShowsIt_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("scrolledTo"); // the row at the top of the view
    QTest::newRow("to the top, seen from the top") << 500 << 0;
    QTest::newRow("to the top, seen from the middle") << 500 << 250;
    QTest::newRow("a short way") << 12 << 0;
}

// The table's view repaints a long run of changed rows as a fill of the same
// rows paints them: what reaches the screen (the window's backing store, not
// a fresh rendering) is the same.
void TestDetailsReplace::aLongWayShowsAsAFillShowsIt()
{
    QFETCH(int, saved);
    QFETCH(int, scrolledTo);
    const QList<dObjectPtr> before = entries(600);
    auto renewed = std::make_shared<dObject>(*before.at(saved));
    renewed->ModDateNum = QStringLiteral("2024-05-11 08:00:00");
    renewed->DisplayName = QStringLiteral("renewed");
    QList<dObjectPtr> after = before;
    after.removeAt(saved);
    after.insert(0, renewed);

    const auto shown = [](DetailsTableModel& model, DetailsTreeView& view) {
        model.setClock([] { return s_today; });
        view.setUniformRowHeights(true);
        view.setRootIsDecorated(false);
        view.setModel(&model);
        view.resize(500, 300);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    };
    const auto onScreen = [](QWidget& window) { return window.screen()->grabWindow(window.winId()).toImage(); };
    // The fill's rows first, so that the window under test is shown last and
    // nothing repaints it but its own change.
    DetailsTableModel filledModel;
    DetailsTreeView filled;
    filledModel.fill(after, -1, DetailsColumn::DateKey);
    QVERIFY(shown(filledModel, filled));
    filled.scrollTo(filledModel.index(scrolledTo, 0), QAbstractItemView::PositionAtTop);
    DetailsTableModel model;
    DetailsTreeView view;
    model.fill(before, -1, DetailsColumn::DateKey);
    QVERIFY(shown(model, view));
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.scrollTo(model.index(scrolledTo, 0), QAbstractItemView::PositionAtTop);
    // Lets the painting left over from the scroll finish, so that the picture taken next is of a
    // settled window.
    QTest::qWait(50);
    const QImage old = onScreen(view);
    QVERIFY(model.replaceEntry(before.at(saved), renewed, 0) >= 0);
    // The repaint comes through the event loop after replaceEntry() has returned, so the
    // comparison is tried again until it holds or times out.
    QTRY_COMPARE(onScreen(view), onScreen(filled));
    // Without this, a replacement that changed nothing on screen could pass if both windows had
    // looked alike from the start.
    QVERIFY(onScreen(view) != old);
}

QTEST_MAIN(TestDetailsReplace)
#include "tst_detailsreplace.moc"
