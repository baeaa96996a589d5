/*
 * Starts a real main window with notes imported from files, acts on it with clicks, keys and
 * triggered menu items, and checks what the shared menu bar then shows. The fixture's helpers
 * bring the menus up to date before looking an item up, so a test reads the state a user would see
 * on opening them. Captions and enabling are read from the bar's QActions, while the effects of
 * commands are read from the note's text, the index or the search strip. Window activation and
 * focus matter throughout, because they decide which window's captions show and where a paste
 * lands.
 */
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/DetailsContextMenu.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowMenus.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

namespace {

// A new user's start with two Open, unflagged notes, Alpha and Beta, brought
// in from files, and the strip on All.
struct Started : MainWindowStart
{
    // Holds the files the notes are imported from. As a member it lives as long as the fixture,
    // and the directory is removed with it.
    QTemporaryDir outside;

    // Returns false at the first step that fails, so callers wrap it in QVERIFY. An empty list of
    // titles is valid: nothing is imported and the table is expected to hold 0 rows.
    bool start(const QStringList& titles = { QStringLiteral("Alpha"), QStringLiteral("Beta") })
    {
        if (!openWindow()) {
            return false;
        }
        // The window can exist before it has finished opening and loading its index, so the import
        // waits until both are over. The wait gives up after Qt's default timeout.
        if (!QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        for (const QString& title : titles) {
            QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
            // The fixture is changed by literal replacement: for "Alpha" the title element becomes
            // <Title>Alpha</Title>. QByteArray::replace does nothing when the text isn't found, so
            // these search strings must match the fixture file exactly, tag and value.
            bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
            bytes.replace("<Status>1</Status>", "<Status>0</Status>");
            bytes.replace("<Flag>true</Flag>", "<Flag>false</Flag>");
            // The file is named after the title, so titles in one call must differ for each note
            // to have its own file.
            const QString path = outside.filePath(title + QStringLiteral(".Quillmo"));
            TestFiles::write(path, bytes);
            app().Event_OpenDocument(path);
        }
        BrowserTableState all;
        all.status = 3;
        main->browser().SetTableState(all);
        main->activateWindow();
        // Focus checks and key events in the tests need an active window. The row count is
        // compared once, not polled, so the imported notes must be in the table by then; for the
        // default titles that means exactly 2 rows.
        return QTest::qWaitForWindowActive(main) && details()->model()->rowCount() == titles.size();
    }
    QTreeView* details() const { return main->browserPane()->detailsTable(); }
    // Clicks the rows in the order given: the first click has no modifier and replaces the old
    // selection, later ones hold Ctrl and add to it. The titles must be in the table, since an
    // unknown one would be clicked as row -1.
    void select(const QStringList& titles) const
    {
        const QStringList rows = BrowserClicks::rowsOf(details(), DetailsColumn::Title);
        for (int i = 0; i < titles.size(); ++i) {
            BrowserClicks::clickRow(
                details(), int(rows.indexOf(titles.at(i))), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    // Refreshes the whole bar before the lookup, so the returned action carries current text and
    // enabling. A test that wants to see stale values must call findItem itself.
    QAction* item(const QString& name) const
    {
        app().menuBar()->refreshEnabling();
        return app().menuBar()->findItem(name);
    }
    // Reads the title without refreshing, so it is current only after a call such as item() that
    // has just refreshed the bar.
    QString statusCaption() const { return app().menuBar()->findMenu(QStringLiteral("EditChangeStatusTo"))->title(); }
    // Looks in the loaded index, not in the table's cells. It also returns false for a title the
    // index doesn't hold, so only a true result proves that the note was found.
    bool flagged(const QString& title) const
    {
        for (const dObjectPtr& entry : main->loading().thisIndex()->dList()) {
            if (entry->tName == title) {
                return entry->Flag;
            }
        }
        return false;
    }
};

// Turns a menu into comparable lines: a separator becomes "-", and a disabled entry gets " [off]"
// appended, so a disabled Copy would read "Copy [off]". Visibility isn't looked at, so hidden
// actions are listed too.
QStringList texts(const QMenu& menu)
{
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        const QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        lines.append(action->isEnabled() ? text : text + QStringLiteral(" [off]"));
    }
    return lines;
}

} // namespace

// Each test slot builds its own Started, so windows, notes and selections don't carry over from
// one test or data row to the next.
class TestMainMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editAndViewItems_data();
    void editAndViewItems();
    void pasteWithTheListFocusedGoesIntoTheNote();
    void captionsFollowTheSelection();
    void keysRefreshFirst();
    void noteWindowPutsCaptionsBack();
    void historySortStored();
    void rowMenuRunsItsCommand();
    void keywordsFillAsTheyOpen();
};

void TestMainMenus::editAndViewItems_data()
{
    // What the user did, in steps: "notes" brings Alpha and Beta in (else the
    // notes home is empty), "select:Alpha,Beta" clicks rows, "none" leaves
    // none selected, "type:x" types into the preview's text, "item:Name"
    // chooses a menu item.
    QTest::addColumn<QString>("steps");
    // Each "Name|on|Caption", "Name|off|Caption" or "Name|hidden|Caption"
    // (hidden: enabled or not, the user never sees it).
    QTest::addColumn<QStringList>("expected");

    // clang-format off
    QTest::newRow("one row selected, the details list focused")
        << "notes;select:Alpha"
        << QStringList {
               "EditEditNote|on|Edit Note...", "EditUndo|on|&Undo", "EditRedo|on|Redo", "EditCut|off|Cu&t",
               "EditCopy|on|&Copy", "EditPaste|on|&Paste", "EditClear|off|Clear",
               "EditCheckSpelling|off|Check Spelling", "EditFind|on|Find...", "EditFindAgain|off|Find Next",
               "EditToggleFlag|on|Toggle Flag", "EditToggleAttachmentFlag|off|Toggle Attachment Flag",
               "EditChangeStatusTo|on|Change Status to", "ChangeStatusToOpen|on|Open",
               "ChangeStatusToClosed|on|Closed", "ChangeStatusToOther|on|Other",
               "EditCategoryTitleChange|on|Category/Title Change...", "EditClearCache|hidden|Clear Cache",
               "EditDeleteNote|on|Delete...", "EditSelectAll|off|Select &All", "EditPreferences|on|Preferences...",
               "DebugSetDefaultPanePositions|off|Set Default Pane Positions",
               "ViewHidePreview|on|Hide Preview Pane", "ViewHideDetails|hidden|Hide Details",
               "ViewToggleToDos|on|Toggle To-Dos", "ViewExpandAllToDos|off|Expand All To-Dos",
               "ViewCollapseAllToDos|off|Collapse All To-Dos", "ViewSortDetails|on|Sort Details by Date Created",
               "ViewSelectCategoryTable|on|Select Category Table", "ViewSelectTitleTable|on|Select Title Table",
               "ViewSelectDetailsTable|on|Select Details Table", "ViewOpenStatus|on|Show Open Status",
               "ViewClosedStatus|on|Show Closed Status", "ViewOtherStatus|on|Show Other Status",
               "ViewAllStatus|on|Show All Status", "ViewToggleToolbar|off|Toggle Toolbar",
               "ViewToggleNoteWindowHeader|off|Toggle Header",
               "ViewSetWindowStyle|off|Make this Window Style Default", "ViewAddressBook|on|Address Book" };
    // Empty steps split into an empty list, so start() gets no titles and the table stays empty.
    // Only the items named in a row are checked; leaving one out says nothing about its state.
    QTest::newRow("an empty notes home")
        << ""
        << QStringList {
               "EditEditNote|off|Edit Note...", "EditUndo|on|&Undo", "EditRedo|on|Redo", "EditCopy|on|&Copy",
               "EditPaste|on|&Paste", "EditToggleFlag|off|Toggle Flag", "ChangeStatusToOpen|off|Open",
               "EditCategoryTitleChange|on|Category/Title Change...", "EditDeleteNote|off|Delete...",
               "EditFind|on|Find...", "ViewHideDetails|hidden|Hide Details", "ViewToggleToDos|on|Toggle To-Dos",
               "ViewSortDetails|on|Sort Details by Date Created" };
    // With two rows the flag and status captions turn plural, while Edit Note and Delete keep
    // their wording and stay enabled.
    QTest::newRow("two rows selected")
        << "notes;select:Alpha,Beta"
        << QStringList { "EditToggleFlag|on|Toggle Flags", "EditChangeStatusTo|on|Change Statuses to",
                         "ChangeStatusToClosed|on|Closed", "EditEditNote|on|Edit Note...",
                         "EditDeleteNote|on|Delete..." };
    // The rows' commands wait for a row; Delete acts on the note the preview
    // still shows, as the commands on the one shown note do.
    QTest::newRow("no row selected: the captions stay")
        << "notes;select:Alpha,Beta;none"
        << QStringList { "EditToggleFlag|off|Toggle Flags", "EditChangeStatusTo|on|Change Status to",
                         "ChangeStatusToOpen|off|Open", "EditEditNote|off|Edit Note...",
                         "EditDeleteNote|on|Delete...", "EditUndo|on|&Undo", "EditCopy|on|&Copy",
                         "EditPaste|on|&Paste", "EditCategoryTitleChange|on|Category/Title Change..." };
    // Steps are split at semicolons only, so the space after "words" is typed as well. The undo
    // caption must still name the typing once the focus has moved to the details list, where Cut
    // is off.
    QTest::newRow("typed in the preview, then the details list focused")
        << "notes;select:Alpha;type:two words ;item:ViewSelectDetailsTable"
        << QStringList { "EditUndo|on|Undo Typing", "EditRedo|on|Redo", "EditCut|off|Cu&t",
                         "EditPaste|on|&Paste" };
    // Alpha is selected before the switch, yet the commands on rows must be off afterwards: the
    // to-do view doesn't take over the notes list's selection for them.
    QTest::newRow("the to-do view")
        << "notes;select:Alpha;item:ViewToggleToDos"
        << QStringList { "EditCategoryTitleChange|off|Category/Title Change...",
                         "ViewSortDetails|off|Sort Details by Date Created", "EditToggleFlag|off|Toggle Flag",
                         "ChangeStatusToOpen|off|Open", "EditUndo|on|&Undo", "EditCopy|on|&Copy",
                         "EditPaste|on|&Paste", "ViewToggleToDos|on|Toggle To-Dos",
                         "ViewHideDetails|hidden|Hide Details" };
    // clang-format on
}

// The Edit and View items as the main window's enabling pass leaves them.
void TestMainMenus::editAndViewItems()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, expected);

    const QStringList stepList = steps.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    Started s;
    // "notes" is acted on here, before the loop, so its place among the steps makes no difference.
    QVERIFY(s.start(stepList.contains(QStringLiteral("notes")) ? QStringList { "Alpha", "Beta" } : QStringList {}));
    for (const QString& step : stepList) {
        // "select:Alpha,Beta" gives the verb "select" and the value "Alpha,Beta". A step without a
        // colon, such as "none", gives an empty value.
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString value = step.section(QLatin1Char(':'), 1);
        if (verb == QLatin1String("select")) {
            s.select(value.split(QLatin1Char(',')));
        } else if (verb == QLatin1String("none")) {
            // Clearing the selection leaves the current index where it was, so that is reset as
            // well; otherwise the table would still have a current row.
            s.details()->clearSelection();
            s.details()->setCurrentIndex(QModelIndex());
        } else if (verb == QLatin1String("type")) {
            QTextEdit* notes = s.main->controls().theNotes;
            // A real click moves the focus into the text as a user's would, and typing waits until
            // the focus has arrived.
            QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            QTRY_VERIFY(notes->hasFocus());
            QTest::keyClicks(notes, value);
        } else if (verb == QLatin1String("item")) {
            QAction* chosen = s.item(value);
            // QAction::trigger does nothing on a disabled action, so without this check a step
            // could silently have no effect and the row would test the wrong state.
            QVERIFY2(chosen && chosen->isEnabled(), qPrintable(value));
            chosen->trigger();
        } else {
            // The only verb left here is "notes", already handled by start(). A misspelt verb
            // fails instead of being skipped.
            QCOMPARE(verb, QStringLiteral("notes"));
        }
        // The user looks at the menus after each step.
        s.app().menuBar()->refreshEnabling();
    }
    for (const QString& line : expected) {
        const QStringList parts = line.split(QLatin1Char('|'));
        const QString& name = parts.at(0);
        s.app().menuBar()->refreshEnabling();
        // Some names, such as EditChangeStatusTo, belong to a submenu rather than an item. A
        // submenu's visibility, enabling and caption are those of its menuAction, so both kinds
        // can be checked in the same way below.
        const QMenu* submenu = s.app().menuBar()->findMenu(name);
        QAction* action = submenu ? submenu->menuAction() : s.app().menuBar()->findItem(name);
        QVERIFY2(action, qPrintable(name));
        if (parts.at(1) == QLatin1String("hidden")) {
            QVERIFY2(!action->isVisible(), qPrintable(name));
        } else {
            QVERIFY2(action->isVisible(), qPrintable(name));
            // For "EditCut|off|Cu&t" the middle part isn't "on", so the action must be disabled.
            // The message is the whole line, which shows the expected state when the check fails.
            QVERIFY2(action->isEnabled() == (parts.at(1) == QLatin1String("on")), qPrintable(line));
        }
        QCOMPARE(action->text(), parts.at(2));
    }
}

// Edit > Paste with a list focused pastes into the shown note's text; with
// the search field focused, into the field.
void TestMainMenus::pasteWithTheListFocusedGoesIntoTheNote()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha") });
    QTextEdit* notes = s.main->controls().theNotes;
    const QString before = notes->toPlainText();
    QApplication::clipboard()->setText(QStringLiteral("pasted "));
    // The paste is meaningful here only if the list, not the note's text, holds the focus when the
    // command runs.
    QVERIFY(s.details()->hasFocus());
    QAction* paste = s.item(QStringLiteral("EditPaste"));
    QVERIFY(paste->isEnabled());
    paste->trigger();
    // At the text's caret.
    const QString pasted = notes->toPlainText();
    // "pasted " is 7 characters long. The length shows it went in exactly once, as a second paste
    // would add 14, and removing it below shows the rest is unchanged without relying on where the
    // caret stood.
    QCOMPARE(pasted.size(), before.size() + 7);
    QCOMPARE(QString(pasted).remove(QStringLiteral("pasted ")), before);
    QVERIFY(s.main->shownNote()->isNoteDirty);
    // The command reaches the note without moving the focus, so the user can go on working in the
    // list.
    QVERIFY(s.details()->hasFocus());

    QLineEdit* search = s.main->findChild<QLineEdit*>(QStringLiteral("SearchField"));
    QVERIFY(search);
    search->setFocus();
    QTRY_VERIFY(search->hasFocus());
    s.item(QStringLiteral("EditPaste"))->trigger();
    // The clipboard is still the same, so only the focus decides the target now. The field must
    // have been empty, and the note must keep the text it had after the first paste.
    QCOMPARE(search->text(), QStringLiteral("pasted "));
    QCOMPARE(notes->toPlainText(), pasted);
}

// Two rows then none: the flag item keeps "Toggle Flags" while disabled.
void TestMainMenus::captionsFollowTheSelection()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    QCOMPARE(s.item(QStringLiteral("EditToggleFlag"))->text(), QStringLiteral("Toggle Flags"));
    QVERIFY(s.item(QStringLiteral("EditToggleFlag"))->isEnabled());
    QCOMPARE(s.statusCaption(), QStringLiteral("Change Statuses to"));
    QVERIFY(s.item(QStringLiteral("FileGetInfo"))->isEnabled());
    auto* menus = s.main->findChild<MainWindowMenus*>();
    QVERIFY(menus);
    // Checks the counts taken for the enabling as well as the resulting captions. With two notes
    // selected, rows, notes behind those rows and notes acted on must all be 2.
    const MenuEnabling::State state = menus->snapshot(*s.app().menuBar());
    QCOMPARE(state.selectedRows, 2);
    QCOMPARE(state.rowNotes, 2);
    QCOMPARE(state.notesActedOn, 2);
    QVERIFY(state.noteShown);

    s.details()->clearSelection();
    s.details()->setCurrentIndex(QModelIndex());
    QAction* flag = s.item(QStringLiteral("EditToggleFlag"));
    QVERIFY(!flag->isEnabled());
    QCOMPARE(flag->text(), QStringLiteral("Toggle Flags"));
    // Unlike the flag item, the status submenu goes back to its singular caption when no row is
    // selected, although its entries are disabled.
    QCOMPARE(s.statusCaption(), QStringLiteral("Change Status to"));
    QVERIFY(!s.item(QStringLiteral("ChangeStatusToOpen"))->isEnabled());
    // Items whose features are still to come stay disabled.
    for (const char* name : { "FileDuplicate", "FileExport", "EditEditNote", "FileUpdateiPod" }) {
        QVERIFY2(!s.item(QLatin1String(name))->isEnabled(), name);
    }
}

// A key is matched to a shortcut only after the items are brought up to date.
void TestMainMenus::keysRefreshFirst()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    // Fetched with findItem, because item() would refresh the bar itself and hide whether the key
    // event does.
    QAction* flag = s.app().menuBar()->findItem(QStringLiteral("EditToggleFlag"));
    flag->setText(QStringLiteral("stale"));
    flag->setEnabled(false);
    // Qt sends ShortcutOverride before it matches a key to shortcuts. Only this event is sent,
    // with no key press after it, so the restored text and enabling must come from the window's
    // handling of it.
    QKeyEvent key(QEvent::ShortcutOverride, Qt::Key_F, Qt::ControlModifier);
    QApplication::sendEvent(s.main, &key);
    QCOMPARE(flag->text(), QStringLiteral("Toggle Flags"));
    QVERIFY(flag->isEnabled());
}

// The bar is shared: a note window in front shows its own captions again.
void TestMainMenus::noteWindowPutsCaptionsBack()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    // Set by hand so that the main window's undo caption differs from the plain "&Undo" expected
    // for the note window further down.
    s.main->state().TriggerUndo = QStringLiteral("Typing");
    QCOMPARE(s.item(QStringLiteral("EditUndo"))->text(), QStringLiteral("Undo Typing"));
    QCOMPARE(s.item(QStringLiteral("EditToggleFlag"))->text(), QStringLiteral("Toggle Flags"));
    QCOMPARE(s.item(QStringLiteral("ViewSortDetails"))->text(), QStringLiteral("Sort Details by Date Created"));

    QVERIFY(s.main->shownNote()->CurrentNoteItem);
    // The pointer is guarded because the window may be destroyed elsewhere; it then becomes null
    // instead of dangling.
    QPointer<NoteWindow> window
        = s.main->noteWindows().EditNote(*s.main->shownNote()->CurrentNoteItem, QString(), true);
    QVERIFY(window);
    window->activateWindow();
    // The captions belong to the window in front, so they are read only once the note window has
    // become active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(s.item(QStringLiteral("EditUndo"))->text(), QStringLiteral("&Undo"));
    QCOMPARE(s.item(QStringLiteral("EditToggleFlag"))->text(), QStringLiteral("Toggle Flag"));
    QCOMPARE(s.item(QStringLiteral("ViewSortDetails"))->text(), QStringLiteral("Show Date Created in Details"));
    // The capital "To" is intended: the main window's caption is "Change Status to", so this also
    // shows that the wording was replaced rather than merely made singular.
    QCOMPARE(s.statusCaption(), QStringLiteral("Change Status To"));
    window->close();
}

// With the stored sort emptied, looking the items up, which refreshes the bar, must check the
// chronological item and store "c". The stored value is therefore compared after the lookups.
void TestMainMenus::historySortStored()
{
    Started s;
    QVERIFY(s.start());
    s.app().DefaultHistoryMenuSort.clear();
    QVERIFY(s.item(QStringLiteral("SortChronologically"))->isChecked());
    QVERIFY(!s.item(QStringLiteral("SortAlphabetically"))->isChecked());
    QCOMPARE(s.app().DefaultHistoryMenuSort, QStringLiteral("c"));
}

// A right-click on a row shows its menu; a command answered by the menu bar
// runs, one still to come is disabled.
void TestMainMenus::rowMenuRunsItsCommand()
{
    Started s;
    QVERIFY(s.start());
    s.select({ QStringLiteral("Alpha"), QStringLiteral("Beta") });
    auto* rowMenu = s.main->findChild<DetailsContextMenu*>();
    QVERIFY(rowMenu);
    QStringList shown;
    // Replaces the blocking popup: it records the menu's lines and returns the action to run, as
    // if the user had chosen it. Returning null stands for choosing nothing, and then the wait for
    // the job below fails.
    rowMenu->menuExec = [&shown](QMenu& menu, const QPoint&) -> QAction* {
        shown = texts(menu);
        for (QAction* action : menu.actions()) {
            if (action->text() == QLatin1String("Toggle Flags")) {
                return action;
            }
        }
        return nullptr;
    };
    // The spy is set up before the click, because the job may already finish while the click is
    // being handled.
    QSignalSpy done(&s.main->bulk(), &MainWindowBulk::jobFinished);
    const QModelIndex alpha = s.details()->currentIndex();
    QVERIFY(alpha.isValid());
    // The pressed row is part of the selection, so both rows stay selected and the captions are
    // plural. The event is delivered within this call, so the menu's lines have been recorded when
    // it returns.
    QTest::mousePress(s.details()->viewport(), Qt::RightButton, {}, s.details()->visualRect(alpha).center());
    // No expected line ends in " [off]", so these entries must also be enabled when the menu
    // opens.
    QCOMPARE(shown,
             QStringList({ "Edit Notes",
                           "New To-Do...",
                           "-",
                           "Bookmarks",
                           "Keywords",
                           "History",
                           "-",
                           "Sort by Date Created",
                           "Get Info",
                           "Toggle Flags",
                           "Change Statuses to",
                           "-",
                           "Duplicate",
                           "Print...",
                           "-",
                           "Delete..." }));
    // QSignalSpy::wait only sees signals emitted after it starts. The count is tested first so
    // that a job already finished doesn't run into the 20-second timeout.
    QVERIFY(done.count() > 0 || done.wait(20000));
    QVERIFY(s.flagged(QStringLiteral("Alpha")));
    QVERIFY(s.flagged(QStringLiteral("Beta")));
}

// The Keywords submenu lists the index's keywords when it opens; one chosen
// searches the notes' keywords for it.
void TestMainMenus::keywordsFillAsTheyOpen()
{
    Started s;
    QVERIFY(s.start());
    QMenu* keywords = s.app().menuBar()->findMenu(QStringLiteral("BookmarksKeywords"));
    QVERIFY(keywords);
    // Emitting the signal by hand fills the submenu without opening a popup.
    Q_EMIT keywords->aboutToShow();
    QStringList shown = texts(*keywords);
    // Both notes come from one fixture and differ only in title, so they share their keywords;
    // "Garden" is still listed once.
    QCOMPARE(shown, QStringList({ "Garden" }));
    // Filled afresh each time: no entry twice.
    Q_EMIT keywords->aboutToShow();
    QCOMPARE(texts(*keywords), shown);

    // Choosing the entry writes the keyword and the "kind:keyword" term into the search strip.
    keywords->actions().first()->trigger();
    QCOMPARE(s.main->searchPart()->strip().GetText(), QStringLiteral("Garden kind:keyword"));
}

// The moc file is included below because a class with Q_OBJECT is defined in this source file
// rather than in a header.
QTEST_MAIN(TestMainMenus)
#include "tst_mainmenus.moc"
