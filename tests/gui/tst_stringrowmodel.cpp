/*
 * Checks a model of string rows for two things: the width at which it holds the rows it is given,
 * and which row moves it accepts. Both tests run from a data table, and each data row gets a fresh
 * model made through a small concrete subclass. A QAbstractItemModelTester is attached before the
 * first rows go in, so the model's signals and indexes are checked along with the contents
 * compared at the end.
 */
#include "gui/browser/StringRowModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// Three cells a row, shown as they stand.
class ThreeCells : public StringRowModel
{
public:
    explicit ThreeCells(LongRows longRows)
        : StringRowModel(3, longRows, nullptr)
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid index has row and column -1, which at() must not be given, so isValid() has
        // to be tested first.
        return index.isValid() && role == Qt::DisplayRole ? QVariant(rows().at(index.row()).at(index.column()))
                                                          : QVariant();
    }
};

// Empty parts are kept: "a||" gives three cells, the last two empty. An empty string still gives
// one empty cell, so a row with no cells has to be written as QStringList().
QStringList cells(const char* bar)
{
    return QString::fromLatin1(bar).split(QLatin1Char('|'));
}

} // namespace

class TestStringRowModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsHeldAtTheWidth_data();
    void rowsHeldAtTheWidth();
    void movesRefuseTheRowsOwnPlace_data();
    void movesRefuseTheRowsOwnPlace();
};

void TestStringRowModel::rowsHeldAtTheWidth_data()
{
    QTest::addColumn<StringRowModel::LongRows>("longRows");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("held");

    QTest::newRow("short row padded") << StringRowModel::LongRows::Cut << cells("a") << cells("a||");
    QTest::newRow("empty row padded") << StringRowModel::LongRows::Kept << QStringList() << cells("||");
    QTest::newRow("full row as given") << StringRowModel::LongRows::Cut << cells("a|b|c") << cells("a|b|c");
    QTest::newRow("long row cut") << StringRowModel::LongRows::Cut << cells("a|b|c|d") << cells("a|b|c");
    QTest::newRow("long row kept") << StringRowModel::LongRows::Kept << cells("a|b|c|d") << cells("a|b|c|d");
}

void TestStringRowModel::rowsHeldAtTheWidth()
{
    QFETCH(StringRowModel::LongRows, longRows);
    QFETCH(QStringList, given);
    QFETCH(QStringList, held);
    ThreeCells model(longRows);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows({ given });
    // The same row goes in by both routes, so setRows() and appendRow() must fit it to the width
    // alike.
    model.appendRow(given);
    QCOMPARE(model.rowCount(), 2);
    // The width stays at the constructor's 3 even when a kept row holds four cells.
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.rowCells(0), held);
    QCOMPARE(model.rowCells(1), held);
    // Row 2 is one past the last row and gives an empty list.
    QCOMPARE(model.rowCells(2), QStringList());
}

void TestStringRowModel::movesRefuseTheRowsOwnPlace_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("firsts");

    // The target is counted before the move and names the row the run lands in front of: a goes
    // from 0 to before row 2, which is c, giving b, a, c.
    QTest::newRow("down past the next") << 0 << 1 << 2 << true << QStringLiteral("bac");
    QTest::newRow("up to the top") << 2 << 1 << 0 << true << QStringLiteral("cab");
    QTest::newRow("two to the end") << 0 << 2 << 3 << true << QStringLiteral("cab");
    QTest::newRow("onto itself") << 1 << 1 << 1 << false << QStringLiteral("abc");
    // In front of row 2 is where row 1 already stands. beginMoveRows() refuses such a target too,
    // so the model must answer false and leave the rows alone.
    QTest::newRow("just below itself") << 1 << 1 << 2 << false << QStringLiteral("abc");
    QTest::newRow("past the end") << 0 << 1 << 4 << false << QStringLiteral("abc");
    // This asks for rows 2 and 3 while the last row is 2; the whole move is refused rather than
    // cut short.
    QTest::newRow("run past the end") << 2 << 2 << 0 << false << QStringLiteral("abc");
}

void TestStringRowModel::movesRefuseTheRowsOwnPlace()
{
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(int, to);
    QFETCH(bool, moved);
    QFETCH(QString, firsts);
    ThreeCells model(StringRowModel::LongRows::Cut);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows({ cells("a"), cells("b"), cells("c") });
    QCOMPARE(model.moveRows(QModelIndex(), from, count, QModelIndex(), to), moved);
    QString now;
    for (const QStringList& row : model.rows()) {
        now += row.at(0);
    }
    QCOMPARE(now, firsts);
}

QTEST_MAIN(TestStringRowModel)
#include "tst_stringrowmodel.moc"
