#include "core/files/FileOps.h"
#include "gui/help/HelpWindow.h"
#include "gui/menus/HelpBar.h"
#include "gui/ui/controls/OvalSearchField.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/FaultyFileOps.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

const QString kHome = QStringLiteral("Quillmar_help.html");

struct Fixture
{
    QTemporaryDir home;
    FakeDesktopServices desktop;
    FileOps system;
    HelpBar bar;

    std::unique_ptr<HelpWindow> open(FileOps* ops = nullptr)
    {
        auto window = std::make_unique<HelpWindow>(bar, desktop, ops ? *ops : system, home.path());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window;
    }
};

QTextBrowser* viewer(HelpWindow& window)
{
    return window.findChild<QTextBrowser*>(QStringLiteral("htmlFld"));
}

void follow(HelpWindow& window, const QString& href)
{
    Q_EMIT viewer(window)->anchorClicked(QUrl(href));
}

void click(HelpWindow& window, const char* button)
{
    auto* b = window.findChild<QToolButton*>(QString::fromLatin1(button));
    QVERIFY(b);
    b->click();
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheHomePage();
    void menuBarIsSharedAndComplete();
    void linksBackAndForward();
    void outsideNamesReachTheBrowser();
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
    QCOMPARE(window->navigation().HistoryStack, QStringList { kHome });
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("What is Quillmar?")));
    QVERIFY(!viewer(*window)->openLinks());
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
    QCOMPARE(menus.at(1)->actions().size(), 8);
    QCOMPARE(f.bar.findItem(QStringLiteral("FileClose"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    // With no text field focused there is nothing to undo, cut or copy.
    QVERIFY(f.bar.findItem(QStringLiteral("FileClose"))->isEnabled());
    for (const char* name : { "EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll" }) {
        QVERIFY2(!f.bar.findItem(QLatin1String(name))->isEnabled(), name);
    }
    std::unique_ptr<HelpWindow> first = f.open();
    std::unique_ptr<HelpWindow> second = f.open();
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
    click(*window, "BackBtn");
    QCOMPARE(window->shownPage(), QStringLiteral("ovr_tips.html"));
    QCOMPARE(window->navigation().HistoryStack, (QStringList { kHome, "ovr_tips.html" }));
    QCOMPARE(window->navigation().ForwardStack, QStringList { "tip_fast_loading.html" });
    follow(*window, QStringLiteral("chg_txt_siz.html"));
    QCOMPARE(window->navigation().HistoryStack, (QStringList { kHome, "ovr_tips.html", "chg_txt_siz.html" }));
    click(*window, "FwdBtn");
    QCOMPARE(window->shownPage(), QStringLiteral("tip_fast_loading.html"));
    click(*window, "HomeBttn");
    QCOMPARE(window->shownPage(), kHome);
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("Other Links")));
}

void TestHelpWindow::outsideNamesReachTheBrowser()
{
    Fixture f;
    std::unique_ptr<HelpWindow> window = f.open();
    follow(*window, QStringLiteral("acc_ab.html"));
    follow(*window, QStringLiteral("address_book_overview.html"));
    QCOMPARE(window->shownPage(), QStringLiteral("acc_ab.html"));
    QCOMPARE(f.desktop.calls.size(), 1);
    QCOMPARE(f.desktop.calls.first().operation, QStringLiteral("url"));
    QVERIFY(f.desktop.calls.first().arguments.first().endsWith(QLatin1String("/quillmar_support.html")));
}

void TestHelpWindow::searchListsPagesAndGoesBack()
{
    Fixture f;
    std::unique_ptr<HelpWindow> window = f.open();
    auto* search = window->findChild<OvalSearchField*>(QStringLiteral("OvalSearchField1"));
    QVERIFY(search);
    search->field()->setFocus();
    QTest::keyClick(search->field(), Qt::Key_Return);
    QCOMPARE(window->shownPage(), kHome);
    QTest::keyClicks(search->field(), QStringLiteral("ATTACH"));
    QTest::keyClick(search->field(), Qt::Key_Return);
    QCOMPARE(window->shownPage(), QStringLiteral("search_results.html"));
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("How do I attach a folder to a note?")));
    QVERIFY(QFile::exists(QDir(window->HelpFolder()).filePath(QStringLiteral("search_results.html"))));
    follow(*window, QStringLiteral("att_fldr.html"));
    QCOMPARE(window->shownPage(), QStringLiteral("att_fldr.html"));
    click(*window, "BackBtn");
    QCOMPARE(window->shownPage(), QStringLiteral("search_results.html"));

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
    QCOMPARE(search->x(), 314);
    window->resize(700, window->height());
    QTRY_COMPARE(search->x(), 700 - 231 - 5);
    QCOMPARE(viewer(*window)->width(), 700);
}

void TestHelpWindow::unwritableFolderStillShowsHome()
{
    Fixture f;
    FaultyFileOps ops;
    ops.failIf = [](FaultyFileOps::Op op, const QString&) { return op == FaultyFileOps::Op::CreateNew; };
    std::unique_ptr<HelpWindow> window = f.open(&ops);
    QVERIFY(!window->pagesOnDisk());
    QVERIFY(viewer(*window)->toPlainText().contains(QLatin1String("What is Quillmar?")));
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
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    f.bar.findItem(QStringLiteral("FileClose"))->trigger();
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
