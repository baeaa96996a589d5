/*
 * Runs menu commands of the main window and checks what they leave in the browser lists, the
 * preview pane, the settings and the note files. Each test builds its own Started and must see
 * start() succeed before it does anything else. Commands then go through trigger(), which respects
 * the enabling of the menu items, or straight to handleMenuCommand() where the menu would hold
 * them back. Loads and rebuilds go on after the command returns, so the tests follow them through
 * loaded() or a signal spy, and call waitForIndexWrites() before they touch or read files.
 */
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexLoader.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/RebuildFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TextTyping.h"
#include "support/UnreadableFile.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// A new user's start with the Open notes Alpha and Beta in Work and the
// Closed note Gamma in Home, brought in from files, and the strip on All.
struct Started : MainWindowStart
{
    // The source notes are written here, apart from the documents folder, and the directory is
    // deleted with the fixture.
    QTemporaryDir outside;

    // Both conditions are needed: a loader that is idle because the window has not opened yet must
    // not count as loaded. Gives false if the wait times out.
    bool loaded() const
    {
        return QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); });
    }
    // Reports failure through its result, since a QVERIFY in here would only leave this function.
    // Callers have to wrap the call in QVERIFY themselves.
    bool start()
    {
        if (!openWindow() || !loaded()) {
            return false;
        }
        const struct
        {
            const char* title;
            const char* category;
            // Kept as text because it is spliced into the XML: "0" is Open and "1" is Closed, the
            // same numbers the strip uses.
            const char* status;
        } notes[] = { { "Alpha", "Work", "0" }, { "Beta", "Work", "0" }, { "Gamma", "Home", "1" } };
        for (const auto& note : notes) {
            QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
            // A replace that finds no match changes nothing and reports nothing, so the fixture
            // must hold exactly these three elements. For Beta the title becomes "Beta" and the
            // status "0", while the category stays "Work".
            bytes.replace("<Title>Plans</Title>", QByteArray("<Title>") + note.title + "</Title>");
            bytes.replace("<Status>1</Status>", QByteArray("<Status>") + note.status + "</Status>");
            bytes.replace("<Category>Work</Category>", QByteArray("<Category>") + note.category + "</Category>");
            // The title is also the file name, so two notes with the same title would overwrite
            // each other here.
            const QString path = outside.filePath(QLatin1String(note.title) + QStringLiteral(".Quillmo"));
            TestFiles::write(path, bytes);
            app().Event_OpenDocument(path);
        }
        // Gamma is Closed, so the count of 3 below is only reached with the strip on All.
        showAll();
        // Qt reports no focus widget while the application has no active window, and the focus
        // checks depend on one.
        main->activateWindow();
        return QTest::qWaitForWindowActive(main) && rowCount() == 3;
    }
    // Builds a fresh state and sets only the status in it; 3 is All, as in the "all" row of the
    // status test. Tests call it again after a load or rebuild, before they count rows.
    void showAll() const
    {
        BrowserTableState all;
        all.status = 3;
        main->browser().SetTableState(all);
    }
    QTreeView* list(BrowserPane::List which) const { return main->browserPane()->view(which); }
    int rowCount() const { return list(BrowserPane::List::Details)->model()->rowCount(); }
    // Refreshes the menu first, so the caller sees the enabling that fits the window's present
    // state. Code that must see the item as a command left it uses findItem() directly.
    QAction* item(const QString& name) const
    {
        app().menuBar()->refreshEnabling();
        return app().menuBar()->findItem(name);
    }
    // The command as the menu bar runs it: only while its item is enabled.
    bool trigger(const QString& name) const
    {
        QAction* action = item(name);
        // Triggering a disabled QAction does nothing and says nothing, so a disabled item is
        // reported as false here, just like an unknown name.
        if (!action || !action->isEnabled()) {
            return false;
        }
        action->trigger();
        return true;
    }
    // Returns the path of the first index entry with this title, or an empty string if there is
    // none, so titles in a test have to differ. The path separates its parts with colons, as in
    // ":Home:Holiday:Packing list.Quillmo".
    QString pathOf(const QString& title) const
    {
        for (const dObjectPtr& entry : main->loading().thisIndex()->dList()) {
            if (entry->tName == title) {
                return entry->Path;
            }
        }
        return QString();
    }
    void waitForIndexWrites() const
    {
        // With no store open there is nothing to wait for.
        if (NoteStore* store = app().openNoteStore()) {
            store->indexWriter().waitForWrites(false);
        }
    }
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test of the same name.
class TestMainViewCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectAndStatusItems_data();
    void selectAndStatusItems();
    void sortDetailsKeepsTheSortColumn();
    void colorPickerDoesNothing();
    void reloadDuringALoadStopsItAndLaterErrorsShow();
    void rebuildDuringALoadStopsItAndLaterErrorsShow();
    void indexAndNotesRewritesEveryNote();
    void noteRebuiltDuringALoadIsWrittenBackAfterIt();
    void rebuildSettlesThePreviewsEditsFirst_data();
    void rebuildSettlesThePreviewsEditsFirst();
    void rebuildLeavesTheToDoView();
    void earlierEditionIsRewrittenUnderItsNewName();
};

void TestMainViewCommands::selectAndStatusItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("focused"); // the control with the focus afterwards; empty: not looked at
    QTest::addColumn<int>("status"); // the strip's status afterwards; -1: not looked at
    QTest::addColumn<int>("rows"); // the details' rows afterwards

    // clang-format off
    QTest::newRow("category table") << "ViewSelectCategoryTable" << "CategoryTable" << -1 << 3;
    QTest::newRow("title table")    << "ViewSelectTitleTable"    << "TitleTable"    << -1 << 3;
    QTest::newRow("details table")  << "ViewSelectDetailsTable"  << "DetailsTable"  << -1 << 3;
    // The row counts follow from the notes of start(): Alpha and Beta are Open, which gives 2,
    // Gamma is Closed, which gives 1, no note is Other, and All shows the 3 together.
    QTest::newRow("open")           << "ViewOpenStatus"          << ""              << 0  << 2;
    QTest::newRow("closed")         << "ViewClosedStatus"        << ""              << 1  << 1;
    QTest::newRow("other")          << "ViewOtherStatus"         << ""              << 2  << 0;
    QTest::newRow("all")            << "ViewAllStatus"           << ""              << 3  << 3;
    // clang-format on
}

void TestMainViewCommands::selectAndStatusItems()
{
    QFETCH(QString, item);
    QFETCH(QString, focused);
    QFETCH(int, status);
    QFETCH(int, rows);
    Started s;
    QVERIFY(s.start());
    // Puts the focus on a control that no row expects, so a command that moved nothing could not
    // pass.
    s.main->controls().theNotes->setFocus();
    QVERIFY(s.trigger(item));
    if (!focused.isEmpty()) {
        // Focus may arrive late and may be nowhere for a moment, so the check is repeated and no
        // focus widget reads as an empty name.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
    }
    if (status >= 0) {
        QCOMPARE(s.main->controls().TopControls->GetStatus(), status);
    }
    QTRY_COMPARE(s.rowCount(), rows);
}

// The date column switches back and forth; the lists keep their selection
// and the table the column it was sorted by.
void TestMainViewCommands::sortDetailsKeepsTheSortColumn()
{
    Started s;
    QVERIFY(s.start());
    // With 1 the column shows the modified date, headed "Date (M)", and with 2 the created date,
    // headed "Date (C)". The menu item names the date it would switch to, so its text is the
    // opposite of the header.
    QCOMPARE(s.app().DetailsDateCol, 1);
    QTreeView* categories = s.list(BrowserPane::List::Categories);
    // Narrows the list to the two notes in Work. If the switch lost the selection, Gamma would
    // come back and the count would be 3.
    BrowserClicks::clickName(categories, QStringLiteral("Work"));
    QTRY_COMPARE(s.rowCount(), 2);
    DetailsTableModel* model = s.main->browserPane()->detailsModel();
    s.main->browserPane()->DetailsTable_SortColumn(DetailsColumn::Title);
    QCOMPARE(model->sortColumn(), int(DetailsColumn::Title));
    // Remembered rather than assumed, since only its staying the same matters.
    const int direction = model->sortDirection();
    QCOMPARE(s.item(QStringLiteral("ViewSortDetails"))->text(), QStringLiteral("Sort Details by Date Created"));

    QVERIFY(s.trigger(QStringLiteral("ViewSortDetails")));
    QCOMPARE(s.app().DetailsDateCol, 2);
    QCOMPARE(model->headerData(DetailsColumn::Date, Qt::Horizontal).toString(), QStringLiteral("Date (C)"));
    QCOMPARE(model->sortColumn(), int(DetailsColumn::Title));
    QCOMPARE(model->sortDirection(), direction);
    QCOMPARE(s.main->browserPane()->selectedName(categories), QStringLiteral("Work"));
    QCOMPARE(s.rowCount(), 2);
    // Looked up without a refresh: trigger() refreshed the menu before the command ran, so the new
    // text must come from the command itself.
    QCOMPARE(s.app().menuBar()->findItem(QStringLiteral("ViewSortDetails"))->text(),
             QStringLiteral("Sort Details by Last Modified Date"));

    QVERIFY(s.trigger(QStringLiteral("ViewSortDetails")));
    QCOMPARE(s.app().DetailsDateCol, 1);
    QCOMPARE(model->headerData(DetailsColumn::Date, Qt::Horizontal).toString(), QStringLiteral("Date (M)"));
    QCOMPARE(model->sortColumn(), int(DetailsColumn::Title));
    QCOMPARE(s.app().menuBar()->findItem(QStringLiteral("ViewSortDetails"))->text(),
             QStringLiteral("Sort Details by Date Created"));

    // A setting with no other date to switch to changes nothing.
    s.app().DetailsDateCol = 5;
    // The command still counts as handled, although it finds nothing to switch.
    QVERIFY(s.main->handleMenuCommand(MenuCommand::ViewSortDetails));
    QCOMPARE(s.app().DetailsDateCol, 5);
}

// The item exists and is enabled, yet choosing it must leave the list alone and raise neither a
// notice nor a question.
void TestMainViewCommands::colorPickerDoesNothing()
{
    Started s;
    QVERIFY(s.start());
    QVERIFY(s.trigger(QStringLiteral("DebugScreen")));
    QCOMPARE(s.rowCount(), 3);
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QVERIFY(s.scratch.dialogs->choices.isEmpty());
}

// A reload started while a load runs stops that load and starts again; the
// stop silences the reader only while it lasts.
void TestMainViewCommands::reloadDuringALoadStopsItAndLaterErrorsShow()
{
    Started s;
    QVERIFY(s.start());
    s.waitForIndexWrites();
    const QString alpha = s.pathOf(QStringLiteral("Alpha"));
    s.main->browserPane()->view(BrowserPane::List::Details)->setFocus();
    QVERIFY(s.trigger(QStringLiteral("IndexReloadCurrentIndex")));
    // The load needs the event loop to finish. Nothing between here and the second reload may
    // wait, or the first load could be over by then.
    QVERIFY(s.main->loading().isLoading());
    // With its item disabled, trigger() would refuse the second reload, which is why that one goes
    // to handleMenuCommand() directly.
    QVERIFY(!s.item(QStringLiteral("IndexReloadCurrentIndex"))->isEnabled());
    // Attached once the first load is running, so the single signal counted below is that load
    // being ended inside the second command.
    QSignalSpy finished(s.main->loading().loader(), &IndexLoader::finished);
    // The second reload, as if the first one's load were held up.
    QVERIFY(s.main->handleMenuCommand(MenuCommand::IndexReloadCurrentIndex));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!s.main->state().isIndexLoadingQuitting);
    QVERIFY(s.loaded());
    s.showAll();
    QTRY_COMPARE(s.rowCount(), 3);
    QCOMPARE(s.pathOf(QStringLiteral("Alpha")), alpha);
    QVERIFY(s.scratch.dialogs->notices.isEmpty());

    // Turns the index path into a file path: ":Home:Garden:Garden.Quillmo" becomes
    // "/Home/Garden/Garden.Quillmo" behind the documents folder. The leading colon supplies the
    // slash, and the copy is needed because replace() changes the string it is called on.
    const QString native = s.app().QuillmarDocsPath + QString(alpha).replace(QLatin1Char(':'), QLatin1Char('/'));
    UnreadableFile unreadable(native);
    QVERIFY(!s.main->browserPane()->MakeNoteItemFromXML(alpha, false));
    // Either kind of dialog will do, but there must be one. If the silence of the stopped load had
    // lasted, the sum would be 0.
    QCOMPARE(s.scratch.dialogs->notices.size() + s.scratch.dialogs->choices.size(), 1);
}

void TestMainViewCommands::rebuildDuringALoadStopsItAndLaterErrorsShow()
{
    Started s;
    QVERIFY(s.start());
    s.waitForIndexWrites();
    QVERIFY(s.trigger(QStringLiteral("IndexReloadCurrentIndex")));
    QVERIFY(s.main->loading().isLoading());
    QSignalSpy rebuilt(&s.main->loading(), &MainWindowLoading::rebuildFinished);
    QVERIFY(s.main->handleMenuCommand(MenuCommand::RebuildIndexFile));
    // Loading and rebuilding are separate states: the load has already ended when the command
    // returns, while the rebuild is still running.
    QVERIFY(!s.main->loading().isLoading());
    QVERIFY(!s.main->state().isIndexLoadingQuitting);
    QVERIFY(s.main->loading().isRebuilding());
    // No reload or second rebuild under a running rebuild.
    QVERIFY(!s.main->answersMenuCommand(MenuCommand::IndexReloadCurrentIndex));
    QVERIFY(!s.main->answersMenuCommand(MenuCommand::RebuildIndexandNotes));
    // wait() only counts a signal that arrives during the wait. The isRebuilding() check above
    // shows that it has not been sent yet.
    QVERIFY(rebuilt.wait(20000));
    s.showAll();
    QTRY_COMPARE(s.rowCount(), 3);
    QVERIFY(s.scratch.dialogs->notices.isEmpty());

    // Looked up only now, so the path comes from the rebuilt index.
    const QString alpha = s.pathOf(QStringLiteral("Alpha"));
    const QString native = s.app().QuillmarDocsPath + QString(alpha).replace(QLatin1Char(':'), QLatin1Char('/'));
    UnreadableFile unreadable(native);
    QVERIFY(!s.main->browserPane()->MakeNoteItemFromXML(alpha, false));
    QCOMPARE(s.scratch.dialogs->notices.size() + s.scratch.dialogs->choices.size(), 1);
}

// File > Index > Rebuild... > "Index and Notes" writes every note again in
// the current format, one of an early version too, and the preferences
// record the version that wrote them.
void TestMainViewCommands::indexAndNotesRewritesEveryNote()
{
    Started s;
    QVERIFY(s.start());
    s.waitForIndexWrites();
    const QString docs = s.app().QuillmarDocsPath;
    // Written straight into the documents folder and unknown to the index, so the rebuild has to
    // find it there. It is the fourth row counted at the end.
    const QString early = docs + QStringLiteral("/Home/Garden/Garden.Quillmo");
    TestFiles::write(early, RebuildFixture::noteFile("Home", "Garden", ":Home:Garden:Garden.Quillmo", "0.5.5"));
    const QString alpha = docs + QString(s.pathOf(QStringLiteral("Alpha"))).replace(QLatin1Char(':'), QLatin1Char('/'));
    const std::optional<NoteItem> before = NoteFileParser::parseNoteFile(TestFiles::contents(alpha)).item;
    QVERIFY(before);
    const QString prefs = s.app().prefsLocations.prefsFilePath();
    // With the file gone and another version set in memory, the "2.0.0" found below must have been
    // written after this point.
    QVERIFY(QFile::remove(prefs));
    s.app().VersionFromPrefs = 152;

    QSignalSpy rebuilt(&s.main->loading(), &MainWindowLoading::rebuildFinished);
    QVERIFY(s.trigger(QStringLiteral("RebuildIndexandNotes")));
    QVERIFY(rebuilt.wait(20000));

    const std::optional<NoteItem> garden = NoteFileParser::parseNoteFile(TestFiles::contents(early)).item;
    QVERIFY(garden);
    QCOMPARE(garden->GetVersionNumner(), 200);
    QCOMPARE(garden->Title, QStringLiteral("Garden"));
    QCOMPARE(garden->Note, QStringLiteral("text"));
    const std::optional<NoteItem> after = NoteFileParser::parseNoteFile(TestFiles::contents(alpha)).item;
    QVERIFY(after);
    // Exactly one more than before: the note was written again, and only once.
    QCOMPARE(after->SaveCtr, before->SaveCtr + 1);
    QCOMPARE(after->Note, before->Note);
    QVERIFY(s.scratch.dialogs->scrollingTexts.isEmpty());
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QVERIFY(TestFiles::contents(prefs).contains("<VersionFromPrefs>2.0.0</VersionFromPrefs>"));
    s.showAll();
    QTRY_COMPARE(s.rowCount(), 4);
}

// A note whose empty file is rebuilt from the index while the index loads
// shows at once, and its file is written once the load is over.
void TestMainViewCommands::noteRebuiltDuringALoadIsWrittenBackAfterIt()
{
    Started s;
    QVERIFY(s.start());
    s.waitForIndexWrites();
    const QString path = s.pathOf(QStringLiteral("Alpha"));
    const QString file = s.app().QuillmarDocsPath + QString(path).replace(QLatin1Char(':'), QLatin1Char('/'));
    // Emptied only after the index writes are done. The index still knows the note and is what the
    // rebuild of the file draws on.
    TestFiles::write(file, QByteArray());
    QVERIFY(s.trigger(QStringLiteral("IndexReloadCurrentIndex")));
    bool shownWhileLoading = false;
    connect(s.main->loading().loader(), &IndexLoader::openNotesLoaded, s.main, [&] {
        // As the window shows a note at a path (a row click on an empty file
        // offers only to delete it).
        s.scratch.dialogs->answerChoice(Answer::Rebuild);
        // The question is asked inside this call, so its answer has to be queued beforehand.
        s.main->previewPane()->showNoteAt(path);
        // All three must hold at the same moment: the load is still running, the pane already
        // shows the note, and the file has not been written yet.
        shownWhileLoading = s.main->loading().isLoading() && s.main->controls().previewPanePath->text() == path
            && TestFiles::contents(file).isEmpty();
    });
    // This wait turns the event loop, which is when the handler above gets to run. Had it not run,
    // the flag would still be false.
    QVERIFY(s.loaded());
    QVERIFY(shownWhileLoading);
    QCOMPARE(s.scratch.dialogs->choices.size(), 1);
    QCOMPARE(s.scratch.dialogs->choices.first().message,
             QStringLiteral("The file you selected is empty.  You can either attempt to rebuild it from the index or "
                            "delete it."));
    QTRY_VERIFY(!TestFiles::contents(file).isEmpty());
    const std::optional<NoteItem> written = NoteFileParser::parseNoteFile(TestFiles::contents(file)).item;
    QVERIFY(written);
    QCOMPARE(written->Title, QStringLiteral("Alpha"));
    QCOMPARE(written->Category, QStringLiteral("Work"));
    // The pane shows the note as its file now holds it, with nothing to save.
    QCOMPARE(s.main->controls().previewPanePath->text(), written->Path);
    QCOMPARE(s.main->shownNote()->CurrentNoteItem->SaveImmediate, false);
    QVERIFY(!s.main->shownNote()->isNoteDirty);
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QVERIFY(s.scratch.dialogs->allAnswersUsed());
}

// "rebuilt" tells whether the rebuild goes ahead after the answer, "saved" whether the typed text
// ends up in the note's file. Don't Save separates the two: it rebuilds but drops the edit.
void TestMainViewCommands::rebuildSettlesThePreviewsEditsFirst_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("rebuilt");
    QTest::addColumn<bool>("saved");
    // clang-format off
    QTest::newRow("Save")       << Answer::Save << true << true;
    QTest::newRow("Don't Save") << Answer::DontSave << true << false;
    QTest::newRow("Cancel")     << Answer::Cancel << false << false;
    // clang-format on
}

// File > Index > Rebuild... > "Index File" asks about an edit typed in the
// preview before the index is replaced, as a reload does; Cancel keeps the
// edit in the pane and rebuilds nothing.
void TestMainViewCommands::rebuildSettlesThePreviewsEditsFirst()
{
    QFETCH(Answer, answer);
    QFETCH(bool, rebuilt);
    QFETCH(bool, saved);
    Started s;
    QVERIFY(s.start());
    s.waitForIndexWrites();
    const QString alpha = s.pathOf(QStringLiteral("Alpha"));
    const QString file = s.app().QuillmarDocsPath + QString(alpha).replace(QLatin1Char(':'), QLatin1Char('/'));
    // The sort order decides where Alpha stands, so its row is found by path.
    const QStringList paths = BrowserClicks::rowsOf(s.list(BrowserPane::List::Details), DetailsColumn::Path);
    BrowserClicks::clickRow(s.list(BrowserPane::List::Details), int(paths.indexOf(alpha)));
    // Typing has to wait until the pane shows Alpha, or the text would not go into that note.
    QTRY_COMPARE(s.main->controls().previewPanePath->text(), alpha);
    SpellCheckEditField* notes = s.main->controls().theNotes;
    typeAtEnd(notes, QStringLiteral(" typed"));
    QVERIFY(s.main->shownNote()->isNoteDirty);

    s.scratch.dialogs->answerChoice(answer);
    QSignalSpy finished(&s.main->loading(), &MainWindowLoading::rebuildFinished);
    QVERIFY(s.trigger(QStringLiteral("RebuildIndexFile")));
    QVERIFY(s.scratch.dialogs->allAnswersUsed());
    QCOMPARE(s.scratch.dialogs->choices.size(), 1);
    QCOMPARE(s.scratch.dialogs->choices.first().message,
             QStringLiteral("Changes were made to the note in the Main Window.  Do you want to save them?"));
    // A quick rebuild may be over already, so running and finished both count as started. After
    // Cancel neither may be true.
    QCOMPARE(s.main->loading().isRebuilding() || !finished.isEmpty(), rebuilt);
    if (rebuilt) {
        // Waits only if the signal has not come yet, because wait() would miss an earlier one and
        // time out.
        QVERIFY(!finished.isEmpty() || finished.wait(20000));
        QVERIFY(!s.main->shownNote()->isNoteDirty);
        s.showAll();
        QTRY_COMPARE(s.rowCount(), 3);
    } else {
        // The edit stays in the pane, still to be saved.
        QVERIFY(s.main->shownNote()->isNoteDirty);
        QVERIFY(notes->toPlainText().endsWith(QStringLiteral(" typed")));
        QCOMPARE(s.main->controls().previewPanePath->text(), alpha);
    }
    s.waitForIndexWrites();
    const std::optional<NoteItem> stored = NoteFileParser::parseNoteFile(TestFiles::contents(file)).item;
    QVERIFY(stored);
    // Cancel expects false here as well: the edit lives on in the pane but must not have reached
    // the file.
    QCOMPARE(stored->Note.endsWith(QStringLiteral(" typed")), saved);
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
}

// A rebuild started in the to-do view leaves it first: the lists come back
// with the notes, not with a blank to-do row for each of them.
void TestMainViewCommands::rebuildLeavesTheToDoView()
{
    Started s;
    QVERIFY(s.start());
    s.waitForIndexWrites();
    QVERIFY(s.trigger(QStringLiteral("ViewToggleToDos")));
    QTRY_VERIFY(s.main->state().ToDoFlag);

    QSignalSpy finished(&s.main->loading(), &MainWindowLoading::rebuildFinished);
    QVERIFY(s.trigger(QStringLiteral("RebuildIndexFile")));
    // Checked as soon as the command returns, so the view is left before the rebuild ends. The
    // check after the wait makes sure that the end does not bring it back.
    QVERIFY(!s.main->state().ToDoFlag);
    QVERIFY(finished.wait(20000));
    QVERIFY(!s.main->state().ToDoFlag);
    QVERIFY(!s.main->controls().TopControls->GetToDoState());
    s.showAll();
    QTRY_COMPARE(s.rowCount(), 3);
    QTreeView* details = s.list(BrowserPane::List::Details);
    for (const QString& path : BrowserClicks::rowsOf(details, DetailsColumn::Path)) {
        // A row that stands for no note has no such path and fails here.
        QVERIFY(path.endsWith(QStringLiteral(".Quillmo")));
    }
    // An empty QString equals any empty text, so this counts the rows with a blank note cell.
    QCOMPARE(BrowserClicks::rowsOf(details, DetailsColumn::Note).count(QString()), 0);
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
}

// "Index and Notes" writes a note of the earlier edition again with the
// current extension, and the file names itself by its new name.
void TestMainViewCommands::earlierEditionIsRewrittenUnderItsNewName()
{
    Started s;
    QVERIFY(s.start());
    s.waitForIndexWrites();
    const QString folder = s.app().QuillmarDocsPath + QStringLiteral("/Home/Holiday/");
    // Placed in the folder by hand with the earlier extension, so the index does not know it
    // before the rebuild.
    TestFiles::write(folder + QStringLiteral("Packing list.brevix"),
                     TestFiles::fixture(QStringLiteral("notes/packing-list.brevix")));

    QSignalSpy rebuilt(&s.main->loading(), &MainWindowLoading::rebuildFinished);
    QVERIFY(s.trigger(QStringLiteral("RebuildIndexandNotes")));
    QVERIFY(rebuilt.wait(20000));

    // The new file replaces the old one; leaving both would keep the note twice.
    QVERIFY(!QFile::exists(folder + QStringLiteral("Packing list.brevix")));
    const QByteArray bytes = TestFiles::contents(folder + QStringLiteral("Packing list.Quillmo"));
    QVERIFY(bytes.contains("<FileName>Packing list.Quillmo</FileName>"));
    const std::optional<NoteItem> written = NoteFileParser::parseNoteFile(bytes).item;
    QVERIFY(written);
    QCOMPARE(written->FileName, QStringLiteral("Packing list.Quillmo"));
    // The title comes from inside the note and differs from the file name, so the index lookup
    // below goes by "Holiday" and yields the path with the new extension.
    QCOMPARE(written->Title, QStringLiteral("Holiday"));
    QCOMPARE(s.pathOf(QStringLiteral("Holiday")), QStringLiteral(":Home:Holiday:Packing list.Quillmo"));
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QVERIFY(s.scratch.dialogs->scrollingTexts.isEmpty());
}

// The test class is defined in this source file, so the moc output has to be included after it for
// Q_OBJECT to link.
QTEST_MAIN(TestMainViewCommands)
#include "tst_mainviewcommands.moc"
