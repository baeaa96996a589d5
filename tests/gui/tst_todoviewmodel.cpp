#include "core/browser/DetailsColumn.h"
#include "core/browser/ToDoViewGroups.h"
#include "core/browser/ToDoViewSort.h"
#include "core/index/dObject.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/ToDoViewModel.h"
#include "support/ToDoEntries.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

namespace {

// Pinned so that the entries keep their groups whatever day the test runs: 3/10/2026 is Today and
// 3/11/2026 is Tomorrow.
const QDate kToday(2026, 3, 10);

// Two to-dos today, one tomorrow, one without a date.
QList<hdObject> groups()
{
    // The dateless entry stands between the two of today, so build() has to gather call and pay
    // under one group and put later last.
    return ToDoViewGroups::build({ toDoEntry("call", "3/10/2026", false, "Low"),
                                   toDoEntry("later", ""),
                                   toDoEntry("pay", "3/10/2026", true, "High"),
                                   toDoEntry("mow", "3/11/2026", false, "High") },
                                 kToday);
}

// Turns the visible rows into text, with "> " before a group row and two spaces before a to-do, so
// one comparison checks order, kind and folding together.
QStringList column0(const ToDoViewModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.append((model.isGroupRow(row) ? QStringLiteral("> ") : QStringLiteral("  ")) + model.cellText(row, 0));
    }
    return rows;
}

} // namespace

class TestToDoViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillLaysOutGroupsAndToDos();
    void collapsedGroupsStayCollapsedOnRefill();
    void expandAndCollapseAll();
    void cellsOfBothKindsOfRow();
    void sortingKeepsGroupsInDateOrder();
    void toDosAreFoundByTheirNoteAndPlace();
};

void TestToDoViewModel::fillLaysOutGroupsAndToDos()
{
    ToDoViewModel model;
    // Declared after the model so that it is destroyed first. In QtTest mode a broken model rule,
    // such as a row count that disagrees with the insert signals, fails the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fill(groups(), {});
    QCOMPARE(column0(model),
             QStringList({ "> Today", "  call", "  pay", "> Tomorrow", "  mow", "> No Due Date", "  later" }));
    QVERIFY(model.isExpanded(0));
    // Row 1 is a to-do, which counts as not expanded although its group is open.
    QVERIFY(!model.isExpanded(1));
    // A to-do row answers with the label of its group: row 2 is pay, under Today.
    QCOMPARE(model.groupLabel(2), QString("Today"));
    QVERIFY(!model.entryAt(0));
    QCOMPARE(model.toDoEntryAt(1)->toDoDisplayName, QString("call"));
    // Labels match in any letter case, and an absent group gives -1.
    QCOMPARE(model.rowOfGroup("tomorrow"), 3);
    QCOMPARE(model.rowOfGroup("Yesterday"), -1);

    model.fill({}, {});
    QCOMPARE(model.rowCount(), 0);
    model.setAllExpanded(true); // nothing to expand: nothing happens
    QCOMPARE(model.rowCount(), 0);
}

void TestToDoViewModel::collapsedGroupsStayCollapsedOnRefill()
{
    ToDoViewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy collapsed(&model, &ToDoViewModel::groupCollapsed);
    QSignalSpy expanded(&model, &ToDoViewModel::groupExpanded);
    model.fill(groups(), {});
    // Folding Today takes call and pay out, so Tomorrow moves from row 3 to row 1, the row folded
    // next.
    model.collapse(0);
    QCOMPARE(collapsed.size(), 1);
    QCOMPARE(collapsed.first().first().toString(), QString("Today"));
    QCOMPARE(column0(model), QStringList({ "> Today", "> Tomorrow", "  mow", "> No Due Date", "  later" }));
    model.collapse(1); // a folder row of a collapsed group is not collapsed twice
    QCOMPARE(collapsed.size(), 2);
    model.collapse(1);
    QCOMPARE(collapsed.size(), 2);

    // The window keeps the labels; a refill takes them, in any letter case.
    model.fill(groups(), { "today", "Tomorrow" });
    QCOMPARE(column0(model), QStringList({ "> Today", "> Tomorrow", "> No Due Date", "  later" }));
    // Opening Tomorrow at row 1 brings mow in as row 2, the to-do row tried below.
    model.expand(1);
    QCOMPARE(expanded.size(), 1);
    QCOMPARE(column0(model), QStringList({ "> Today", "> Tomorrow", "  mow", "> No Due Date", "  later" }));
    model.expand(2); // a to-do row: nothing
    QCOMPARE(expanded.size(), 1);
}

void TestToDoViewModel::expandAndCollapseAll()
{
    ToDoViewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // One group starts folded, so folding all meets both states. The 7 rows at the end are 3
    // groups and 4 to-dos.
    model.fill(groups(), { "Tomorrow" });
    model.setAllExpanded(false);
    QCOMPARE(column0(model), QStringList({ "> Today", "> Tomorrow", "> No Due Date" }));
    model.setAllExpanded(true);
    QCOMPARE(model.rowCount(), 7);
}

void TestToDoViewModel::cellsOfBothKindsOfRow()
{
    ToDoViewModel model;
    // With all groups open the rows are 0 Today, 1 call, 2 pay, 3 Tomorrow, 4 mow, 5 No Due Date
    // and 6 later; the numbers below rely on this.
    model.fill(groups(), {});
    const auto cell
        = [&](int row, int column, int role = Qt::DisplayRole) { return model.data(model.index(row, column), role); };
    // A folder row: its label, and an empty path that tells it apart.
    QCOMPARE(cell(0, DetailsColumn::DueDateOrText).toString(), QString("Today"));
    QVERIFY(cell(0, DetailsColumn::ToDoPath).toString().isEmpty());
    // An invalid value, unlike Unchecked, makes a view draw no check box at all.
    QVERIFY(!cell(0, DetailsColumn::Done, Qt::CheckStateRole).isValid());
    // Its triangle shows whether its to-dos show; a to-do row has none.
    const QImage open = cell(0, 0, Qt::DecorationRole).value<QPixmap>().toImage();
    model.collapse(0);
    const QImage folded = cell(0, 0, Qt::DecorationRole).value<QPixmap>().toImage();
    QVERIFY(!open.isNull() && !folded.isNull() && open != folded);
    // Opened again so that rows 1, 2 and 6 below mean the same to-dos as after the fill.
    model.expand(0);
    QVERIFY(!cell(1, 0, Qt::DecorationRole).isValid());
    QVERIFY(cell(0, 0, DetailsTableModel::ToDoViewRole).toBool());
    // "pay": done, high priority.
    QCOMPARE(cell(2, DetailsColumn::Done, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(cell(1, DetailsColumn::Done, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(cell(2, DetailsColumn::Priority).toString(), QString("•••"));
    QCOMPARE(cell(2, DetailsColumn::ToDoPath).toString(), QString("Work:Plans:pay.Quillmo"));
    QCOMPARE(cell(2, DetailsColumn::DueKey).toString(), QString("2026-03-10"));
    // A to-do without a date gets a far-off key, so as text it sorts after 2026-03-10 and other
    // ordinary dates.
    QCOMPARE(cell(6, DetailsColumn::DueKey).toString(), QString("9999-01-01"));
    QCOMPARE(cell(2, DetailsColumn::DueDateOrText, Qt::ToolTipRole).toString(), QString("pay"));
    model.setShowHelpTags(false);
    QVERIFY(!cell(2, DetailsColumn::DueDateOrText, Qt::ToolTipRole).isValid());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Due Date/To-Do Text"));
}

void TestToDoViewModel::sortingKeepsGroupsInDateOrder()
{
    // A fill's rows are already in the first order, so sorting by it again is skipped.
    const QList<hdObject> built = groups();
    // sort() works in place, so it gets a copy and built keeps the order to compare with.
    QList<hdObject> sorted = built;
    ToDoViewSort::sort(sorted, ToDoSortOrder::StatusDuePriority);
    for (int group = 0; group < built.size(); ++group) {
        QCOMPARE(sorted.at(group).dItems, built.at(group).dItems);
    }
    ToDoViewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The last group starts folded and has to stay so through both sorts, which is why later is
    // missing from the expected rows.
    model.fill(groups(), { "No Due Date" });
    model.sortToDos(ToDoSortOrder::TextOnly);
    QCOMPARE(column0(model), QStringList({ "> Today", "  call", "  pay", "> Tomorrow", "  mow", "> No Due Date" }));
    // A kept index (the table's selection) follows its to-do.
    const QPersistentModelIndex selected = model.index(1, DetailsColumn::Priority);
    QCOMPARE(model.cellText(selected.row(), 0), QString("call"));
    // High comes before Low, so pay overtakes call and call moves from row 1 to row 2.
    model.sortToDos(ToDoSortOrder::PriorityOnly);
    QCOMPARE(column0(model), QStringList({ "> Today", "  pay", "  call", "> Tomorrow", "  mow", "> No Due Date" }));
    QCOMPARE(selected.row(), 2);
    QCOMPARE(selected.column(), int(DetailsColumn::Priority));
    QCOMPARE(model.sortOrder(), ToDoSortOrder::PriorityOnly);
}

void TestToDoViewModel::toDosAreFoundByTheirNoteAndPlace()
{
    // Three to-dos alike in text and day: two of note A, one of note B.
    const auto of = [](const QString& path, int position, const QString& priority) {
        // Text and day are the same for all three, which leaves the priority as the mark by which
        // rowOf tells them apart.
        ToDoEntryPtr entry = toDoEntry("call", "3/10/2026", false, priority);
        entry->Path = path;
        entry->toDoPosition = position;
        return entry;
    };
    const QString a = QStringLiteral(":Work:A.Quillmo");
    const QString b = QStringLiteral(":Work:B.Quillmo");
    const QList<ToDoEntryPtr> built = { of(a, 0, "Low"), of(b, 0, "Medium"), of(a, 1, "High") };
    ToDoViewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Copies the pointers into a list of the base type that build() takes. The entries themselves
    // stay shared with built, which the last check of this test relies on.
    model.fill(ToDoViewGroups::build(QList<dObjectPtr>(built.cbegin(), built.cend()), kToday), {});
    const auto rowOf = [&](const ToDoEntryPtr& entry) {
        for (int row = 0; row < model.rowCount(); ++row) {
            const ToDoEntryPtr shown = model.toDoEntryAt(row);
            // A group row has no to-do entry, hence the null test first.
            if (shown && shown->toDoPriority == entry->toDoPriority) {
                return row;
            }
        }
        return -1;
    };
    // Re-sorted, each row is found by its note and place, never by its text.
    model.sortToDos(ToDoSortOrder::PriorityOnly);
    // The path matches without its leading colon and in any letter case.
    QCOMPARE(model.rowOfToDo(QStringLiteral("work:a.quillmo"), 1), rowOf(built.at(2)));
    QCOMPARE(model.rowOfToDo(a, 0), rowOf(built.at(0)));
    QCOMPARE(model.rowOfToDo(b, 0), rowOf(built.at(1)));
    QCOMPARE(model.rowOfToDo(b, 1), -1);
    const ToDoRow row = model.toDoRow(rowOf(built.at(2)));
    QCOMPARE(row.notePath, a);
    QCOMPARE(row.position, 1);

    // A's first to-do leaves the note: its row goes, and A's second takes its place.
    model.removeToDos(a, { 0 });
    QCOMPARE(rowOf(built.at(0)), -1);
    QCOMPARE(model.rowOfToDo(a, 0), rowOf(built.at(2)));
    QCOMPARE(model.rowOfToDo(a, 1), -1);
    QCOMPARE(model.rowOfToDo(b, 0), rowOf(built.at(1)));
    // Group rows are not counted, so the Today row above the two to-dos adds nothing.
    QCOMPARE(model.toDoRowCount(), 2);
    // The index's entries are read, never changed.
    QCOMPARE(built.at(2)->toDoPosition, 1);
}

// Supplies a main() with an application object, which the pixmaps read in cellsOfBothKindsOfRow
// need.
QTEST_MAIN(TestToDoViewModel)
#include "tst_todoviewmodel.moc"
