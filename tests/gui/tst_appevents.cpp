/*
 * Exercises the App's start-up and its handling of documents: the steps Event_Open announces and
 * what each finds ready, the Font and Size menus, the queue of handed-over documents, File > Open,
 * command-line paths and the enabling of menu items. The two Event_Open tests run on a
 * ScratchStartup; most of the others build a StartupChain, call _Startup() and drive the App it
 * gives. Lambdas and a recording window write what happens into string lists, so a test compares
 * whole sequences and order counts as much as content.
 */
#include "gui/app/App.h"
#include "gui/help/SplashWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/menus/MenuBar1.h"
#include "gui/startup/Startup.h"
#include "support/ScratchStartup.h"
#include "support/ScriptedDialogs.h"
#include "support/TempPrefsLocations.h"

#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

// QTest runs the private slots one by one. There is no init() here: a test that needs an App
// builds its own, so nothing carries over to the next one.
class TestAppEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openEventRunsItsStepsInOrder();
    void cancelledPreferencesEndStartUp();
    void fontAndSizeMenus();
    void fontItemsWaitForAWindowThatAppliesThem();
    void handedOverDocumentsAreAllKeptInOrder();
    void documentsOpenAtOnceWhenTheMainWindowIsOpen();
    void fileOpenNeedsAnOpener();
    void commandLineArgumentsBecomeAbsolutePaths();
    void appHandlersAreRegistered();
};

void TestAppEvents::openEventRunsItsStepsInOrder()
{
    ScratchStartup scratch;
    App* app = scratch.app();
    QStringList seen;
    // Each step notes what the earlier ones have left behind when it starts.
    connect(app, &App::openEventStep, this, [&seen, app](const QString& step) {
        // The state is read inside the handler, at the moment the step is announced, not after
        // Event_Open has returned. Steps other than the three below are noted by their bare name.
        QString state = step;
        if (step == QLatin1String("splash")) {
            state += QStringLiteral(" themes=%1 home=%2")
                         .arg(app->WindowThemes.isEmpty() ? "no" : "yes",
                              app->QuillmarFolderPath.isEmpty() ? "no" : "yes");
        } else if (step == QLatin1String("fontMenus")) {
            state += QStringLiteral(" splash=%1").arg(app->SplashW ? "yes" : "no");
        } else if (step == QLatin1String("windowMenu")) {
            state += QStringLiteral(" fonts=%1").arg(app->FontList.isEmpty() ? "no" : "yes");
        }
        seen << state;
    });
    OpenEventHooks hooks;
    // This line has to land between "spellChecker" and "separators", which shows that the hook
    // runs within the spell checker step. OS_DIV is still empty at that point.
    hooks.initializeSpellChecker = [&] { seen << QStringLiteral("spell hook, OS_DIV=") + app->OS_DIV; };
    app->setOpenEventHooks(hooks);

    QVERIFY(app->Event_Open());
    // One comparison covers the lot: a step that is missing, added or moved changes the list. The
    // notes pin what later steps rely on: themes and home folder before the splash, the splash
    // before the font menus, the font list before the Window menu.
    QCOMPARE(seen,
             QStringList({ "spellChecker",
                           "spell hook, OS_DIV=",
                           "separators",
                           "preferences",
                           "splash themes=yes home=yes",
                           "fontMenus splash=yes",
                           "hideItems",
                           "useICal",
                           "windowMenu fonts=yes" }));
    QCOMPARE(app->WindowTheme, QStringLiteral("Built-in Standard"));

    // The splash shows its start-up text over a busy bar, under the title the loader looks for.
    QVERIFY(app->SplashW);
    QVERIFY(app->SplashW->isVisible());
    QCOMPARE(app->SplashW->windowTitle(), QStringLiteral("SplashWindow"));
    // QProgressBar shows a busy indicator when its minimum and maximum are both 0, so the maximum
    // tells that state apart from a real percentage.
    QCOMPARE(app->SplashW->pBar()->maximum(), 0);
    QCOMPARE(app->SplashW->pBarText()->text(), QStringLiteral("Loading fonts..."));
    QVERIFY(app->IsWindowOpen(QStringLiteral("SplashWindow")));

    // The Window menu stands between View and Debug.
    QStringList order;
    for (const QMenu* menu : app->menuBar()->topLevelMenus()) {
        order << menu->title();
    }
    QCOMPARE(order,
             QStringList({ "&File", "&Edit", "Text", "History", "Bookmarks", "View", "Window", "Debug", "Help" }));
    // Counting from 0, File is 0 and View is 5, so Window is 6.
    QCOMPARE(app->WindowMenu.data(), app->menuBar()->topLevelMenus().at(6));
}

void TestAppEvents::cancelledPreferencesEndStartUp()
{
    ScratchStartup scratch;
    App* app = scratch.app();
    // The unclosed tag makes this file malformed XML, which leads the preferences step to put a
    // question. It must be written before Event_Open, and the Cancel below queued before it too,
    // as the question comes up inside that call.
    QVERIFY(TempPrefsLocations::writeFile(scratch.places.path(QStringLiteral("config/Quillmar/Quillmar Prefs.xml")),
                                          "<not a prefs file"));
    scratch.dialogs->answerChoice(Answer::Cancel);
    QSignalSpy quitting(app, &App::quitting);
    QVERIFY(!app->Event_Open());
    // Cancelling shows in two ways: Event_Open returns false and quitting is emitted exactly once.
    QCOMPARE(quitting.count(), 1);
    // The splash and the Window menu belong to steps after the preferences, so null pointers here
    // prove that start-up stopped there and did not just report failure at the end.
    QVERIFY(!app->SplashW);
    QVERIFY(!app->WindowMenu);
    QVERIFY(app->menuBar()->findItem(QStringLiteral("ViewHideDetails"))->isVisible());
    QVERIFY(scratch.dialogs->allAnswersUsed());
}

void TestAppEvents::fontAndSizeMenus()
{
    StartupChain chain;
    chain._Startup();
    App* app = chain.app();
    app->BuildFontMenu();
    app->BuildSizeMenu();

    QCOMPARE(app->FontMenu.data(), app->menuBar()->findMenu(QStringLiteral("TextStylesFont")));
    QStringList fontItems;
    for (const QAction* action : app->FontMenu->actions()) {
        fontItems << action->text();
    }
    // Menu and FontList must agree in order as well as content, so a position in one is the same
    // position in the other.
    QCOMPARE(fontItems, app->FontList);
    // One entry per family, under its own name (no foundry in brackets), sorted.
    QVERIFY(!fontItems.isEmpty());
    for (qsizetype i = 0; i < fontItems.size(); ++i) {
        const QString& name = fontItems.at(i);
        QVERIFY2(!name.contains(QLatin1Char('[')), qPrintable(name));
        // indexOf gives the first match, so a repeated name fails at its second place: with "Sans"
        // at 3 and 4, the check for 4 finds 3.
        QVERIFY2(fontItems.indexOf(name) == i, qPrintable(name));
        // The test for 0 comes first and keeps at(i - 1) in range. Names that differ only in case
        // count as equal and may stand in either order.
        QVERIFY2(i == 0 || fontItems.at(i - 1).compare(name, Qt::CaseInsensitive) <= 0, qPrintable(name));
    }
    // Every family the desktop has is there.
    for (const QString& family : QFontDatabase::families()) {
        // Qt adds the foundry in brackets when several supply one family. Cutting at " [" turns
        // "Sans [Maker]" into "Sans", the form the menu uses.
        const QString name = family.section(QStringLiteral(" ["), 0, 0);
        QVERIFY2(fontItems.contains(name), qPrintable(family));
    }

    QStringList sizes;
    for (const QAction* action : app->menuBar()->findMenu(QStringLiteral("TextStylesSize"))->actions()) {
        sizes << action->text();
    }
    QCOMPARE(sizes, QStringList({ "9", "10", "11", "12", "13", "14", "16", "18", "20", "24", "26", "30", "36" }));
}

namespace {

// A listed note window that takes style commands and only records them, one line of text for each,
// such as "size 18". Its true from answersStyleCommands() is what the enabling test depends on.
class StyledNoteWindow : public QWidget, public ListedWindow
{
public:
    QStringList applied;
    Kind listedKind() const override { return Kind::Note; }
    bool answersStyleCommands() const override { return true; }
    void HandleCMForFonts(const QString& font) override { applied << QStringLiteral("font ") + font; }
    void HandleCMForStyles(TextStyle style) override { applied << QStringLiteral("style %1").arg(int(style)); }
    void HandleCMForSize(int points) override { applied << QStringLiteral("size %1").arg(points); }
};

} // namespace

void TestAppEvents::fontItemsWaitForAWindowThatAppliesThem()
{
    StartupChain chain;
    chain._Startup();
    App* app = chain.app();
    app->BuildSizeMenu();
    QMenu* sizes = app->menuBar()->findMenu(QStringLiteral("TextStylesSize"));
    // The sizes are 9, 10, 11, 12, 13, 14, 16, 18, so 18 has index 7. The text is checked next, so
    // that a changed size list fails there and not in a puzzling way further down.
    QAction* eighteen = sizes->actions().at(7);
    QCOMPARE(eighteen->text(), QStringLiteral("18"));

    // Only the hidden main window, which cannot apply styles yet: disabled.
    Q_EMIT sizes->aboutToShow();
    QVERIFY(!eighteen->isEnabled());

    StyledNoteWindow note;
    note.show();
    // The signal is sent by hand because the menu is not really opened. It has to be sent again
    // after the window appears, as the items take their enabled state from the windows present
    // when the menu is about to show.
    Q_EMIT sizes->aboutToShow();
    QVERIFY(eighteen->isEnabled());
    eighteen->trigger();
    QCOMPARE(note.applied, QStringList { "size 18" });
}

void TestAppEvents::handedOverDocumentsAreAllKeptInOrder()
{
    StartupChain chain;
    chain._Startup();
    App* app = chain.app();
    app->Event_OpenDocument(QStringLiteral("/notes/a.Quillmo"));
    app->Event_OpenDocument(QStringLiteral("/notes/b.Quillmo"));
    app->Event_OpenDocument(QStringLiteral("/notes/c.brevix"));
    QCOMPARE(app->PendingDocuments.paths(), QStringList({ "/notes/a.Quillmo", "/notes/b.Quillmo", "/notes/c.brevix" }));

    // No way to open notes yet: they keep waiting rather than being dropped.
    QVERIFY(!app->openPendingDocuments());
    // A false return must leave the queue whole, so that a later call can still open everything.
    QCOMPARE(app->PendingDocuments.paths().size(), 3);

    QStringList opened;
    app->setDocumentOpener([&opened](const QString& path) { opened << path; });
    // With an opener set, the same call hands over every path in order of arrival, returns true
    // and leaves the queue empty.
    QVERIFY(app->openPendingDocuments());
    QCOMPARE(opened, QStringList({ "/notes/a.Quillmo", "/notes/b.Quillmo", "/notes/c.brevix" }));
    QVERIFY(app->PendingDocuments.isEmpty());
}

void TestAppEvents::documentsOpenAtOnceWhenTheMainWindowIsOpen()
{
    StartupChain chain;
    chain._Startup();
    App* app = chain.app();
    QStringList opened;
    app->setDocumentOpener([&opened](const QString& path) { opened << path; });
    app->Event_OpenDocument(QStringLiteral("/notes/early.Quillmo"));
    // An opener alone is not enough: with the main window not yet open the document waits.
    QVERIFY(opened.isEmpty());
    chain.mainWindow()->state().MainWindowOpen = true;
    app->Event_OpenDocument(QStringLiteral("/notes/late.Quillmo"));
    QCOMPARE(opened, QStringList { "/notes/late.Quillmo" });
    // Opening a document directly does not drain the queue; the early one stays until
    // openPendingDocuments() is called.
    QCOMPARE(app->PendingDocuments.paths(), QStringList { "/notes/early.Quillmo" });
}

void TestAppEvents::fileOpenNeedsAnOpener()
{
    StartupChain chain;
    chain._Startup();
    App* app = chain.app();
    auto owned = std::make_unique<ScriptedDialogs>();
    // The App takes ownership in setDialogs(), so the plain pointer is fetched before the move,
    // after which owned is null.
    ScriptedDialogs* dialogs = owned.get();
    app->setDialogs(std::move(owned));
    QAction* open = app->menuBar()->findItem(QStringLiteral("FileOpen"));
    QVERIFY(!open->isEnabled());

    QStringList opened;
    app->setDocumentOpener([&opened](const QString& path) { opened << path; });
    // Setting the opener enables the item at once, without the menu being shown first.
    QVERIFY(open->isEnabled());
    // Answers are used in the order given. The first trigger meets a cancelled dialog and opens
    // nothing, the second gets a path.
    dialogs->answer(ScriptedDialogs::Kind::OpenFile, std::nullopt);
    dialogs->answer(ScriptedDialogs::Kind::OpenFile, QStringLiteral("/notes/old.Brevix"));
    open->trigger();
    QVERIFY(opened.isEmpty());
    open->trigger();
    QCOMPARE(opened, QStringList { "/notes/old.Brevix" });
    QVERIFY(dialogs->allAnswersUsed());
}

void TestAppEvents::commandLineArgumentsBecomeAbsolutePaths()
{
    // The first argument is the program's name and is left out. Relative paths are joined to the
    // given folder and tidied: /home/me/notes/../up/third.brevix becomes /home/me/up/third.brevix.
    const QStringList paths = documentArguments(
        { "quillmar", "note.Quillmo", "/abs/other.Quillmo", "../up/third.brevix" }, QStringLiteral("/home/me/notes"));
    QCOMPARE(paths, QStringList({ "/home/me/notes/note.Quillmo", "/abs/other.Quillmo", "/home/me/up/third.brevix" }));
    QVERIFY(documentArguments({ "quillmar" }, QDir::currentPath()).isEmpty());
}

void TestAppEvents::appHandlersAreRegistered()
{
    StartupChain chain;
    chain._Startup();
    MenuBar1* bar = chain.app()->menuBar();
    // The about item works from the start; the Address Book commands wait for that window.
    QVERIFY(bar->findItem(QStringLiteral("EditAboutQuillmar"))->isEnabled());
    QVERIFY(!bar->findItem(QStringLiteral("FileClose"))->isEnabled());
    QWidget addressBook;
    addressBook.setWindowTitle(QStringLiteral("Address Book"));
    chain.app()->setAddressBookWindow(&addressBook);
    QVERIFY(bar->findItem(QStringLiteral("FileClose"))->isEnabled());

    // File > Close hides the Address Book window when it is in front.
    addressBook.show();
    // The window is hidden although dispatch() returns false, so its result does not tell whether
    // the command had an effect.
    QVERIFY(bar->dispatch(MenuCommand::FileClose) == false);
    QVERIFY(!addressBook.isVisible());
    // With another window in front it does nothing.
    addressBook.show();
    QWidget other;
    other.show();
    bar->dispatch(MenuCommand::FileClose);
    QVERIFY(addressBook.isVisible());

    // Window commands without items still answer by name.
    bar->dispatch(MenuCommand::WindowMain);
    QVERIFY(chain.mainWindow()->isVisible());
}

QTEST_MAIN(TestAppEvents)
#include "tst_appevents.moc"
