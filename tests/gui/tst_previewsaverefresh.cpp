/*
 * Runs a real main window through saves and deletes made from the note preview and compares what
 * the browser and the preview show afterwards. Both tests start from the same nine notes, set a
 * filter, click a row so that its note is shown, and then act on it. The first test takes a
 * snapshot after the save, refills the browser in full and expects the second snapshot to match.
 * The other runs the same action in two fresh windows, without and with persistent indexes held on
 * the table, and expects equal outcomes.
 */
#include "core/app/ScopedFlag.h"
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/MainWindowState.h"
#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/NameListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/menus/MenuBar1.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/BrowserClicks.h"
#include "support/IndexTestNotes.h"
#include "support/ToDoNotesStart.h"

#include <QAction>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <vector>

namespace {

// One row of the table in notes(), kept as plain C strings and turned into a NoteItem there.
// Display names must stay unique, because pathOfName() returns the first entry that matches.
struct Note
{
    int status;
    const char* category;
    const char* title;
    const char* name; // display name, unique
    // Written as "yyyy-MM-dd hh:mm:ss". heldCellsChangeNothing() blanks dates by that pattern, so
    // another format would slip past it.
    const char* modified;
};

// Notes sharing categories and titles, so that a saved note's entry moves
// within its group of the index as well as in the date order.
QList<NoteItem> notes()
{
    // clang-format off
    const Note table[] = {
        {0, "Home", "Garden",  "roses",   "2024-05-10 09:00:00"},
        {0, "Home", "Garden",  "tulips",  "2024-05-09 09:00:00"},
        {1, "Home", "Garden",  "hedge",   "2024-05-08 09:00:00"},
        {0, "Home", "Recipes", "tart",    "2024-05-07 09:00:00"},
        {0, "Work", "Plans",   "budget",  "2024-05-06 09:00:00"},
        {1, "Work", "Plans",   "report",  "2024-05-05 09:00:00"},
        {0, "Work", "Garden",  "lawn",    "2024-05-04 09:00:00"},
        {0, "Away", "Trips",   "alps",    "2024-05-03 09:00:00"},
        {0, "Away", "Trips",   "coast",   "2024-05-03 09:00:00"},
    };
    // clang-format on
    QList<NoteItem> items;
    for (const Note& note : table) {
        // Every note gets the same path argument, so the tests find a note through its display
        // name and take its path from the index.
        NoteItem item = IndexTestNotes::note(note.status,
                                             QString::fromUtf8(note.category),
                                             QString::fromUtf8(note.title),
                                             QStringLiteral(":Elsewhere:x.Quillmo"));
        item.DisplayName = QString::fromUtf8(note.name);
        // The first line names the file; edits go below it.
        item.Note = item.DisplayName + QStringLiteral("\rAbout it");
        // Fixed dates, all in the past, give a known order before the save. A saved note takes the
        // clock's date and becomes the newest; alps and coast share one date, so the list starts
        // with a tie at its old end.
        item.ModDateNum = QString::fromUtf8(note.modified);
        items.append(item);
    }
    return items;
}

struct Started : ToDoNotesStart
{
    BrowserPane* pane() const { return main->browserPane(); }

    // Scans the loaded index rather than the table, so a note that the current filter hides is
    // found too. An unknown name gives a null string, which the first test checks for before it
    // goes on.
    QString pathOfName(const QString& name) const
    {
        for (const dObjectPtr& entry : main->loading().thisIndex()->dList()) {
            if (entry->DisplayName == name) {
                return entry->Path;
            }
        }
        return QString();
    }

    // What the browser and the preview show, as lines to compare.
    QStringList snapshot() const
    {
        // One string per aspect instead of one long text: when two snapshots differ, QCOMPARE on
        // string lists reports the index of the first line that does.
        const BrowserPane* browser = pane();
        const DetailsTableModel* details = browser->detailsModel();
        QStringList lines;
        lines << QStringLiteral("categories ") + browser->categoryModel()->rows().join(QLatin1Char('|'))
              << QStringLiteral("titles ") + browser->titleModel()->rows().join(QLatin1Char('|'))
              << QStringLiteral("chosen %1 / %2")
                     .arg(BrowserViews::ListIndex(browser->categoryTable()))
                     .arg(BrowserViews::ListIndex(browser->titleTable()));
        // The date stands beside the name, so both a row in the wrong place and a row still
        // showing its old date make the snapshots differ.
        QStringList rows;
        for (int row = 0; row < details->rowCount(); ++row) {
            rows << details->entryAt(row)->DisplayName + QLatin1Char(' ') + details->entryAt(row)->ModDateNum;
        }
        lines << QStringLiteral("rows ") + rows.join(QLatin1Char('|'))
              << QStringLiteral("selected %1").arg(BrowserViews::ListIndex(browser->detailsTable()))
              << QStringLiteral("sorted %1 %2").arg(details->sortColumn()).arg(details->sortDirection());
        // There may be no current note, for instance once the saved one has left the list; the
        // line then ends in "none" instead of reading through a null pointer.
        const NoteItem* shown = main->CurrentNoteItem();
        lines << QStringLiteral("shown ") + main->controls().previewPanePath->text() + QLatin1Char(' ')
                + main->CurrentFilePath() + QLatin1Char(' ')
                + (shown ? shown->Note + QLatin1Char(' ') + QString::number(shown->Status) : QStringLiteral("none"));
        return lines;
    }

    // The browser refilled in full under the same filters and choices, the
    // saved note's row selected again, as a save's refresh did it before it
    // learned to change one row.
    void refillFully(const QString& savedPath) const
    {
        // The choices are read from the lists and the strip as they stand now, before
        // SetTableState() rebuilds what they are read from.
        BrowserTableState state;
        state.category = pane()->selectedName(pane()->categoryTable());
        state.title = pane()->selectedName(pane()->titleTable());
        state.status = main->controls().TopControls->GetStatus();
        state.searchString = main->controls().TopControls->GetText();
        state.isUnlocked = main->state().isUnlocked;
        main->browser().SetTableState(state);
        // Looked up after the refill, since rows may have moved. The result is negative when the
        // note is no longer listed, as in the case "status leaves the view".
        const int row = pane()->detailsModel()->rowOfPath(savedPath);
        // Held until the function returns, so it covers the selection below but not the refill
        // above.
        ScopedFlag kill(main->KillChangeEvent);
        BrowserViews::selectOnly(pane()->detailsTable(), row);
    }
};

} // namespace

// Qt Test calls the slot with the _data suffix first and then runs the test of the same name once
// for each row it added, with a new window each time.
class TestPreviewSaveRefresh : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedNoteShownAsAFullRefillShowsIt_data();
    void savedNoteShownAsAFullRefillShowsIt();
    void heldCellsChangeNothing_data();
    void heldCellsChangeNothing();
};

// The cases cover the ways a save can touch the browser: the date alone, a shown cell, a name in
// the category or title list, and a note dropping out of the filter. The text is edited in every
// one of them, whatever the "change" column names.
void TestPreviewSaveRefresh::savedNoteShownAsAFullRefillShowsIt_data()
{
    QTest::addColumn<int>("status"); // the strip's status
    QTest::addColumn<QString>("category"); // the browser's choice ("" for All)
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("saved"); // display name of the note saved from the preview
    QTest::addColumn<QString>("change"); // text, status, category, title, keyword, flag
    QTest::addColumn<bool>("inPlace"); // only the saved note's row changes
    // clang-format off
    QTest::newRow("text, newest note")          << 3 << ""     << ""       << ""      << "roses"  << "text"     << true;
    // coast shares the oldest date, so its new date carries it past all the others.
    QTest::newRow("text, row moves to the top") << 3 << ""     << ""       << ""      << "coast"  << "text"     << true;
    // tulips shares Home and Garden with roses and hedge, so its entry has neighbours in its group
    // of the index to move past.
    QTest::newRow("text, ties in its group")    << 3 << ""     << ""       << ""      << "tulips" << "text"     << true;
    QTest::newRow("status within All")          << 3 << ""     << ""       << ""      << "tart"   << "status"   << true;
    QTest::newRow("keyword")                    << 3 << ""     << ""       << ""      << "budget" << "keyword"  << true;
    QTest::newRow("flag")                       << 3 << ""     << ""       << ""      << "lawn"   << "flag"     << true;
    // The edit puts alps in Zoo, a category no other note has, so the category list itself gains a
    // name and changing one row is not enough.
    QTest::newRow("category: the row moves")    << 3 << ""     << ""       << ""      << "alps"   << "category" << false;
    QTest::newRow("title: the row moves")       << 3 << ""     << ""       << ""      << "lawn"   << "title"    << false;
    QTest::newRow("category chosen")            << 3 << "Home" << ""       << ""      << "hedge"  << "text"     << true;
    QTest::newRow("category and title chosen")  << 0 << "Home" << "Garden" << ""      << "tulips" << "text"     << true;
    // Garden occurs under both Home and Work, so this choice of title gathers notes from two
    // categories.
    QTest::newRow("title under All")            << 3 << ""     << "Garden" << ""      << "lawn"   << "text"     << false;
    // The text of every note contains "About it", so the search hides none of them; the full
    // refill is expected merely because a search is active.
    QTest::newRow("search active")              << 3 << ""     << ""       << "About" << "tart"   << "text"     << false;
    // budget goes from status 0 to 1 while the strip shows 0, so its row has to go.
    QTest::newRow("status leaves the view")     << 0 << ""     << ""       << ""      << "budget" << "status"   << false;
    // clang-format on
}

void TestPreviewSaveRefresh::savedNoteShownAsAFullRefillShowsIt()
{
    QFETCH(int, status);
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(QString, search);
    QFETCH(QString, saved);
    QFETCH(QString, change);
    QFETCH(bool, inPlace);

    Started s;
    QVERIFY(s.start(notes()));
    BrowserTableState filter;
    filter.status = status;
    filter.category = category.isEmpty() ? QStringLiteral("All") : category;
    filter.title = title.isEmpty() ? QStringLiteral("All") : title;
    filter.searchString = search;
    filter.isUnlocked = s.main->state().isUnlocked;
    s.main->browser().SetTableState(filter);
    const QString path = s.pathOfName(saved);
    QVERIFY(!path.isEmpty());
    const int row = s.pane()->detailsModel()->rowOfPath(path);
    QVERIFY(row >= 0);
    BrowserClicks::clickRow(s.pane()->detailsTable(), row);
    // previewFields() below reads whatever the preview holds, so the test first makes sure the
    // click brought up the intended note.
    QCOMPARE(s.main->CurrentFilePath(), path);

    NoteFields fields = s.main->saving().previewFields();
    fields.text += QStringLiteral(" edited");
    if (change == QLatin1String("status")) {
        fields.status = 1;
    } else if (change == QLatin1String("category")) {
        fields.category = QStringLiteral("Zoo");
    } else if (change == QLatin1String("title")) {
        fields.title = QStringLiteral("Yard");
    } else if (change == QLatin1String("keyword")) {
        fields.keyword = QStringLiteral("green");
    } else if (change == QLatin1String("flag")) {
        fields.flagged = !fields.flagged;
    }
    // A reset of the category list is taken as the sign of a full refill. The spy is created after
    // the filter is set and the row clicked, so that it counts resets from the save alone.
    QSignalSpy namesRefilled(s.pane()->categoryModel(), &QAbstractItemModel::modelReset);
    const SaveOutcome outcome = s.main->saving().saveNote(SaveInteraction::UpdateExisting, fields);
    QVERIFY(outcome.isSaved());
    QCOMPARE(namesRefilled.isEmpty(), inPlace);
    QVERIFY(s.dialogs->notices.isEmpty());
    // Taken from the saved entry and not from the path read before the save, so the checks below
    // follow the note wherever the save put it.
    const QString savedPath = outcome.saved->Path;
    // A note still listed is shown again as its file holds it now.
    if (s.pane()->detailsModel()->rowOfPath(savedPath) >= 0) {
        QCOMPARE(s.main->controls().previewPanePath->text(), savedPath);
        QVERIFY(s.main->CurrentNoteItem());
        QCOMPARE(s.main->CurrentNoteItem()->Note, fields.text);
        QCOMPARE(s.pane()->detailsModel()->entryAt(BrowserViews::ListIndex(s.pane()->detailsTable()))->Path, savedPath);
    }

    // The order matters: this snapshot must be taken before refillFully(), which would otherwise
    // hide any difference the save's own refresh left behind.
    const QStringList shown = s.snapshot();
    s.refillFully(savedPath);
    QCOMPARE(shown, s.snapshot());
}

void TestPreviewSaveRefresh::heldCellsChangeNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("note"); // display name of the note saved or deleted
    QTest::addColumn<QString>("change"); // text, status or delete
    // clang-format off
    QTest::newRow("save, the row moves to the top") << 3 << "coast"  << "text";
    // tart is fourth by date, so it passes three rows and the five below it stay put.
    QTest::newRow("save, a short way")              << 3 << "tart"   << "text";
    // Seven of the nine notes have status 0; once budget has 1, six rows remain.
    QTest::newRow("save, the note leaves the list") << 0 << "budget" << "status";
    QTest::newRow("delete")                         << 3 << "lawn"   << "delete";
    // clang-format on
}

// A screen reader that has read the whole table holds a persistent index for
// every cell. A save, a refill or a delete then ends as it ends without them:
// the same rows, the same row selected and current, the same note shown; each
// cell held stays on its place, or is let go with the last rows when the
// table grows shorter.
void TestPreviewSaveRefresh::heldCellsChangeNothing()
{
    QFETCH(int, status);
    QFETCH(QString, note);
    QFETCH(QString, change);

    QStringList outcomes;
    // Each pass builds its own window and notes, so the second does not see the changes made by
    // the first. The pass without indexes comes first and gives the outcome to match.
    for (const bool hold : { false, true }) {
        Started s;
        QVERIFY(s.start(notes()));
        BrowserTableState filter;
        filter.status = status;
        filter.category = QStringLiteral("All");
        filter.title = QStringLiteral("All");
        filter.isUnlocked = s.main->state().isUnlocked;
        s.main->browser().SetTableState(filter);
        QTreeView* details = s.pane()->detailsTable();
        const QString path = s.pathOfName(note);
        const int row = s.pane()->detailsModel()->rowOfPath(path);
        // Above zero rather than at least zero: the note must be listed and also have a row over
        // it, so that a save has somewhere to move it.
        QVERIFY(row > 0);
        BrowserClicks::clickRow(details, row);
        QCOMPARE(s.main->CurrentFilePath(), path);

        QAbstractItemModel* shown = details->model();
        // Declared after the window, so the indexes are released before the model they point into.
        std::vector<QPersistentModelIndex> held;
        if (hold) {
            // Filled row by row, which the check at the end of the loop relies on to work out the
            // place of each index from its position in the vector.
            for (int r = 0; r < shown->rowCount(); ++r) {
                for (int c = 0; c < shown->columnCount(); ++c) {
                    held.emplace_back(shown->index(r, c));
                }
            }
        }
        if (change == QLatin1String("delete")) {
            // The answer must be queued before the action is triggered, because the question comes
            // up inside trigger().
            s.dialogs->answerChoice(Answer::Yes);
            // Brings the menu's enabled states up to date with the clicked row before isEnabled()
            // is asked.
            s.app().menuBar()->refreshEnabling();
            QAction* remove = s.app().menuBar()->findItem(QStringLiteral("EditDeleteNote"));
            QVERIFY(remove && remove->isEnabled());
            remove->trigger();
            // Index paths use colons: ":Elsewhere:x.Quillmo" becomes "/Elsewhere/x.Quillmo" after
            // the documents folder. The path is copied first because replace() changes the string
            // it is called on.
            QVERIFY(!QFileInfo::exists(s.app().QuillmarDocsPath
                                       + QString(path).replace(QLatin1Char(':'), QLatin1Char('/'))));
        } else {
            NoteFields fields = s.main->saving().previewFields();
            fields.text += QStringLiteral(" edited");
            if (change == QLatin1String("status")) {
                fields.status = 1;
            }
            QVERIFY(s.main->saving().saveNote(SaveInteraction::UpdateExisting, fields).isSaved());
        }
        QVERIFY(s.dialogs->notices.isEmpty());

        QStringList outcome = s.snapshot();
        QStringList selected;
        // Qt keeps the selected rows and the current index apart, and one can go astray without
        // the other, so both are added to the outcome.
        for (const QModelIndex& index : details->selectionModel()->selectedRows()) {
            selected << s.pane()->detailsModel()->entryAt(index.row())->DisplayName.toString();
        }
        const QModelIndex current = details->currentIndex();
        outcome << QStringLiteral("selected rows ") + selected.join(QLatin1Char('|'))
                << QStringLiteral("current ")
                + (current.isValid() ? s.pane()->detailsModel()->entryAt(current.row())->DisplayName.toString()
                                     : QString());
        // The save's own date is the clock's, a second apart between the runs.
        outcomes << outcome.join(QLatin1Char('\n'))
                        .replace(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")),
                                 QStringLiteral("(date)"));

        // Undoes the row by row filling: with 10 columns, position 23 is row 2, column 3. Without
        // held indexes the vector is empty and nothing is checked.
        for (std::size_t i = 0; i < held.size(); ++i) {
            const int heldRow = int(i) / shown->columnCount();
            const int heldColumn = int(i) % shown->columnCount();
            // Deleting lawn takes the table from nine rows to eight, so the indexes of row 8 must
            // be invalid and those of rows 0 to 7 still valid, even though the cells from the
            // deleted row on now show other notes.
            QCOMPARE(held[i].isValid(), heldRow < shown->rowCount());
            if (held[i].isValid()) {
                QCOMPARE(held[i].row(), heldRow);
                QCOMPARE(held[i].column(), heldColumn);
            }
        }
    }
    QCOMPARE(outcomes.at(1), outcomes.at(0));
}

QTEST_MAIN(TestPreviewSaveRefresh)
#include "tst_previewsaverefresh.moc"
