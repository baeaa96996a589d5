#include "gui/app/SelectedRows.h"

#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

class TestSelectedRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listRows_data();
    void listRows();
    void cellsCountOncePerRow();
    void noView();
};

void TestSelectedRows::listRows_data()
{
    QTest::addColumn<QList<int>>("select");
    QTest::addColumn<QList<int>>("expected");
    // clang-format off
    QTest::newRow("three rows")       << QList<int>{2, 5, 9} << QList<int>{2, 5, 9};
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
    table.selectionModel()->select(model.index(4, 0), QItemSelectionModel::Select);
    table.selectionModel()->select(model.index(4, 2), QItemSelectionModel::Select);
    table.selectionModel()->select(model.index(1, 1), QItemSelectionModel::Select);
    QCOMPARE(GetSelectedRowNumbers(&table), (QList<int> { 1, 4 }));
}

void TestSelectedRows::noView()
{
    QCOMPARE(GetSelectedRowNumbers(nullptr), QList<int> {});
    QTableView withoutModel;
    QCOMPARE(GetSelectedRowNumbers(&withoutModel), QList<int> {});
}

QTEST_MAIN(TestSelectedRows)
#include "tst_selectedrows.moc"
