/*
 * Drives the browser side of the main window with simulated keys, clicks and slider or button
 * events, then checks the lists, the saved state and the preview. Each test builds its own
 * SearchFixture, which fills the browser from the base fixture's notes and gives quick access to
 * the controls. Typing only starts a countdown; tests end it by hand through fireTimer, so a
 * search runs at a known moment and not after real waiting. One group replays scripted sessions
 * twice, with kept lists on and off, and compares the two records step by step. Two flags on the
 * window state matter throughout: KillChangeEvent mutes saves and restores, and LastStatus records
 * where a search or to-do view came from.
 */
#include "core/app/ScopedFlag.h"
#include "core/browser/BrowserListCache.h"
#include "core/browser/DetailsColumn.h"
#include "core/browser/SavedSelections.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/app/SelectedRows.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/menus/MenuBar1.h"
#include "gui/menus/MenuCommand.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/BrowserClicks.h"
#include "support/BrowserPaneFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

namespace {

using BrowserClicks::clickName;
using BrowserClicks::clickRow;
using BrowserClicks::rowsOf;

// Gives a null string when no row is selected, so a comparison with an expected name fails cleanly
// instead of reading row -1 of the model.
QString selectedName(QTreeView* view)
{
    // The row is taken from the view's selection and the text from column 0, the one that holds
    // the name in the category and title lists.
    const int row = BrowserViews::ListIndex(view);
    return row < 0 ? QString() : view->model()->index(row, 0).data().toString();
}

// The browser fixture with the real strip, its slider enabled, the window shown.
struct SearchFixture : BrowserPaneFixture
{
    // These members are initialised from main, which the base class has built by then. The lookups
    // go by object name, so renaming a control in the window leaves a null pointer here.
    QuillmarControls* strip = main->controls().TopControls;
    QLineEdit* field = main->findChild<QLineEdit*>(QStringLiteral("SearchField"));
    QTimer* timer = main->findChild<QTimer*>(QStringLiteral("SearchTimer"));
    QTreeView* categories = main->findChild<QTreeView*>(QStringLiteral("CategoryTable"));
    QTreeView* titles = main->findChild<QTreeView*>(QStringLiteral("TitleTable"));
    QTreeView* details = main->findChild<QTreeView*>(QStringLiteral("DetailsTable"));

    // status is the zero-based slider position at the start: 0 shows 8 of the fixture's notes, 1
    // shows 4 and 3 shows all 12.
    explicit SearchFixture(int status = 0)
    {
        // Both defaults are set before the lists are filled and any search runs. With the first
        // one on, a search moves the slider to 3, which many expectations below rely on.
        app.DefaultAlwaysSearchAllStatuses = true;
        app.DefaultSearchCatAndTitle = false;
        pane()->setStrip(strip);
        strip->SetStatusSliderState(true);
        {
            // The guard covers only this call, so that the starting position is not handled as a
            // user's change. Tests count on no selection being saved yet once the fixture is
            // built.
            ScopedFlag kill(main->KillChangeEvent);
            strip->SetStatus(status);
        }
        main->show();
        // Keys, clicks and row rectangles need a window that is really on screen. A timeout only
        // warns, and the test then goes on.
        if (!QTest::qWaitForWindowExposed(main.get())) {
            qWarning("window not exposed");
        }
        // Comes last, because the fill reads the strip, its status and the defaults set above.
        pane()->PopulateInitialState(true);
    }

    SearchPart* part() const { return main->searchPart(); }
    MainWindowState& state() const { return main->state(); }
    QStringList notesShown() const { return rowsOf(details, DetailsColumn::Note); }

    // Adds to the text already in the field, so "plans" followed by " kind" gives "plans kind". It
    // leaves any countdown running; the caller decides whether to fire or stop it.
    void type(const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // Selecting everything first makes the field go empty in one change. Deleting letter by letter
    // would pass through shorter texts, each of them a search text of its own.
    void emptyField()
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    // The deferred search runs now, as its countdown would end.
    void fireTimer()
    {
        // A countdown must be running, so calling this also checks that the step before it
        // scheduled a search. A failed check returns only from this helper, not from the calling
        // test.
        QVERIFY(timer->isActive());
        // Raises the timer's signal by name through the meta-object, so the connected search runs
        // before this call returns.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        // Raising the signal by hand does not end the countdown. Without the stop, the same search
        // could run again once events are processed.
        timer->stop();
    }
    // The strip's event counts positions from 1 while the status counts from 0, so status 3 is
    // sent as 4.
    void pressSlider(int status) { strip->CallEvent_StatusSliderChanged(status + 1); }
};

// Everything the browser shows, for comparing one run with another.
QStringList browserShown(const SearchFixture& f)
{
    QStringList selected;
    // Row numbers are recorded and not names, so a selection that moved to another row shows up
    // even when the rows themselves are unchanged.
    for (const int row : GetSelectedRowNumbers(f.details)) {
        selected.append(QString::number(row));
    }
    const DetailsTableModel* model = f.pane()->detailsModel();
    return {
        QStringLiteral("status %1").arg(f.strip->GetStatus()),
        QStringLiteral("categories %1 > %2").arg(rowsOf(f.categories).join('|'), selectedName(f.categories)),
        QStringLiteral("titles %1 > %2").arg(rowsOf(f.titles).join('|'), selectedName(f.titles)),
        QStringLiteral("rows %1").arg(rowsOf(f.details, DetailsColumn::Path).join('|')),
        QStringLiteral("selected %1").arg(selected.join(',')),
        QStringLiteral("scrolled %1").arg(f.details->verticalScrollBar()->value()),
        QStringLiteral("sorted %1 %2").arg(model->sortColumn()).arg(model->sortDirection()),
        QStringLiteral("field %1").arg(f.field->text()),
    };
}

// One step of a scripted session: "slider N", "category NAME", "search TEXT",
// "empty", "sort COLUMN", or an index change a save makes: "redate" (a note's
// date and place), "remove" (a note gone).
void runStep(SearchFixture& f, const QString& step)
{
    // The word is the part before the first blank and the rest is everything after it: "category
    // A" gives "category" and "A", while "empty" gives an empty rest.
    const QString word = step.section(QLatin1Char(' '), 0, 0);
    const QString rest = step.section(QLatin1Char(' '), 1);
    QString error;
    if (word == QLatin1String("slider")) {
        f.pressSlider(rest.toInt());
        // A slider press starts the countdown only while a search is on. Without one the lists are
        // refilled at once and there is nothing to fire.
        if (f.timer->isActive()) {
            f.fireTimer();
        }
    } else if (word == QLatin1String("category")) {
        clickName(f.categories, rest);
    } else if (word == QLatin1String("search")) {
        // The text is added to what the field holds, so a second search in one session needs an
        // "empty" step before it.
        f.type(rest);
        f.fireTimer();
    } else if (word == QLatin1String("empty")) {
        f.emptyField();
        // Emptying the field normally takes effect at once; the check covers a countdown that is
        // still running, so no search is left over for the next step.
        if (f.timer->isActive()) {
            f.fireTimer();
        }
    } else if (word == QLatin1String("sort")) {
        f.pane()->DetailsTable_SortColumn(rest.toInt());
    } else if (word == QLatin1String("redate")) {
        // Works on a copy of the fixture's second note. The old entry is removed by its path
        // first, then the copy is indexed with the new date and category. Nothing refills the
        // browser here, so a later slider step has to notice the change.
        NoteItem saved = BrowserPaneFixture::notes().at(1);
        QVERIFY(f.index.RemoveNote(saved.Path, &error));
        saved.ModDateNum = QStringLiteral("2024-05-10 20:00:00");
        saved.Category = QStringLiteral("Home");
        QVERIFY2(f.index.IndexNote(saved, &error), qPrintable(error));
    } else if (word == QLatin1String("remove")) {
        QVERIFY(f.index.RemoveNote(BrowserPaneFixture::notes().at(2).Path, &error));
    } else {
        // A misspelt step must fail: skipping it would leave both runs equal and the comparison
        // would prove nothing.
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

} // namespace

// Qt Test runs the private slots in the order declared here, not in the order of their
// definitions. A slot ending in _data fills the table for the test of the same name, which then
// runs once for each row with a new fixture.
class TestSearchPart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowHasTheSearchPartAsItsBrowser();
    void typingRunsOneSearchAfterThePause();
    void trailingCharactersScheduleNothing_data();
    void trailingCharactersScheduleNothing();
    void returnAfterTrailingBlankSchedules();
    void emptyingAfterSearchRestoresStatusAndSelection();
    void emptyingWithNoSearchBegunMovesToOpen();
    void keyStoppedByTheSaveIsNotTaken_data();
    void keyStoppedByTheSaveIsNotTaken();
    void nothingFoundShowsNoNote();
    void foundNoteShownWithTheFieldFocused_data();
    void foundNoteShownWithTheFieldFocused();
    void sliderWithoutSavedSelection();
    void sliderWithSavedSelection();
    void sliderDuringSearchSearchesAgain();
    void keptListsGiveAFreshBrowser_data();
    void keptListsGiveAFreshBrowser();
    void flagWithoutSearch();
    void flagWithSearch();
    void restoreTurnsTheFlagOff();
    void toDoViewComesOnAndGoesBack();
    void toDoViewOffDuringSearchSearchesAgain();
    void toDoViewRefusedWhileLoading();
    void toDoMenuItems();
    void editOpensTheSelectedToDosNote();
    void setTableState_data();
    void setTableState();
    void slotsFromTheBrowser();
    void savedRowsOutsideTheTableAreSkipped();
    void guardedSaveAndRestoreDoNothing();
};

void TestSearchPart::windowHasTheSearchPartAsItsBrowser()
{
    SearchFixture f;
    QVERIFY(f.part());
    // Both sides must have the same pointer type to be compared, and the cast also adjusts the
    // address if the interface is not the first base of the class.
    QCOMPARE(&f.main->browser(), static_cast<BrowserRestore*>(f.part()));
    QVERIFY(f.field);
    // Filling the browser at the start must not schedule a search.
    QVERIFY(!f.timer->isActive());
}

void TestSearchPart::typingRunsOneSearchAfterThePause()
{
    SearchFixture f;
    QCOMPARE(f.notesShown().size(), 8);
    f.type("plans");
    // Nothing is searched while the user types.
    QCOMPARE(f.notesShown().size(), 8);
    QVERIFY(f.timer->isActive());
    QVERIFY(f.timer->isSingleShot());
    QCOMPARE(f.timer->interval(), 200);
    // The fourth entry changes from 0 to 2 with the typing itself, before any search has run. It
    // goes back to 0 when the field is emptied.
    QCOMPARE(f.state().LastStatus, QList<int>({ 0, 0, 0, 2 }));
    f.fireTimer();
    // "Dateless" and "bar" are found across every status, which is why the slider is expected to
    // have moved from 0 to 3.
    QCOMPARE(f.notesShown(), QStringList({ "bar", "Dateless" }));
    QCOMPARE(f.strip->GetStatus(), 3);
    QCOMPARE(rowsOf(f.categories), QStringList({ "All", "A", "AB" }));
    QCOMPARE(selectedName(f.categories), QString("All"));
    // The search selects the first row itself, and the preview gets that one note: exactly one
    // entry, so no other note was loaded on the way.
    QCOMPARE(GetSelectedRowNumbers(f.details), QList<int> { 0 });
    QCOMPARE(f.preview->shown, QStringList { ":A:Plans:bar.Quillmo" });
    // The text is held here while the search is on and enters the list of recent searches only
    // when the field is emptied.
    QCOMPARE(f.state().RecentSearchesTemp, QString("plans"));
    QCOMPARE(f.main->focusWidget(), f.field);
    // Both flags must be down again after the search, or later changes of selection would be
    // treated as the program's own.
    QVERIFY(!f.main->KillChangeEvent);
    QVERIFY(!f.state().ForceDetailsChangeEvent);
}

void TestSearchPart::trailingCharactersScheduleNothing_data()
{
    // The full texts are "plans ", "plans kind:" and "plans =". The part before the last key is
    // typed separately because its letters may start a countdown of their own.
    QTest::addColumn<QString>("typed"); // schedules its own search
    QTest::addColumn<QString>("last"); // the key that schedules none
    QTest::newRow("blank") << ""
                           << " ";
    QTest::newRow("colon") << " kind"
                           << ":";
    QTest::newRow("equals") << " "
                            << "=";
}

void TestSearchPart::trailingCharactersScheduleNothing()
{
    QFETCH(QString, typed);
    QFETCH(QString, last);
    SearchFixture f;
    f.type("plans");
    f.fireTimer();
    const QStringList found = f.notesShown();
    f.type(typed);
    // Clears the countdown that the keys before may have started, so the check below speaks for
    // the last key alone.
    f.timer->stop();
    f.type(last);
    QVERIFY(!f.timer->isActive());
    QCOMPARE(f.notesShown(), found);
}

// A trailing blank waits for more text, and Return says that there is none: it schedules the
// search for the text as it stands.
void TestSearchPart::returnAfterTrailingBlankSchedules()
{
    SearchFixture f;
    f.type("garden ");
    // The letters of "garden" started a countdown that the blank does not cancel. It is stopped
    // here so that only Return can have started the one checked next.
    f.timer->stop();
    QTest::keyClick(f.field, Qt::Key_Return);
    QVERIFY(f.timer->isActive());
    f.fireTimer();
    QCOMPARE(f.notesShown(), QStringList { "Roses" });
}

void TestSearchPart::emptyingAfterSearchRestoresStatusAndSelection()
{
    SearchFixture f;
    clickName(f.categories, "Home");
    QCOMPARE(f.notesShown(), QStringList({ "Tart", "Roses" }));
    f.type("budget");
    f.fireTimer();
    QCOMPARE(f.strip->GetStatus(), 3);
    QCOMPARE(f.notesShown(), QStringList { "Budget" });
    // No timer is fired after this: the status, the category and the rows must be back as soon as
    // the field is empty.
    f.emptyField();
    QCOMPARE(f.strip->GetStatus(), 0);
    QCOMPARE(selectedName(f.categories), QString("Home"));
    QCOMPARE(f.notesShown(), QStringList({ "Tart", "Roses" }));
    // Leaving the search moves its text from the temporary place to the list.
    QCOMPARE(f.state().RecentSearches, QStringList { "budget" });
    QCOMPARE(f.state().LastStatus, QList<int>({ 0, 0, 0, 0 }));
    QVERIFY(f.state().RecentSearchesTemp.isEmpty());
    QCOMPARE(f.main->focusWidget(), f.field);

    // The same search again keeps its one place.
    f.type("garden");
    f.fireTimer();
    f.emptyField();
    f.type("budget");
    f.fireTimer();
    f.emptyField();
    // The newest search goes in front, so "budget" then "garden" gives garden, budget. Searching
    // for "budget" again neither adds a second entry nor moves it forward.
    QCOMPARE(f.state().RecentSearches, QStringList({ "garden", "budget" }));
}

// A lone blank does not count as a search, so there is no earlier status to return to. Removing it
// takes the slider to 0, although the fixture started at 1, and nothing is added to the recent
// searches.
void TestSearchPart::emptyingWithNoSearchBegunMovesToOpen()
{
    SearchFixture f(1);
    f.type(" ");
    QVERIFY(!f.timer->isActive());
    QCOMPARE(f.state().LastStatus[3], 0);
    QTest::keyClick(f.field, Qt::Key_Backspace);
    QCOMPARE(f.strip->GetStatus(), 0);
    QCOMPARE(f.notesShown().size(), 8);
    QVERIFY(f.state().RecentSearches.isEmpty());
}

// The answers are the four results the preview can give when asked to save its note. They are
// stored as int and turned back into the enum in the test.
void TestSearchPart::keyStoppedByTheSaveIsNotTaken_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("taken");
    QTest::newRow("cancelled") << int(PreviewSink::FlushResult::Cancelled) << false;
    QTest::newRow("failed") << int(PreviewSink::FlushResult::Failed) << false;
    QTest::newRow("saved") << int(PreviewSink::FlushResult::Saved) << true;
    QTest::newRow("discarded") << int(PreviewSink::FlushResult::Discarded) << true;
}

// The preview is asked to save before a key reaches the search field. If the save is cancelled or
// fails, the key is dropped, no countdown starts and the focus goes to the note, so the user can
// deal with the text that was not saved.
void TestSearchPart::keyStoppedByTheSaveIsNotTaken()
{
    QFETCH(int, answer);
    QFETCH(bool, taken);
    SearchFixture f;
    f.preview->flushAnswer = PreviewSink::FlushResult(answer);
    f.field->setFocus();
    // Counted after the focus has moved, so that a save caused by the focus change is not taken
    // for the one caused by the key.
    const int flushesBefore = f.preview->flushes;
    QTest::keyClick(f.field, Qt::Key_G);
    QCOMPARE(f.preview->flushes, flushesBefore + 1);
    QCOMPARE(f.field->text(), taken ? QString("g") : QString());
    QCOMPARE(f.state().KeyDownInSearchString, taken);
    QCOMPARE(f.timer->isActive(), taken);
    if (!taken) {
        QCOMPARE(f.main->focusWidget(), static_cast<QWidget*>(f.main->controls().theNotes));
    }
}

void TestSearchPart::nothingFoundShowsNoNote()
{
    SearchFixture f;
    // A note has to be on show first; otherwise clearing the preview could not be told from
    // leaving it empty.
    clickRow(f.details, 0);
    QCOMPARE(f.preview->shown.size(), 1);
    f.type("zzz");
    f.fireTimer();
    QVERIFY(f.notesShown().isEmpty());
    // The "All" row stays even when no note is found, so the category list is not left without a
    // row.
    QCOMPARE(rowsOf(f.categories), QStringList { "All" });
    QCOMPARE(f.preview->cleared, 1);
}

// Each row names the control that has the focus when the countdown ends. In the first row it is
// the field itself, with two letters selected.
void TestSearchPart::foundNoteShownWithTheFieldFocused_data()
{
    QTest::addColumn<QString>("focusAtTimer");
    QTest::newRow("field, part of its text selected") << "SearchField";
    QTest::newRow("category list") << "CategoryTable";
    QTest::newRow("details table") << "DetailsTable";
}

// With the real preview: the first found note is shown, the focus ends in the
// field with nothing of its text selected, and the menus are those that the
// shown note and the field's focus give.
void TestSearchPart::foundNoteShownWithTheFieldFocused()
{
    QFETCH(QString, focusAtTimer);
    SearchFixture f;
    // Replaces the fixture's recording preview with the window's own pane, since only a real one
    // can take the focus or change the menus while loading a note.
    f.main->setPreview(f.main->previewPane());
    f.main->previewPane()->Open();
    // The application reports a focused widget only while its window is active, so the focus check
    // below needs this wait. Tests that ask the window for its focus widget do without it.
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    f.type("plans");
    // Selects "pl". If the selection survived the search, the user's next key would replace those
    // letters instead of continuing the text.
    f.field->setSelection(0, 2);
    f.main->findChild<QWidget*>(focusAtTimer)->setFocus();
    f.fireTimer();
    QCOMPARE(f.notesShown(), QStringList({ "bar", "Dateless" }));
    QCOMPARE(GetSelectedRowNumbers(f.details), QList<int> { 0 });
    QCOMPARE(f.main->controls().previewPanePath->text(), QStringLiteral(":A:Plans:bar.Quillmo"));
    QCOMPARE(QApplication::focusWidget(), f.field);
    QCOMPARE(f.field->text(), QStringLiteral("plans"));
    QVERIFY(!f.field->hasSelectedText());
    MenuBar1* bar = f.app.menuBar();
    const auto enabled = [bar] {
        QStringList names;
        for (const QAction* item : bar->allItems()) {
            if (item->isEnabled()) {
                names.append(item->objectName());
            }
        }
        return names;
    };
    // The menus are read as the search left them, then again after a full refresh. Equal lists
    // mean that the search left no item in a stale state.
    const QStringList afterSearch = enabled();
    bar->refreshEnabling();
    QCOMPARE(afterSearch, enabled());
}

void TestSearchPart::sliderWithoutSavedSelection()
{
    SearchFixture f;
    {
        // Chosen by the program: nothing is saved.
        BrowserViews::selectOnly(f.categories, f.pane()->GetListBoxIndex(BrowserPane::List::Categories, "A"));
    }
    QCOMPARE(f.part()->savedSelections().size(), 0);
    // The press saves the selection of the status being left before it changes the lists. That
    // first save creates all the slots at once and puts "A" in slot 0.
    f.pressSlider(1);
    QCOMPARE(f.strip->GetStatus(), 1);
    QCOMPARE(f.part()->savedSelections().size(), SavedSelections::SlotCount);
    QCOMPARE(f.part()->savedSelections().at(0)->cName, QString("A"));
    QCOMPARE(rowsOf(f.categories), QStringList({ "All", "A", "AB", "Work" }));
    // Status 1 has no selection of its own yet, so it takes over "A" from the status just left.
    QCOMPARE(selectedName(f.categories), QString("A"));
    QCOMPARE(f.notesShown(), QStringList { "Closed one" });
}

// Each status remembers its own category: "A" is chosen at 0 and "Work" at 1, and going back to 0
// brings "A" again.
void TestSearchPart::sliderWithSavedSelection()
{
    SearchFixture f;
    clickName(f.categories, "A");
    f.pressSlider(1);
    clickName(f.categories, "Work");
    QCOMPARE(f.notesShown(), QStringList({ "Budget", "Report" }));
    f.pressSlider(0);
    QCOMPARE(selectedName(f.categories), QString("A"));
    QCOMPARE(f.notesShown(), QStringList({ "apple", "bar" }));
    // All shows the last selection made anywhere until one is made at All.
    f.pressSlider(3);
    QCOMPARE(selectedName(f.categories), QString("A"));
    QVERIFY(f.part()->savedSelections().isAllAutoSet());
    // The press at All saves there: All keeps its own selection from now on.
    f.pressSlider(1);
    QCOMPARE(selectedName(f.categories), QString("Work"));
    QVERIFY(!f.part()->savedSelections().isAllAutoSet());
    f.pressSlider(3);
    QCOMPARE(selectedName(f.categories), QString("A"));
    // A click made at status 3 replaces its "A" with "Home", and this must survive a visit to
    // status 0, where "A" is still selected.
    clickName(f.categories, "Home");
    f.pressSlider(0);
    f.pressSlider(3);
    QCOMPARE(selectedName(f.categories), QString("Home"));
    QVERIFY(!f.part()->savedSelections().isAllAutoSet());
}

void TestSearchPart::sliderDuringSearchSearchesAgain()
{
    SearchFixture f;
    f.type("bd");
    f.fireTimer();
    QCOMPARE(f.strip->GetStatus(), 3);
    const int allFound = int(f.notesShown().size());
    f.pressSlider(1);
    // Marks that the coming search was caused by the slider. Without this mark, the search would
    // move the slider to 3 as it does for typed text; it is cleared when the search has run.
    QVERIFY(f.state().MouseDownInStatusSlider);
    QVERIFY(f.timer->isActive());
    f.fireTimer();
    QVERIFY(!f.state().MouseDownInStatusSlider);
    // The pressed status holds: not forced back to All.
    QCOMPARE(f.strip->GetStatus(), 1);
    QCOMPARE(f.notesShown(), QStringList { "Closed one" });
    // Makes sure that the search found more than one note before the press, so that the single row
    // above really is the result of narrowing.
    QVERIFY(allFound > 1);
}

void TestSearchPart::keptListsGiveAFreshBrowser_data()
{
    // The scripts return to statuses already visited, since only then can a kept list be used
    // again. The later rows put a change between the visits, such as another sort order or a note
    // moved in the index.
    QTest::addColumn<QStringList>("steps");
    // clang-format off
    QTest::newRow("to and fro") << QStringList { "slider 3", "slider 0", "slider 3", "slider 1", "slider 2", "slider 3" };
    QTest::newRow("a category chosen") << QStringList { "slider 3", "slider 0", "category A", "slider 3", "slider 0", "slider 3" };
    QTest::newRow("a search") << QStringList { "slider 3", "search bd", "slider 0", "empty", "slider 3", "slider 0" };
    QTest::newRow("sorted by name") << QStringList { "slider 3", "slider 0", "sort 4", "slider 3", "sort 4", "slider 0" };
    QTest::newRow("a save moved a note") << QStringList { "slider 3", "slider 0", "redate", "slider 3", "slider 0" };
    QTest::newRow("a note removed") << QStringList { "slider 3", "slider 0", "remove", "slider 1", "slider 3", "slider 0" };
    // clang-format on
}

// The slider's refills from kept lists and orders show what refills worked
// out afresh show, step by step.
void TestSearchPart::keptListsGiveAFreshBrowser()
{
    QFETCH(QStringList, steps);
    QList<QStringList> kept;
    QList<QStringList> fresh;
    // Each setting runs the whole script in its own fixture, so nothing from the first session can
    // reach the second.
    for (const bool keep : { true, false }) {
        SearchFixture f;
        // The first fill has already run in the fixture's constructor; this setting governs the
        // refills made by the steps.
        f.pane()->listCache().setEnabled(keep);
        QList<QStringList>& shown = keep ? kept : fresh;
        for (const QString& step : std::as_const(steps)) {
            runStep(f, step);
            // Stops here after a failed step, because comparing incomplete records would only add
            // confusing failures.
            if (QTest::currentTestFailed()) {
                return;
            }
            // The step is stored in front of what it produced, so a mismatch shows where in the
            // script it arose.
            shown.append(QStringList { step } + browserShown(f));
        }
    }
    for (qsizetype i = 0; i < kept.size(); ++i) {
        QCOMPARE(kept.at(i), fresh.at(i));
    }
}

void TestSearchPart::flagWithoutSearch()
{
    SearchFixture f;
    clickName(f.categories, "Home");
    f.strip->CallEvent_FlagBtnClicked();
    QVERIFY(f.state().Flagged);
    QVERIFY(f.strip->GetFlagState());
    QCOMPARE(rowsOf(f.categories), QStringList({ "All", "A", "BD" }));
    // "Home" has no flagged note and so drops out of the list, and the selection falls back to
    // "All" in both lists.
    QCOMPARE(selectedName(f.categories), QString("All"));
    QCOMPARE(selectedName(f.titles), QString("All"));
    QCOMPARE(f.notesShown(), QStringList({ "apple", "cherry" }));
    f.strip->CallEvent_FlagBtnClicked();
    QVERIFY(!f.state().Flagged);
    // Taking the flag off brings back all 8 notes of the status, not only those of "Home", the
    // category chosen before.
    QCOMPARE(f.notesShown().size(), 8);
}

void TestSearchPart::flagWithSearch()
{
    SearchFixture f;
    f.type("bd");
    f.fireTimer();
    // The search has to find more than the two flagged notes, or the narrowing checked below would
    // not be visible.
    QVERIFY(f.notesShown().size() > 2);
    f.strip->CallEvent_FlagBtnClicked();
    QVERIFY(f.state().Flagged);
    // The flag applies to the found notes at once, without a countdown, and the search text stays
    // in the field.
    QCOMPARE(f.notesShown(), QStringList({ "apple", "cherry" }));
    QCOMPARE(f.strip->GetText(), QString("bd"));
    QCOMPARE(selectedName(f.categories), QString("All"));
}

void TestSearchPart::toDoViewComesOnAndGoesBack()
{
    SearchFixture f(1);
    QCOMPARE(f.notesShown().size(), 4);
    f.part()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::Toggle);
    QVERIFY(f.state().ToDoFlag);
    QVERIFY(f.strip->GetToDoState());
    QCOMPARE(f.state().ToDoCode, QString("1"));
    // Every status, narrowed to the notes with an open to-do.
    QCOMPARE(f.strip->GetStatus(), 3);
    QCOMPARE(rowsOf(f.categories), QStringList({ "All", "A", "Home" }));
    // The to-do rows are a tree shown as a flat list: row 0 is the group's folder and rows 1 and 2
    // are its to-dos.
    QCOMPARE(rowsOf(f.details, DetailsColumn::DueDateOrText), QStringList({ "No Due Date", "call", "prune" }));
    QCOMPARE(f.details->model()->headerData(0, Qt::Horizontal).toString(), QString("Due Date/To-Do Text"));
    QCOMPARE(f.state().LastToDoSortString, QString("Status/Due Date/Priority"));
    // A folder row's label runs across the row.
    QVERIFY(f.details->isFirstColumnSpanned(0, QModelIndex()));
    QVERIFY(!f.details->isFirstColumnSpanned(1, QModelIndex()));

    // A group the user folds stays folded when another category fills the view.
    // A double-click as the desktop delivers it: a click, then the second press.
    const QPoint folder = f.details->visualRect(f.details->model()->index(0, 0)).center();
    QTest::mouseClick(f.details->viewport(), Qt::LeftButton, {}, folder);
    QTest::mouseDClick(f.details->viewport(), Qt::LeftButton, {}, folder);
    QCOMPARE(rowsOf(f.details, DetailsColumn::DueDateOrText), QStringList({ "No Due Date" }));
    // Folded groups are remembered by their label and not by row number, which is how the state
    // outlasts a refill with other rows.
    QCOMPARE(f.state().HierarchicalToDoListCollapsedRows, QStringList({ "No Due Date" }));
    // Chosen as the keyboard would: a click this soon after the double-click would pair with it.
    BrowserViews::selectOnly(f.categories, int(rowsOf(f.categories).indexOf("Home")));
    // "Home" has the to-do "prune", but its group carries the same label and therefore opens
    // folded.
    QCOMPARE(rowsOf(f.details, DetailsColumn::DueDateOrText), QStringList({ "No Due Date" }));
    QVERIFY(f.details->isFirstColumnSpanned(0, QModelIndex()));
    f.pane()->toDoModel()->setAllExpanded(true);
    QCOMPARE(rowsOf(f.details, DetailsColumn::DueDateOrText), QStringList({ "No Due Date", "prune" }));
    QVERIFY(f.state().HierarchicalToDoListCollapsedRows.isEmpty());
    // A to-do row shows its note in the preview.
    clickRow(f.details, 1);
    QCOMPARE(f.preview->shown.last(), QString(":Home:Garden:roses.Quillmo"));

    f.part()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::Toggle);
    QVERIFY(!f.state().ToDoFlag);
    QVERIFY(!f.strip->GetToDoState());
    QVERIFY(f.state().ToDoCode.isEmpty());
    // The slider returns to 1, where it stood before the view came on, and not to 0.
    QCOMPARE(f.strip->GetStatus(), 1);
    QCOMPARE(f.notesShown().size(), 4);
    QCOMPARE(f.state().LastStatus, QList<int>({ 0, 0, 0, 0 }));
}

void TestSearchPart::toDoViewOffDuringSearchSearchesAgain()
{
    SearchFixture f;
    f.type("bd");
    f.fireTimer();
    f.part()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On);
    // The search stays in force while the to-do view is on: "Home", which this view lists when
    // there is no search, is missing here.
    QCOMPARE(rowsOf(f.categories), QStringList({ "All", "A" }));
    f.part()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::Off);
    // The search runs again after the pause, now without the to-do filter.
    f.fireTimer();
    QVERIFY(f.notesShown().size() > 2);
    QCOMPARE(f.strip->GetText(), QString("bd"));
}

void TestSearchPart::toDoViewRefusedWhileLoading()
{
    SearchFixture f;
    f.state().isIndexLoading = true;
    // Calls the handler of the strip's button directly. The refusal must leave both the state and
    // the button off, so that the two still agree, and show exactly one notice.
    f.part()->toDoView().TopControls_ToDoChanged();
    QVERIFY(!f.state().ToDoFlag);
    QVERIFY(!f.strip->GetToDoState());
    QCOMPARE(f.dialogs->notices.size(), 1);
    QCOMPARE(f.dialogs->notices.first().message,
             QString("You cannot check your To-Dos until the index is done loading."));
}

void TestSearchPart::toDoMenuItems()
{
    SearchFixture f;
    MainWindow& main = *f.main;
    // Folding and unfolding are answered only while the to-do view is on, so the same question is
    // asked before, during and after it.
    QVERIFY(!main.answersMenuCommand(MenuCommand::ViewCollapseAllToDos));
    QVERIFY(main.handleMenuCommand(MenuCommand::ViewToggleToDos));
    QVERIFY(f.state().ToDoFlag);
    QVERIFY(main.answersMenuCommand(MenuCommand::ViewCollapseAllToDos));
    QVERIFY(main.handleMenuCommand(MenuCommand::ViewCollapseAllToDos));
    QCOMPARE(rowsOf(f.details, DetailsColumn::DueDateOrText), QStringList({ "No Due Date" }));
    QVERIFY(main.handleMenuCommand(MenuCommand::ViewExpandAllToDos));
    QCOMPARE(rowsOf(f.details, DetailsColumn::DueDateOrText), QStringList({ "No Due Date", "call", "prune" }));
    QVERIFY(main.handleMenuCommand(MenuCommand::ViewToggleToDos));
    QVERIFY(!f.state().ToDoFlag);
    QVERIFY(!main.answersMenuCommand(MenuCommand::ViewExpandAllToDos));
    QCOMPARE(f.notesShown().size(), 8);
}

// Edit opens the note of each selected to-do once; a folder row names no note.
void TestSearchPart::editOpensTheSelectedToDosNote()
{
    SearchFixture f;
    f.part()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On);
    QCOMPARE(rowsOf(f.details, DetailsColumn::DueDateOrText), QStringList({ "No Due Date", "call", "prune" }));
    clickRow(f.details, 0);
    // The Shift click extends the selection from row 0 to row 2, so it takes in the folder and
    // both to-dos: three rows, but two notes.
    clickRow(f.details, 2, Qt::ShiftModifier);
    f.main->noteWindows().EditNote_Preface(QString());
    QStringList opened;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<NoteWindow*>(widget)) {
            opened.append(window->CurrentFilePath());
            // The window is only marked for deletion here, and is deleted by the call at the end
            // of the test.
            window->deleteLater();
        }
    }
    // The order of the top-level windows is not defined, so the paths are sorted before they are
    // compared.
    opened.sort(Qt::CaseInsensitive);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.first().compare(":A:BD:apple.Quillmo", Qt::CaseInsensitive), 0);
    QCOMPARE(opened.last().compare(":Home:Garden:roses.Quillmo", Qt::CaseInsensitive), 0);
    // Carries out the pending deletions now, so that no note window outlives the fixture or is
    // counted by a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSearchPart::restoreTurnsTheFlagOff()
{
    SearchFixture f;
    clickName(f.categories, "A");
    // The flag is set after "A" was chosen, and the search is then begun with the flag on.
    // Emptying the field brings back "A" with all its notes, without the flag's filter.
    f.strip->CallEvent_FlagBtnClicked();
    QVERIFY(f.state().Flagged);
    f.type("plans");
    f.fireTimer();
    f.emptyField();
    QVERIFY(!f.state().Flagged);
    QVERIFY(!f.strip->GetFlagState());
    QCOMPARE(selectedName(f.categories), QString("A"));
    QCOMPARE(f.notesShown(), QStringList({ "apple", "bar" }));
}

void TestSearchPart::setTableState_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("focusName");
    QTest::addColumn<QString>("selectedCategory");
    QTest::addColumn<QString>("selectedTitle");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("shown"); // the note loaded, or empty
    QTest::addColumn<QString>("focused"); // objectName of the focused control
    // clang-format off
    QTest::newRow("category and title") << "home" << "garden" << 0 << "" << "" << "Home" << "Garden"
        << QStringList { "Roses" } << "" << "SearchField";
    // A missing category falls back to "All", but the title is still looked up there, so "BD"
    // stays selected and lists its notes from the status asked for.
    QTest::newRow("missing category: All") << "Nowhere" << "BD" << 0 << "" << "" << "All" << "BD"
        << QStringList { "apple", "<<this note is blank>>" } << "" << "SearchField";
    QTest::newRow("missing title: All") << "Home" << "Nothing" << 0 << "" << "" << "Home" << "All"
        << QStringList { "Tart", "Roses" } << "" << "SearchField";
    QTest::newRow("other status") << "Work" << "" << 1 << "" << "" << "Work" << "All"
        << QStringList { "Budget", "Report" } << "" << "SearchField";
    // Only a path selects a row and loads a note. It also matches in any case, and the preview
    // receives the path as the index spells it.
    QTest::newRow("path selects its row") << "A" << "" << 0 << ":A:Plans:BAR.Quillmo" << "" << "A" << "All"
        << QStringList { "apple", "bar" } << ":A:Plans:bar.Quillmo" << "SearchField";
    QTest::newRow("focus in any case") << "A" << "" << 0 << "" << "DETAILStable" << "A" << "All"
        << QStringList { "apple", "bar" } << "" << "DetailsTable";
    // Names a control outside the browser's lists: the request is ignored and the focus stays in
    // the search field.
    QTest::newRow("focus of another control") << "A" << "" << 0 << "" << "theNotes" << "A" << "All"
        << QStringList { "apple", "bar" } << "" << "SearchField";
    QTest::newRow("title focus") << "A" << "" << 0 << "" << "titletable" << "A" << "All"
        << QStringList { "apple", "bar" } << "" << "TitleTable";
    // clang-format on
}

void TestSearchPart::setTableState()
{
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(int, status);
    QFETCH(QString, path);
    QFETCH(QString, focusName);
    SearchFixture f;
    // Gives the focus a known place first, so an expected "SearchField" means that the call left
    // it alone.
    f.field->setFocus();
    BrowserTableState target;
    target.category = category;
    target.title = title;
    target.status = status;
    target.path = path;
    target.focusName = focusName;
    f.main->browser().SetTableState(target);
    QFETCH(QString, selectedCategory);
    QFETCH(QString, selectedTitle);
    QFETCH(QStringList, notes);
    QFETCH(QString, shown);
    QFETCH(QString, focused);
    QCOMPARE(f.strip->GetStatus(), status);
    QCOMPARE(selectedName(f.categories), selectedCategory);
    QCOMPARE(selectedName(f.titles), selectedTitle);
    QCOMPARE(f.notesShown(), notes);
    // The whole record is compared, so a note loaded in passing while the lists were being filled
    // would fail the test as well.
    QCOMPARE(f.preview->shown, shown.isEmpty() ? QStringList() : QStringList { shown });
    QCOMPARE(GetSelectedRowNumbers(f.details).size(), shown.isEmpty() ? 0 : 1);
    QCOMPARE(f.main->focusWidget()->objectName(), focused);
    QVERIFY(!f.main->KillChangeEvent);
}

void TestSearchPart::slotsFromTheBrowser()
{
    SearchFixture f(1);
    QCOMPARE(f.part()->savedSelections().size(), 0);
    clickName(f.categories, "Work");
    // A reference, so the later checks read the slots as they are after each further click.
    const SavedSelections& saved = f.part()->savedSelections();
    QCOMPARE(saved.size(), SavedSelections::SlotCount);
    QCOMPARE(saved.at(1)->cName, QString("Work"));
    // Slot 3 follows a selection made at another status for as long as status 3 has none of its
    // own.
    QCOMPARE(saved.at(3)->cName, QString("Work"));
    // A slot that was never saved is null, so callers have to test it before reading a name from
    // it.
    QVERIFY(!saved.at(0));
    clickName(f.titles, "Budget");
    QCOMPARE(saved.at(1)->tName, QString("Budget"));
    // A save in search mode leaves the Closed and Other slots alone.
    f.type("bd");
    QCOMPARE(saved.at(1)->cName, QString("Work"));
    QCOMPARE(saved.at(1)->tName, QString("Budget"));
    QVERIFY(!saved.at(2));
    // These two slots are filled by the typing alone; the countdown has not been fired at this
    // point.
    QVERIFY(saved.at(6));
    QVERIFY(saved.at(7));
}

// Saved rows are plain numbers. After the table shrinks to 6 rows, numbered 0 to 5, the saved 2, 5
// and 9 give a selection of 2 and 5, and 9 is passed over.
void TestSearchPart::savedRowsOutsideTheTableAreSkipped()
{
    SearchFixture f(3);
    QCOMPARE(f.notesShown().size(), 12);
    clickRow(f.details, 2);
    clickRow(f.details, 5, Qt::ControlModifier);
    clickRow(f.details, 9, Qt::ControlModifier);
    QCOMPARE(f.part()->savedSelections().at(3)->dIndexes, QList<int>({ 2, 5, 9 }));
    // An index of six notes now.
    IndexObject smaller;
    QStringList errors;
    smaller.IndexNotes(BrowserPaneFixture::notes().mid(0, 6), &errors);
    QVERIFY(errors.isEmpty());
    f.pane()->setIndexSource([&smaller] { return &smaller; });
    // The argument 2 restores the saved selection and 1 saves the current one.
    f.part()->SetSavedListboxState(2);
    QCOMPARE(f.notesShown().size(), 6);
    QCOMPARE(GetSelectedRowNumbers(f.details), QList<int>({ 2, 5 }));
    // The other index is a local declared after the fixture and is destroyed before it. Putting
    // the source back keeps the pane from holding a reference to an index that is gone.
    f.pane()->setIndexSource([&f] { return &f.index; });
}

void TestSearchPart::guardedSaveAndRestoreDoNothing()
{
    SearchFixture f;
    {
        ScopedFlag kill(f.main->KillChangeEvent);
        f.part()->SetSavedListboxState(1);
    }
    QCOMPARE(f.part()->savedSelections().size(), 0);
    clickName(f.categories, "Home");
    // Selected by the program, so the saved selection is still "Home". A restore that got past the
    // guard would select "Home" again and be noticed below.
    BrowserViews::selectOnly(f.categories, 0);
    {
        ScopedFlag kill(f.main->KillChangeEvent);
        f.part()->SetSavedListboxState(2);
    }
    QCOMPARE(selectedName(f.categories), QString("All"));
    // The guard is down here, so "All" remaining selected shows that 4 and 0 restore nothing by
    // themselves.
    f.part()->SetSavedListboxState(4);
    f.part()->SetSavedListboxState(0);
    QCOMPARE(selectedName(f.categories), QString("All"));
}

// Supplies a main function that creates the QApplication the widgets need. The moc output is
// included after it because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestSearchPart)
#include "tst_searchpart.moc"
