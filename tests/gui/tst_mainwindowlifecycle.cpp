/*
 * Takes the main window through its life, from start over load, lock, menus and splitters to the
 * quit, in a scratch set of folders with scripted dialog answers. Each test builds its own
 * Started, writes the preferences, notes or index the start should find, queues the answers, and
 * only then calls openWindow. The load goes on after openWindow has returned, so tests wait with
 * QTRY for MainWindowOpen, isVisible or the end of isLoading before they check anything that
 * depends on it. What a quit leaves behind is read back from the disk, once the app's quitting
 * signal has been counted or quit() has returned.
 */
#include "core/index/IndexObject.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/loading/IndexLoader.h"
#include "core/loading/IndexUpkeep.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/storage/IndexFileName.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/menus/MenuBar1.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/FakeNoteWindow.h"
#include "support/IndexTestNotes.h"
#include "support/MainWindowStart.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

// home() asks the app for its folder, so tests that lay out files before the window opens take
// scratch.places.defaultHome() instead. prefsFile() depends on the scratch folders alone and can
// be used at any time.
struct Started : MainWindowStart
{
    QString home() const { return app().QuillmarFolderPath; }
    QString prefsFile() const { return scratch.places.path(QStringLiteral("config/Quillmar/Quillmar Prefs.xml")); }
};

// Maps the widget's origin into the central widget, so that panes nested at different depths can
// be compared with each other. The name must be that of an existing child widget.
QRect placeOf(MainWindow& main, const char* name)
{
    auto* w = main.findChild<QWidget*>(QString::fromLatin1(name));
    return QRect(w->mapTo(main.centralWidget(), QPoint()), w->size());
}

// Both points are in the grip's own coordinates, so the distance dragged is their difference.
// sendEvent delivers at once: the grip has handled the move before the release follows.
void drag(QWidget* grip, QPoint from, QPoint to)
{
    QTest::mousePress(grip, Qt::LeftButton, {}, from);
    // The move is built by hand to look like one within a drag: no button changes with it
    // (NoButton), while the left one is reported as held down.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), grip->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grip, &move);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, to);
}

} // namespace

// Qt Test runs every private slot as a test of its own, except that a slot ending in _data fills
// the table for its namesake, which then runs once for each row.
class TestMainWindowLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newUserStartShowsTheWindowWithoutAQuestion();
    void absurdNumbersInThePreferencesOpenAsAFirstRun();
    void paneEdgesOfZeroOrLessTakeTheShares_data();
    void paneEdgesOfZeroOrLessTakeTheShares();
    void anIndexEntryOutsideTheDocumentsFolderIsNeverOpened();
    void unlockOnStartupAsksOnceTheIndexHasLoaded_data();
    void unlockOnStartupAsksOnceTheIndexHasLoaded();
    void closingWhileLoadingStopsTheLoadWritesSettingsAndQuits();
    void quitDuringARebuildAsksAndWaits_data();
    void quitDuringARebuildAsksAndWaits();
    void quitWaitsForThePendingIndexWrite();
    void closingEmptiesTheTransferFolder();
    void splittersMoveTheirPanesAndAreStored();
    void hidingThePreviewTogglesItsMenuText();
    void restoredFromMinimizedStaysBelowTheTop_data();
    void restoredFromMinimizedStaysBelowTheTop();
    void hidingTheDetailsFollowsTheStateNotTheCaption();
    void screenshots();
};

// Nothing is written before this start, neither preferences nor an index, so what is checked here
// are the defaults. The window must come up with an index and without a notice or a question.
void TestMainWindowLifecycle::newUserStartShowsTheWindowWithoutAQuestion()
{
    Started s;
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->isVisible());
    QTRY_VERIFY(s.main->state().MainWindowOpen);
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QVERIFY(s.scratch.dialogs->asked.isEmpty());
    QCOMPARE(s.main->centralWidget()->size(), QSize(785, 478));
    QCOMPARE(s.main->pos(), QPoint(7, 52));
    // The last two numbers are the width and height of the content, without the window frame, and
    // agree with the size of the central widget above.
    QCOMPARE(s.app().WindowDimensions, QList<int>({ 0, 785, 478 }));
    QVERIFY(s.main->loading().thisIndex());
    QVERIFY(!s.main->loading().isLoading());
    // The preview is empty and read-only; the lists are shown.
    QVERIFY(!placeOf(*s.main, "DetailsTable").isEmpty());
    QCOMPARE(s.main->findChild<QWidget*>(QStringLiteral("DetailsTable"))->isVisible(), true);
}

// Records where the panes lie on a real first run, then starts again over preferences full of
// impossible numbers and expects the same layout. The recorded rectangles keep the test free of
// pane positions of its own.
void TestMainWindowLifecycle::absurdNumbersInThePreferencesOpenAsAFirstRun()
{
    const QStringList panes = { "CategoryTable", "TitleTable", "DetailsTable", "NotesCanvas", "MiddleThumbCanvas" };
    QList<QRect> firstRun;
    {
        Started s;
        QVERIFY(s.openWindow());
        QTRY_VERIFY(s.main->state().MainWindowOpen);
        for (const QString& pane : panes) {
            firstRun.append(placeOf(*s.main, qPrintable(pane)));
        }
    }

    Started s;
    const QString home = s.scratch.places.defaultHome();
    // The home itself is a proper one, so that the numbers alone are out of the ordinary.
    QVERIFY(QDir().mkpath(home + QStringLiteral("Quillmar Documents")));
    // The values mix the ends of the 32-bit range, negative sizes, a NoteWidth of 5 where another
    // test stores a share such as 0.3, and text like 1e30 and nan that parses as a floating-point
    // number but fits no position.
    const QByteArray prefs = "<?xml version=\"1.0\"?><QuillmarPrefs><StartupPrefs><DefaultPath>" + home.toUtf8()
        + "</DefaultPath>"
          "<DefaultStatus>2147483647</DefaultStatus><MinutesToLock>-2147483648</MinutesToLock>"
          "<DefaultNoteFontSize>100000000</DefaultNoteFontSize><DefaultHistoryMax>2147483647</DefaultHistoryMax>"
          "<DetailsDateCol>-7</DetailsDateCol><WindowDimensions>0,2147483647,-2147483648</WindowDimensions>"
          "<DetailsTableTop>2147483647</DetailsTableTop><DetailsTableLeft>32001</DetailsTableLeft>"
          "<NoteWidth>5</NoteWidth><DetailsHeight>-3</DetailsHeight><AbWinLoc>1e30;nan</AbWinLoc>"
          "<MainWinLoc>99999999,2147483647</MainWinLoc></StartupPrefs></QuillmarPrefs>";
    QVERIFY(TempPrefsLocations::writeFile(s.prefsFile(), prefs));
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->state().MainWindowOpen);
    QVERIFY(s.scratch.dialogs->asked.isEmpty());
    // The good value in the same file still counts: bad numbers beside it do not make the start
    // drop the stored home.
    QCOMPARE(s.app().QuillmarFolderPath, home);
    QCOMPARE(s.main->centralWidget()->size(), QSize(785, 478));
    QCOMPARE(s.main->pos(), QPoint(7, 52));
    QCOMPARE(s.app().WindowDimensions, QList<int>({ 0, 785, 478 }));
    // Compared pane by pane in the order of the list above, so index i means the same pane in both
    // runs.
    for (qsizetype i = 0; i < panes.size(); ++i) {
        QCOMPARE(placeOf(*s.main, qPrintable(panes.at(i))), firstRun.at(i));
    }
    // The whole frame has to be on the screen, not just a corner; the stored location of
    // 99999999,2147483647 would put it far outside.
    QVERIFY(s.main->screen()->availableGeometry().contains(s.main->frameGeometry()));
    // Bad settings are replaced, not carried along: MinutesToLock reads 10 instead of -2147483648,
    // and DetailsDateCol reads 1 instead of -7.
    QCOMPARE(s.app().DefaultStatus, 0);
    QCOMPARE(s.app().MinutesToLock, 10);
    QCOMPARE(s.app().DefaultHistoryMax, 25);
    QCOMPARE(s.app().DetailsDateCol, 1);
    QCOMPARE(s.app().AbWinLoc, QStringLiteral("20;20;353;319"));
}

// A negative edge and zero itself, the last value that still counts as none.
void TestMainWindowLifecycle::paneEdgesOfZeroOrLessTakeTheShares_data()
{
    QTest::addColumn<int>("edge");
    QTest::newRow("-5") << -5;
    QTest::newRow("0") << 0;
}

// A stored edge of 0 or less means none: the window lays the details table
// out by the shares, and the edge reads back as it was written.
void TestMainWindowLifecycle::paneEdgesOfZeroOrLessTakeTheShares()
{
    QFETCH(int, edge);
    Started s;
    const QString home = s.scratch.places.defaultHome();
    QVERIFY(QDir().mkpath(home + QStringLiteral("Quillmar Documents")));
    // The same number goes into both edges, so one row of the table covers the top and the left
    // alike.
    const QByteArray number = QByteArray::number(edge);
    const QByteArray prefs = "<?xml version=\"1.0\"?><QuillmarPrefs><StartupPrefs><DefaultPath>" + home.toUtf8()
        + "</DefaultPath><WindowDimensions>0,785,478</WindowDimensions><NoteWidth>0.3</NoteWidth>"
          "<DetailsHeight>0.5</DetailsHeight><DetailsTableTop>"
        + number + "</DetailsTableTop><DetailsTableLeft>" + number
        + "</DetailsTableLeft></StartupPrefs></QuillmarPrefs>";
    QVERIFY(TempPrefsLocations::writeFile(s.prefsFile(), prefs));
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->state().MainWindowOpen);
    QVERIFY(s.scratch.dialogs->asked.isEmpty());
    QCOMPARE(s.app().DetailsTableTop, edge);
    QCOMPARE(s.app().DetailsTableLeft, edge);
    // The corner expected below is worked out from this size, so the size is settled first.
    QCOMPARE(s.main->centralWidget()->size(), QSize(785, 478));
    // (785 - 5) x 0.3 across, 478 x 0.5 down.
    QCOMPARE(placeOf(*s.main, "DetailsTable").topLeft(), QPoint(234, 239));
}

// The index names two notes, one of them by a full path outside the documents folder. The load
// must turn to the rebuild question, and with No as the answer it must show neither note, leave
// the outside file unread and leave the index as it was.
void TestMainWindowLifecycle::anIndexEntryOutsideTheDocumentsFolderIsNeverOpened()
{
    Started s;
    const QString home = s.scratch.places.defaultHome();
    const QString docs = home + QStringLiteral("Quillmar Documents");
    QVERIFY(TempPrefsLocations::writeFile(s.prefsFile(),
                                          "<QuillmarPrefs><StartupPrefs><DefaultPath>" + home.toUtf8()
                                              + "</DefaultPath></StartupPrefs></QuillmarPrefs>"));
    // A note of the home, and one elsewhere that the index names by its full path.
    NoteItem inside;
    inside.Category = QStringLiteral("Work");
    inside.Title = QStringLiteral("Plans");
    // Paths in the index start at the documents folder and use colons: this one is the file
    // Work/Plans/Plans.Quillmo written below.
    inside.Path = QStringLiteral(":Work:Plans:Plans.Quillmo");
    NoteItem secret = inside;
    secret.Category = QStringLiteral("Secret");
    secret.Path = s.scratch.places.path(QStringLiteral("elsewhere/secret.Quillmo"));
    QVERIFY(TempPrefsLocations::writeFile(docs + QStringLiteral("/Work/Plans/Plans.Quillmo"),
                                          NoteFileWriter::document(inside, {})));
    // The bytes are kept for the comparison at the end, which shows that the file was not
    // rewritten either.
    const QByteArray secretBytes = NoteFileWriter::document(secret, {});
    QVERIFY(TempPrefsLocations::writeFile(secret.Path, secretBytes));
    // The outside entry comes first and a good one follows, so the index is well formed and only
    // the path of the one entry is wrong.
    const QByteArray index = IndexFileWriter::document({ secret, inside }, IndexFileWriter::currentVersion());
    QVERIFY(TempPrefsLocations::writeFile(home + indexFileName(), index));
    // Read access shows in the access time once it lies before the last change.
    const QDateTime accessed = QFileInfo(secret.Path).lastModified().addSecs(-3600);
    {
        QFile file(secret.Path);
        // setFileTime works only on an open file. The block closes it again before the window
        // starts.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(accessed, QFileDevice::FileAccessTime));
    }

    // Queued before the start, because the question comes up during the load. That allAnswersUsed
    // holds later shows that it was really asked.
    s.scratch.dialogs->answerChoice(Answer::No);
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->state().MainWindowOpen && !s.main->loading().isLoading());
    QTRY_VERIFY(s.main->isVisible());
    QVERIFY(s.scratch.dialogs->allAnswersUsed());
    QCOMPARE(s.scratch.dialogs->asked.size(), 1);
    QCOMPARE(s.scratch.dialogs->asked.first().message, IndexLoader::rebuildQuestion());
    // The good entry is missing as well: after No the list stays empty instead of showing a part
    // of the index.
    QVERIFY(s.main->loading().thisIndex()->dList().isEmpty());
    QVERIFY(s.main->controls().theTitleDisplay->text().isEmpty());
    // Has to come before the next line, which reads the file itself and may move its access time.
    QCOMPARE(QFileInfo(secret.Path).lastRead(), accessed);
    QCOMPARE(TempPrefsLocations::readAll(secret.Path), secretBytes);
    QCOMPARE(TempPrefsLocations::readAll(home + indexFileName()), index);
}

// The two rows differ in whether an index file is there at all. Both expect the password question
// first; only the second expects another one after it.
void TestMainWindowLifecycle::unlockOnStartupAsksOnceTheIndexHasLoaded_data()
{
    QTest::addColumn<bool>("needsRebuild");
    QTest::newRow("the index loads: its encrypted note shows after it") << false;
    QTest::newRow("the index needs a rebuild: the password is asked first") << true;
}

// "Unlock on startup" asks for the password once the index has loaded, while
// the load still holds the commands back, and before the rebuild question.
void TestMainWindowLifecycle::unlockOnStartupAsksOnceTheIndexHasLoaded()
{
    QFETCH(bool, needsRebuild);
    const QString password = QStringLiteral("correct horse");
    Started s;
    const QString home = s.scratch.places.defaultHome();
    const QString docs = home + QStringLiteral("Quillmar Documents");
    QVERIFY(QDir().mkpath(docs));
    QVERIFY(TempPrefsLocations::writeFile(s.prefsFile(),
                                          "<QuillmarPrefs><StartupPrefs><DefaultPath>" + home.toUtf8()
                                              + "</DefaultPath><UnlockOnStartup>true</UnlockOnStartup>"
                                                "</StartupPrefs></QuillmarPrefs>"));
    // The key store already knows the password, so the start finds a user who has set one before.
    // The app takes the store over, and keys must not be used after the move.
    auto keys = std::make_unique<MemoryKeyStore>();
    keys->setStoredPassword(password);
    s.app().setKeyStore(std::move(keys));
    // A reference to the app's own cipher. The note is encrypted here with the same object that
    // the start unlocks later, so its state can be checked at the end.
    NoteCipher& cipher = s.app().noteCipher();
    cipher.setNewSaltLimits({ 1, 8 });
    cipher.setSaltFilePath(home + QStringLiteral("salt"));

    const NoteItem plain = IndexTestNotes::note(
        0, QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral(":Work:Plans:Plans.Quillmo"));
    QVERIFY(TempPrefsLocations::writeFile(docs + QStringLiteral("/Work/Plans/Plans.Quillmo"),
                                          NoteFileWriter::document(plain, {})));
    // This note is an index entry only; no file is written for it. Its name can therefore reach
    // the list only through the index and an unlocked cipher.
    NoteItem secret = IndexTestNotes::note(
        0, QStringLiteral("Home"), QStringLiteral("Diary"), QStringLiteral(":Home:Diary:Secret.Quillmo"));
    secret.DisplayName = QStringLiteral("Secret plans");
    secret.Encryption = true;
    SecurityError error;
    // The cipher has to be unlocked for a moment to encrypt the fields of the entry.
    QVERIFY2(cipher.unlock(password, &error), qPrintable(error.message));
    QVERIFY2(EncryptedFields::EncodeEncryptedFields(secret, cipher, &error), qPrintable(error.message));
    secret.isEncoded = false; // as read from a file
    // Locked again so that the start has something to unlock. Left open, the cipher would pass the
    // check for isUnlocked without any password being asked.
    cipher.lock();
    // Leaving the index file out is what makes the start need a rebuild.
    if (!needsRebuild) {
        QVERIFY(TempPrefsLocations::writeFile(
            home + indexFileName(), IndexFileWriter::document({ plain, secret }, IndexFileWriter::currentVersion())));
    }

    // Both answers are in place before the window opens, since the questions come up while it
    // loads. The checks on asked below then settle which came first.
    s.scratch.dialogs->answer(ScriptedDialogs::Kind::Password, password);
    if (needsRebuild) {
        s.scratch.dialogs->answerChoice(Answer::No);
    }
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->state().MainWindowOpen && !s.main->loading().isLoading());
    // Unlocking can go on after the load has ended, so the lock has to come to rest before its
    // state is read.
    QTRY_VERIFY(!s.main->lock().isToggling());
    QVERIFY(s.scratch.dialogs->allAnswersUsed());
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(s.scratch.dialogs->asked.size(), needsRebuild ? 2 : 1);
    QCOMPARE(s.scratch.dialogs->asked.first().kind, ScriptedDialogs::Kind::Password);
    if (needsRebuild) {
        QCOMPARE(s.scratch.dialogs->asked.last().message, IndexLoader::rebuildQuestion());
    }
    // The cipher, the window's state and the lock control each hold the lock state, and all three
    // have to agree after the unlock.
    QVERIFY(cipher.isUnlocked());
    QVERIFY(s.main->state().isUnlocked);
    QVERIFY(s.main->controls().TopControls->GetLockState());
    QStringList shown;
    for (const dObjectPtr& entry : s.main->loading().thisIndex()->dList()) {
        shown << entry->DisplayName.toString();
    }
    // With an index, the decrypted name shows in the list. Without one, the No to the rebuild
    // leaves the name out, although the password was right.
    QCOMPARE(shown.contains(QStringLiteral("Secret plans")), !needsRebuild);
}

// Closing in the middle of a load has to end the load, write the settings and quit, without
// waiting for the index to be complete.
void TestMainWindowLifecycle::closingWhileLoadingStopsTheLoadWritesSettingsAndQuits()
{
    Started s;
    QVERIFY(s.openWindow());
    // Checked straight after openWindow, with no waiting in between: once the event loop ran, the
    // load could be over and the test would miss its case.
    QVERIFY(s.main->loading().isLoading());
    // Removed so that its presence at the end can only come from the close.
    QFile::remove(s.prefsFile());
    // Connected before the close, or a signal sent within it would go uncounted.
    QSignalSpy quitting(&s.app(), &App::quitting);
    s.main->close();
    QTRY_COMPARE(quitting.count(), 1);
    QVERIFY(!s.main->loading().isLoading());
    QVERIFY(QFile::exists(s.prefsFile()));
    QVERIFY(!MainWindow::instance());
}

// One row for each answer to the question that a quit during a rebuild brings up.
void TestMainWindowLifecycle::quitDuringARebuildAsksAndWaits_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("quits");
    QTest::newRow("stop and quit") << Answer::StopAndQuit << true;
    QTest::newRow("go on rebuilding") << Answer::ContinueRebuilding << false;
}

// Starts a rebuild, quits in the middle of it and follows both answers. Stopping lets the quit go
// through; going on drops the quit, keeps the window and lets the rebuild finish.
void TestMainWindowLifecycle::quitDuringARebuildAsksAndWaits()
{
    QFETCH(Answer, answer);
    QFETCH(bool, quits);
    Started s;
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->state().MainWindowOpen);
    const QString indexPath = QDir(s.home()).filePath(QStringLiteral("Quillmar Index.xml"));
    // Kept to tell an untouched index file from a rewritten one after the quit.
    const QByteArray before = TempPrefsLocations::readAll(indexPath);

    QVERIFY(s.main->loading().upkeep()->RebuildIndexFile(false));
    // The rebuild only begins in the call above and runs on through the event loop, so the quit
    // below meets it at work.
    QVERIFY(s.main->loading().isRebuilding());
    s.scratch.dialogs->answerChoice(answer);
    QSignalSpy quitting(&s.app(), &App::quitting);
    s.app().quit();
    // No waiting here: quit() asks its question before it returns.
    QVERIFY(s.scratch.dialogs->allAnswersUsed());
    if (quits) {
        QTRY_COMPARE(quitting.count(), 1);
        QVERIFY(!s.main->loading().isRebuilding());
        // Stopped or finished, the index file is the old one or a whole new one.
        const QByteArray after = TempPrefsLocations::readAll(indexPath);
        if (after != before) {
            IndexFileReader::Contents contents;
            QString error;
            QVERIFY2(IndexFileReader::read(after, &contents, &error), qPrintable(error));
        }
    } else {
        // Nothing is sent even though the quit was asked for. The window is still up, and the
        // rebuild then comes to its end by itself.
        QCOMPARE(quitting.count(), 0);
        QVERIFY(s.main->isVisible());
        QTRY_VERIFY(!s.main->loading().isRebuilding());
    }
}

// Saves whose index edits the writer still holds: the quit waits for the
// write and goes on once the index file holds them and their saves are done.
void TestMainWindowLifecycle::quitWaitsForThePendingIndexWrite()
{
    Started s;
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->state().MainWindowOpen);
    NoteStore* store = s.main->loading().store();
    QVERIFY(store);
    // Paused, the writer keeps the index edits of the saves below to itself, so the quit is sure
    // to find work pending. The test never resumes it: the quit has to get the write done all the
    // same.
    store->indexWriter().setPaused(true);
    NoteSaver saver(*store, s.app().dialogs(), nullptr, s.main->loading().thisIndex());
    QStringList saved;
    for (const char* title : { "Plans", "Garden", "Shed" }) {
        // Three separate notes, so the writer holds several edits at once, and each has to be
        // found in the file later.
        FakeNoteWindow w = FakeNoteWindow::make(QStringLiteral("Work"), QLatin1String(title), QStringLiteral("Agenda"));
        const std::optional<NoteItem> note = w.saveNewWith(saver);
        QVERIFY2(note, qPrintable(saver.errorString()));
        saved.append(note->Path);
    }
    QVERIFY(!store->indexWriter().isIdle());
    const QString log = QDir(s.home()).filePath(OperationLog::fileName());
    // The operation log exists as long as saves have not reached the index file. Its absence at
    // the end shows that they were completed.
    QVERIFY(QFile::exists(log));

    QSignalSpy quitting(&s.app(), &App::quitting);
    s.app().quit();
    // Still zero when quit() returns, which shows that it waits. The next line runs the event
    // loop, and the signal comes once the write is done.
    QCOMPARE(quitting.count(), 0);
    QTRY_COMPARE(quitting.count(), 1);
    const QByteArray index = TempPrefsLocations::readAll(QDir(s.home()).filePath(QStringLiteral("Quillmar Index.xml")));
    IndexFileReader::Contents contents;
    QString error;
    QVERIFY2(IndexFileReader::read(index, &contents, &error), qPrintable(error));
    for (const QString& path : std::as_const(saved)) {
        // The raw bytes are searched as well, because a file that parses could still lack one of
        // the new notes.
        QVERIFY2(index.contains(("<Path>" + path + "</Path>").toUtf8()), qPrintable(path));
    }
    QVERIFY(!QFile::exists(log));
}

// On a quit, files lying directly in the transfer folder and empty subfolders go. A subfolder that
// still holds a file stays, together with that file.
void TestMainWindowLifecycle::closingEmptiesTheTransferFolder()
{
    Started s;
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->state().MainWindowOpen);
    QDir xfer(QDir(s.home()).filePath(QStringLiteral("Temporary Items/xfer")));
    QVERIFY(xfer.mkpath(QStringLiteral("empty")));
    QVERIFY(xfer.mkpath(QStringLiteral("full")));
    QVERIFY(TempPrefsLocations::writeFile(xfer.filePath(QStringLiteral("a.txt")), "a"));
    QVERIFY(TempPrefsLocations::writeFile(xfer.filePath(QStringLiteral("full/b.txt")), "b"));
    QSignalSpy quitting(&s.app(), &App::quitting);
    s.app().quit();
    // With no rebuild or index write to wait for, the quit is through before quit() returns, so
    // the count is compared without waiting.
    QCOMPARE(quitting.count(), 1);
    QVERIFY(!QFile::exists(xfer.filePath(QStringLiteral("a.txt"))));
    QVERIFY(!xfer.exists(QStringLiteral("empty")));
    QVERIFY(QFile::exists(xfer.filePath(QStringLiteral("full/b.txt"))));
}

// Drags the left and the middle splitter in turn, checks that the panes follow and the app's
// settings keep the new edges, and then looks for the edges in the preferences file after a quit.
void TestMainWindowLifecycle::splittersMoveTheirPanesAndAreStored()
{
    Started s;
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->isVisible());
    MainWindow& main = *s.main;
    // Room for the left splitter to move: it stays 500 short of the width.
    main.resizeContent(QSize(1100, 600));
    QTRY_COMPARE(main.centralWidget()->size(), QSize(1100, 600));
    auto* left = main.findChild<QWidget*>(QStringLiteral("LeftThumbCanvas"));
    auto* middle = main.findChild<QWidget*>(QStringLiteral("MiddleThumbCanvas"));
    const QRect details = placeOf(main, "DetailsTable");
    const QRect leftBefore = placeOf(main, "LeftThumbCanvas");

    // From x 5 to x 45 in the grip, so the splitter has to move 40 to the right.
    drag(left, QPoint(5, 100), QPoint(5 + 40, 100));
    QCOMPARE(placeOf(main, "LeftThumbCanvas").left(), leftBefore.left() + 40);
    // The right edge holds still: the drag resizes the table instead of pushing it along.
    QCOMPARE(placeOf(main, "DetailsTable").right(), details.right());
    QVERIFY(s.app().DetailsTableLeft > 0);
    QCOMPARE(s.app().DetailsTableLeft, placeOf(main, "DetailsTable").left());

    // Measured only now, so that the second drag is compared with the layout the first one left.
    const QRect middleBefore = placeOf(main, "MiddleThumbCanvas");
    drag(middle, QPoint(100, 3), QPoint(100, 3 + 30));
    QCOMPARE(placeOf(main, "MiddleThumbCanvas").top(), middleBefore.top() + 30);
    QCOMPARE(s.app().DetailsTableTop, placeOf(main, "DetailsTable").top());
    // QRect::bottom() is the last row inside the rectangle. A table with top 0 and height 200 has
    // bottom 199, and the splitter has to follow at 200 without a gap.
    QCOMPARE(placeOf(main, "CategoryTable").bottom() + 1, placeOf(main, "MiddleThumbCanvas").top());

    // The split goes into the settings file with the quit.
    s.app().quit();
    const QByteArray prefs = TempPrefsLocations::readAll(s.prefsFile());
    QVERIFY(prefs.contains(QByteArray("<DetailsTableLeft>") + QByteArray::number(s.app().DetailsTableLeft)));
    QVERIFY(prefs.contains(QByteArray("<DetailsTableTop>") + QByteArray::number(s.app().DetailsTableTop)));
}

// The caption names what the command will do next, so it reads Show while the pane is hidden.
// Setting, caption and the pane itself must change together, and a second call must bring all
// three back.
void TestMainWindowLifecycle::hidingThePreviewTogglesItsMenuText()
{
    Started s;
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->isVisible());
    MenuBar1& bar = *s.app().menuBar();
    QAction* item = bar.findItem(QStringLiteral("ViewHidePreview"));
    QVERIFY(s.main->handleMenuCommand(MenuCommand::ViewHidePreview));
    QVERIFY(s.app().HiddenPreview);
    QCOMPARE(item->text(), QStringLiteral("Show Preview Pane"));
    QVERIFY(!s.main->findChild<QWidget*>(QStringLiteral("NotesCanvas"))->isVisible());
    QVERIFY(s.main->handleMenuCommand(MenuCommand::ViewHidePreview));
    QVERIFY(!s.app().HiddenPreview);
    QCOMPARE(item->text(), QStringLiteral("Hide Preview Pane"));
    QVERIFY(s.main->findChild<QWidget*>(QStringLiteral("NotesCanvas"))->isVisible());
    QVERIFY(!bar.findItem(QStringLiteral("ViewHideDetails"))->isVisible());
}

void TestMainWindowLifecycle::restoredFromMinimizedStaysBelowTheTop_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("lowest"); // the least top it may come back at
    // Only the first row expects a correction: from -20 the window has to come back at 1 or lower
    // down. The other two expect at least the place they had.
    QTest::newRow("above the screen's top") << -20 << 1;
    QTest::newRow("at the top") << 0 << 0;
    QTest::newRow("below it") << 40 << 40;
}

// A window minimized with its top above the screen comes back where its
// title bar can be reached; any other keeps its place. (The platform may put
// the frame back a few pixels lower by itself.)
void TestMainWindowLifecycle::restoredFromMinimizedStaysBelowTheTop()
{
    QFETCH(int, top);
    QFETCH(int, lowest);
    Started s;
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->isVisible());
    // move() places the frame, while geometry() starts below the title bar. With the frame at 52
    // and the content at 80, a top of -20 needs the frame at 52 - 20 - 80 = -48, which puts the
    // content at -20.
    s.main->move(s.main->pos().x(), s.main->pos().y() + top - s.main->geometry().top());
    QTRY_COMPARE(s.main->geometry().top(), top);
    s.main->showMinimized();
    QTRY_VERIFY(s.main->isMinimized());
    s.main->showNormal();
    QTRY_VERIFY(!s.main->isMinimized());
    QTRY_VERIFY2(s.main->geometry().top() >= lowest, qPrintable(QString::number(s.main->geometry().top())));
    // Allows 8 pixels for the platform's own shift: the row of -20 may end between 1 and 9, the
    // row of 40 between 40 and 48.
    QVERIFY(s.main->geometry().top() <= std::max(top, lowest) + 8);
}

void TestMainWindowLifecycle::hidingTheDetailsFollowsTheStateNotTheCaption()
{
    Started s;
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->isVisible());
    QAction* item = s.app().menuBar()->findItem(QStringLiteral("ViewHideDetails"));
    // A caption of another language must not turn the command around.
    item->setText(QStringLiteral("Details ausblenden"));
    // The command goes straight to the window, so the item need not be shown in the menu. The
    // first call must hide the details whatever the caption says, and it writes the caption anew
    // from the state.
    QVERIFY(s.main->handleMenuCommand(MenuCommand::ViewHideDetails));
    QVERIFY(s.app().HiddenDetails);
    QCOMPARE(item->text(), QStringLiteral("Show Details"));
    QVERIFY(s.main->handleMenuCommand(MenuCommand::ViewHideDetails));
    QVERIFY(!s.app().HiddenDetails);
    QCOMPARE(item->text(), QStringLiteral("Hide Details"));
}

// Saves two pictures beside the test program, with and without the preview. They are not compared
// with anything; the test fails only if the window does not get that far or a file cannot be
// written.
void TestMainWindowLifecycle::screenshots()
{
    Started s;
    QVERIFY(s.openWindow());
    QTRY_VERIFY(s.main->isVisible());
    QTRY_VERIFY(s.main->state().MainWindowOpen);
    s.main->resizeContent(QSize(900, 600));
    // The picture is taken only after the resize has arrived, so its size matches its name.
    QTRY_COMPARE(s.main->centralWidget()->size(), QSize(900, 600));
    const QString dir = QCoreApplication::applicationDirPath();
    QVERIFY(s.main->grab().save(dir + QStringLiteral("/mainwindow-900x600.png")));
    QVERIFY(s.main->handleMenuCommand(MenuCommand::ViewHidePreview));
    QVERIFY(s.main->grab().save(dir + QStringLiteral("/mainwindow-preview-hidden.png")));
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindowLifecycle)
#include "tst_mainwindowlifecycle.moc"
