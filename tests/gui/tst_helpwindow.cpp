/*
 * Drives a real help window through its links, buttons, search field and Close command, and checks
 * the page on show, the history and what reaches the desktop. A fixture holds a temporary folder,
 * fake desktop services, scripted dialogs and the shared menu bar, and opens windows onto them;
 * anything a window takes at construction, such as the support address, has to be set before it is
 * opened. Links are followed either by raising the viewer's signal or by a real mouse click on the
 * link's text. Both end in the window's own handling, which shows a help page or hands an address
 * to the fake browser, whose recorded calls are then compared.
 */
#include "core/files/FileOps.h"
#include "gui/help/HelpWindow.h"
#include "gui/menus/HelpBar.h"
#include "gui/ui/controls/OvalSearchField.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/FaultyFileOps.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace {

const QString kHome = QStringLiteral("Quillmar_help.html");

const QString kSupport = QStringLiteral("https://support.example.org/quillmar");

// Holds what a help window is built on. Tests declare it before the window, so the window is
// destroyed first and its collaborators outlive it.
struct Fixture
{
    QTemporaryDir home;
    FakeDesktopServices desktop;
    ScriptedDialogs dialogs;
    FileOps system;
    HelpBar bar;
    QUrl supportAddress;

    // Builds and shows a window on the fixture's parts. A null ops means the ordinary file
    // operations; a test that passes its own must keep them alive as long as the window.
    std::unique_ptr<HelpWindow> open(FileOps* ops = nullptr)
    {
        auto window
            = std::make_unique<HelpWindow>(bar, desktop, dialogs, ops ? *ops : system, home.path(), supportAddress);
        // The unique_ptr owns the window. If close() deleted it as well, it would be freed twice,
        // and a test could not ask a closed window whether it is still visible.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window;
    }
};

// Finds the page view by its object name, so that name is part of what these tests depend on.
QTextBrowser* viewer(HelpWindow& window)
{
    return window.findChild<QTextBrowser*>(QStringLiteral("htmlFld"));
}

// Raises the viewer's signal directly, so the page on show need not contain the link. This lets a
// test go to any page by name in one step.
void follow(HelpWindow& window, const QString& href)
{
    Q_EMIT viewer(window)->anchorClicked(QUrl(href));
}

// Clicks the link that reads text on the page on show, as the mouse does.
void clickLink(HelpWindow& window, const QString& text)
{
    // find() searches from the start of the document, so the first occurrence of the text is the
    // one clicked. The text must therefore not appear earlier on the page outside the link.
    QTextBrowser* v = viewer(window);
    QTextCursor found = v->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    // Moving one character in drops the selection and puts the cursor between the link's first two
    // letters. At the very start, the point could fall on the edge of the link and miss it.
    found.setPosition(found.selectionStart() + 1);
    v->setTextCursor(found);
    // Scrolling has to come before the position is read: cursorRect() is in viewport coordinates,
    // and a link below the visible part would give a point outside the viewport.
    v->ensureCursorVisible();
    const QPoint at = v->cursorRect(found).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
}

// Presses a tool button by object name. click() does nothing on a disabled button, so the checks
// that follow a call also show that the button was enabled.
void click(HelpWindow& window, const char* button)
{
    auto* b = window.findChild<QToolButton*>(QString::fromLatin1(button));
    QVERIFY(b);
    b->click();
}

} // namespace

// QtTest runs the private slots in the order declared, except that a slot ending in _data supplies
// the rows for the slot it is named after.
class TestHelpWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheHomePage();
    void menuBarIsSharedAndComplete();
    void linksBackAndForward();
    void outsideNamesReachTheBrowser();
    void outsideOverviewLinks_data();
    void outsideOverviewLinks();
    void searchListsPagesAndGoesBack();
    void searchFieldKeepsToTheRightEdge();
    void unwritableFolderStillShowsHome();
    void closeCommandClosesTheWindow();
};

void TestHelpWindow::opensOnTheHomePage()
{
    Fixture f;
    std::unique_ptr<HelpWindow> window = f.open();
    QCOMPARE(window->windowTitle(), QStringLiteral("Quillmar Help"));
    QCOMPARE(window->centralWidget()->size(), QSize(550, 450));
    QCOMPARE(window->shownPage(), kHome);
    // The history includes the page on show as its last entry, so a fresh window already has one.
    QCOMPARE(window->navigation().HistoryStack, QStringList { kHome });
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("What is Quillmar?")));
    // With openLinks on, QTextBrowser would load a clicked link by itself. Off, it just emits
    // anchorClicked and the window decides where the link leads.
    QVERIFY(!viewer(*window)->openLinks());
    // The view starts at 62 and is 373 high, so it ends at 435, 15 short of the height of 450
    // checked above.
    QCOMPARE(viewer(*window)->geometry(), QRect(0, 62, 550, 373));
    QVERIFY(window->pagesOnDisk());
    QVERIFY(QFile::exists(QDir(window->HelpFolder()).filePath(kHome)));
    for (const char* name : { "BackBtn", "FwdBtn", "HomeBttn" }) {
        auto* button = window->findChild<QToolButton*>(QString::fromLatin1(name));
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(30, 30));
        QVERIFY(!button->icon().isNull());
    }
}

void TestHelpWindow::menuBarIsSharedAndComplete()
{
    Fixture f;
    const QList<QMenu*> menus = f.bar.topLevelMenus();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus.at(0)->title(), QStringLiteral("&File"));
    QCOMPARE(menus.at(0)->actions().size(), 1);
    // actions() counts separators too, so this number changes when a separator is added as well as
    // when a command is.
    QCOMPARE(menus.at(1)->actions().size(), 8);
    QCOMPARE(f.bar.findItem(QStringLiteral("FileClose"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    // With no text field focused there is nothing to undo, cut or copy.
    QVERIFY(f.bar.findItem(QStringLiteral("FileClose"))->isEnabled());
    for (const char* name : { "EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll" }) {
        QVERIFY2(!f.bar.findItem(QLatin1String(name))->isEnabled(), name);
    }
    // Both windows are open at once, to show that the second does not take the menus away from the
    // first.
    std::unique_ptr<HelpWindow> first = f.open();
    std::unique_ptr<HelpWindow> second = f.open();
    // The pointers are compared, not the titles: each window's bar must hold the very same QMenu,
    // not a copy of it.
    QCOMPARE(first->menuBar()->actions().first()->menu(), menus.at(0));
    QCOMPARE(second->menuBar()->actions().first()->menu(), menus.at(0));
}

void TestHelpWindow::linksBackAndForward()
{
    Fixture f;
    std::unique_ptr<HelpWindow> window = f.open();
    follow(*window, QStringLiteral("ovr_tips.html"));
    QCOMPARE(window->shownPage(), QStringLiteral("ovr_tips.html"));
    follow(*window, QStringLiteral("tip_fast_loading.html"));
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("Tip: Fast Opening")));
    // Back moves the last history entry to the forward stack: home, tips, fast loading becomes
    // home, tips, with fast loading waiting in ForwardStack.
    click(*window, "BackBtn");
    QCOMPARE(window->shownPage(), QStringLiteral("ovr_tips.html"));
    QCOMPARE(window->navigation().HistoryStack, (QStringList { kHome, "ovr_tips.html" }));
    QCOMPARE(window->navigation().ForwardStack, QStringList { "tip_fast_loading.html" });
    follow(*window, QStringLiteral("chg_txt_siz.html"));
    QCOMPARE(window->navigation().HistoryStack, (QStringList { kHome, "ovr_tips.html", "chg_txt_siz.html" }));
    // Following a link after Back leaves the forward stack alone, so Forward still leads to the
    // fast loading page although another page was visited in between.
    click(*window, "FwdBtn");
    QCOMPARE(window->shownPage(), QStringLiteral("tip_fast_loading.html"));
    click(*window, "HomeBttn");
    QCOMPARE(window->shownPage(), kHome);
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("Other Links")));
}

void TestHelpWindow::outsideNamesReachTheBrowser()
{
    Fixture f;
    // The address is passed to the window's constructor, so it has to be set before open().
    f.supportAddress = QUrl(kSupport);
    std::unique_ptr<HelpWindow> window = f.open();
    follow(*window, QStringLiteral("acc_ab.html"));
    follow(*window, QStringLiteral("address_book_overview.html"));
    QCOMPARE(window->shownPage(), QStringLiteral("acc_ab.html"));
    // One call for two links: acc_ab.html is a page of the help and is shown in the window, while
    // the overview name goes to the browser and leaves the page on show unchanged.
    QCOMPARE(f.desktop.calls.size(), 1);
    QCOMPARE(f.desktop.calls.first().operation, QStringLiteral("url"));
    QVERIFY(f.desktop.calls.first().arguments.first().endsWith(QLatin1String("/quillmar_support.html")));
}

void TestHelpWindow::outsideOverviewLinks_data()
{
    QTest::addColumn<QString>("address"); // the build's support address
    QTest::addColumn<QString>("failWith"); // the browser's failure, if any
    QTest::addColumn<QString>("page"); // where the link is
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shown"); // the page on show after the click
    QTest::addColumn<QString>("reads"); // a text of that page
    QTest::addColumn<QString>("recorded"); // the history's last entry
    QTest::addColumn<QStringList>("opened"); // the addresses the browser is given
    // True when the user is to get a notice that the browser did not start.
    QTest::addColumn<bool>("told");
    // clang-format off
    QTest::newRow("no address: main window") << "" << "" << "what_is_Quillmar.html" << "main window"
        << "ovr_working_w_notes.html" << "Creating a New Note" << "ovr_working_w_notes.html" << QStringList() << false;
    QTest::newRow("no address: control bar") << "" << "" << "what_is_Quillmar.html" << "control bar"
        << "ovr_searching_notes.html" << "Searching for Flagged Notes" << "ovr_searching_notes.html" << QStringList()
        << false;
    QTest::newRow("no address: note window") << "" << "" << "what_is_Quillmar.html" << "note window"
        << "ovr_working_w_notes.html" << "Saving a Note" << "ovr_working_w_notes.html" << QStringList() << false;
    QTest::newRow("no address: Address Book window") << "" << "" << "acc_ab.html" << "Address Book window"
        << "ovr_working_w_a_b.html" << "Address Book Window" << "ovr_working_w_a_b.html" << QStringList() << false;
    // This address ends in a slash and the one in the next row does not, yet both expect a single
    // slash before the page name. The page on show stays, but the history records the name the
    // link carries.
    QTest::newRow("address: the browser opens") << kSupport + "/" << "" << "what_is_Quillmar.html" << "note window"
        << "what_is_Quillmar.html" << "What is Quillmar?" << "note_window_overview.html"
        << QStringList { kSupport + "/quillmar_support.html/#note_window_definition" } << false;
    // The address is still handed over and the link's name still recorded when the browser fails;
    // the notice is the difference.
    QTest::newRow("address: the browser fails") << kSupport << "No application could open it." << "acc_ab.html"
        << "Address Book window" << "acc_ab.html" << "Address Book Integration" << "address_book_overview.html"
        << QStringList { kSupport + "/quillmar_support.html" } << true;
    // clang-format on
}

// The links to the main window, the note window, the control bar and the
// Address Book window show the help's own overview of that part when the
// build has no support address, and never a made-up host; with one, they
// open the support page, and a browser that does not start is told.
void TestHelpWindow::outsideOverviewLinks()
{
    QFETCH(QString, address);
    QFETCH(QString, failWith);
    QFETCH(QString, page);
    QFETCH(QString, link);
    QFETCH(QStringList, opened);
    QFETCH(bool, told);
    Fixture f;
    f.supportAddress = QUrl(address);
    // Has to be set before the click. An empty text makes the fake browser succeed.
    f.desktop.failWith = failWith;
    std::unique_ptr<HelpWindow> window = f.open();
    follow(*window, page);
    QCOMPARE(window->shownPage(), page);
    clickLink(*window, link);
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(window->shownPage(), "shown");
    QFETCH(QString, reads);
    QVERIFY2(viewer(*window)->toPlainText().contains(reads), qPrintable(viewer(*window)->toPlainText()));
    QTEST(window->navigation().HistoryStack.last(), "recorded");
    QStringList urls;
    for (const FakeDesktopServices::Call& call : std::as_const(f.desktop.calls)) {
        urls.append(call.arguments.first());
    }
    QCOMPARE(urls, opened);
    QCOMPARE(f.dialogs.notices.size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(f.dialogs.notices.first().message, HelpWindow::browserFailedText());
        // Compares just the beginning, since the explanation may go on after the browser's own
        // failure text.
        QVERIFY(f.dialogs.notices.first().explanation.startsWith(failWith));
    }
}

void TestHelpWindow::searchListsPagesAndGoesBack()
{
    Fixture f;
    std::unique_ptr<HelpWindow> window = f.open();
    auto* search = window->findChild<OvalSearchField*>(QStringLiteral("OvalSearchField1"));
    QVERIFY(search);
    search->field()->setFocus();
    // Return in an empty field starts no search, so the home page stays.
    QTest::keyClick(search->field(), Qt::Key_Return);
    QCOMPARE(window->shownPage(), kHome);
    // Typed in capitals to show that case does not matter: the page found has "attach" in small
    // letters.
    QTest::keyClicks(search->field(), QStringLiteral("ATTACH"));
    QTest::keyClick(search->field(), Qt::Key_Return);
    QCOMPARE(window->shownPage(), QStringLiteral("search_results.html"));
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("How do I attach a folder to a note?")));
    // The results are written as a page in the help folder, and Back returns to them below as to
    // any other page.
    QVERIFY(QFile::exists(QDir(window->HelpFolder()).filePath(QStringLiteral("search_results.html"))));
    follow(*window, QStringLiteral("att_fldr.html"));
    QCOMPARE(window->shownPage(), QStringLiteral("att_fldr.html"));
    click(*window, "BackBtn");
    QCOMPARE(window->shownPage(), QStringLiteral("search_results.html"));

    // The message quotes the search text, so the field is emptied first to make "zebra" the whole
    // of it.
    search->ClearSearchField();
    search->InsertSearchText(QStringLiteral("zebra"));
    QTest::keyClick(search->field(), Qt::Key_Return);
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("No help documents contain \"zebra\"")));
}

void TestHelpWindow::searchFieldKeepsToTheRightEdge()
{
    Fixture f;
    std::unique_ptr<HelpWindow> window = f.open();
    auto* search = window->findChild<QWidget*>(QStringLiteral("OvalSearchField1"));
    // The left edge is the window's width less 231 and 5: 550 - 231 - 5 = 314 at the opening size,
    // and 464 once the window is 700 wide.
    QCOMPARE(search->x(), 314);
    window->resize(700, window->height());
    // Retries because the new layout may arrive through the event loop after resize() returns.
    QTRY_COMPARE(search->x(), 700 - 231 - 5);
    QCOMPARE(viewer(*window)->width(), 700);
}

void TestHelpWindow::unwritableFolderStillShowsHome()
{
    Fixture f;
    FaultyFileOps ops;
    // Fails each attempt to create a file, whatever its path, and no other kind of operation.
    ops.failIf = [](FaultyFileOps::Op op, const QString&) { return op == FaultyFileOps::Op::CreateNew; };
    std::unique_ptr<HelpWindow> window = f.open(&ops);
    QVERIFY(!window->pagesOnDisk());
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("What is Quillmar?")));
    // Links and search must work as well as the home page when no page could be written, so the
    // content cannot depend on the files in the folder.
    follow(*window, QStringLiteral("att_fldr.html"));
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("Attaching a Folder")));
    window->DoSearch(QStringLiteral("folder"));
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("Search Results for folder")));
}

void TestHelpWindow::closeCommandClosesTheWindow()
{
    Fixture f;
    std::unique_ptr<HelpWindow> window = f.open();
    window->activateWindow();
    // Activation is up to the window system and takes time. The command is given no window to
    // close, so this one must be active before it is triggered.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    f.bar.findItem(QStringLiteral("FileClose"))->trigger();
    QVERIFY(!window->isVisible());
}

// The class has Q_OBJECT and lives in a source file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
