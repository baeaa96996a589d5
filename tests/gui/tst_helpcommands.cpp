/*
 * Triggers the Help menu's commands and checks what they open or report, along with the silent
 * update check at start-up. Apart from the shortcut test, which needs only the Fixture, the tests
 * put a MainWindow over the Fixture's App and activate it before using the menu. Results are read
 * from the visible help windows or from the notices the scripted dialogs recorded.
 */
#include "core/app/WindowThemeObject.h"
#include "gui/app/App.h"
#include "gui/help/CheckForUpdateWindow.h"
#include "gui/help/HelpWindow.h"
#include "gui/help/UpdateCheck.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowHelpCommands.h"
#include "gui/menus/MenuBar1.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/OffscreenScreen.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Fixture
{
    // Declared before app, so it is destroyed after it: the folder outlives the App that holds its
    // path.
    QTemporaryDir home;
    App app;
    // Not owned: the App takes the object in the constructor, and this pointer stays behind for
    // reading the notices.
    ScriptedDialogs* dialogs = nullptr;
    Fixture()
    {
        app.setMenuBar(std::make_unique<MenuBar1>());
        WindowThemeObject::SetDefaultThemes(app);
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        app.setDialogs(std::move(scripted));
        app.setDesktopServices(std::make_unique<FakeDesktopServices>());
        app.QuillmarFolderPath = home.path();
    }
    // The tests use the result without a null check, so the name must be that of an existing item.
    QAction* item(const char* name) const { return app.menuBar()->findItem(QString::fromLatin1(name)); }
};

QList<HelpWindow*> visibleHelpWindows()
{
    QList<HelpWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Closed windows may still exist as hidden widgets, so only visible ones count.
        if (auto* help = qobject_cast<HelpWindow*>(widget); help && help->isVisible()) {
            found.append(help);
        }
    }
    return found;
}

} // namespace

class TestHelpCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpOpensOneWindow();
    void helpItemHasF1();
    void helpOpensBesideTheMainWindow();
    void checkWithoutAddressGivesTheNotice();
};

void TestHelpCommands::helpOpensOneWindow()
{
    Fixture f;
    MainWindow main(f.app);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Done once the window is active, since a disabled action ignores trigger().
    f.app.menuBar()->refreshEnabling();
    QVERIFY(!f.app.hasHelpBar());
    QVERIFY(f.item("HelpQuillmarHelp")->isEnabled());
    QVERIFY(f.item("HelpCheckforUpdate")->isEnabled());

    f.item("HelpQuillmarHelp")->trigger();
    QCOMPARE(visibleHelpWindows().size(), 1);
    HelpWindow* first = visibleHelpWindows().first();
    QVERIFY(f.app.hasHelpBar());
    QCOMPARE(first->shownPage(), QStringLiteral("Quillmar_help.html"));
    // Together with the start page this makes two history entries. The count of 2 after the next
    // trigger shows that the open window neither gained a page nor lost its history.
    first->LoadPageWindow(QStringLiteral("acc_ab.html"), false);

    f.item("HelpQuillmarHelp")->trigger();
    QCOMPARE(visibleHelpWindows(), QList<HelpWindow*> { first });
    QCOMPARE(first->navigation().HistoryStack.size(), 2);

    first->close();
    QTRY_VERIFY(visibleHelpWindows().isEmpty());
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    f.item("HelpQuillmarHelp")->trigger();
    QCOMPARE(visibleHelpWindows().size(), 1);
    // After a close, help starts over: one entry, not the two from before.
    QCOMPARE(visibleHelpWindows().first()->navigation().HistoryStack, QStringList { "Quillmar_help.html" });
    visibleHelpWindows().first()->close();
}

void TestHelpCommands::helpOpensBesideTheMainWindow()
{
    Fixture f;
    MainWindow main(f.app);
    // Leaves room on the right: without frame borders the window covers x 7 to 791, so help starts
    // at 792. QRect::right() is the last pixel inside, hence the + 1 below.
    main.resize(785, 497);
    main.move(7, 52);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    f.app.menuBar()->refreshEnabling();
    f.item("HelpQuillmarHelp")->trigger();
    QCOMPARE(visibleHelpWindows().size(), 1);
    HelpWindow* help = visibleHelpWindows().first();
    // Right of the main window, tops level, all of it on the screen.
    QCOMPARE(help->frameGeometry().left(), main.frameGeometry().right() + 1);
    QCOMPARE(help->frameGeometry().top(), main.frameGeometry().top());
    QVERIFY(help->screen()->availableGeometry().contains(help->frameGeometry()));
    help->close();
}

void TestHelpCommands::helpItemHasF1()
{
    Fixture f;
    const QList<QKeySequence> keys = f.item("HelpQuillmarHelp")->shortcuts();
    QVERIFY(keys.contains(QKeySequence(Qt::Key_F1)));
    // Order matters: Qt treats the first shortcut as the primary one and shows it in the menu.
    QCOMPARE(keys.first(), QKeySequence(QStringLiteral("Ctrl+?")));
}

void TestHelpCommands::checkWithoutAddressGivesTheNotice()
{
    // With an address built in, the case tested here cannot arise.
    if (!UpdateCheck::buildAddress().isEmpty()) {
        QSKIP("this build has an update address");
    }
    Fixture f;
    MainWindow main(f.app);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Even with the preference on, the start-up check stays silent without an address; only the
    // user's own command brings the notice.
    f.app.DefaultCheckOnStartup = true;
    main.helpCommands()->checkAtStartup();
    QVERIFY(f.dialogs->notices.isEmpty());
    f.item("HelpCheckforUpdate")->trigger();
    QCOMPARE(f.dialogs->notices.size(), 1);
    QCOMPARE(f.dialogs->notices.first().message, UpdateCheck::noAddressText());
    QVERIFY(!main.helpCommands()->updateCheck().updateWin);
}

QUILLMAR_TEST_MAIN_ON_SCREEN(TestHelpCommands, 1280, 800)
#include "tst_helpcommands.moc"
