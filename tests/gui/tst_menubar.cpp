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

// What a menu shows, one "Name|Text" entry per item, submenus as "Name|Text>" followed by their items.
QStringList describe(const QMenu* menu)
{
    QStringList lines;
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            lines << sub->objectName() + QLatin1Char('|') + sub->title() + QLatin1Char('>');
            lines << describe(sub);
            lines << QStringLiteral("<");
        } else {
            lines << action->objectName() + QLatin1Char('|') + action->text();
        }
    }
    return lines;
}

class RecordingWindow : public QMainWindow, public MenuCommandTarget
{
public:
    QStringList answers;
    bool takes = true;
    QStringList offered;
    QStringList enables;

    bool answersMenuCommand(const QString& name) const override { return answers.contains(name); }
    bool handleMenuCommand(const QString& name) override
    {
        offered << name;
        return answers.contains(name) && takes;
    }
    void enableMenuItems(MenuBar1& bar) override
    {
        for (const QString& name : std::as_const(enables)) {
            bar.findItem(name)->setEnabled(true);
        }
    }
};

class RecordingField : public QLineEdit, public MenuCommandTarget
{
public:
    using QLineEdit::QLineEdit;
    QStringList offered;
    bool answersMenuCommand(const QString& name) const override { return name == QLatin1String("EditPaste"); }
    bool handleMenuCommand(const QString& name) override
    {
        offered << name;
        return name == QLatin1String("EditPaste");
    }
};

} // namespace

class TestMenuBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileAndEditMenusAreExact();
    void submenuSizes();
    void namesAreUniqueButSeparators();
    void shortcutTranslation_data();
    void shortcutTranslation();
    void noSharedShortcutInAWindow();
    void commandsRouteFocusWindowThenApplication();
    void unansweredItemsAreDisabled();
    void oneBarShowsInEveryWindow();
};

void TestMenuBar::fileAndEditMenusAreExact()
{
    MenuBar1 bar;
    const QList<QMenu*> menus = bar.topLevelMenus();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus.at(0)->objectName(), QStringLiteral("FileMenu"));
    QCOMPARE(menus.at(0)->title(), QStringLiteral("&File"));
    QCOMPARE(menus.at(1)->objectName(), QStringLiteral("EditMenu"));
    QCOMPARE(menus.at(1)->title(), QStringLiteral("&Edit"));

    const QStringList file = {
        "FileNew|New Note", "FileNewToDo|New To-Do", "FileOpen|Open", "FileClose|Close", "UntitledItem|",
        "FileDuplicate|Duplicate", "FileGetInfo|Get Info...", "FileIndex|Index>",
        "IndexReloadCurrentIndex|Reload Current Index", "IndexRebuild|Rebuild...>", "RebuildIndexFile|Index File",
        "RebuildIndexandNotes|Index and Notes", "<", "UntitledItem|", "IndexExporttoHTML|Export to HTML...", "<",
        "UntitledItem|", "FileSave|Save", "FileSaveAsNewNote|Save a Copy as New Note",
        "FileUpdateExistingNote|Update Existing Note", "FileExport|Export\u2026", "UntitledItem|",
        "FileAttMenuItem|Attachments...>", "FileAttachDel|Attach a File...", "UntitledSeparator1|",
        "FileAttachACopy|Attach a File as a Copy...", "FileAttachAnAlias|Attach a File as an Alias", "<",
        "FileCreateAttachment|Create Attachment>", "CreateAttachmentNewExcelfile|New Excel file...",
        "CreateAttachmentNewWordfile|New Word file...", "<", "FileShowAttachmentFolder|Show Attachment Folder",
        "FileSaveAttachment|Save Attachment...", "LockUnlockSeperator|", "FileUnlockNotes|Lock/Unlock Encryption",
        "UntitledItem|", "FileUpdateiPod|Update iPod", "UntitledItem|", "FilePageSetup|Page Setup...",
        "FilePrint|Print", "FileQuit|Quit"};
    // Separators carry "-" as their text; compare them by name only.
    QStringList shown = describe(menus.at(0));
    for (QString& line : shown) {
        if (line.endsWith(QLatin1String("|-"))) {
            line.chop(1);
        }
    }
    QCOMPARE(shown, file);

    const QStringList edit = {
        "EditEditNote|Edit Note...", "UntitledSeparator0|", "EditUndo|&Undo", "EditRedo|Redo", "UntitledMenu1|",
        "EditCut|Cu&t", "EditCopy|&Copy", "EditPaste|&Paste", "EditClear|Clear", "EditCheckSpelling|Check Spelling",
        "UntitledItem|", "EditFind|Find...", "EditFindAgain|Find Next", "UntitledSeparator|",
        "EditToggleFlag|Toggle Flag", "EditToggleAttachmentFlag|Toggle Attachment Flag",
        "EditChangeStatusTo|Change Status To>", "ChangeStatusToOpen|Open", "ChangeStatusToClosed|Closed",
        "ChangeStatusToOther|Other", "<", "EditCategoryTitleChange|Category/Title Change...",
        "EditClearCache|Clear Cache", "UntitledMenu0|", "EditDeleteNote|Delete...", "UntitledSeparator2|",
        "EditSelectAll|Select &All", "EditPreferences|Preferences..."};
    shown = describe(menus.at(1));
    for (QString& line : shown) {
        if (line.endsWith(QLatin1String("|-"))) {
            line.chop(1);
        }
    }
    QCOMPARE(shown, edit);
}

void TestMenuBar::submenuSizes()
{
    MenuBar1 bar;
    QCOMPARE(bar.findMenu(QStringLiteral("FileMenu"))->actions().size(), 26);
    QCOMPARE(bar.findMenu(QStringLiteral("FileIndex"))->actions().size(), 4);
    QCOMPARE(bar.findMenu(QStringLiteral("IndexRebuild"))->actions().size(), 2);
    QCOMPARE(bar.findMenu(QStringLiteral("FileAttMenuItem"))->actions().size(), 4);
    QCOMPARE(bar.findMenu(QStringLiteral("FileCreateAttachment"))->actions().size(), 2);
    QCOMPARE(bar.findMenu(QStringLiteral("EditMenu"))->actions().size(), 24);
    QCOMPARE(bar.findMenu(QStringLiteral("EditChangeStatusTo"))->actions().size(), 3);
}

void TestMenuBar::namesAreUniqueButSeparators()
{
    MenuBar1 bar;
    QHash<QString, int> counts;
    for (QAction* action : bar.allItems()) {
        ++counts[action->objectName()];
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() != QLatin1String("UntitledItem")) {
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        }
    }
    QCOMPARE(counts.value(QStringLiteral("UntitledItem")), 7);
    QCOMPARE(bar.findItem(QStringLiteral("FileSave"))->text(), QStringLiteral("Save"));
    QCOMPARE(bar.findItem(QStringLiteral("NoSuchItem")), nullptr);
}

void TestMenuBar::shortcutTranslation_data()
{
    QTest::addColumn<QString>("designed");
    QTest::addColumn<QKeySequence>("expected");
    QTest::newRow("command") << "Cmd+N" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("command shift") << "Cmd+Shift+N" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QTest::newRow("command option") << "Cmd+Option+N" << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N);
    QTest::newRow("option return") << "Option+Return" << QKeySequence(Qt::ALT | Qt::Key_Return);
    QTest::newRow("shift option return") << "Shift+Option+Return"
                                         << QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Return);
    QTest::newRow("semicolon") << "Cmd+;" << QKeySequence(Qt::CTRL | Qt::Key_Semicolon);
    QTest::newRow("lower-case letter") << "Option+d" << QKeySequence(Qt::ALT | Qt::Key_D);
    QTest::newRow("equals") << "Option+=" << QKeySequence(Qt::ALT | Qt::Key_Equal);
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

void TestMenuBar::noSharedShortcutInAWindow()
{
    MenuBar1 bar;
    QHash<QKeySequence, QString> owners;
    for (QAction* action : bar.allItems()) {
        for (const QKeySequence& key : action->shortcuts()) {
            QVERIFY2(!owners.contains(key),
                     qPrintable(action->objectName() + QStringLiteral(" and ") + owners.value(key)));
            owners.insert(key, action->objectName());
        }
    }
    // The keys given twice have one owner each.
    QCOMPARE(owners.value(QKeySequence(Qt::CTRL | Qt::Key_Semicolon)), QStringLiteral("EditCheckSpelling"));
    QCOMPARE(owners.value(QKeySequence(Qt::CTRL | Qt::Key_T)), QStringLiteral("FileAttachDel"));
    QVERIFY(bar.findItem(QStringLiteral("FileGetInfo"))->shortcut().isEmpty());
    QCOMPARE(bar.findItem(QStringLiteral("EditPreferences"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QCOMPARE(bar.findItem(QStringLiteral("FileQuit"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TestMenuBar::commandsRouteFocusWindowThenApplication()
{
    MenuBar1 bar;
    RecordingWindow window;
    auto* central = new QWidget(&window);
    auto* field = new RecordingField(central);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(field);
    window.setCentralWidget(central);
    window.answers = {QStringLiteral("FileNew"), QStringLiteral("EditPaste"), QStringLiteral("FileOpen")};
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);

    QStringList appCalls;
    bar.addHandler(QStringLiteral("FileOpen"), [&] {
        appCalls << QStringLiteral("FileOpen");
        return false;
    });

    // The focused control takes what it answers; the window never sees it.
    QVERIFY(bar.dispatch(QStringLiteral("EditPaste")));
    QCOMPARE(field->offered, QStringList{"EditPaste"});
    QVERIFY(!window.offered.contains(QStringLiteral("EditPaste")));

    // The window takes the rest of what it answers.
    QVERIFY(bar.dispatch(QStringLiteral("FileNew")));
    QCOMPARE(window.offered.last(), QStringLiteral("FileNew"));

    // A window handler that returns false passes the command on to the application.
    window.takes = false;
    QVERIFY(!bar.dispatch(QStringLiteral("FileOpen")));
    QCOMPARE(appCalls, QStringList{"FileOpen"});
}

void TestMenuBar::unansweredItemsAreDisabled()
{
    MenuBar1 bar;
    RecordingWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QTRY_COMPARE(QApplication::activeWindow(), &window);

    bar.refreshEnabling();
    QVERIFY(!bar.findItem(QStringLiteral("FileNew"))->isEnabled());
    QVERIFY(bar.findItem(QStringLiteral("FileQuit"))->isEnabled());

    window.answers = {QStringLiteral("FileNew"), QStringLiteral("FileSave")};
    bar.refreshEnabling();
    QVERIFY(bar.findItem(QStringLiteral("FileNew"))->isEnabled());
    // AutoEnable false: answering is not enough, the window must enable it.
    QVERIFY(!bar.findItem(QStringLiteral("FileSave"))->isEnabled());
    window.enables = {QStringLiteral("FileSave")};
    bar.refreshEnabling();
    QVERIFY(bar.findItem(QStringLiteral("FileSave"))->isEnabled());
}

void TestMenuBar::oneBarShowsInEveryWindow()
{
    MenuBar1 bar;
    QMainWindow first;
    QMainWindow second;
    bar.attachTo(first.menuBar());
    bar.attachTo(second.menuBar());
    QCOMPARE(first.menuBar()->actions().size(), 2);
    QCOMPARE(second.menuBar()->actions().size(), 2);
    // Both bars show the very same menus, so a caption rewritten once shows in both.
    QCOMPARE(first.menuBar()->actions().at(1)->menu(), bar.findMenu(QStringLiteral("EditMenu")));
    QCOMPARE(second.menuBar()->actions().at(1)->menu(), bar.findMenu(QStringLiteral("EditMenu")));
    bar.findItem(QStringLiteral("EditToggleFlag"))->setText(QStringLiteral("Toggle Flags"));
    QCOMPARE(second.menuBar()->actions().at(1)->menu()->actions().at(14)->text(), QStringLiteral("Toggle Flags"));
}

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
