/*
 * Runs the program's start and end in scratch folders: the startup chain, the open event with its
 * first-run files, the lock on the notes home, a read-only home, and quitting. Most tests build a
 * start helper, script the dialog answers, call Event_Open or trigger a menu item, and then
 * compare settings, notices and the files on disk. Answers must be queued before the step that
 * asks for them. Where nothing may be written, a snapshot of the notes home before and after is
 * compared.
 */
#include "core/app/BuildInfo.h"
#include "core/app/FileTypes.h"
#include "core/files/FileOps.h"
#include "core/loading/IndexUpkeep.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/storage/HomeLock.h"
#include "core/storage/NoteStore.h"
#include "gui/app/App.h"
#include "gui/help/SplashWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/startup/Startup.h"
#include "support/MainWindowStart.h"
#include "support/NoteWindowsStart.h"
#include "support/ReadOnlyDisk.h"
#include "support/ScratchStartup.h"
#include "support/ScriptedDialogs.h"
#include "support/TempPrefsLocations.h"
#include "support/TextTyping.h"
#include "support/TreeCopy.h"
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

// A folder whose permissions keep Quillmar from making its lock file.
class NoEntryFileOps : public FileOps
{
public:
    // Fails the way the system call does, with -1 and the cause in error, so the caller can tell
    // missing permission from a lock held by someone else.
    int openLockFile(const QString&, int* error) override
    {
        *error = EACCES;
        return -1;
    }
};

// Turns down each request to close until allowClose is set, so a test can watch one quit being
// stopped and the next going through.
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
    void aLockRefusedForAnotherCauseSaysWhat_data();
    void aLockRefusedForAnotherCauseSaysWhat();
    void aReadOnlyNotesHomeIsOpenedForReading();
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
    // A window that has not been shown has no finished layout, so the layout is activated by hand
    // before the size is read.
    QCOMPARE(chain.mainWindow()->centralWidget()->size(), QSize(792, 503));
    // The bar was complete before the window existed, so the window shows it.
    const QList<QAction*> menus = chain.mainWindow()->menuBar()->actions();
    QCOMPARE(menus.size(), 8);
    QCOMPARE(menus.at(0)->menu()->objectName(), QStringLiteral("FileMenu"));
    QCOMPARE(menus.at(7)->menu()->objectName(), QStringLiteral("HelpMenu"));
}

// These are the values an App has before its open event. Event_Open replaces some of them:
// WindowTheme goes from "3D" to "Built-in Standard", and OS_DIV from empty to ":".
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
    // Size minus one is the last index, which is -1 for an empty list.
    QCOMPARE(app.MinimizedWindowList.size() - 1, -1);
    QCOMPARE(app.OS_DIV, QString());
    QCOMPARE(app.WindowCtr, 0);
}

void TestStartup::openEventSetsSeparatorsAndHidesItems()
{
    ScratchStartup scratch;
    App* app = scratch.app();
    // True means the start may go on; the tests for a refused notes home get false from the same
    // call.
    QVERIFY(app->Event_Open());
    // A first run: the notes home and the preferences file are made silently.
    QVERIFY(QFileInfo::exists(scratch.places.path(QStringLiteral("config/Quillmar/Quillmar Prefs.xml"))));
    QVERIFY(QFileInfo::exists(scratch.places.defaultHome() + QStringLiteral("Quillmar Index.xml")));
    QCOMPARE(app->QuillmarFolderPath, scratch.places.defaultHome());
    QCOMPARE(app->OS_DIV, QStringLiteral(":"));
    QCOMPARE(app->EOL, QStringLiteral("\r"));
    QCOMPARE(app->WindowTheme, QStringLiteral("Built-in Standard"));
    // The calendar setting is taken from the stored default during the open event, so the two must
    // agree afterwards.
    QCOMPARE(app->UseICal, app->DefaultToDoSyncStatus);
    for (const QString& name : { QStringLiteral("EditClearCache"), QStringLiteral("FileUpdateExistingNote") }) {
        QVERIFY2(!app->menuBar()->findItem(name)->isVisible(), qPrintable(name));
    }
    // The new documents' submenu is shown.
    QVERIFY(app->menuBar()->findItem(QStringLiteral("FileCreateAttachment"))->isVisible());
    QVERIFY(app->menuBar()->findItem(QStringLiteral("FileSave"))->isVisible());
    // Hidden too, like the two items in the loop above.
    QVERIFY(!app->menuBar()->findItem(QStringLiteral("ViewHideDetails"))->isVisible());
}

void TestStartup::quitAsksEveryWindow()
{
    StartupChain chain;
    chain._Startup();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Scripted dialogs take the place of real ones, so a question during the quit could not block
    // the test waiting for a user.
    chain.app()->setDialogs(std::move(dialogs));
    QSignalSpy quitting(chain.app(), &App::quitting);

    StubbornWindow note;
    note.show();
    QAction* quit = chain.app()->menuBar()->findItem(QStringLiteral("FileQuit"));
    QVERIFY(quit->isEnabled());
    quit->trigger();
    // One refusal is enough to call off the quit: the signal stays silent and the window remains.
    QCOMPARE(quitting.count(), 0);
    QVERIFY(note.isVisible());

    note.allowClose = true;
    quit->trigger();
    // The same menu item works again after the refused attempt, and the signal comes just once.
    QCOMPARE(quitting.count(), 1);
    QVERIFY(!note.isVisible());
}

void TestStartup::eventLoopRunsOpenThenQuits()
{
    ScratchStartup scratch;
    App* app = scratch.app();
    // Queued, so the menu action that emits quitting can run to its end before the event loop is
    // told to stop.
    connect(app, &App::quitting, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // Both timers wait for exec() below. The open has to run first: it sets the separators and the
    // preferences place that the checks after the loop rely on.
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
    // A weak pointer watches the index without keeping it alive; expired() tells whether the last
    // owner has let it go.
    std::weak_ptr<IndexObject> index;
    {
        MainWindowStart start;
        QVERIFY(start.openWindow());
        MainWindow* main = start.main;
        // Wait until the window is open and loading has ended, so that the index watched is the
        // finished one.
        QTRY_VERIFY(main->state().MainWindowOpen && !main->loading().isLoading());
        // The shared pointer returned here is a temporary and ends with this line, so the test
        // itself adds no owner.
        index = main->loading().upkeep()->sharedIndex();
        QVERIFY(!index.expired());
        if (quit) {
            QSignalSpy quitting(&start.app(), &App::quitting);
            start.app().menuBar()->findItem(QStringLiteral("FileQuit"))->trigger();
            QCOMPARE(quitting.count(), 1);
            // The window has to know that it closed because of a quit; closing by itself is not
            // the case in which the index is kept.
            QVERIFY(main->closedForQuit());
        }
    }
    // The block has ended, so the app and its window are destroyed. After a quit the index must
    // still exist (not expired, true equals true); without one its last owner freed it (expired,
    // false equals false).
    QCOMPARE(!index.expired(), quit);
}

void TestStartup::aNotesHomeInUseStopsTheStart_data()
{
    // Serves both as the script and as the expected result: true lets the other lock go during the
    // question, and Event_Open must then return true.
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
    // The other holder works through a FileOps of its own, apart from the one the app under test
    // uses.
    FileOps otherProgram;
    auto other = std::make_unique<HomeLock>(otherProgram, home);
    QCOMPARE(other->state(), HomeLock::State::Held);
    // Taken with the other lock already held, so anything its holder put there belongs to the
    // state that must not change.
    const QMap<QString, QByteArray> before = treeSnapshot(home);
    App* app = scratch.app();
    QSignalSpy quitting(app, &App::quitting);
    if (otherQuits) {
        scratch.dialogs->answerChoice(Answer::TryAgain);
        // Runs while the question is on screen. Releasing the other lock at that moment means that
        // Try Again finds the home free.
        scratch.dialogs->whileAsking = [&](ScriptedDialogs::Kind) { other.reset(); };
    } else {
        scratch.dialogs->answerChoice(Answer::Cancel);
    }

    QCOMPARE(app->Event_Open(), otherQuits);
    QVERIFY(scratch.dialogs->allAnswersUsed());
    // One question in either case: Cancel ends the start, and after Try Again the second attempt
    // succeeds without asking.
    QCOMPARE(scratch.dialogs->choices.size(), 1);
    const ChoiceRequest& asked = scratch.dialogs->choices.first();
    // The other lock belongs to this very test program, so the process number in the message is
    // its own.
    QVERIFY2(
        asked.message.startsWith(QStringLiteral("The notes folder \"%1\" is in use by another Quillmar: process %2")
                                     .arg(QDir::toNativeSeparators(home))
                                     .arg(QCoreApplication::applicationPid())),
        qPrintable(asked.message));
    QCOMPARE(captionsOf(asked), QStringList({ "Try Again", "Quit" }));
    QVERIFY(scratch.dialogs->notices.isEmpty());
    if (!otherQuits) {
        // A refused start ends as a quit does, with the signal sent once, no note store opened and
        // no splash left.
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
    // Proof from outside that the app now holds the lock: a further attempt on the same home is
    // told it is taken.
    QCOMPARE(HomeLock(otherProgram, home).state(), HomeLock::State::Taken);
}

void TestStartup::aLockRefusedForAnotherCauseSaysWhat_data()
{
    // Chooses how the lock is blocked; the other two columns are the parts of the wording that
    // must fit that cause.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("named"); // in the message
    QTest::addColumn<QString>("remedy"); // in the explanation
    QTest::newRow("a folder at the lock's name") << "folder"
                                                 << "a folder stands at"
                                                 << "Move or rename the folder";
    QTest::newRow("the folder's permissions") << "permissions"
                                              << "the folder's permissions do not let Quillmar"
                                              << "check its owner and permissions";
}

// Nobody else holds the home: the question says what stands in the way and
// what to do, not to quit another Quillmar.
void TestStartup::aLockRefusedForAnotherCauseSaysWhat()
{
    QFETCH(QString, cause);
    QFETCH(QString, named);
    QFETCH(QString, remedy);
    ScratchStartup scratch;
    const QString home = scratch.places.defaultHome();
    QVERIFY(QDir().mkpath(home));
    NoEntryFileOps noEntry;
    if (cause == QLatin1String("folder")) {
        // A folder under the lock's own name cannot be opened as a lock file.
        QVERIFY(QDir().mkpath(home + HomeLock::fileName()));
    } else {
        // From here on the app's file operations go through noEntry, which turns down the lock
        // file but leaves the rest to FileOps.
        scratch.files->plug(&noEntry);
    }
    // Taken after the obstacle is in place, so the blocking folder counts as part of the home and
    // must survive.
    const QMap<QString, QByteArray> before = treeSnapshot(home);
    scratch.dialogs->answerChoice(Answer::Cancel);

    QVERIFY(!scratch.app()->Event_Open());
    // noEntry was made after scratch and is destroyed before it, so it is unplugged while it still
    // exists.
    scratch.files->plug(nullptr);
    QVERIFY(scratch.dialogs->allAnswersUsed());
    QCOMPARE(scratch.dialogs->choices.size(), 1);
    const ChoiceRequest& asked = scratch.dialogs->choices.first();
    QVERIFY2(asked.message.contains(named), qPrintable(asked.message));
    QVERIFY2(asked.explanation.contains(remedy), qPrintable(asked.explanation));
    QVERIFY2(!asked.explanation.contains(QLatin1String("Quit the other Quillmar")), qPrintable(asked.explanation));
    QCOMPARE(treeSnapshot(home), before);
}

// A notes home on a disk that takes no changes (a backup, a snapshot) is
// opened for reading: the user is cautioned once, the notes are listed, and a
// save refuses plainly, as every write does, changing nothing.
void TestStartup::aReadOnlyNotesHomeIsOpenedForReading()
{
    // Works in two rounds. The first makes an ordinary home with notes and copies it here; the
    // second puts the copy in a new scratch home and opens it with file operations that refuse
    // changes.
    QTemporaryDir kept;
    {
        NoteWindowsStart first;
        QVERIFY(first.start());
        // The index is written in the background; copying sooner could catch it missing or half
        // done.
        QVERIFY(first.app().noteStore().waitForIndexWrites());
        // cleanPath takes off the trailing slash of the folder path.
        copyTree(QDir::cleanPath(first.app().QuillmarFolderPath), kept.path());
        QVERIFY(dropNoteWindows());
    }
    NoteWindowsStart s;
    const QString home = s.scratch.places.defaultHome();
    copyTree(kept.path(), QDir::cleanPath(home));
    ReadOnlyDiskFileOps readOnly(home);
    // Plugged in before the window opens, so the start itself already meets the read-only disk.
    s.scratch.files->plug(&readOnly);
    const QMap<QString, QByteArray> before = treeSnapshot(home);

    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->state().MainWindowOpen && !s.main->loading().isLoading());
    s.dialogs = s.scratch.dialogs;
    // A store is open and knows that it cannot write, unlike a refused lock, where no store is
    // opened.
    QVERIFY(s.app().openNoteStore() && s.app().openNoteStore()->isReadOnly());
    QCOMPARE(s.dialogs->notices.size(), 1);
    const NoticeRequest& caution = s.dialogs->notices.first();
    QCOMPARE(caution.icon, DialogIcon::Caution);
    QVERIFY2(caution.message.startsWith(QStringLiteral("The notes folder \"%1\" is on a disk that takes no changes")
                                            .arg(QDir::toNativeSeparators(home))),
             qPrintable(caution.message));
    // A caution is enough: the start goes on by itself, with no question such as Try Again or
    // Quit.
    QVERIFY(s.dialogs->choices.isEmpty());
    s.showAll();
    QCOMPARE(s.details()->model()->rowCount(), 2);

    // A save from the preview.
    s.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main));
    // The click brings Alpha into the preview, and the typing makes it a changed note, so that
    // there is something to save.
    BrowserClicks::clickRow(s.details(), s.rowOf(QStringLiteral("Alpha")));
    typeAtEnd(s.main->controls().theNotes, QStringLiteral(" changed"));
    QAction* save = s.app().menuBar()->findItem(QStringLiteral("FileSave"));
    QVERIFY(save && save->isEnabled());
    save->trigger();
    // The first notice was the caution at the start; the refused save adds the second, which may
    // come a little after the click.
    QTRY_COMPARE(s.dialogs->notices.size(), 2);
    const NoticeRequest& refused = s.dialogs->notices.last();
    // Not "try saving again": no second try can change a read-only disk.
    QCOMPARE(refused.message, NoteSaver::readOnlyMessage());
    QVERIFY2(refused.explanation.startsWith(QStringLiteral("Nothing was changed: the notes folder \"%1\" is on a "
                                                           "disk that takes no changes (it is read-only).")
                                                .arg(QDir::toNativeSeparators(home))),
             qPrintable(refused.message + QLatin1Char('\n') + refused.explanation));
    // The typed words exist only in the preview; the note's file, the index and the rest of the
    // home are as before.
    QCOMPARE(treeSnapshot(home), before);

    // A deletion from the browser.
    const qsizetype told = s.dialogs->notices.size();
    // Answers the request to confirm the deletion. It has to be used up, which shows that the
    // refusal comes after the user has agreed.
    s.dialogs->answerChoice(Answer::Yes);
    QVERIFY(!s.main->browserPane()->rowCommands().deleteNotes({ s.pathOf(QStringLiteral("Beta")) }));
    QVERIFY(s.dialogs->allAnswersUsed());
    QCOMPARE(s.dialogs->notices.size(), told + 1);
    QVERIFY2(s.dialogs->notices.last().message.contains(QLatin1String("\nNothing was changed: the notes folder")),
             qPrintable(s.dialogs->notices.last().message + QLatin1Char('\n') + s.dialogs->notices.last().explanation));
    // Beta is still listed: the row must not go when the file could not.
    QCOMPARE(s.details()->model()->rowCount(), 2);
    QCOMPARE(treeSnapshot(home), before);

    // Index > Index File: refused before the lists or the shown note are let go of.
    QAction* rebuild = s.app().menuBar()->findItem(QStringLiteral("RebuildIndexFile"));
    QVERIFY(rebuild && rebuild->isEnabled());
    rebuild->trigger();
    // Counted from before the deletion: one notice for that, one for the rebuild.
    QCOMPARE(s.dialogs->notices.size(), told + 2);
    QCOMPARE(s.dialogs->notices.last().message, QStringLiteral("The index cannot be rebuilt."));
    QVERIFY(s.dialogs->notices.last().explanation.startsWith(QLatin1String("Nothing was changed: the notes folder")));
    QVERIFY(!s.main->loading().isRebuilding());
    QCOMPARE(s.details()->model()->rowCount(), 2);
    QCOMPARE(treeSnapshot(home), before);
    // readOnly is destroyed before s, so the app must let go of it first.
    s.scratch.files->plug(nullptr);
}

void TestStartup::fileTypes()
{
    // No App is made in this test, so the types are set up by hand before they are read.
    FileTypes::_Initialize();
    QCOMPARE(FileTypes::panything().Name, QStringLiteral("anything"));
    QCOMPARE(FileTypes::panything().MacCreator, QStringLiteral("????"));
    QCOMPARE(FileTypes::pQuillmarDocument().nameFilter(), QStringLiteral("Quillmar (*.Quillmo)"));
    QCOMPARE(FileTypes::pQuillmarDocument().MacCreator, QStringLiteral("Qlmr"));
    QCOMPARE(FileTypes::richtext().Name, QStringLiteral("RichText"));
    QCOMPARE(FileTypes::richtext().nameFilter(), QStringLiteral("RichText (*.rtf)"));
    // Joined into one string, since it does not matter which filter carries the pattern.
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
    // Tokyo is nine hours ahead of UTC. A stamp of 12:00 UTC mistaken for local time would come
    // back as 03:00 UTC, and the comparison at the end would fail.
    qputenv("TZ", "Asia/Tokyo");
    const QString read = App::BuildDate().toUTC().toString(Qt::ISODate);
    // A null value means TZ was not set at all, so it is removed again; setting it to an empty
    // string would not be the same.
    if (zone.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zone);
    }
    // Compared only after the zone is restored, since a failing QCOMPARE returns at once and would
    // leave Tokyo set for whatever runs next.
    QCOMPARE(read, QStringLiteral(QUILLMAR_BUILD_DATE));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
