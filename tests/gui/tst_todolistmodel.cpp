/*
 * Checks a to-do list model through ticking, sorting, removing and editing its rows. The filler
 * turns to-do objects into the cells the model is given, and the tests read them back by named
 * column. Signal spies separate the user's changes, which are announced, from refused ones and
 * those made by code. A model tester runs alongside to catch rows that change without the proper
 * model signals.
 */
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListFiller.h"
#include "gui/browser/ToDoListModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Going through the filler keeps the order of the cells out of these tests. The rows differ just
// in the four values passed in; the remaining arguments are the same for each.
QStringList row(const QString& text, bool done, const QString& priority, const QString& due)
{
    ToDoObject toDo;
    toDo.todoText = text;
    toDo.status = done;
    toDo.priority = priority;
    toDo.dueDate = due;
    return ToDoListFiller::rowOf(toDo, 0, QStringLiteral("Work/Plan.xml"));
}

QStringList texts(const ToDoListModel& model)
{
    QStringList result;
    for (int r = 0; r < model.rowCount(); ++r) {
        result.append(model.cell(r, ToDoListCell::Text));
    }
    return result;
}

} // namespace

class TestToDoListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ticksAreTheUsersAndCanBeTurnedBack();
    void sortMovesTheSelectionWithItsToDos();
    void removingRows();
    void textEditsInPlaceOnlyWhenAllowed();
};

void TestToDoListModel::ticksAreTheUsersAndCanBeTurnedBack()
{
    ToDoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows({ row("call", false, "Low", "3/7/2009"), row("pay", true, "", "") });
    QCOMPARE(model.columnCount(), ToDoListCell::kCount);
    QCOMPARE(model.data(model.index(1, ToDoListCell::Check), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // The default role is the display role: the tick cell has no text to show beside its box.
    QVERIFY(!model.data(model.index(0, ToDoListCell::Check)).isValid());
    QVERIFY(model.flags(model.index(0, ToDoListCell::Check)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(model.index(0, ToDoListCell::Text)) & Qt::ItemIsEditable));

    QSignalSpy ticks(&model, &ToDoListModel::doneToggled);
    QVERIFY(model.setData(model.index(0, ToDoListCell::Check), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(ticks.size(), 1);
    QCOMPARE(ticks.at(0).at(0).toInt(), 0);
    QCOMPARE(ticks.at(0).at(1).toBool(), true);
    // The state is held as a word in the Done column, while the box is shown and set through the
    // Check column.
    QCOMPARE(model.cell(0, ToDoListCell::Done), QStringLiteral("true"));

    // The same state again, a text cell, or a box turned back by code: no tick.
    QVERIFY(!model.setData(model.index(0, ToDoListCell::Check), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!model.setData(model.index(0, ToDoListCell::Text), Qt::Unchecked, Qt::CheckStateRole));
    // Code can turn a box back without doneToggled being sent, so a slot on that signal may call
    // setDone() without setting itself off again.
    model.setDone(0, false);
    QCOMPARE(ticks.size(), 1);
    QCOMPARE(model.data(model.index(0, ToDoListCell::Check), Qt::CheckStateRole).value<Qt::CheckState>(),
             Qt::Unchecked);
}

void TestToDoListModel::sortMovesTheSelectionWithItsToDos()
{
    ToDoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(
        { row("b low", false, "Low", ""), row("a done", true, "High", ""), row("c high", false, "High", "") });
    // The selection model follows its rows only if the sort moves the model's persistent indexes
    // along with them. A model reset would clear the selection instead.
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    model.sortRows(ToDoSortOrder::StatusPriorityDue);
    // Status counts before priority: "a done" goes last although it is High, and of the two open
    // ones High comes before Low. The selected "b low" moves from row 0 to row 1.
    QCOMPARE(texts(model), QStringList({ "c high", "b low", "a done" }));
    QVERIFY(!model.cell(0, ToDoListCell::SortKey).isEmpty());
    QCOMPARE(selection.selectedRows().size(), 1);
    QCOMPARE(selection.selectedRows().at(0).row(), 1);

    model.sortRows(ToDoSortOrder::TextOnly);
    QCOMPARE(texts(model), QStringList({ "a done", "b low", "c high" }));
    // By text alone "b low" is in the middle again, so the selected row is still 1 although the
    // rows around it have changed places.
    QCOMPARE(selection.selectedRows().at(0).row(), 1);
}

void TestToDoListModel::removingRows()
{
    ToDoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows({ row("one", false, "", ""), row("two", false, "", ""), row("three", false, "", "") });
    // Rows 2 and 3 are asked for, but row 2 is the last. Nothing may be removed, not even the row
    // that exists; the texts compared below would show it.
    QVERIFY(!model.removeRows(2, 2));
    QVERIFY(model.removeRows(1, 1));
    QCOMPARE(texts(model), QStringList({ "one", "three" }));
    model.appendRow({ QString(), QString(), QStringLiteral("four") });
    // The appended row was given three cells and must be filled up to the full width, so that each
    // column can be read.
    QCOMPARE(model.rowCells(2).size(), ToDoListCell::kCount);
    // There is no row 5; cell() answers with an empty string.
    QCOMPARE(model.cell(5, ToDoListCell::Text), QString());
}

void TestToDoListModel::textEditsInPlaceOnlyWhenAllowed()
{
    ToDoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows({ row("call", false, "Low", "3/7/2009") });
    QSignalSpy edits(&model, &ToDoListModel::textEdited);
    // A plain QModelIndex may be kept through this test because no row is added, removed or moved
    // after it is taken.
    const QModelIndex text = model.index(0, ToDoListCell::Text);
    // Leaving out the editable flag only keeps views from editing; setData() has to refuse by
    // itself as well.
    QVERIFY(!model.setData(text, QStringLiteral("ring"), Qt::EditRole));
    model.setTextEditable(true);
    QVERIFY(model.flags(text) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, ToDoListCell::DueDate)) & Qt::ItemIsEditable));
    QCOMPARE(model.data(text, Qt::EditRole).toString(), QStringLiteral("call"));
    // The same text is no edit.
    QVERIFY(!model.setData(text, QStringLiteral("call"), Qt::EditRole));
    QVERIFY(model.setData(text, QStringLiteral("ring"), Qt::EditRole));
    QCOMPARE(model.cell(0, ToDoListCell::Text), QStringLiteral("ring"));
    // The spy has listened since before the first refusal, so one signal means that neither
    // refused edit was announced.
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits.at(0).at(0).toInt(), 0);
}

QTEST_MAIN(TestToDoListModel)
#include "tst_todolistmodel.moc"
