/*
 * Runs a note browser of three linked tables, where a category narrows the titles and both narrow
 * the details table, and checks what the user would see. Each test builds its own
 * BrowserPaneFixture, fills the tables with PopulateInitialState, then clicks, types or calls the
 * pane directly. The results are read back from the table models, the selection, the focus and the
 * fixture's recording preview and dialogs, which log paths shown and questions asked. Status,
 * files and settings that a fill should reflect have to be in place before that fill. Flags on the
 * main window decide whether a selection change loads a note, so several tests also check that
 * they end up cleared.
 */
#include "core/app/ScopedFlag.h"
#include "core/browser/DetailsColumn.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/BrowserTableDelegate.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/NameListModel.h"
#include "gui/mainwin/BrowserKeys.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "gui/mainwin/BrowserViews.h"
#include "support/BrowserClicks.h"
#include "support/BrowserPaneFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>

namespace {

using BrowserClicks::clickName;
using BrowserClicks::clickRow;
using BrowserClicks::rowsOf;

// Looks a table up by object name anywhere below the window. A misspelt name stops a debug build
// at the assertion instead of failing later on a null view.
QTreeView* list(MainWindow& main, const char* name)
{
    auto* view = main.findChild<QTreeView*>(QString::fromLatin1(name));
    Q_ASSERT(view);
    return view;
}

// Reads the names through the model, not the view, so the result does not depend on which columns
// are visible. The order is that of GetSelectedRowNumbers.
QStringList selectedNotes(BrowserPane* pane)
{
    QStringList names;
    for (int row : GetSelectedRowNumbers(pane->detailsTable())) {
        names.append(pane->detailsModel()->cellText(row, DetailsColumn::Note));
    }
    return names;
}

} // namespace

// Both enums are used as test data columns in listBoxIndex_data, and addColumn and QFETCH accept
// only types known to the meta-type system. The declarations have to stand at global scope and
// ahead of that use.
Q_DECLARE_METATYPE(BrowserPane::List)
Q_DECLARE_METATYPE(BrowserPane::RowKey)

class TestBrowserPane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
    // itself: it supplies the rows for the slot of the same name, which then runs once for each
    // row.
    void browse_data();
    void browse();
    void emptyIndexShowsAllAlone();
    void fillWritesNothingIntoTheIndex();
    void draggedWidthSurvivesARefill();
    void dateHeadingFlipsTheSort();
    void sortArrowFollowsTheRows_data();
    void sortArrowFollowsTheRows();
    void endSelectsTheLastRow_data();
    void endSelectsTheLastRow();
    void missingOrEmptyFile_data();
    void missingOrEmptyFile();
    void readerDeletesAnEmptyNoteThroughTheBrowser();
    void flushThatDoesNotProceedPutsTheSelectionBack_data();
    void flushThatDoesNotProceedPutsTheSelectionBack();
    void rowOfTheShownNoteLoadsNothing();
    void typeAhead();
    void typeAheadScrollsTheSearchedTable();
    void scrollBelowZeroShowsTheFirstRow();
    void arrowsAndReturnMoveTheFocus_data();
    void arrowsAndReturnMoveTheFocus();
    void listBoxIndex_data();
    void listBoxIndex();
    void screenshots();
};

void TestBrowserPane::browse_data()
{
    // A row gives the status and one or two clicks, followed by the state expected after the last
    // click. The three lists are compared in order, so they check the sorting as well as the
    // filtering.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title"); // empty: no click in the title list
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("shown"); // path sent to the preview, or empty

    // Shared by the rows with status 0: choosing a category or title narrows the lists after it
    // but leaves the category list whole.
    const QStringList openCategories { "All", "A", "AB", "BD", "D", "Home" };
    // clang-format off
    QTest::newRow("open, category A") << 0 << "A" << ""
        << openCategories << QStringList { "All", "BD", "Plans" } << QStringList { "apple", "bar" } << "";
    // Category A holds apple and bar, and title BD leaves only apple. A single remaining note is
    // shown without a click in the details table, so a path is expected here, while the row above
    // with two notes expects none.
    QTest::newRow("open, A then BD: one note") << 0 << "A" << "BD"
        << openCategories << QStringList { "All", "BD", "Plans" } << QStringList { "apple" } << ":A:BD:apple.Quillmo";
    // AB begins with A, so this row fails if categories are matched by prefix: BD, a title of A,
    // must not turn up among AB's titles.
    QTest::newRow("open, AB beside A") << 0 << "AB" << ""
        << openCategories << QStringList { "All", "D", "Plans" } << QStringList { "Banana", "Dateless" } << "";
    QTest::newRow("open, Home then Garden") << 0 << "Home" << "Garden"
        << openCategories << QStringList { "All", "Garden", "Recipes" } << QStringList { "Roses" } << ":Home:Garden:roses.Quillmo";
    // The category click has already put the title list on All, so the second click changes
    // nothing. Both Home notes stay listed and none is shown.
    QTest::newRow("open, title All again") << 0 << "Home" << "All"
        << openCategories << QStringList { "All", "Garden", "Recipes" } << QStringList { "Tart", "Roses" } << "";
    QTest::newRow("closed, All") << 1 << "All" << ""
        << QStringList { "All", "A", "AB", "Work" } << QStringList { "All", "BD", "Budget", "D", "Old" }
        << QStringList { "Done deal", "Budget", "Closed one", "Report" } << "";
    // Status 3 lists the notes of status 0 and status 1 together: Work joins the categories, and A
    // gains Closed one beside apple and bar.
    QTest::newRow("all statuses, A") << 3 << "A" << ""
        << QStringList { "All", "A", "AB", "BD", "D", "Home", "Work" } << QStringList { "All", "BD", "Plans" }
        << QStringList { "apple", "bar", "Closed one" } << "";
    // clang-format on
}

void TestBrowserPane::browse()
{
    QFETCH(int, status);
    QFETCH(QString, category);
    QFETCH(QString, title);
    BrowserPaneFixture f;
    // Set ahead of the first fill, so the tables are listed for this status from the start.
    f.strip.SetStatus(status);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.pane()->PopulateInitialState(true);
    QTreeView* categoryList = list(*f.main, "CategoryTable");
    QTreeView* titleList = list(*f.main, "TitleTable");
    QTreeView* details = list(*f.main, "DetailsTable");
    QCOMPARE(BrowserViews::ListIndex(categoryList), 0);
    QCOMPARE(BrowserViews::ListIndex(titleList), 0);

    clickName(categoryList, category);
    QFETCH(QStringList, categories);
    QCOMPARE(rowsOf(categoryList), categories);
    // A new category sends the title list back to All in row 0, since the title chosen before may
    // not exist under it.
    QCOMPARE(BrowserViews::ListIndex(titleList), 0);
    QCOMPARE(f.main->focusWidget(), categoryList);
    // A click on the row already selected raises no change: its mark stays pending.
    QCOMPARE(f.main->state().UserActionInCategoryTable, category == "All");
    if (!title.isEmpty()) {
        clickName(titleList, title);
    }
    QFETCH(QStringList, titles);
    QFETCH(QStringList, notes);
    QCOMPARE(rowsOf(titleList), titles);
    QCOMPARE(rowsOf(details, DetailsColumn::Note), notes);
    QFETCH(QString, shown);
    // Comparing the whole log, not just its last entry, also proves that the category click on its
    // own showed nothing.
    QCOMPARE(f.preview->shown, shown.isEmpty() ? QStringList() : QStringList { shown });
    if (!shown.isEmpty()) {
        // The lone note is selected by the pane itself, and that must not pull the focus out of
        // the list the user clicked in.
        QCOMPARE(GetSelectedRowNumbers(details), QList<int> { 0 });
        QCOMPARE(f.main->focusWidget(), titleList);
    }
    // Filling the tables must leave this flag cleared. If it stayed set, later selection changes
    // would load no note.
    QVERIFY(!f.main->KillChangeEvent);
}

void TestBrowserPane::emptyIndexShowsAllAlone()
{
    BrowserPaneFixture f;
    IndexObject empty;
    // The pane gets a function that returns the index, not the index itself, so a test can swap
    // the source and fill again.
    f.pane()->setIndexSource([&empty] { return &empty; });
    f.pane()->PopulateInitialState(true);
    QCOMPARE(rowsOf(list(*f.main, "CategoryTable")), QStringList { "All" });
    QCOMPARE(rowsOf(list(*f.main, "TitleTable")), QStringList { "All" });
    QCOMPARE(list(*f.main, "DetailsTable")->model()->rowCount(), 0);

    // A null index has to be survived and gives the same lone All as an index without notes.
    f.pane()->setIndexSource([] { return static_cast<IndexObject*>(nullptr); });
    f.pane()->PopulateInitialState(true);
    QCOMPARE(rowsOf(list(*f.main, "CategoryTable")), QStringList { "All" });
}

void TestBrowserPane::fillWritesNothingIntoTheIndex()
{
    BrowserPaneFixture f;
    // Set before the fill, because it decides which date the column shows: with 2 the heading
    // reads "Date (C)", as checked at the end.
    f.app.DetailsDateCol = 2;
    f.pane()->PopulateInitialState(true);
    const int row = f.pane()->GetListBoxIndex(
        BrowserPane::List::Details, ":AB:Plans:dateless.Quillmo", BrowserPane::RowKey::Path);
    QVERIFY(row >= 0);
    QCOMPARE(f.pane()->detailsModel()->cellText(row, DetailsColumn::DateKey), QString("2024-03-03 07:00:00"));
    // The cell above holds a proper date key, yet the entry behind the row still carries its
    // placeholder text. The fill therefore works the date out for display and does not store it in
    // the index entry.
    QCOMPARE(f.pane()->detailsModel()->entryAt(row)->CreationDateNum, QString("theCreationDate"));
    QCOMPARE(f.pane()->detailsModel()->headerData(DetailsColumn::Date, Qt::Horizontal).toString(), QString("Date (C)"));
}

void TestBrowserPane::draggedWidthSurvivesARefill()
{
    BrowserPaneFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.pane()->PopulateInitialState(true);
    QHeaderView* header = list(*f.main, "DetailsTable")->header();
    QVERIFY(!header->isSectionHidden(DetailsColumn::Category));
    // The path column is hidden but still filled. Tests rely on that when they identify a row by
    // its path.
    QVERIFY(header->isSectionHidden(DetailsColumn::Path));
    // Resizing from code raises the same header signal as dragging with the mouse, so the new
    // width should reach the application settings at once.
    header->resizeSection(DetailsColumn::Category, 77);
    QCOMPARE(f.app.DetailsTableColumnWidths.value(DetailsColumn::Category), 77);
    // Choosing a category refills the details table. The refill must bring back neither the
    // default width nor the hidden path column.
    clickName(list(*f.main, "CategoryTable"), "Home");
    QCOMPARE(header->sectionSize(DetailsColumn::Category), 77);
    QVERIFY(header->isSectionHidden(DetailsColumn::Path));
}

void TestBrowserPane::dateHeadingFlipsTheSort()
{
    BrowserPaneFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.strip.SetStatus(1);
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    QHeaderView* header = details->header();
    const QStringList newestFirst { "Done deal", "Budget", "Closed one", "Report" };
    QCOMPARE(rowsOf(details, DetailsColumn::Note), newestFirst);
    // Five pixels in from the left edge and halfway down, since a press right on the border
    // between two headings would start a resize instead of a sort. The click goes to the viewport,
    // the widget that receives a header's mouse events.
    const QPoint heading(header->sectionViewportPosition(DetailsColumn::Date) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
    QStringList oldestFirst = newestFirst;
    // A plain reversal is the right expectation only while no two of these notes share a date, as
    // tied rows need not swap places.
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    QCOMPARE(rowsOf(details, DetailsColumn::Note), oldestFirst);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
    QCOMPARE(rowsOf(details, DetailsColumn::Note), newestFirst);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

void TestBrowserPane::sortArrowFollowsTheRows_data()
{
    // Clicks are applied in order to a freshly filled table, so each row describes a whole click
    // history and not just the last step.
    QTest::addColumn<QList<int>>("clicks"); // headings clicked in turn
    QTest::addColumn<int>("section"); // the heading that carries the arrow
    QTest::addColumn<int>("order");
    const int date = DetailsColumn::Date;
    const int note = DetailsColumn::Note;
    const int category = DetailsColumn::Category;
    const int title = DetailsColumn::Title;
    const int asc = Qt::AscendingOrder;
    const int desc = Qt::DescendingOrder;
    // clang-format off
    QTest::newRow("as filled: newest first")  << QList<int> {}                   << date     << desc;
    // The table starts newest first, so the date heading is already descending and its first click
    // makes it ascending. The other headings start ascending on their first click.
    QTest::newRow("date once: oldest first")  << QList<int> { date }             << date     << asc;
    QTest::newRow("date twice: newest first") << QList<int> { date, date }       << date     << desc;
    QTest::newRow("date thrice")              << QList<int> { date, date, date } << date     << asc;
    QTest::newRow("note")                     << QList<int> { note }             << note     << asc;
    QTest::newRow("note twice")               << QList<int> { note, note }       << note     << desc;
    QTest::newRow("category")                 << QList<int> { category }         << category << asc;
    QTest::newRow("title twice")              << QList<int> { title, title }     << title    << desc;
    // Sorting by note in between does not reset the date. It was descending when last used, so
    // coming back to it flips it to ascending instead of starting over with newest first.
    QTest::newRow("note, then date: flips its own") << QList<int> { note, date } << date << asc;
    QTest::newRow("date, then category")      << QList<int> { date, category }   << category << asc;
    // clang-format on
}

// The arrow sits on the heading the rows are sorted by and tells their way:
// the header's order is the rows' order, and the arrow as drawn points down
// for a list whose values fall down the table (newest first), up otherwise.
void TestBrowserPane::sortArrowFollowsTheRows()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, section);
    QFETCH(int, order);
    BrowserPaneFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    // Status 3 lists the most notes of the statuses used here, which gives the order check below
    // enough rows to compare.
    f.strip.SetStatus(3);
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    QHeaderView* header = details->header();
    for (int column : clicks) {
        const QPoint heading(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
    }
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), section);
    QCOMPARE(int(header->sortIndicatorOrder()), order);

    // The rows agree with the arrow: the date by its sortable key, the other
    // headings by their text, letter case ignored.
    const int key = section == DetailsColumn::Date ? int(DetailsColumn::DateKey) : section;
    const QStringList keys = rowsOf(details, key);
    // With very few rows a wrong order could pass by chance.
    QVERIFY(keys.size() > 3);
    bool fell = false;
    bool rose = false;
    for (int row = 1; row < keys.size(); ++row) {
        // Negative when the values rise from one row to the next, positive when they fall, zero
        // for a tie. Ties are accepted in either direction.
        const int comparison = keys.at(row - 1).compare(keys.at(row), Qt::CaseInsensitive);
        QVERIFY2(order == Qt::AscendingOrder ? comparison <= 0 : comparison >= 0,
                 qPrintable(keys.at(row - 1) + QStringLiteral(" then ") + keys.at(row)));
        fell |= comparison > 0;
        rose |= comparison < 0;
    }
    // If all values were equal, the loop would accept either order. One real step is needed for
    // the check to mean anything.
    QVERIFY(fell || rose);

    // What the user sees: the arrow's ink, widest at its base.
    const QRect cell(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
    const QImage drawn = header->viewport()->grab(cell).toImage();
    // Takes the same cell again with the arrow switched off, then switches it back on. Pixels that
    // differ between the two pictures belong to the arrow, whatever the style and colours.
    const QImage plain = [&] {
        header->setSortIndicatorShown(false);
        QImage image = header->viewport()->grab(cell).toImage();
        header->setSortIndicatorShown(true);
        return image;
    }();
    // The comparison below uses the same coordinates in both images, so they have to be of equal
    // size.
    QCOMPARE(drawn.size(), plain.size());
    // Counts differing pixels for each line from top to bottom and skips lines without any, so the
    // first and last entries are the arrow's top and bottom edges.
    QList<int> inkPerLine;
    for (int y = 0; y < drawn.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < drawn.width(); ++x) {
            ink += drawn.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        }
        if (ink > 0) {
            inkPerLine.append(ink);
        }
    }
    // A direction can only be read from at least two lines of ink.
    QVERIFY2(inkPerLine.size() >= 2, "no arrow drawn on the sorted heading");
    // Widths of 7, 5, 3 and 1 from the top mean a base above its tip, so 7 > 1 and the arrow
    // points down. The reverse sequence points up.
    const bool pointsDown = inkPerLine.first() > inkPerLine.last();
    const bool pointsUp = inkPerLine.first() < inkPerLine.last();
    QVERIFY(order == Qt::DescendingOrder ? pointsDown : pointsUp);
}

void TestBrowserPane::endSelectsTheLastRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("last"); // the last row, else the first
    QTest::newRow("End") << int(Qt::Key_End) << 0 << true;
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << true;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << false;
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << false;
}

// End and Ctrl+End select the table's last row as Home selects its first,
// and its note is shown.
void TestBrowserPane::endSelectsTheLastRow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, last);
    BrowserPaneFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.strip.SetStatus(3);
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    const int rows = details->model()->rowCount();
    QVERIFY(rows > 3);
    // Starts near the opposite end, so the key has to travel. With 10 rows, End starts from row 1
    // and must reach 9, while Home starts from row 8 and must reach 0.
    clickRow(details, last ? 1 : rows - 2);
    details->setFocus();
    QTest::keyClick(details, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const int expected = last ? rows - 1 : 0;
    // Selection and current row are separate in Qt and have to move together, or the next arrow
    // key would start from the wrong row.
    QCOMPARE(GetSelectedRowNumbers(details), QList<int> { expected });
    QCOMPARE(details->currentIndex().row(), expected);
    // Polled, so a note that is loaded a little after the key press still counts. On an empty log
    // the index is -1, for which value() returns an empty string instead of asserting.
    QTRY_COMPARE(f.preview->shown.value(f.preview->shown.size() - 1),
                 f.pane()->detailsModel()->cellText(expected, DetailsColumn::Path));
}

void TestBrowserPane::missingOrEmptyFile_data()
{
    // Two ways for a listed note to have no content on disk, each combined with both answers to
    // the question that follows.
    QTest::addColumn<bool>("empty");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("missing, ignore") << false << Answer::Ignore;
    QTest::newRow("empty, ignore") << true << Answer::Ignore;
    QTest::newRow("missing, delete") << false << Answer::Delete;
    QTest::newRow("empty, delete") << true << Answer::Delete;
}

void TestBrowserPane::missingOrEmptyFile()
{
    QFETCH(bool, empty);
    QFETCH(Answer, answer);
    BrowserPaneFixture f;
    // These tests change note files on disk, so the book is opened before any of its paths is
    // turned into a native one.
    f.openBook();
    const QString banana = ":AB:D:banana.Quillmo";
    const QString blank = ":D:BD:blank.Quillmo";
    // The file is spoiled before the fill, but the index still lists the note, so its row appears
    // and can be clicked.
    if (empty) {
        BrowserPaneFixture::write(f.native(banana), QByteArray());
    } else {
        QVERIFY(QFile::remove(f.native(banana)));
    }
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    // The blank note is shown, then the missing one above it joins the selection.
    clickRow(details, f.pane()->GetListBoxIndex(BrowserPane::List::Details, blank, BrowserPane::RowKey::Path));
    QCOMPARE(f.preview->shown, QStringList { blank });
    // Answers are queued before the click because the click itself raises the question. They are
    // used up in order: Delete for the first question, Yes for the confirmation.
    f.dialogs->answerChoice(answer);
    if (answer == Answer::Delete) {
        f.dialogs->answerChoice(Answer::Yes);
    }
    clickRow(details,
             f.pane()->GetListBoxIndex(BrowserPane::List::Details, banana, BrowserPane::RowKey::Path),
             Qt::ControlModifier);

    QVERIFY(f.dialogs->allAnswersUsed());
    QCOMPARE(f.dialogs->asked.value(0).message, QString("The note you selected cannot be displayed."));
    // The preview is emptied once and the unreadable note never reaches it, so the log still holds
    // only the blank note.
    QCOMPARE(f.preview->cleared, 1);
    QCOMPARE(f.preview->shown, QStringList { blank });
    // The blank note is selected as well, but only the note that failed to load may be deleted.
    QVERIFY(QFileInfo::exists(f.native(blank)));
    // Ignoring asks nothing further and leaves both the row and the index entry in place, even
    // though the file is gone or empty.
    if (answer == Answer::Ignore) {
        QCOMPARE(f.dialogs->asked.size(), 1);
        QVERIFY(f.pane()->GetListBoxIndex(BrowserPane::List::Details, banana, BrowserPane::RowKey::Path) >= 0);
        QCOMPARE(f.index.GetPathIndex(banana) >= 0, true);
        return;
    }
    QCOMPARE(f.dialogs->asked.size(), 2);
    QCOMPARE(f.dialogs->asked.at(1).message, QString("Are you sure you want to delete the current note?"));
    // A notice here would mean the deletion reported a problem. Its text is printed to make such a
    // failure readable.
    QVERIFY2(f.dialogs->notices.isEmpty(), qPrintable(f.dialogs->notices.value(0).message));
    QCOMPARE(f.pane()->GetListBoxIndex(BrowserPane::List::Details, banana, BrowserPane::RowKey::Path), -1);
    QVERIFY(f.pane()->GetListBoxIndex(BrowserPane::List::Details, blank, BrowserPane::RowKey::Path) >= 0);
    // A deletion has to reach the table, the index and the disk alike, and leave the other
    // selected note in all three.
    QCOMPARE(f.index.GetPathIndex(banana), -1);
    QVERIFY(f.index.GetPathIndex(blank) >= 0);
    QVERIFY(!QFileInfo::exists(f.native(banana)));
    // The deletion's copy goes once the background index write holds it.
    const QString temporary = f.home + "/Temporary Items";
    QTRY_COMPARE(BrowserPaneFixture::filesUnder(temporary), QStringList());
}

void TestBrowserPane::readerDeletesAnEmptyNoteThroughTheBrowser()
{
    BrowserPaneFixture f;
    f.openBook();
    const QString banana = ":AB:D:banana.Quillmo";
    BrowserPaneFixture::write(f.native(banana), QByteArray());
    f.pane()->PopulateInitialState(true);
    f.dialogs->answerChoice(Answer::Delete);
    f.dialogs->answerChoice(Answer::Yes);
    // Reads the note directly, with no click and no window shown. The result is false even though
    // the deletion succeeds, because there is no note to hand back.
    QVERIFY(!f.pane()->MakeNoteItemFromXML(banana, false));
    QVERIFY(f.dialogs->allAnswersUsed());
    // The first 27 characters are enough to tell this question from "The note you selected cannot
    // be displayed.", which a click in the table raises.
    QCOMPARE(f.dialogs->asked.value(0).message.left(27), QString("The file you selected is em"));
    QVERIFY(f.dialogs->notices.isEmpty());
    QCOMPARE(f.index.GetPathIndex(banana), -1);
    QCOMPARE(f.pane()->GetListBoxIndex(BrowserPane::List::Details, banana, BrowserPane::RowKey::Path), -1);
    QVERIFY(!QFileInfo::exists(f.native(banana)));

    // Quiet reads and silent times ask nothing.
    BrowserPaneFixture::write(f.native(":A:BD:apple.Quillmo"), QByteArray());
    // The second argument makes the read quiet: it still fails on the empty file but asks nothing.
    QVERIFY(!f.pane()->MakeNoteItemFromXML(":A:BD:apple.Quillmo", true));
    // While this flag is set, even a read that is not quiet stays silent. The count of two below
    // comes entirely from the deletion earlier in the test.
    f.main->state().isIndexLoadingQuitting = true;
    QVERIFY(!f.pane()->MakeNoteItemFromXML(":A:BD:apple.Quillmo", false));
    QCOMPARE(f.dialogs->asked.size(), 2);
    QVERIFY(f.dialogs->notices.isEmpty());
}

void TestBrowserPane::flushThatDoesNotProceedPutsTheSelectionBack_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("cancelled") << int(PreviewSink::FlushResult::Cancelled);
    QTest::newRow("failed") << int(PreviewSink::FlushResult::Failed);
}

void TestBrowserPane::flushThatDoesNotProceedPutsTheSelectionBack()
{
    QFETCH(int, answer);
    BrowserPaneFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    clickRow(details, 0);
    QCOMPARE(f.preview->shown, QStringList { ":A:BD:apple.Quillmo" });
    // Changed only after the first click, so that click goes through and leaves apple as the note
    // to return to.
    f.preview->flushAnswer = PreviewSink::FlushResult(answer);
    clickRow(details, 1);
    // One flush for each click: the preview is asked before the pane moves on, and the second
    // answer stops the move to row 1.
    QCOMPARE(f.preview->flushes, 2);
    QCOMPARE(f.preview->shown.size(), 1);
    QCOMPARE(GetSelectedRowNumbers(details), QList<int> { 0 });
    // Putting the selection back is a selection change of its own. Neither the flag that silences
    // it nor the mark of the user's click may be left over for the next one.
    QVERIFY(!f.main->KillChangeEvent);
    QVERIFY(!f.main->state().UserActionInDetailsTable);
}

void TestBrowserPane::rowOfTheShownNoteLoadsNothing()
{
    BrowserPaneFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    clickRow(details, 0);
    // Extending the selection downwards keeps the topmost row's note.
    clickRow(details, 2, Qt::ShiftModifier);
    // Three rows are selected but apple, at the top, is already shown, so the log still has one
    // entry.
    QCOMPARE(GetSelectedRowNumbers(details), (QList<int> { 0, 1, 2 }));
    QCOMPARE(f.preview->shown, QStringList { ":A:BD:apple.Quillmo" });
    {
        // The flag is set for this block only and falls back at its end. While it is set, a
        // selection made by code loads nothing.
        ScopedFlag kill(f.main->KillChangeEvent);
        BrowserViews::selectOnly(details, 1);
    }
    QCOMPARE(f.preview->shown.size(), 1);
    {
        ScopedFlag kill(f.main->KillChangeEvent);
        // The force flag outweighs the kill flag: apple is loaded again although it is already on
        // show, which makes two equal entries in the log.
        ScopedFlag force(f.main->state().ForceDetailsChangeEvent);
        BrowserViews::selectOnly(details, 0);
    }
    QCOMPARE(f.preview->shown, QStringList(2, ":A:BD:apple.Quillmo"));
}

void TestBrowserPane::typeAhead()
{
    BrowserPaneFixture f;
    f.main->show();
    // Waits for an active window, not merely an exposed one, because keyboard focus is only given
    // to widgets in the active window.
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    details->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), details);
    QTimer* clear = f.main->findChild<QTimer*>("TableNavTimerClear");
    QVERIFY(clear);
    // Raises the timer's signal directly instead of waiting out its interval. It first checks that
    // typing has started the timer, then that the collected letters are gone. Without this step
    // the next key would be added to the old ones, turning "ba" and A into "baa".
    const auto fireClear = [&] {
        QVERIFY(clear->isActive());
        QVERIFY(QMetaObject::invokeMethod(clear, "timeout"));
        QCOMPARE(f.main->state().TableNavTimerKeyDown, QString());
    };

    // Letters are collected in lower case, so Shift makes no difference. Both bar and Banana begin
    // with "ba", and Banana is the one expected; it is shown once although two keys were typed.
    QTest::keyClick(details, Qt::Key_B, Qt::ShiftModifier);
    QTest::keyClick(details, Qt::Key_A);
    QCOMPARE(f.main->state().TableNavTimerKeyDown, QString("ba"));
    QCOMPARE(selectedNotes(f.pane()), QStringList { "Banana" });
    QCOMPARE(f.preview->shown, QStringList { ":AB:D:banana.Quillmo" });
    fireClear();

    QTest::keyClick(details, Qt::Key_A);
    QCOMPARE(selectedNotes(f.pane()), QStringList { "apple" });
    fireClear();

    // B alone already finds Banana. The X joins the collected letters although no name begins with
    // "bx", and the selection stays where it is.
    QTest::keyClick(details, Qt::Key_B);
    QTest::keyClick(details, Qt::Key_X);
    QCOMPARE(f.main->state().TableNavTimerKeyDown, QString("bx"));
    QCOMPARE(selectedNotes(f.pane()), QStringList { "Banana" });
    fireClear();

    // Nothing begins with q: a beep, and the selection stays.
    QTest::keyClick(details, Qt::Key_Q);
    QCOMPARE(selectedNotes(f.pane()), QStringList { "Banana" });
    // Banana, apple and Banana again: three loads so far, none of them from the Q.
    QCOMPARE(f.preview->shown.size(), 3);

    // A space is no type-ahead key.
    fireClear();
    QTest::keyClick(details, Qt::Key_Space);
    QCOMPARE(f.main->state().TableNavTimerKeyDown, QString());

    // In the title list the typed letters select a title, which narrows the table.
    QTreeView* titles = list(*f.main, "TitleTable");
    titles->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), titles);
    QTest::keyClick(titles, Qt::Key_G);
    QCOMPARE(f.pane()->selectedName(titles), QString("Garden"));
    QCOMPARE(rowsOf(details, DetailsColumn::Note), QStringList { "Roses" });
    // The row found by typing is also remembered by the key handler, and must be the row where
    // Garden stands in the list.
    QCOMPARE(f.pane()->keys().LastTitleIndex(),
             titles->model()->rowCount() > 0 ? rowsOf(titles).indexOf("Garden") : -1);
}

void TestBrowserPane::typeAheadScrollsTheSearchedTable()
{
    BrowserPaneFixture f;
    f.strip.SetStatus(3);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    // Makes the table so low that only a few rows fit, otherwise there would be nothing to scroll.
    details->setFixedHeight(80);
    // Table names are matched without regard to letter case, and a name that fits no table gives a
    // height of 0.
    QCOMPARE(f.pane()->GetRowHeight("detailstable"), BrowserTableDelegate::rowHeightFor(details->font()));
    QVERIFY(f.pane()->GetRowHeight("DetailsTable") >= 10);
    QCOMPARE(f.pane()->GetRowHeight("Elsewhere"), 0);
    QTreeView* titles = list(*f.main, "TitleTable");
    BrowserViews::setScrollPosition(titles, 2);
    // Reads the position back instead of assuming 2, as a short list may not scroll that far. Only
    // its staying unchanged matters.
    const int titleTop = BrowserViews::ScrollPosition(titles);
    details->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), details);
    const int tart = f.pane()->GetListBoxIndex(BrowserPane::List::Details, "Tart", BrowserPane::RowKey::DisplayName);
    // The row has to lie well below the top, or the table would not need to scroll to it.
    QVERIFY(tart > 5);
    QTest::keyClick(details, Qt::Key_T);
    QCOMPARE(selectedNotes(f.pane()), QStringList { "Tart" });
    // The found row is placed third from the top, with two rows of context above it: for row 9 the
    // first visible row is 7.
    QCOMPARE(BrowserViews::ScrollPosition(details), tart - 2);
    QCOMPARE(BrowserViews::ScrollPosition(titles), titleTop);
}

void TestBrowserPane::scrollBelowZeroShowsTheFirstRow()
{
    BrowserPaneFixture f;
    f.strip.SetStatus(3);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    details->setFixedHeight(80);
    BrowserViews::setScrollPosition(details, 8);
    // Confirms that the table is long enough to scroll to 8, since the checks below depend on
    // leaving that position.
    QCOMPARE(BrowserViews::ScrollPosition(details), 8);
    {
        // Selected without making it current, so the view itself does not scroll.
        ScopedFlag kill(f.main->KillChangeEvent);
        details->selectionModel()->select(details->model()->index(1, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Still at 8 after the selection, so the move to 0 that follows can only come from
    // AdjustScrollPositions.
    QCOMPARE(BrowserViews::ScrollPosition(details), 8);
    f.pane()->AdjustScrollPositions(4); // row 1 - 2 is below 0
    QCOMPARE(BrowserViews::ScrollPosition(details), 0);
    BrowserViews::setScrollPosition(details, 8);
    {
        ScopedFlag kill(f.main->KillChangeEvent);
        // Row -1 leaves nothing selected, which also has to end at the first row and not at a
        // negative position.
        BrowserViews::selectOnly(details, -1);
    }
    f.pane()->AdjustScrollPositions(4); // no row at all
    QCOMPARE(BrowserViews::ScrollPosition(details), 0);
    BrowserViews::setScrollPosition(details, 8);
    f.pane()->AdjustScrollPositions(5); // no list
    QCOMPARE(BrowserViews::ScrollPosition(details), 8);
}

void TestBrowserPane::arrowsAndReturnMoveTheFocus_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("showsFirstNote");
    // Moving between the category and title lists shows no note. Moving into the details table
    // selects its first row, which does.
    QTest::newRow("right from categories") << "CategoryTable" << int(Qt::Key_Right) << 0 << "TitleTable" << false;
    QTest::newRow("return from categories") << "CategoryTable" << int(Qt::Key_Return) << 0 << "DetailsTable" << true;
    QTest::newRow("left from titles") << "TitleTable" << int(Qt::Key_Left) << 0 << "CategoryTable" << false;
    QTest::newRow("alt+down from titles")
        << "TitleTable" << int(Qt::Key_Down) << int(Qt::AltModifier) << "DetailsTable" << true;
    // Return in the title list selects and shows the first note but keeps the focus where it is,
    // unlike Return in the category list.
    QTest::newRow("return from titles") << "TitleTable" << int(Qt::Key_Return) << 0 << "TitleTable" << true;
    QTest::newRow("alt+up from details") << "DetailsTable" << int(Qt::Key_Up) << int(Qt::AltModifier) << "TitleTable"
                                         << false;
}

void TestBrowserPane::arrowsAndReturnMoveTheFocus()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    BrowserPaneFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    f.pane()->PopulateInitialState(true);
    // The temporary string behind qPrintable lasts until the end of this statement, which is long
    // enough for the lookup inside list().
    QTreeView* start = list(*f.main, qPrintable(from));
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QFETCH(QString, to);
    // The key may move the focus with a delay, so the name of the focused widget is polled.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), to);
    QFETCH(bool, showsFirstNote);
    if (showsFirstNote) {
        QCOMPARE(GetSelectedRowNumbers(list(*f.main, "DetailsTable")), QList<int> { 0 });
        QCOMPARE(f.preview->shown, QStringList { ":A:BD:apple.Quillmo" });
    } else {
        // An empty log shows that the key moved the focus without loading anything on the way.
        QCOMPARE(f.preview->shown, QStringList());
    }
}

void TestBrowserPane::listBoxIndex_data()
{
    QTest::addColumn<BrowserPane::List>("list");
    QTest::addColumn<BrowserPane::RowKey>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expectedPathOrName"); // empty: -1
    using L = BrowserPane::List;
    using K = BrowserPane::RowKey;
    // Names and paths are found whatever their letter case, and the row found still shows its own
    // spelling.
    QTest::newRow("category, other case") << L::Categories << K::Id << "home"
                                          << "Home";
    QTest::newRow("title") << L::Titles << K::Id << "Garden"
                           << "Garden";
    QTest::newRow("details by display name") << L::Details << K::DisplayName << "BANANA"
                                             << ":AB:D:banana.Quillmo";
    QTest::newRow("details by path") << L::Details << K::Path << ":home:garden:roses.quillmo"
                                     << ":Home:Garden:roses.Quillmo";
    // A path searched for under the ID key must find nothing, which proves that each key compares
    // only its own column.
    QTest::newRow("details compares the ID, not the path") << L::Details << K::Id << ":Home:Garden:roses.Quillmo"
                                                           << "";
    QTest::newRow("no such name") << L::Categories << K::Id << "Nowhere"
                                  << "";
}

void TestBrowserPane::listBoxIndex()
{
    QFETCH(BrowserPane::List, list);
    QFETCH(BrowserPane::RowKey, key);
    QFETCH(QString, value);
    QFETCH(QString, expectedPathOrName);
    BrowserPaneFixture f;
    f.pane()->PopulateInitialState(true);
    const int row = f.pane()->GetListBoxIndex(list, value, key);
    if (expectedPathOrName.isEmpty()) {
        QCOMPARE(row, -1);
    } else if (list == BrowserPane::List::Details) {
        // A row number alone would tie the test to the sort order, so the row is identified by its
        // path, or by its text in the two name lists.
        QCOMPARE(f.pane()->detailsModel()->cellText(row, DetailsColumn::Path), expectedPathOrName);
    } else {
        QCOMPARE(f.pane()->view(list)->model()->index(row, 0).data().toString(), expectedPathOrName);
    }
    // By ID: the row's own ID finds it.
    const int roses = f.pane()->GetListBoxIndex(
        BrowserPane::List::Details, ":Home:Garden:roses.Quillmo", BrowserPane::RowKey::Path);
    const QString id = f.pane()->detailsModel()->cellText(roses, DetailsColumn::Id);
    // Leaves out the key argument, so this also checks that the search goes by ID when none is
    // given.
    QCOMPARE(f.pane()->GetListBoxIndex(BrowserPane::List::Details, id), roses);
}

// Compares no images: it saves two pictures next to the test program, with the same note selected
// while the details table has the focus and while it has not. Only the focus changes and the
// saving itself can fail here.
void TestBrowserPane::screenshots()
{
    BrowserPaneFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    f.pane()->PopulateInitialState(true);
    QTreeView* details = list(*f.main, "DetailsTable");
    QTreeView* categories = list(*f.main, "CategoryTable");
    clickName(categories, "All");
    clickRow(details,
             f.pane()->GetListBoxIndex(BrowserPane::List::Details, ":AB:D:banana.Quillmo", BrowserPane::RowKey::Path));
    details->setFocus();
    // The picture is taken only once the focus has really arrived, as the table's look may depend
    // on it.
    QTRY_COMPARE(QApplication::focusWidget(), details);
    const QString folder = QCoreApplication::applicationDirPath();
    QVERIFY(f.main->grab().save(folder + "/browser-pane-details-focused.png"));
    categories->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), categories);
    QVERIFY(f.main->grab().save(folder + "/browser-pane-details-unfocused.png"));
}

// Supplies a main function with the QApplication that widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestBrowserPane)
#include "tst_browserpane.moc"
