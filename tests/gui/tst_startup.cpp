#include "core/app/BuildInfo.h"
#include "core/app/FileTypes.h"
#include "core/files/FileOps.h"
#include "core/loading/IndexUpkeep.h"
#include "core/storage/HomeLock.h"
#include "core/storage/NoteStore.h"
#include "gui/app/App.h"
#include "gui/help/SplashWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/menus/MenuBar1.h"
#include "gui/startup/Startup.h"
#include "support/MainWindowStart.h"
#include "support/ScratchStartup.h"
#include "support/ScriptedDialogs.h"
#include "support/TempPrefsLocations.h"
#include "support/TreeSnapshot.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class StubbornWindow : public QWidget
{
public:
    bool allowClose = false;

protected:
    void closeEvent(QCloseEvent* event) override { event->setAccepted(allowClose); }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chainMakesAppMenusAndHiddenMainWindow();
    void settingsStartAtCreationValues();
    void openEventSetsSeparatorsAndHidesItems();
    void quitAsksEveryWindow();
    void eventLoopRunsOpenThenQuits();
    void aQuitLeavesTheIndexToTheSystem_data();
    void aQuitLeavesTheIndexToTheSystem();
    void aNotesHomeInUseStopsTheStart_data();
    void aNotesHomeInUseStopsTheStart();
    void fileTypes();
    void buildDateIsFixed();
};

void TestStartup::chainMakesAppMenusAndHiddenMainWindow()
{
    StartupChain chain;
    chain._Startup();
    QVERIFY(chain.app());
    QCOMPARE(App::instance(), chain.app());
    QVERIFY(chain.app()->menuBar());
    QCOMPARE(MainWindow::instance(), chain.mainWindow());
    QVERIFY(!chain.mainWindow()->isVisible());
    // The design size is the content's, below the window's own menu bar.
    chain.mainWindow()->layout()->activate();
    QCOMPARE(chain.mainWindow()->centralWidget()->size(), QSize(792, 503));
    // The bar was complete before the window existed, so the window shows it.
    const QList<QAction*> menus = chain.mainWindow()->menuBar()->actions();
    QCOMPARE(menus.size(), 8);
    QCOMPARE(menus.at(0)->menu()->objectName(), QStringLiteral("FileMenu"));
    QCOMPARE(menus.at(7)->menu()->objectName(), QStringLiteral("HelpMenu"));
}

void TestStartup::settingsStartAtCreationValues()
{
    App app;
    QCOMPARE(app.QuillmarFolderPath, QString());
    QCOMPARE(app.DefaultStatus, 0);
    QCOMPARE(app.DefaultAlwaysSearchAllStatuses, true);
    QCOMPARE(app.DefaultCheckOnStartup, true);
    QCOMPARE(app.DefaultShowCellHelpTag, true);
    QCOMPARE(app.DefaultHistoryMenuSort, QStringLiteral("c"));
    QCOMPARE(app.DefaultNoteWindowToolbarHeaderState, QStringLiteral("1,1"));
    QCOMPARE(app.WindowTheme, QStringLiteral("3D"));
    QCOMPARE(app.DefaultPrintMarginTop, 26);
    QCOMPARE(app.DefaultPrintMarginLeft, 36);
    QCOMPARE(app.WindowTableColorAltRows, true);
    QCOMPARE(app.kTesselVersion, false);
    QVERIFY(app.WindowDimensions.isEmpty());
    QCOMPARE(app.MinimizedWindowList.size() - 1, -1);
    QCOMPARE(app.OS_DIV, QString());
    QCOMPARE(app.WindowCtr, 0);
}

void TestStartup::openEventSetsSeparatorsAndHidesItems()
{
    ScratchStartup scratch;
    App* app = scratch.app();
    QVERIFY(app->Event_Open());
    // A first run: the notes home and the preferences file are made silently.
    QVERIFY(QFileInfo::exists(scratch.places.path(QStringLiteral("config/Quillmar/Quillmar Prefs.xml"))));
    QVERIFY(QFileInfo::exists(scratch.places.defaultHome() + QStringLiteral("Quillmar Index.xml")));
    QCOMPARE(app->QuillmarFolderPath, scratch.places.defaultHome());
    QCOMPARE(app->OS_DIV, QStringLiteral(":"));
    QCOMPARE(app->EOL, QStringLiteral("\r"));
    QCOMPARE(app->WindowTheme, QStringLiteral("Built-in Standard"));
    QCOMPARE(app->UseICal, app->DefaultToDoSyncStatus);
    for (const QString& name : { QStringLiteral("EditClearCache"), QStringLiteral("FileUpdateExistingNote") }) {
        QVERIFY2(!app->menuBar()->findItem(name)->isVisible(), qPrintable(name));
    }
    // The new documents' submenu is shown.
    QVERIFY(app->menuBar()->findItem(QStringLiteral("FileCreateAttachment"))->isVisible());
    QVERIFY(app->menuBar()->findItem(QStringLiteral("FileSave"))->isVisible());
    QVERIFY(!app->menuBar()->findItem(QStringLiteral("ViewHideDetails"))->isVisible());
}

void TestStartup::quitAsksEveryWindow()
{
    StartupChain chain;
    chain._Startup();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    chain.app()->setDialogs(std::move(dialogs));
    QSignalSpy quitting(chain.app(), &App::quitting);

    StubbornWindow note;
    note.show();
    QAction* quit = chain.app()->menuBar()->findItem(QStringLiteral("FileQuit"));
    QVERIFY(quit->isEnabled());
    quit->trigger();
    QCOMPARE(quitting.count(), 0);
    QVERIFY(note.isVisible());

    note.allowClose = true;
    quit->trigger();
    QCOMPARE(quitting.count(), 1);
    QVERIFY(!note.isVisible());
}

void TestStartup::eventLoopRunsOpenThenQuits()
{
    ScratchStartup scratch;
    App* app = scratch.app();
    connect(app, &App::quitting, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    QTimer::singleShot(0, app, [app] { app->Event_Open(); });
    QTimer::singleShot(0, app, [app] { app->menuBar()->findItem(QStringLiteral("FileQuit"))->trigger(); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(app->OS_DIV, QStringLiteral(":"));
    // Quitting wrote the settings back.
    QVERIFY(TempPrefsLocations::readAll(scratch.places.path(QStringLiteral("config/Quillmar/Quillmar Prefs.xml")))
                .contains("DefaultPath"));
}

void TestStartup::aQuitLeavesTheIndexToTheSystem_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("after a quit the memory goes with the process") << true;
    QTest::newRow("without one the index is freed") << false;
}

// Freed entry by entry, a large index held the ended program long after its
// window had gone; once a quit has written everything it is not freed.
void TestStartup::aQuitLeavesTheIndexToTheSystem()
{
    QFETCH(bool, quit);
    std::weak_ptr<IndexObject> index;
    {
        MainWindowStart start;
        QVERIFY(start.openWindow());
        MainWindow* main = start.main;
        QTRY_VERIFY(main->state().MainWindowOpen && !main->loading().isLoading());
        index = main->loading().upkeep()->sharedIndex();
        QVERIFY(!index.expired());
        if (quit) {
            QSignalSpy quitting(&start.app(), &App::quitting);
            start.app().menuBar()->findItem(QStringLiteral("FileQuit"))->trigger();
            QCOMPARE(quitting.count(), 1);
            QVERIFY(main->closedForQuit());
        }
    }
    QCOMPARE(!index.expired(), quit);
}

void TestStartup::aNotesHomeInUseStopsTheStart_data()
{
    QTest::addColumn<bool>("otherQuits");
    QTest::newRow("quit") << false;
    QTest::newRow("try again once the other has quit") << true;
}

// Another Quillmar (another account, another machine on a shared folder)
// holds the notes home: the start says who, and either quits having written
// nothing there, or goes on once the other has let go.
void TestStartup::aNotesHomeInUseStopsTheStart()
{
    QFETCH(bool, otherQuits);
    ScratchStartup scratch;
    // Bare: a start that goes on makes the documents folder and the index.
    const QString home = scratch.places.defaultHome();
    QVERIFY(QDir().mkpath(home));
    FileOps otherProgram;
    auto other = std::make_unique<HomeLock>(otherProgram, home);
    QCOMPARE(other->state(), HomeLock::State::Held);
    const QMap<QString, QByteArray> before = treeSnapshot(home);
    App* app = scratch.app();
    QSignalSpy quitting(app, &App::quitting);
    if (otherQuits) {
        scratch.dialogs->answerChoice(Answer::TryAgain);
        scratch.dialogs->whileAsking = [&](ScriptedDialogs::Kind) { other.reset(); };
    } else {
        scratch.dialogs->answerChoice(Answer::Cancel);
    }

    QCOMPARE(app->Event_Open(), otherQuits);
    QVERIFY(scratch.dialogs->allAnswersUsed());
    QCOMPARE(scratch.dialogs->choices.size(), 1);
    const ChoiceRequest& asked = scratch.dialogs->choices.first();
    QVERIFY2(
        asked.message.startsWith(QStringLiteral("The notes folder \"%1\" is in use by another Quillmar: process %2")
                                     .arg(QDir::toNativeSeparators(home))
                                     .arg(QCoreApplication::applicationPid())),
        qPrintable(asked.message));
    QCOMPARE(captionsOf(asked), QStringList({ "Try Again", "Quit" }));
    QVERIFY(scratch.dialogs->notices.isEmpty());
    if (!otherQuits) {
        QCOMPARE(quitting.count(), 1);
        QVERIFY(!app->openNoteStore());
        QVERIFY(!app->SplashW);
        QCOMPARE(treeSnapshot(home), before);
        return;
    }
    QCOMPARE(quitting.count(), 0);
    QVERIFY(QFileInfo::exists(home + QStringLiteral("Quillmar Index.xml")));
    QVERIFY(app->openNoteStore());
    QVERIFY(app->openNoteStore()->holdsHome());
    QCOMPARE(HomeLock(otherProgram, home).state(), HomeLock::State::Taken);
}

void TestStartup::fileTypes()
{
    FileTypes::_Initialize();
    QCOMPARE(FileTypes::panything().Name, QStringLiteral("anything"));
    QCOMPARE(FileTypes::panything().MacCreator, QStringLiteral("????"));
    QCOMPARE(FileTypes::pQuillmarDocument().nameFilter(), QStringLiteral("Quillmar (*.Quillmo)"));
    QCOMPARE(FileTypes::pQuillmarDocument().MacCreator, QStringLiteral("Qlmr"));
    QCOMPARE(FileTypes::richtext().Name, QStringLiteral("RichText"));
    QCOMPARE(FileTypes::richtext().nameFilter(), QStringLiteral("RichText (*.rtf)"));
    QVERIFY(FileTypes::openDialogFilters().join(QString()).contains(QStringLiteral("*.Brevix")));
}

void TestStartup::buildDateIsFixed()
{
    const QDateTime first = App::BuildDate();
    QVERIFY(first.isValid());
    QCOMPARE(App::BuildDate(), first);
    // The stamp is written in UTC; read back in a zone east of it, it must
    // stay the same moment, not move by the zone's offset.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    const QString read = App::BuildDate().toUTC().toString(Qt::ISODate);
    if (zone.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zone);
    }
    QCOMPARE(read, QStringLiteral(QUILLMAR_BUILD_DATE));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
