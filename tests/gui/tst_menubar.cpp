/*
 * Checks the application's shared menu bar: its contents, how its keys are translated and
 * assigned, how commands travel, when items are enabled, and how several windows show the same
 * menus. The structural check flattens each menu to lines of text and compares them with one
 * literal table. The routing and enabling checks use a fake window and a fake text field that log
 * the commands they are offered and take only those they are set up for. Each test that needs a
 * bar builds a new one, so no state passes from one to the next. Wherever focus or activation
 * matters, the window must be shown and activated, and the test must wait for it, before a command
 * is dispatched or enabling refreshed.
 */
#include "gui/menus/MenuBar1.h"
#include "gui/menus/MenuCommandTarget.h"
#include "gui/menus/MenuShortcuts.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

namespace {

// What a menu shows, one "Name|Text|key" line per item in order, where key is
// the key the item really gets (after the owner table), submenus as
// "Name|Text>" followed by their items and "<", separators as "Name|-".
QStringList describe(const QMenu* menu)
{
    QStringList lines;
    for (QAction* action : menu->actions()) {
        // Submenus are recognised first, since the action that carries one is neither a separator
        // nor a plain item with a key of its own to report.
        if (QMenu* sub = action->menu()) {
            lines << sub->objectName() + QLatin1Char('|') + sub->title() + QLatin1Char('>');
            // The recursion appends the submenu's lines to the same flat list, so nesting survives
            // only through the ">" and "<" markers.
            lines << describe(sub);
            // The closing mark is written even for an empty submenu: Font gives
            // "TextStylesFont|Font>" followed directly by "<". Without it, an item that moved out
            // of a submenu to just below it would leave the list unchanged.
            lines << QStringLiteral("<");
        } else if (action->isSeparator()) {
            // A separator's text is left out here; namesAreUniqueButSeparators checks that it is
            // empty.
            lines << action->objectName() + QStringLiteral("|-");
        } else {
            // PortableText keeps the key names independent of platform and language, so the table
            // can spell them out. An item without a key ends in a bare "|", as in
            // "EditClear|Clear|".
            lines << action->objectName() + QLatin1Char('|') + action->text() + QLatin1Char('|')
                    + action->shortcut().toString(QKeySequence::PortableText);
        }
    }
    return lines;
}

// One top-level menu as the table states it. The items are in the exact form describe() returns,
// so a change to that format has to be made in the table too.
struct MenuExpectation
{
    QString name;
    // Includes the "&" that marks the mnemonic, as in "&File".
    QString title;
    QStringList items;
};

// Every top-level menu, in the bar's order.
// clang-format off
const QList<MenuExpectation> Menus = {
    {"FileMenu", "&File", {
        "FileNew|New Note|Ctrl+N",
        "FileNewToDo|New To-Do|Ctrl+Alt+N",
        "FileOpen|Open|Ctrl+O",
        "FileClose|Close|Ctrl+W",
        "UntitledItem|-",
        "FileDuplicate|Duplicate|Ctrl+D",
        "FileGetInfo|Get Info...|", // Ctrl+I belongs to Italic
        "FileIndex|Index>",
            "IndexReloadCurrentIndex|Reload Current Index|",
            "IndexRebuild|Rebuild...>",
                "RebuildIndexFile|Index File|",
                "RebuildIndexandNotes|Index and Notes|",
            "<",
            "UntitledItem|-",
            "IndexExporttoHTML|Export to HTML...|",
        "<",
        "UntitledItem|-",
        "FileSave|Save|Ctrl+S",
        "FileSaveAsNewNote|Save a Copy as New Note|Ctrl+Shift+N",
        "FileUpdateExistingNote|Update Existing Note|Ctrl+Shift+S",
        "FileExport|Export\u2026|",
        "UntitledItem|-",
        "FileAttMenuItem|Attachments...>",
            "FileAttachDel|Attach a File...|Ctrl+Alt+A",
            "UntitledSeparator1|-",
            "FileAttachACopy|Attach a File as a Copy...|",
            "FileAttachAnAlias|Attach a File as an Alias|Ctrl+Shift+T",
        "<",
        "FileCreateAttachment|Create Attachment>",
            "CreateAttachmentNewExcelfile|New Excel file...|",
            "CreateAttachmentNewWordfile|New Word file...|",
        "<",
        "FileShowAttachmentFolder|Show Attachment Folder|",
        "FileSaveAttachment|Save Attachment...|",
        "LockUnlockSeperator|-",
        "FileUnlockNotes|Lock/Unlock Encryption|Ctrl+L",
        "UntitledItem|-",
        "FileUpdateiPod|Update Pages|",
        "UntitledItem|-",
        "FilePageSetup|Page Setup...|",
        "FilePrint|Print|Ctrl+P",
        "FileQuit|Quit|Ctrl+Q"}},
    {"EditMenu", "&Edit", {
        "EditEditNote|Edit Note...|Ctrl+E",
        "UntitledSeparator0|-",
        "EditUndo|&Undo|Ctrl+Z",
        "EditRedo|Redo|Ctrl+R",
        "UntitledMenu1|-",
        "EditCut|Cu&t|Ctrl+X",
        "EditCopy|&Copy|Ctrl+C",
        "EditPaste|&Paste|Ctrl+V",
        "EditClear|Clear|",
        "EditCheckSpelling|Check Spelling|Ctrl+;",
        "UntitledItem|-",
        "EditFind|Find...|Ctrl+F",
        "EditFindAgain|Find Next|Ctrl+G",
        "UntitledSeparator|-",
        "EditToggleFlag|Toggle Flag|",
        "EditToggleAttachmentFlag|Toggle Attachment Flag|",
        "EditChangeStatusTo|Change Status To>",
            "ChangeStatusToOpen|Open|",
            "ChangeStatusToClosed|Closed|",
            "ChangeStatusToOther|Other|",
        "<",
        "EditCategoryTitleChange|Category/Title Change...|",
        "EditClearCache|Clear Cache|",
        "UntitledMenu0|-",
        "EditDeleteNote|Delete...|",
        "UntitledSeparator2|-",
        "EditSelectAll|Select &All|Ctrl+A",
        "EditPreferences|Preferences...|Ctrl+,"}}, // Ctrl+; belongs to Check Spelling
    {"TextMenu", "Text", {
        "TextUseDefaultFormatforLastPaste|Set Last Paste to Default Style|",
        "UntitledSeparator6|-",
        "TextStylesPlain|Plain|",
        "TextStylesBold|Bold|Ctrl+B",
        "TextStylesUnderline|Underline|Ctrl+U",
        "TextStylesItalic|Italic|Ctrl+I",
        "UntitledItem|-",
        "TextStylesFont|Font>",
        "<",
        "TextStylesSize|Size>",
        "<",
        "TextColor|Color|",
        "TextStylesBigger|Bigger|Ctrl+=",
        "TextStylesSmaller|Smaller|Ctrl+-",
        "TextSetSelectiontoDefaultStyle|Set Selection to Default Style|",
        "UntitledItem|-",
        "TextStylesInsertBullet|Insert Bullet|Alt+B",
        "TextInsertReturnBullet|Insert Return-Bullet|Alt+Return",
        "TextDateTimeStamp|Insert Date/Time Stamp|Alt+D",
        "TextInsertReturnDateTimeStamp|Insert Return-Date/Time Stamp|Alt+Shift+Return"}},
    {"HistoryMenu", "History", {
        "HistoryBackward|Backward|Ctrl+[",
        "HistoryForward|Forward|Ctrl+]",
        "HistoryTopSep|-",
        "HistoryBotSep|-",
        "HistorySort|Sort>",
            "SortChronologically|Reverse Chronologically|",
            "SortAlphabetically|Alphabetically|",
        "<",
        "HistoryClearHistory|Clear History|"}},
    {"BookmarksMenu", "Bookmarks", {
        "BookmarksAddBookmark|Add Bookmark...|",
        "BookmarksEditBookmarks|Edit Bookmarks...|",
        "BookmarksKeywords|Keywords>",
        "<",
        "UntitledSeparator5|-"}},
    {"ViewMenu", "View", {
        "DebugSetDefaultPanePositions|Set Default Pane Positions|",
        "ViewHidePreview|Hide Preview Pane|",
        "ViewHideDetails|Hide Details|",
        "UntitledItem|-",
        "ViewToggleToDos|Toggle To-Dos|Ctrl+T",
        "ViewExpandAllToDos|Expand All To-Dos|Alt+=",
        "ViewCollapseAllToDos|Collapse All To-Dos|Alt+-",
        "UntitledSeparator4|-",
        "ViewSortDetails|Show Date Created in Details|",
        "UntitledSeparator3|-",
        "ViewSelectCategoryTable|Select Category Table|Alt+C",
        "ViewSelectTitleTable|Select Title Table|Alt+T",
        "ViewSelectDetailsTable|Select Details Table|", // Alt+D is the date stamp's
        "UntitledSeparator8|-",
        "ViewOpenStatus|Show Open Status|Alt+1",
        "ViewClosedStatus|Show Closed Status|Alt+2",
        "ViewOtherStatus|Show Other Status|Alt+3",
        "ViewAllStatus|Show All Status|Alt+4",
        "UntitledSeparator7|-",
        "ViewToggleToolbar|Toggle Toolbar|Ctrl+Shift+H",
        "ViewToggleNoteWindowHeader|Toggle Header|Ctrl+H",
        "ViewSetWindowStyle|Make this Window Style Default|",
        "UntitledItem|-",
        "ViewAddressBook|Address Book|Ctrl+Shift+A"}},
    {"DebugMenu", "Debug", {
        "DebugScreen|Color Picker|"}},
    {"HelpMenu", "Help", {
        "EditAboutQuillmar|About Quillmar...|",
        "HelpCheckforUpdate|Check for Update...|",
        "HelpQuillmarHelp|Quillmar Help|Ctrl+?"}},
};
// clang-format on

class RecordingWindow : public QMainWindow, public MenuCommandTarget
{
public:
    // Names of the commands this window claims to answer. A test may change them between calls,
    // but enabled states follow only after the next refreshEnabling().
    QStringList answers;
    // When false, the window still answers its commands but refuses them when they arrive, which
    // separates "can answer" from "has handled".
    bool takes = true;
    // Logs the offers in order, including those the window then refuses.
    QStringList offered;
    // Names of items that enableMenuItems() switches on by hand.
    QStringList enables;

    bool answersMenuCommand(MenuCommand command) const override
    {
        return answers.contains(MenuCommands::nameOf(command));
    }
    bool handleMenuCommand(MenuCommand command) override
    {
        // Logged before the decision, so a test can tell "was never asked" from "was asked and
        // declined".
        offered << MenuCommands::nameOf(command);
        return answersMenuCommand(command) && takes;
    }
    void enableMenuItems(MenuBar1& bar) override
    {
        // as_const keeps the range loop from detaching the shared list in this non-const method.
        for (const QString& name : std::as_const(enables)) {
            // findItem() returns nullptr for an unknown name, so the names in enables must be
            // those of real items.
            bar.findItem(name)->setEnabled(true);
        }
    }
};

// A control that can hold the focus and takes a single command, Paste. Other commands offered to
// it are logged and refused, which leaves them to the next in the route.
class RecordingField : public QLineEdit, public MenuCommandTarget
{
public:
    using QLineEdit::QLineEdit;
    QStringList offered;
    bool answersMenuCommand(MenuCommand command) const override { return command == MenuCommand::EditPaste; }
    bool handleMenuCommand(MenuCommand command) override
    {
        offered << MenuCommands::nameOf(command);
        return command == MenuCommand::EditPaste;
    }
};

} // namespace

class TestMenuBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menusAreExact();
    void namesAreUniqueButSeparators();
    void shortcutTranslation_data();
    void shortcutTranslation();
    void noSharedShortcutInAWindow();
    void commandsRouteFocusWindowThenApplication();
    void unansweredItemsAreDisabled();
    void oneBarShowsInEveryWindow();
};

// The bar's menus, their titles and every item (submenus and keys included)
// are exactly the table's.
void TestMenuBar::menusAreExact()
{
    MenuBar1 bar;
    const QList<QMenu*> menus = bar.topLevelMenus();
    // Compared before the loop because a failed QCOMPARE leaves the test, so the index below stays
    // valid for both lists.
    QCOMPARE(menus.size(), Menus.size());
    for (qsizetype i = 0; i < Menus.size(); ++i) {
        const MenuExpectation& expected = Menus.at(i);
        QCOMPARE(menus.at(i)->objectName(), expected.name);
        QCOMPARE(menus.at(i)->title(), expected.title);
        QCOMPARE(describe(menus.at(i)), expected.items);
    }
    // Every menu and submenu is found by its name.
    for (QAction* action : bar.allItems()) {
        if (action->menu()) {
            // The lookup uses the name of the action, while describe() reads the name of the
            // submenu itself. An action that carries a menu must therefore have a name that leads
            // back to that same menu.
            QCOMPARE(bar.findMenu(action->objectName()), action->menu());
        }
    }
}

// Lookup by name is only unambiguous if names are unique. The one exception is "UntitledItem",
// which several separators share; the numbered separators, such as "UntitledSeparator4", must
// still be unique.
void TestMenuBar::namesAreUniqueButSeparators()
{
    MenuBar1 bar;
    QHash<QString, int> counts;
    for (QAction* action : bar.allItems()) {
        // A name not yet seen starts at 0, so its first occurrence makes it 1.
        ++counts[action->objectName()];
        // Styles draw a separator's text beside its line.
        QVERIFY2(!action->isSeparator() || action->text().isEmpty(), qPrintable(action->text()));
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() != QLatin1String("UntitledItem")) {
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        }
    }
    // The table gives the same total: six in File (one of them inside Index), one in Edit, two in
    // Text and two in View. Adding or removing such a separator means changing this number as
    // well.
    QCOMPARE(counts.value(QStringLiteral("UntitledItem")), 11);
    QCOMPARE(bar.findItem(QStringLiteral("FileSave"))->text(), QStringLiteral("Save"));
    QCOMPARE(bar.findItem(QStringLiteral("NoSuchItem")), nullptr);
}

// The designed keys use Mac names: Cmd becomes Ctrl, Option becomes Alt and Shift stays. The rows
// run once each through shortcutTranslation(), and the column names and types must match its
// QFETCH lines.
void TestMenuBar::shortcutTranslation_data()
{
    QTest::addColumn<QString>("designed");
    QTest::addColumn<QKeySequence>("expected");
    QTest::newRow("command") << "Cmd+N" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("command shift") << "Cmd+Shift+N" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QTest::newRow("command option") << "Cmd+Option+N" << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N);
    QTest::newRow("option return") << "Option+Return" << QKeySequence(Qt::ALT | Qt::Key_Return);
    // Modifiers are combined as flags, so the order in which the text names them makes no
    // difference to the expected key.
    QTest::newRow("shift option return") << "Shift+Option+Return" << QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Return);
    QTest::newRow("semicolon") << "Cmd+;" << QKeySequence(Qt::CTRL | Qt::Key_Semicolon);
    // A lower-case letter means the same key as its capital and does not add Shift.
    QTest::newRow("lower-case letter") << "Option+d" << QKeySequence(Qt::ALT | Qt::Key_D);
    QTest::newRow("equals") << "Option+=" << QKeySequence(Qt::ALT | Qt::Key_Equal);
    // Punctuation keys stand directly after the joining "+", so the translation must keep "-" as
    // the key and not take it for part of the syntax.
    QTest::newRow("minus") << "Option+-" << QKeySequence(Qt::ALT | Qt::Key_Minus);
    QTest::newRow("bracket") << "Cmd+[" << QKeySequence(Qt::CTRL | Qt::Key_BracketLeft);
    QTest::newRow("none") << "" << QKeySequence();
}

void TestMenuBar::shortcutTranslation()
{
    QFETCH(QString, designed);
    QFETCH(QKeySequence, expected);
    QCOMPARE(toKeySequence(designed), expected);
}

// Qt treats a key shared by two enabled actions in one window as ambiguous and triggers neither,
// so each key may have only one owner across all the menus.
void TestMenuBar::noSharedShortcutInAWindow()
{
    MenuBar1 bar;
    QHash<QKeySequence, QString> owners;
    for (QAction* action : bar.allItems()) {
        // Goes through the full list of shortcuts, since shortcut() returns just the first and
        // would hide a clash on a secondary key.
        for (const QKeySequence& key : action->shortcuts()) {
            // Checked before the insert, which would replace the earlier owner and lose the name
            // the failure message needs.
            QVERIFY2(!owners.contains(key),
                     qPrintable(action->objectName() + QStringLiteral(" and ") + owners.value(key)));
            owners.insert(key, action->objectName());
        }
    }
    // The keys given twice have one owner each.
    QCOMPARE(owners.value(QKeySequence(Qt::CTRL | Qt::Key_Semicolon)), QStringLiteral("EditCheckSpelling"));
    QCOMPARE(owners.value(QKeySequence(Qt::CTRL | Qt::Key_T)), QStringLiteral("ViewToggleToDos"));
    QCOMPARE(owners.value(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)), QStringLiteral("FileAttachDel"));
    QCOMPARE(owners.value(QKeySequence(Qt::CTRL | Qt::Key_I)), QStringLiteral("TextStylesItalic"));
    QCOMPARE(owners.value(QKeySequence(Qt::ALT | Qt::Key_D)), QStringLiteral("TextDateTimeStamp"));
    // These items give up their key to another owner, so they must end up with none at all.
    // Ctrl+I, for example, stays with Italic and Get Info has no key.
    for (const char* keyless : { "FileGetInfo", "ViewSelectDetailsTable" }) {
        QVERIFY2(bar.findItem(QString::fromLatin1(keyless))->shortcut().isEmpty(), keyless);
    }
    // Preferences does not go without a key: it gets the comma, which no other item uses.
    QCOMPARE(bar.findItem(QStringLiteral("EditPreferences"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QCOMPARE(bar.findItem(QStringLiteral("FileQuit"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

// A command goes to the focused control, then to the window, then to the handlers added to the
// bar, and stops at the first that returns true.
void TestMenuBar::commandsRouteFocusWindowThenApplication()
{
    MenuBar1 bar;
    // Declared after the bar, so it is destroyed first. The widgets created below are owned
    // through their parents and go with the window.
    RecordingWindow window;
    auto* central = new QWidget(&window);
    auto* field = new RecordingField(central);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(field);
    window.setCentralWidget(central);
    // EditPaste is answered by both the window and the field, so the test can show that the field
    // wins. FileOpen is answered here and also has an application handler.
    window.answers = { QStringLiteral("FileNew"), QStringLiteral("EditPaste"), QStringLiteral("FileOpen") };
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    // Activation and focus may arrive later through the event loop. Dispatching before the field
    // has the focus would skip the first step of the route.
    QTRY_COMPARE(QApplication::focusWidget(), field);

    QStringList appCalls;
    // The handler logs its call but returns false, so that being reached and having handled the
    // command can be checked separately.
    bar.addHandler(MenuCommand::FileOpen, [&] {
        appCalls << QStringLiteral("FileOpen");
        return false;
    });

    // The focused control takes what it answers; the window never sees it.
    QVERIFY(bar.dispatch(MenuCommand::EditPaste));
    // Comparing the whole list also shows that the command was offered exactly once.
    QCOMPARE(field->offered, QStringList { "EditPaste" });
    QVERIFY(!window.offered.contains(QStringLiteral("EditPaste")));

    // The window takes the rest of what it answers.
    QVERIFY(bar.dispatch(MenuCommand::FileNew));
    QCOMPARE(window.offered.last(), QStringLiteral("FileNew"));

    // A window handler that returns false passes the command on to the application.
    window.takes = false;
    // The field, the window and the application handler all decline, so dispatch() reports the
    // command as not handled.
    QVERIFY(!bar.dispatch(MenuCommand::FileOpen));
    QCOMPARE(appCalls, QStringList { "FileOpen" });
}

// An item is enabled when something answers its command, but some items also need the window to
// enable them explicitly. The states are recomputed by refreshEnabling(), so each change to the
// window is followed by another call.
void TestMenuBar::unansweredItemsAreDisabled()
{
    MenuBar1 bar;
    RecordingWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    // The window must be the active one before the refresh, or its answers would not be the ones
    // consulted.
    QTRY_COMPARE(QApplication::activeWindow(), &window);

    bar.refreshEnabling();
    QVERIFY(!bar.findItem(QStringLiteral("FileNew"))->isEnabled());
    // Quit is enabled although this window answers nothing and the test has added no handler for
    // it.
    QVERIFY(bar.findItem(QStringLiteral("FileQuit"))->isEnabled());

    window.answers = { QStringLiteral("FileNew"), QStringLiteral("FileSave") };
    bar.refreshEnabling();
    QVERIFY(bar.findItem(QStringLiteral("FileNew"))->isEnabled());
    // AutoEnable false: answering is not enough, the window must enable it.
    QVERIFY(!bar.findItem(QStringLiteral("FileSave"))->isEnabled());
    // FileSave stays among the answers, so this step shows the two conditions together, not that
    // enabling alone would do.
    window.enables = { QStringLiteral("FileSave") };
    bar.refreshEnabling();
    QVERIFY(bar.findItem(QStringLiteral("FileSave"))->isEnabled());
}

// The windows have bars of their own, but the menus in them are shared objects. A change to an
// item or to the list of menus must therefore reach windows that were attached earlier.
void TestMenuBar::oneBarShowsInEveryWindow()
{
    MenuBar1 bar;
    QMainWindow first;
    QMainWindow second;
    bar.attachTo(first.menuBar());
    bar.attachTo(second.menuBar());
    // Eight is the number of menus in the table, from File to Help.
    QCOMPARE(first.menuBar()->actions().size(), 8);
    QCOMPARE(second.menuBar()->actions().size(), 8);
    // Both bars show the very same menus, so a caption rewritten once shows in both.
    QCOMPARE(first.menuBar()->actions().at(1)->menu(), bar.findMenu(QStringLiteral("EditMenu")));
    QCOMPARE(second.menuBar()->actions().at(1)->menu(), bar.findMenu(QStringLiteral("EditMenu")));
    bar.findItem(QStringLiteral("EditToggleFlag"))->setText(QStringLiteral("Toggle Flags"));
    // Index 14 counts separators too: Edit Note is 0, Undo 2, Find 11, and Toggle Flag follows the
    // separator at 13. A new item above it in the Edit menu shifts this index.
    QCOMPARE(second.menuBar()->actions().at(1)->menu()->actions().at(14)->text(), QStringLiteral("Toggle Flags"));

    // A menu inserted later shows in the windows made before.
    QMenu window(QStringLiteral("Window"));
    // Position 6 puts it after View, which is at 5, and moves Debug to 7 and Help to 8.
    bar.insertTopLevelMenu(6, &window);
    QCOMPARE(first.menuBar()->actions().size(), 9);
    QCOMPARE(second.menuBar()->actions().at(6)->menu(), &window);
}

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
