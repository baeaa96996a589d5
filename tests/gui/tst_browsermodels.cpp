/*
 * Checks the models behind the browser's lists against a small index that initTestCase fills once
 * and the tests share. A query through status() or IndexQuery yields entries, a DetailsTableModel
 * is filled with them, and the resulting rows are compared by path or by entry pointer. The faster
 * routes, an update in place and a sort order kept in a cache, are held to one standard: they must
 * leave the same rows as a plain fill. Further tests cover the name lists, type-ahead, column
 * widths and the painted table.
 */
#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/browser/BrowserListCache.h"
#include "core/browser/DetailsColumn.h"
#include "core/browser/TypeAhead.h"
#include "core/index/IndexLists.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexQuery.h"
#include "gui/browser/BrowserTableDelegate.h"
#include "gui/browser/DetailsColumnSizer.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/NameListModel.h"
#include "support/BrowserFixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include <algorithm>

namespace {

// Shortens each path to its file name without the ending, so expected orders stay readable:
// "A:BD:apple.Quillmo" is cut at the last colon to "apple.Quillmo" and then at the first dot to
// "apple".
QStringList pathsInRows(const DetailsTableModel& model)
{
    QStringList paths;
    for (int row = 0; row < model.rowCount(); ++row) {
        paths.append(model.cellText(row, DetailsColumn::Path).section(QLatin1Char(':'), -1).section('.', 0, 0));
    }
    return paths;
}

// Every field the browser could be tempted to write into.
QStringList snapshot(const QList<dObjectPtr>& entries)
{
    QStringList fields;
    for (const dObjectPtr& entry : entries) {
        // The values are copied into text because the entries are shared pointers. Keeping the
        // list of pointers would compare each entry with itself later and miss a write.
        fields.append(QStringList { QString::number(entry->ID),
                                    entry->CreationDateNum,
                                    entry->ModDateNum,
                                    entry->DisplayName,
                                    entry->cName,
                                    entry->tName,
                                    entry->Path,
                                    entry->Flag ? "1" : "0",
                                    entry->toDoStrings().join('|') }
                          .join(QLatin1Char(',')));
    }
    return fields;
}

} // namespace

class TestBrowserModels : public QObject
{
    Q_OBJECT

    IndexObject m_index;

    // Asks the shared index for its details list. In these tests 0 gives the open notes, 1 the
    // closed ones, 2 finds nothing in the fixture, and 3 gives the notes of all statuses together.
    IndexQryResult status(int status) const
    {
        return IndexLists::GetIndexList(m_index, QStringLiteral("details"), status, false, false);
    }

    // Fills with the newest date first, which is direction -1. The clock is pinned to the
    // fixture's day so that cells such as "Today" and "Yesterday" do not depend on when the test
    // runs.
    void fillAt(DetailsTableModel* model, int statusCode) const
    {
        model->setClock([] { return BrowserFixture::kToday; });
        model->fill(status(statusCode).dItemList, -1, DetailsColumn::DateKey);
    }

private Q_SLOTS:
    // Qt Test runs initTestCase before the other tests and finds a test's rows by name, looking
    // for the same name with _data at the end. Renaming one of such a pair without the other
    // breaks the link.
    void initTestCase();
    void fillNewestFirst_data();
    void fillNewestFirst();
    void cells();
    void fillWritesNothingIntoTheIndex();
    void creationDateSetting();
    void dateHeadingFlipsTheSort();
    void aDateOfAnotherShapeSortsAsText();
    void otherHeadingsSortByThemselves();
    void keysFindRows();
    void selectionFollowsASort();
    void onlyARefillResets();
    void aRefillLetsGoOfTheRowsItReplaces_data();
    void theDateSortIsAStableSort_data();
    void theDateSortIsAStableSort();
    void aRefillLetsGoOfTheRowsItReplaces();
    void anUpdateInPlaceGivesTheFillsRows_data();
    void anUpdateInPlaceGivesTheFillsRows();
    void anUpdateInPlaceNeedsAFillsDateOrder();
    void aKeptOrderGivesTheFillsRows_data();
    void aKeptOrderGivesTheFillsRows();
    void typeAheadOverTheNoteColumn();
    void nameLists_data();
    void nameLists();
    void columnsAndDraggedWidths();
    void screenshot();
};

void TestBrowserModels::initTestCase()
{
    BrowserFixture::fill(&m_index);
    // Later tests count on these twelve notes, eight open and four closed, and on their dates. A
    // note added to the fixture shifts the expected rows below.
    QCOMPARE(m_index.dList().size(), 12);
}

// The short names A, AB, D and BD are contained in one another, so a filter that matched parts of
// a name would return extra rows. "All" leaves its field unfiltered: the first row gets the eight
// open notes.
void TestBrowserModels::fillNewestFirst_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("rows");
    // clang-format off
    QTest::newRow("open notes") << "All" << "All" << 0
        << QStringList{"apple", "banana", "blank", "bar", "cherry", "dateless", "tart", "roses"};
    QTest::newRow("closed notes") << "" << "" << 1 << QStringList{"done", "budget", "closed", "report"};
    QTest::newRow("category A is not AB") << "A" << "" << 3 << QStringList{"apple", "bar", "closed"};
    QTest::newRow("category AB is not A") << "AB" << "" << 3 << QStringList{"done", "banana", "dateless"};
    QTest::newRow("title BD is not D") << "All" << "BD" << 3 << QStringList{"apple", "blank", "closed"};
    QTest::newRow("title D") << "All" << "D" << 3 << QStringList{"done", "banana"};
    QTest::newRow("nothing found") << "Garden" << "" << 3 << QStringList{};
    // clang-format on
}

void TestBrowserModels::fillNewestFirst()
{
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(int, status);
    QFETCH(QStringList, rows);
    DetailsTableModel model;
    // Watches the model's signals and indexes for the whole test and reports a broken model
    // contract as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    IndexQuery::Request request;
    request.category = category;
    request.title = title;
    request.status = status;
    model.setClock([] { return BrowserFixture::kToday; });
    // Called without a direction or column, so this also checks the defaults: the date key, newest
    // first.
    model.fill(IndexQuery::QryIndex(m_index, request).dItemList);
    QCOMPARE(pathsInRows(model), rows);
    QCOMPARE(model.columnCount(), DetailsColumn::kCellCount);
    QCOMPARE(model.sortColumn(), int(DetailsColumn::DateKey));
    QCOMPARE(model.sortDirection(), -1);
}

// Reads cells under two roles: the display role gives the text a user sees, and RawValueRole gives
// the typed value behind it, such as a date, a bool or a number.
void TestBrowserModels::cells()
{
    DetailsTableModel model;
    fillAt(&model, 0);
    // Finds the row by path on each call, so the checks do not depend on where the sort put a
    // note.
    const auto cell = [&model](const QString& path, int column, int role = Qt::DisplayRole) {
        const int row = model.rowOfPath(path);
        return model.index(row, column).data(role);
    };
    using namespace DetailsColumn;
    QCOMPARE(cell("A:BD:apple.Quillmo", Date).toString(), QStringLiteral("Today"));
    QCOMPARE(cell("AB:D:banana.Quillmo", Date).toString(), QStringLiteral("Yesterday"));
    // The expected text is made with the default locale's short format, so the check holds on a
    // machine with other regional settings.
    QCOMPARE(cell("A:Plans:bar.Quillmo", Date).toString(), QLocale().toString(QDate(2024, 4, 1), QLocale::ShortFormat));
    QCOMPARE(cell("A:Plans:bar.Quillmo", Date, DetailsTableModel::RawValueRole).toDate(), QDate(2024, 4, 1));
    // The mark has three states, one per note here: a root sign for apple, a single space for
    // banana and no text for bar. The space and the missing text look alike on screen but must
    // stay distinct.
    QCOMPARE(cell("A:BD:apple.Quillmo", ToDoMark).toString(), QStringLiteral("\u221A"));
    QCOMPARE(cell("AB:D:banana.Quillmo", ToDoMark).toString(), QStringLiteral(" "));
    QCOMPARE(cell("A:Plans:bar.Quillmo", ToDoMark).toString(), QString());
    // A blank note shows a placeholder in its cell, and the lookup by display name and the
    // type-ahead work with that same placeholder.
    QCOMPARE(cell("D:BD:blank.Quillmo", Note).toString(), QStringLiteral("<<this note is blank>>"));
    QCOMPARE(cell("D:BD:blank.Quillmo", Note, DetailsTableModel::RawValueRole).toString(), QString());
    QCOMPARE(cell("A:BD:apple.Quillmo", FlagMark).toString(), QStringLiteral("1"));
    QCOMPARE(cell("A:BD:apple.Quillmo", FlagMark, DetailsTableModel::RawValueRole).toBool(), true);
    QCOMPARE(cell("AB:D:banana.Quillmo", FlagMark).toString(), QStringLiteral("0"));
    QCOMPARE(cell("AB:D:banana.Quillmo", Category).toString(), QStringLiteral("AB"));
    QCOMPARE(cell("AB:D:banana.Quillmo", Title).toString(), QStringLiteral("D"));
    // The paperclip is a picture, so it is asked for under the decoration role. A note without one
    // must give an invalid value there, not an empty pixmap.
    QVERIFY(!cell("A:Plans:bar.Quillmo", Paperclip, Qt::DecorationRole).value<QPixmap>().isNull());
    QVERIFY(!cell("AB:D:banana.Quillmo", Paperclip, Qt::DecorationRole).isValid());
    QCOMPARE(cell("A:Plans:bar.Quillmo", Paperclip, DetailsTableModel::RawValueRole).toBool(), true);
    const dObjectPtr apple = model.entryAt(model.rowOfPath("A:BD:apple.Quillmo"));
    QCOMPARE(cell("A:BD:apple.Quillmo", Id).toString(), QString::number(apple->ID));
    QCOMPARE(cell("A:BD:apple.Quillmo", Id, DetailsTableModel::RawValueRole).toInt(), apple->ID);
    // The letter in the heading follows the date setting: M is what a model shows before any
    // setting is made, and C appears once setDetailsDateCol(2) has been called.
    QCOMPARE(model.headerData(Date, Qt::Horizontal).toString(), QStringLiteral("Date (M)"));
    QCOMPARE(model.headerData(Note, Qt::Horizontal).toString(), QStringLiteral("Note"));
    QCOMPARE(model.headerData(16, Qt::Horizontal).toString(), QStringLiteral(" "));
}

void TestBrowserModels::fillWritesNothingIntoTheIndex()
{
    const QStringList before = snapshot(m_index.dList());
    DetailsTableModel model;
    // Creation dates are the case where a write would be tempting, because the dateless note has
    // to borrow its modification date for display and sorting.
    model.setDetailsDateCol(2);
    fillAt(&model, 3);
    // Reads each cell under both roles and then sorts, so that work the model might put off until
    // a cell is asked for has been done before the snapshots are compared.
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            model.index(row, column).data();
            model.index(row, column).data(DetailsTableModel::RawValueRole);
        }
    }
    model.headingClicked(DetailsColumn::Date);
    QCOMPARE(snapshot(m_index.dList()), before);
    const int dateless = model.rowOfPath("AB:Plans:dateless.Quillmo");
    // The entry still holds its placeholder text even though the model shows another date for it.
    // The borrowed date must stay in the model.
    QCOMPARE(model.entryAt(dateless)->CreationDateNum, QStringLiteral("theCreationDate"));
}

void TestBrowserModels::creationDateSetting()
{
    DetailsTableModel model;
    // Set before the fill, so that the fill already sorts by the creation date.
    model.setDetailsDateCol(2);
    fillAt(&model, 0);
    QCOMPARE(model.headerData(DetailsColumn::Date, Qt::Horizontal).toString(), QStringLiteral("Date (C)"));
    // The note without a creation date shows and sorts by its modification date.
    QCOMPARE(pathsInRows(model),
             (QStringList { "dateless", "cherry", "apple", "banana", "bar", "blank", "tart", "roses" }));
    const int dateless = model.rowOfPath("AB:Plans:dateless.Quillmo");
    // The borrowed date, 2024-03-03 07:00:00, is also what the row sorts by. It is later than the
    // creation dates of the other open notes, which puts dateless first.
    QCOMPARE(model.cellText(dateless, DetailsColumn::DateKey), QStringLiteral("2024-03-03 07:00:00"));
}

// The fill has already sorted by date, so the first click on the heading turns the direction round
// and the second turns it back. headingClicked answers true for the date heading and false for the
// other headings tried in this file.
void TestBrowserModels::dateHeadingFlipsTheSort()
{
    DetailsTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillAt(&model, 0);
    const QStringList newestFirst = pathsInRows(model);
    QVERIFY(model.headingClicked(DetailsColumn::Date));
    QCOMPARE(model.sortDirection(), 1);
    // The rows are ordered by the hidden date key, but the arrow has to sit over the visible Date
    // column.
    QCOMPARE(model.sortIndicatorColumn(), int(DetailsColumn::Date));
    // bar and cherry share a date: the sort is stable, so they keep their order.
    QCOMPARE(pathsInRows(model),
             (QStringList { "roses", "tart", "dateless", "bar", "cherry", "blank", "banana", "apple" }));
    QVERIFY(model.headingClicked(DetailsColumn::Date));
    QCOMPARE(model.sortDirection(), -1);
    QCOMPARE(pathsInRows(model), newestFirst);
}

// One odd date is enough to change how the whole column is compared. As text, "2024-04-30" comes
// before "2024-05-01", and both come before "2024-5-2", because at the first differing place '0'
// is less than '5'.
void TestBrowserModels::aDateOfAnotherShapeSortsAsText()
{
    // Well-formed dates sort as numbers; one of another shape (an old file's
    // "2024-5-2") sends the column back to text order, which is what it was.
    using BrowserFixture::make;
    IndexObject index;
    QStringList errors;
    index.IndexNotes({ make({ 0, "A", "T", "A:T:one.Quillmo", "one", "2024-05-01 10:00:00" }),
                       make({ 0, "A", "T", "A:T:two.Quillmo", "two", "2024-5-2 09:00" }),
                       make({ 0, "A", "T", "A:T:three.Quillmo", "three", "2024-04-30 23:59:59" }) },
                     &errors);
    QVERIFY(errors.isEmpty());
    DetailsTableModel model;
    model.setClock([] { return BrowserFixture::kToday; });
    model.fill(IndexLists::GetIndexList(index, QStringLiteral("details"), 0, false, false).dItemList,
               1,
               DetailsColumn::DateKey);
    QCOMPARE(pathsInRows(model), (QStringList { "three", "one", "two" }));
}

void TestBrowserModels::otherHeadingsSortByThemselves()
{
    DetailsTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillAt(&model, 0);
    // The first click on a new heading sorts it ascending, and a second click on the same heading
    // flips it.
    QVERIFY(!model.headingClicked(DetailsColumn::Note));
    QCOMPARE(model.sortColumn(), int(DetailsColumn::Note));
    QCOMPARE(pathsInRows(model),
             (QStringList { "blank", "apple", "banana", "bar", "cherry", "dateless", "roses", "tart" }));
    QVERIFY(!model.headingClicked(DetailsColumn::Note));
    QCOMPARE(model.sortDirection(), -1);
    QCOMPARE(pathsInRows(model).first(), QStringLiteral("tart"));
    QVERIFY(!model.headingClicked(DetailsColumn::Path)); // hidden: no sort
    QCOMPARE(model.sortColumn(), int(DetailsColumn::Note));
}

// Paths are found whatever their case, and an ID is found both as a number and as text.
void TestBrowserModels::keysFindRows()
{
    DetailsTableModel model;
    fillAt(&model, 3);
    // The second pass runs after a click has reordered the rows, so a lookup table that was not
    // brought up to date with the sort would return the old positions.
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < model.rowCount(); ++row) {
            const dObjectPtr entry = model.entryAt(row);
            QCOMPARE(model.rowOfPath(entry->Path), row);
            QCOMPARE(model.rowOfPath(entry->Path.toUpper()), row);
            QCOMPARE(model.rowOfId(entry->ID), row);
            QCOMPARE(model.rowOfId(QString::number(entry->ID)), row);
        }
        model.headingClicked(DetailsColumn::Date);
    }
    QCOMPARE(model.rowOfPath("Nowhere:at:all"), -1);
    QCOMPARE(model.rowOfId(9999), -1);
    // An ID given as text must match as written: a leading zero makes it a different key, although
    // it would convert to the same number.
    QCOMPARE(model.rowOfId(QStringLiteral("0") + QString::number(model.entryAt(0)->ID)), -1);
    QCOMPARE(model.rowOfDisplayName("<<THIS NOTE IS BLANK>>"), model.rowOfPath("D:BD:blank.Quillmo"));
    QCOMPARE(model.rowOfDisplayName("banana"), model.rowOfPath("AB:D:banana.Quillmo"));
}

// The view holds its selection in persistent indexes, so the model has to move those along when it
// sorts. Otherwise the highlight would stay at its old row and land on another note.
void TestBrowserModels::selectionFollowsASort()
{
    DetailsTableModel model;
    fillAt(&model, 0);
    QTableView view;
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    const QString path = QStringLiteral("AB:Plans:dateless.Quillmo");
    view.selectRow(model.rowOfPath(path));
    model.headingClicked(DetailsColumn::Date);
    const QModelIndexList selected = view.selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), model.rowOfPath(path));
    // Newest first, dateless stands in row 5 after apple, banana, blank, bar and cherry. Oldest
    // first, only roses and tart precede it, so it must move to row 2.
    QCOMPARE(model.rowOfPath(path), 2);
}

// A reset makes attached views drop their selection, while a layout change lets them keep it. So a
// fill may reset the model once, and a sort must announce itself as a layout change only.
void TestBrowserModels::onlyARefillResets()
{
    DetailsTableModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    fillAt(&model, 0);
    model.headingClicked(DetailsColumn::Date);
    model.headingClicked(DetailsColumn::Date);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(layouts.count(), 2);
    fillAt(&model, 1);
    QCOMPARE(resets.count(), 2);
    QCOMPARE(model.rowCount(), 4);
    // A refill gives the default order back.
    QCOMPARE(model.sortDirection(), -1);
}

// The two sizes take the two ways of releasing old rows, so the test has to cover both a short and
// a long list.
void TestBrowserModels::aRefillLetsGoOfTheRowsItReplaces_data()
{
    QTest::addColumn<int>("replaced");
    QTest::newRow("a few rows") << 10;
    // Long lists are let go of on a pooled thread.
    QTest::newRow("many rows") << 20000;
}

void TestBrowserModels::aRefillLetsGoOfTheRowsItReplaces()
{
    QFETCH(int, replaced);
    DetailsTableModel model;
    // Weak pointers observe the entries without keeping them alive; a strong pointer held here
    // would defeat the test.
    std::vector<std::weak_ptr<dObject>> watched;
    {
        // The block ends the life of the local list and of the entry copied from. After it, the
        // model is the only owner left of the new entries, so what happens to them is up to the
        // next fill.
        const dObjectPtr model0 = status(0).dItemList.constFirst();
        QList<dObjectPtr> many;
        for (int i = 0; i < replaced; ++i) {
            auto entry = std::make_shared<dObject>(*model0);
            entry->ID = 100000 + i;
            entry->ModDateNum = QStringLiteral("2020-01-01 00:00:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
            // Has to come before the move below, which leaves the local pointer empty.
            watched.push_back(entry);
            many.append(std::move(entry));
        }
        model.fill(many, -1, DetailsColumn::DateKey);
        QCOMPARE(model.rowCount(), replaced);
    }
    const QList<dObjectPtr> open = status(0).dItemList;
    model.fill(open, -1, DetailsColumn::DateKey);
    // Gives the pooled thread up to ten seconds to finish. Without the wait, the check below could
    // look while the long list is still being released.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    for (const std::weak_ptr<dObject>& entry : watched) {
        QVERIFY(entry.expired());
    }
    // The new rows are the fill's, in its order.
    DetailsTableModel fresh;
    // A new model that never held the long list serves as the reference for the order.
    fresh.fill(open, -1, DetailsColumn::DateKey);
    QCOMPARE(pathsInRows(model), pathsInRows(fresh));
}

namespace {

// The entry saved again: a new entry of the same note, with another date.
dObjectPtr savedAgain(const dObjectPtr& entry, const QString& modified)
{
    // Works on a copy because the original is shared with the index and with the list it came
    // from; changing its date in place would alter both.
    auto saved = std::make_shared<dObject>(*entry);
    saved->ModDateNum = modified;
    return saved;
}

// Returns the entries themselves, not their text. Comparing two such lists compares pointers, so a
// row with an equal copy in place of the right entry counts as a difference.
QList<dObjectPtr> rowEntries(const DetailsTableModel& model)
{
    QList<dObjectPtr> entries;
    for (int row = 0; row < model.rowCount(); ++row) {
        entries.append(model.entryAt(row));
    }
    return entries;
}

} // namespace

// Few distinct dates make long runs of equal keys, where a sort that is not stable shows itself:
// 3000 rows on 7 dates leave over 400 rows on each. The 2500 dates exercise the opposite case.
void TestBrowserModels::theDateSortIsAStableSort_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("distinctDates");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("afterNameSort");
    QTest::newRow("newest first, many ties") << 3000 << 7 << -1 << false;
    QTest::newRow("oldest first, many ties") << 3000 << 7 << 1 << false;
    QTest::newRow("newest first, few ties") << 3000 << 2500 << -1 << false;
    QTest::newRow("after a name sort, newest first") << 3000 << 7 << -1 << true;
    QTest::newRow("after a name sort, oldest first") << 3000 << 7 << 1 << true;
}

void TestBrowserModels::theDateSortIsAStableSort()
{
    QFETCH(int, rows);
    QFETCH(int, distinctDates);
    QFETCH(int, direction);
    QFETCH(bool, afterNameSort);
    const dObjectPtr model0 = status(0).dItemList.constFirst();
    QList<dObjectPtr> entries;
    for (int i = 0; i < rows; ++i) {
        auto entry = std::make_shared<dObject>(*model0);
        entry->ID = 1000 + i;
        // Dates and names in an order of their own, so that ties abound.
        const int day = (i * 7919) % distinctDates;
        entry->ModDateNum = QStringLiteral("2021-%1-%2 10:%3:00")
                                .arg(1 + day / 600, 2, 10, QLatin1Char('0'))
                                .arg(1 + (day / 20) % 28, 2, 10, QLatin1Char('0'))
                                .arg(day % 20, 2, 10, QLatin1Char('0'));
        // With 97 different names over 3000 rows the name sort has ties as well, so its result
        // also depends on stability.
        entry->DisplayName = QStringLiteral("Note %1").arg((i * 31) % 97);
        entries.append(std::move(entry));
    }
    DetailsTableModel model;
    model.fill(entries, direction, DetailsColumn::DateKey);
    // The order the date sort starts from decides the ties: the filled list itself, or the rows as
    // the name sort left them.
    QList<dObjectPtr> before = entries;
    if (afterNameSort) {
        model.sort(DetailsColumn::Note, Qt::AscendingOrder);
        before = rowEntries(model);
        model.sort(DetailsColumn::DateKey, direction == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    QList<dObjectPtr> expected = before;
    std::stable_sort(expected.begin(), expected.end(), [direction](const dObjectPtr& a, const dObjectPtr& b) {
        // Descending order swaps the operands and does not reverse the result, so equal dates keep
        // their incoming order in both directions. Comparing as text is enough because these dates
        // have a fixed width.
        return direction == -1 ? b->ModDateNum < a->ModDateNum : a->ModDateNum < b->ModDateNum;
    });
    QCOMPARE(rowEntries(model), expected);
}

// Each change is run in both directions, and inPlace is the answer expected from updateInPlace.
// Only a list whose unchanged notes have traded places has to be refused.
void TestBrowserModels::anUpdateInPlaceGivesTheFillsRows_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("inPlace");
    const struct
    {
        const char* name;
        const char* change;
        bool inPlace;
    } rows[] = {
        { "nothing changed", "none", true },
        { "a note saved where it was", "resaved", true },
        { "a note saved to the end of the query", "moved", true },
        { "a new note", "added", true },
        { "a note gone", "removed", true },
        { "a note on the date of two others", "tie", true },
        { "two notes saved", "two", true },
        { "the others in another order", "swapped", false },
    };
    for (const auto& row : rows) {
        for (int direction : { -1, 1 }) {
            QTest::addRow("%s, %s", row.name, direction == -1 ? "newest first" : "oldest first")
                << QString::fromLatin1(row.change) << direction << row.inPlace;
        }
    }
}

// Changes a query result in one way, updates a filled model with it, and compares the outcome with
// a second model that was filled with the changed list from scratch.
void TestBrowserModels::anUpdateInPlaceGivesTheFillsRows()
{
    QFETCH(QString, change);
    QFETCH(int, direction);
    QFETCH(bool, inPlace);
    const QList<dObjectPtr> before = status(3).dItemList;
    QVERIFY(before.size() >= 10);
    // Changing this list leaves the first one as it was, since QList copies on write. The entries
    // in both are still the same objects, which is why a changed note goes through savedAgain.
    QList<dObjectPtr> after = before;
    if (change == QLatin1String("resaved")) {
        // The note keeps its place in the query but has a new date, so its row may still have to
        // move.
        after[4] = savedAgain(before.at(4), QStringLiteral("2024-05-11 09:00:00"));
    } else if (change == QLatin1String("moved")) {
        after.removeAt(2);
        after.append(savedAgain(before.at(2), QStringLiteral("2023-01-01 00:00:00")));
    } else if (change == QLatin1String("added")) {
        // The new note is a copy of the first one with its own path. It keeps the copied ID, so
        // two rows now share an ID and the lookup by ID must settle on the same row as after a
        // fill.
        after.insert(5, savedAgain(before.at(0), QStringLiteral("2024-04-02 00:00:00")));
        after[5]->Path = QStringLiteral("New:Note:fresh.Quillmo");
    } else if (change == QLatin1String("removed")) {
        after.removeAt(6);
    } else if (change == QLatin1String("tie")) {
        // bar and cherry share "2024-04-01 12:00:00": the saved note goes
        // between or around them by its place in the query.
        after.removeAt(0);
        after.insert(3, savedAgain(before.at(0), QStringLiteral("2024-04-01 12:00:00")));
    } else if (change == QLatin1String("two")) {
        after[1] = savedAgain(before.at(1), QStringLiteral("2022-02-02 02:02:02"));
        // Taken out at 7 and put back at 8, the note ends up behind its former neighbour, so this
        // case changes both a date and a place in the query.
        after.removeAt(7);
        after.insert(8, savedAgain(before.at(7), QStringLiteral("2024-05-10 09:00:00")));
    } else if (change == QLatin1String("swapped")) {
        // The same entries with two of them exchanged. No note is new or gone, yet the order that
        // decides ties has changed, and the update must decline.
        after.swapItemsAt(1, 8);
    }

    DetailsTableModel model;
    model.setClock([] { return BrowserFixture::kToday; });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fill(before, direction, DetailsColumn::DateKey);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QCOMPARE(model.updateInPlace(after, direction, DetailsColumn::DateKey), inPlace);
    // The point of updating in place is that views are not reset, and that holds for a refusal as
    // well.
    QCOMPARE(resets.count(), 0);
    if (!inPlace) {
        // After a refusal the model keeps its rows, so a caller can still fall back on a fill.
        QCOMPARE(rowEntries(model).size(), before.size());
        return;
    }

    DetailsTableModel filled;
    filled.setClock([] { return BrowserFixture::kToday; });
    filled.fill(after, direction, DetailsColumn::DateKey);
    QCOMPARE(rowEntries(model), rowEntries(filled));
    QCOMPARE(model.sortDirection(), direction);
    QVERIFY(model.isSortedBy(DetailsColumn::DateKey, direction));
    for (int row = 0; row < model.rowCount(); ++row) {
        // The lookups are checked as well as the rows, since they must follow each inserted, moved
        // or removed row. The lower-case path also checks that new entries are found whatever the
        // case.
        QCOMPARE(model.rowOfPath(model.entryAt(row)->Path.toLower()), filled.rowOfPath(model.entryAt(row)->Path));
        QCOMPARE(model.rowOfId(model.entryAt(row)->ID), filled.rowOfId(model.entryAt(row)->ID));
    }
    // A second update from there still finds its way.
    QList<dObjectPtr> again = after;
    again.removeAt(3);
    QVERIFY(model.updateInPlace(again, direction, DetailsColumn::DateKey));
    filled.fill(again, direction, DetailsColumn::DateKey);
    QCOMPARE(rowEntries(model), rowEntries(filled));
}

// An update in place relies on ties standing in query order, which is what a date fill leaves.
// This test goes through the states where that does not hold and expects a refusal in each.
void TestBrowserModels::anUpdateInPlaceNeedsAFillsDateOrder()
{
    const QList<dObjectPtr> entries = status(3).dItemList;
    QList<dObjectPtr> fewer = entries;
    fewer.removeAt(1);
    DetailsTableModel model;
    model.setClock([] { return BrowserFixture::kToday; });
    model.fill(entries, -1, DetailsColumn::DateKey);
    QVERIFY(model.isSortedBy(DetailsColumn::DateKey, -1));
    // The visible Date column counts as the same order as its hidden key.
    QVERIFY(model.isSortedBy(DetailsColumn::Date, -1));
    QVERIFY(!model.isSortedBy(DetailsColumn::DateKey, 1));
    // Another direction or key than the rows have: only a fill does it.
    QVERIFY(!model.updateInPlace(fewer, 1, DetailsColumn::DateKey));
    QVERIFY(!model.updateInPlace(fewer, -1, DetailsColumn::Note));
    // A heading's sort keeps the ties of the order before it.
    model.headingClicked(DetailsColumn::Date);
    model.headingClicked(DetailsColumn::Date);
    // The rows are newest first again after two clicks, but equal dates now stand as the earlier
    // sort left them. That is no longer known to be query order, so the model must not report it
    // as a fill's order.
    QVERIFY(!model.isSortedBy(DetailsColumn::DateKey, -1));
    QVERIFY(!model.updateInPlace(fewer, -1, DetailsColumn::DateKey));
    QCOMPARE(model.rowCount(), entries.size());
    model.fill(entries, 1, DetailsColumn::Note);
    // Even right after a fill by name this answers false: a name order is no basis for an update
    // in place.
    QVERIFY(!model.isSortedBy(DetailsColumn::Note, 1));
}

void TestBrowserModels::typeAheadOverTheNoteColumn()
{
    DetailsTableModel model;
    fillAt(&model, 0);
    TypeAhead typeAhead;
    const auto rowText = [&model](int row) { return model.cellText(row, DetailsColumn::Note); };
    typeAhead.append(QStringLiteral("B"));
    typeAhead.append(QStringLiteral("a"));
    // The typed "Ba" is matched without regard to case. Both banana in row 1 and bar in row 3
    // begin with it, and the upper one wins; the added "r" then leaves only bar.
    QCOMPARE(typeAhead.find(model.rowCount(), rowText).row, model.rowOfPath("AB:D:banana.Quillmo"));
    typeAhead.append(QStringLiteral("r"));
    QCOMPARE(typeAhead.find(model.rowCount(), rowText).row, model.rowOfPath("A:Plans:bar.Quillmo"));
    typeAhead.clear();
    typeAhead.append(QStringLiteral("<"));
    typeAhead.append(QStringLiteral("z"));
    // The blank note's placeholder begins with "<<", so "<" alone would find it, but "<z" matches
    // no row and has to beep.
    QVERIFY(typeAhead.find(model.rowCount(), rowText).beep);
}

// "All" heads each list, even the one for a status without notes, and the names after it are
// sorted.
void TestBrowserModels::nameLists_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("titles");
    // clang-format off
    QTest::newRow("open") << 0 << QStringList{"All", "A", "AB", "BD", "D", "Home"}
        << QStringList{"All", "A", "BD", "D", "Garden", "Plans", "Recipes"};
    QTest::newRow("closed") << 1 << QStringList{"All", "A", "AB", "Work"} << QStringList{"All", "BD", "Budget", "D", "Old"};
    QTest::newRow("no notes") << 2 << QStringList{"All"} << QStringList{"All"};
    // clang-format on
}

void TestBrowserModels::nameLists()
{
    QFETCH(int, status);
    QFETCH(QStringList, categories);
    QFETCH(QStringList, titles);
    NameListModel categoryModel(QStringLiteral("Categories"));
    NameListModel titleModel(QStringLiteral("Titles"));
    QAbstractItemModelTester categoryTester(&categoryModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester titleTester(&titleModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The fetched value hides the method of the same name, hence the explicit this.
    const IndexQryResult result = this->status(status);
    categoryModel.setNames(result.cNames);
    titleModel.setNames(result.tNames);
    QCOMPARE(categoryModel.rows(), categories);
    QCOMPARE(titleModel.rows(), titles);
    QCOMPARE(categoryModel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Categories"));
    QCOMPARE(titleModel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Titles"));
    // Names are found whatever their case, and an unknown name gives -1.
    QCOMPARE(categoryModel.rowOfName(QStringLiteral("all")), 0);
    QCOMPARE(categoryModel.rowOfName(categories.last().toLower()), categories.size() - 1);
    QCOMPARE(categoryModel.rowOfName(QStringLiteral("Nowhere")), -1);
    QCOMPARE(categoryModel.index(0, 0).data(NameListModel::RawValueRole).toString(), QStringLiteral("All"));

    // The same names again are a fill like any other; other names sort anew.
    QSignalSpy resets(&titleModel, &QAbstractItemModel::modelReset);
    titleModel.setNames(result.tNames);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(titleModel.rows(), titles);
    QStringList more = result.tNames;
    more.append(QStringLiteral("0 first"));
    titleModel.setNames(more);
    QCOMPARE(resets.count(), 2);
    // The digit sorts before the letters, yet the name only reaches row 1, because row 0 stays
    // with "All" and takes no part in the sort.
    QCOMPARE(titleModel.rows().value(1), QStringLiteral("0 first"));
    QCOMPARE(titleModel.rowCount(), titles.size() + 1);
}

// Follows a dragged width from the header into the settings, through a refill, and into a second
// view that starts from a copy of those settings.
void TestBrowserModels::columnsAndDraggedWidths()
{
    AppSettings settings;
    settings.DetailsDateCol = 1;
    DetailsTableModel model;
    fillAt(&model, 0);
    {
        QTableView view;
        view.resize(700, 300);
        view.setModel(&model);
        DetailsColumnSizer sizer(view.horizontalHeader(), &settings);
        sizer.apply(DetailsColumn::View::Notes);
        QHeaderView* header = view.horizontalHeader();
        for (int column = 0; column < model.columnCount(); ++column) {
            QCOMPARE(header->isSectionHidden(column), !DetailsColumn::isShownColumn(column));
        }
        // The default 75, raised to the width of its dates in the view's font.
        QCOMPARE(header->sectionSize(DetailsColumn::Date), std::max(75, sizer.dateMinimum()));
        QCOMPARE(header->sectionResizeMode(DetailsColumn::Note), QHeaderView::Stretch);
        // apply() also brings the stored list to one entry per declared column, so the checks
        // below can index it by column.
        QCOMPARE(settings.DetailsTableColumnWidths.size(), DetailsColumn::kDeclaredColumns);
        QCOMPARE(settings.DetailsTableColumnWidths.at(1), 0);

        QSignalSpy stored(&sizer, &DetailsColumnSizer::columnWidthStored);
        header->resizeSection(DetailsColumn::Title, 140);
        // The width is stored during the resize itself; no event loop runs between the two lines.
        QCOMPARE(stored.count(), 1);
        QCOMPARE(settings.DetailsTableColumnWidths.at(DetailsColumn::Title), 140);
        header->resizeSection(DetailsColumn::Category, 3);
        // A drag down to 3 is stored as 10, so a column cannot be made too narrow to be seen and
        // grabbed again.
        QCOMPARE(settings.DetailsTableColumnWidths.at(DetailsColumn::Category), 10);

        // A refill runs the set-up again, which keeps the dragged width.
        fillAt(&model, 1);
        // The fill resets the model, so the set-up has to run again, and it must take 140 from the
        // settings and not the default.
        sizer.apply(DetailsColumn::View::Notes);
        QCOMPARE(header->sectionSize(DetailsColumn::Title), 140);
    }
    // The next start reads the same settings.
    AppSettings restarted = settings;
    QTableView view;
    view.setModel(&model);
    DetailsColumnSizer sizer(view.horizontalHeader(), &restarted);
    sizer.apply(DetailsColumn::View::Notes);
    QCOMPARE(view.horizontalHeader()->sectionSize(DetailsColumn::Title), 140);
    QCOMPARE(view.horizontalHeader()->sectionSize(DetailsColumn::Category), 10);
}

// Paints two views of one model side by side, one with the focus and one without, saves the
// picture beside the test program and then samples single pixels for the colours.
void TestBrowserModels::screenshot()
{
    // The settings and the model are declared before the window, so they outlive the views and
    // delegates that point to them.
    AppSettings settings;
    WindowThemeObject::SetDefaultThemes(settings);
    settings.WindowTheme = QStringLiteral("Built-in Standard");
    settings.DetailsDateCol = 1;
    DetailsTableModel model;
    fillAt(&model, 0);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QList<QTableView*> views;
    for (const QString& name : { QStringLiteral("DetailsTable"), QStringLiteral("OtherTable") }) {
        auto* view = new QTableView(&window);
        view->setObjectName(name);
        view->setModel(&model);
        view->setItemDelegate(new BrowserTableDelegate(BrowserList::DetailsTable, &settings, view));
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setShowGrid(false);
        view->verticalHeader()->hide();
        // Fixes the rows at 17 pixels, which makes offsets 0 and 16 the first and last line of a
        // row when the gradient is sampled below.
        view->verticalHeader()->setDefaultSectionSize(17);
        auto* sizer = new DetailsColumnSizer(view->horizontalHeader(), &settings);
        sizer->apply(DetailsColumn::View::Notes);
        layout->addWidget(view);
        views.append(view);
    }
    window.resize(1100, 220);
    window.show();
    // The window has to be on screen, laid out and painted, before the focus is set and the
    // picture is taken.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int selectedRow = model.rowOfPath("AB:D:banana.Quillmo");
    for (QTableView* view : views) {
        // Both views select the same row, so the difference between their colours can come only
        // from the focus.
        view->selectRow(selectedRow);
    }
    views.at(0)->setFocus();
    QCOMPARE(window.focusWidget(), views.at(0));

    const QImage image = window.grab().toImage();
    const QString path
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("browser-details-table.png"));
    QVERIFY(image.save(path));

    // Goes from the cell to the viewport, on to the window and then to the image. The last step
    // multiplies by the ratio because a grab holds device pixels: at ratio 2, point (100, 20) is
    // read at (200, 40).
    const auto pixelAt = [&](QTableView* view, int row, int dy) {
        const QRect cell = view->visualRect(model.index(row, DetailsColumn::Note));
        const QPoint point = view->viewport()->mapTo(&window, QPoint(cell.right() - 2, cell.top() + dy));
        return image.pixelColor(point * image.devicePixelRatio());
    };
    // In the focused view the selection runs from a lighter blue at the top of the row to a darker
    // one at the bottom. The view without focus shows a greyer colour instead.
    QCOMPARE(pixelAt(views.at(0), selectedRow, 0), QColor(76, 127, 197));
    QCOMPARE(pixelAt(views.at(0), selectedRow, 16), QColor(35, 85, 170));
    QCOMPARE(pixelAt(views.at(1), selectedRow, 0), QColor(147, 159, 191));
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(settings, QString());
    // The apple note carries a flag and the blank one does not, so one row has the flag colour and
    // the other the table's plain background. Neither is selected, which would cover both.
    QCOMPARE(pixelAt(views.at(0), model.rowOfPath("A:BD:apple.Quillmo"), 5), theme->FlagColor);
    QCOMPARE(pixelAt(views.at(0), model.rowOfPath("D:BD:blank.Quillmo"), 5), theme->DetailsTableBackColor);
}

// The visits are made in the order given, and what the cache has already seen by then settles how
// it gets the last order. Changing a list of visits can therefore move a row to another of the
// three ways.
void TestBrowserModels::aKeptOrderGivesTheFillsRows_data()
{
    QTest::addColumn<QList<int>>("visits");
    QTest::addColumn<int>("dateCol");
    QTest::addColumn<int>("direction");
    // The last status visited is filled; the ones before it decide whether
    // its order is sorted, filtered from all three, or merged from each.
    // clang-format off
    QTest::newRow("open, sorted")                 << QList<int> { 0 }          << 1 << -1;
    QTest::newRow("open, from all three")         << QList<int> { 3, 0 }       << 1 << -1;
    QTest::newRow("all, merged, oldest first")    << QList<int> { 0, 1, 2, 3 } << 1 << 1;
    QTest::newRow("closed, creation dates")       << QList<int> { 3, 1 }       << 2 << -1;
    QTest::newRow("all, creation, oldest first")  << QList<int> { 3 }          << 2 << 1;
    // clang-format on
}

// A fill that takes a kept order leaves the rows a fill that sorts leaves,
// and every later sort, on any column in either direction, agrees too.
void TestBrowserModels::aKeptOrderGivesTheFillsRows()
{
    QFETCH(QList<int>, visits);
    QFETCH(int, dateCol);
    QFETCH(int, direction);
    // Declared before the model that is given its address, so the cache lives longer than the
    // model.
    BrowserListCache cache;
    IndexQryResult kept;
    for (const int status : visits) {
        kept = cache.plainQuery(m_index, status);
        // An order must be on hand for each list that has rows. Status 2 has none in the fixture,
        // so the cache is not asked for an order there.
        QVERIFY(kept.dItemList.isEmpty() || cache.dateOrder(kept.dItemList, dateCol, direction));
    }
    DetailsTableModel withOrder;
    QAbstractItemModelTester tester(&withOrder, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Set before the fill, which is where the kept order is used. The second model gets no cache
    // and has to sort for itself.
    withOrder.setKnownOrders(&cache);
    DetailsTableModel sorting;
    for (DetailsTableModel* model : { &withOrder, &sorting }) {
        model->setClock([] { return BrowserFixture::kToday; });
        // Must be the date column the order was kept for; with the other one the cached order
        // would belong to different keys.
        model->setDetailsDateCol(dateCol);
        model->fill(kept.dItemList, direction, DetailsColumn::DateKey);
    }
    QVERIFY(rowEntries(withOrder) == rowEntries(sorting));
    QCOMPARE(withOrder.isSortedBy(DetailsColumn::DateKey, direction), true);
    for (int column = 0; column < DetailsColumn::kCellCount; ++column) {
        if (!DetailsColumn::isShownColumn(column) && column != DetailsColumn::DateKey) {
            continue;
        }
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            // Both models go through the same series of sorts. Ties depend on the order before, so
            // a difference left by one sort would carry on into the next and show up there.
            withOrder.sort(column, order);
            sorting.sort(column, order);
            QVERIFY2(rowEntries(withOrder) == rowEntries(sorting), qPrintable(QString::number(column)));
        }
    }
    QCOMPARE(withOrder.headingClicked(DetailsColumn::Date), sorting.headingClicked(DetailsColumn::Date));
    QVERIFY(rowEntries(withOrder) == rowEntries(sorting));
}

// Builds the application object that the views and pixmaps need, then runs the tests.
QTEST_MAIN(TestBrowserModels)
#include "tst_browsermodels.moc"
