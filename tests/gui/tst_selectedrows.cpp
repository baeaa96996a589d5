/*
 * Tests GetSelectedRowNumbers, which turns a view's selection into a list of row numbers. The
 * tests build small list and table views, select through the item or the selection model, and
 * compare the result with an ascending list that names each row once. One test also derives the
 * rows from selectedIndexes() so that both ways must agree. Views with nothing to read must give
 * an empty list.
 */
#include "gui/app/SelectedRows.h"

#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <algorithm>

class TestSelectedRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the _data slot of the same name and runs it once for each data
    // row.
    void listRows_data();
    void listRows();
    void cellsCountOncePerRow();
    void asSelectedIndexesCount_data();
    void asSelectedIndexesCount();
    void noView();
};

void TestSelectedRows::listRows_data()
{
    QTest::addColumn<QList<int>>("select");
    QTest::addColumn<QList<int>>("expected");
    // clang-format off
    QTest::newRow("three rows")       << QList<int>{2, 5, 9} << QList<int>{2, 5, 9};
    // Selecting 9, 2, 5 must still give 2, 5, 9: the result follows row order, not the order of
    // picking.
    QTest::newRow("picked backwards") << QList<int>{9, 2, 5} << QList<int>{2, 5, 9};
    QTest::newRow("first and last")   << QList<int>{0, 11}   << QList<int>{0, 11};
    QTest::newRow("nothing")          << QList<int>{}        << QList<int>{};
    // clang-format on
}

void TestSelectedRows::listRows()
{
    QFETCH(QList<int>, select);
    QFETCH(QList<int>, expected);
    QListWidget list;
    list.setObjectName(QStringLiteral("DetailsTable"));
    // A list widget starts in single selection, where each setSelected(true) would replace the one
    // before and leave only the last row.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int row = 0; row < 12; ++row) {
        list.addItem(QStringLiteral("Note %1").arg(row));
    }
    for (const int row : select) {
        list.item(row)->setSelected(true);
    }
    QCOMPARE(GetSelectedRowNumbers(&list), expected);
}

void TestSelectedRows::cellsCountOncePerRow()
{
    QStandardItemModel model(6, 3);
    QTableView table;
    table.setModel(&model);
    table.setSelectionBehavior(QAbstractItemView::SelectItems);
    table.setSelectionMode(QAbstractItemView::MultiSelection);
    // Three cells are selected, two of them in row 4, so the expected list holds 4 once, and 1
    // first although it was selected last.
    table.selectionModel()->select(model.index(4, 0), QItemSelectionModel::Select);
    table.selectionModel()->select(model.index(4, 2), QItemSelectionModel::Select);
    table.selectionModel()->select(model.index(1, 1), QItemSelectionModel::Select);
    QCOMPARE(GetSelectedRowNumbers(&table), (QList<int> { 1, 4 }));
}

// Rows read from the selection's ranges are the rows of selectedIndexes():
// a row whose cells cannot be selected or are disabled does not count, a
// deselected part is left out, rows under another parent are not the view's.
void TestSelectedRows::asSelectedIndexesCount_data()
{
    // The three int columns each hold the row to change, and -1 skips that change.
    QTest::addColumn<int>("unselectable");
    QTest::addColumn<int>("disabled");
    QTest::addColumn<int>("deselected");
    QTest::addColumn<QList<int>>("expected");
    // clang-format off
    QTest::newRow("a whole range")          << -1 << -1 << -1 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("a row not selectable")   <<  2 << -1 << -1 << QList<int>{0, 1, 3, 4};
    QTest::newRow("a row disabled")         << -1 <<  3 << -1 << QList<int>{0, 1, 2, 4};
    QTest::newRow("a row deselected after") << -1 << -1 <<  1 << QList<int>{0, 2, 3, 4};
    // clang-format on
}

void TestSelectedRows::asSelectedIndexesCount()
{
    QFETCH(int, unselectable);
    QFETCH(int, disabled);
    QFETCH(int, deselected);
    QFETCH(QList<int>, expected);
    QStandardItemModel model(6, 3);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 3; ++column) {
            model.setItem(row, column, new QStandardItem(QStringLiteral("%1.%2").arg(row).arg(column)));
        }
    }
    model.item(0, 0)->appendRow(new QStandardItem(QStringLiteral("child")));
    // The flags are cleared in all three columns, since one cell left selectable and enabled would
    // keep its row in the result.
    for (int column = 0; column < 3; ++column) {
        if (unselectable >= 0) {
            model.item(unselectable, column)->setSelectable(false);
        }
        if (disabled >= 0) {
            model.item(disabled, column)->setEnabled(false);
        }
    }
    QTableView table;
    table.setModel(&model);
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    QItemSelectionModel& selection = *table.selectionModel();
    // The range includes both corners, so it covers rows 0 to 4 and row 5 stays unselected.
    selection.select(QItemSelection(model.index(0, 0), model.index(4, 2)), QItemSelectionModel::Select);
    // This child is row 0 under its parent, the same number as a top-level row, so only the parent
    // tells them apart.
    const QModelIndex child = model.index(0, 0, model.index(0, 0));
    selection.select(child, QItemSelectionModel::Select);
    if (deselected >= 0) {
        // Rows widens the single cell in column 1 to its whole row.
        selection.select(model.index(deselected, 1),
                         QItemSelectionModel::Deselect | QItemSelectionModel::Current | QItemSelectionModel::Rows);
    }
    QList<int> fromIndexes;
    for (const QModelIndex& index : selection.selectedIndexes()) {
        // A fully selected row yields three indexes, so its number is added only the first time.
        if (!index.parent().isValid() && !fromIndexes.contains(index.row())) {
            fromIndexes.append(index.row());
        }
    }
    // selectedIndexes() promises no order, while QCOMPARE on lists depends on it.
    std::sort(fromIndexes.begin(), fromIndexes.end());
    QCOMPARE(fromIndexes, expected);
    QCOMPARE(GetSelectedRowNumbers(&table), expected);
}

void TestSelectedRows::noView()
{
    QCOMPARE(GetSelectedRowNumbers(nullptr), QList<int> {});
    // A view that was never given a model has no selection model either.
    QTableView withoutModel;
    QCOMPARE(GetSelectedRowNumbers(&withoutModel), QList<int> {});
}

QTEST_MAIN(TestSelectedRows)
#include "tst_selectedrows.moc"
