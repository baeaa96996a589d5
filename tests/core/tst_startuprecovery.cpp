/*
 * Checks what a program start does with an operation on notes that never reached its end. The
 * tests lay out note files, an index file and an operation log in a fixture's folders; the log is
 * either put together from records or left behind by a NoteStore that goes out of scope before
 * endOperation. Recovery then runs through recoverAtNextStart, or through
 * recoverInterruptedOperations on a store the test made itself, and the files, the index and the
 * log are compared with what must remain. A store holds its home while it lives, so the stores sit
 * in inner blocks that close before the next start.
 */
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"
#include "core/storage/RecoveryCopies.h"
#include "core/loading/StartupRecovery.h"

#include "support/FaultyFileOps.h"
#include "support/NextStart.h"
#include "support/OperationLogFixture.h"
#include "support/TreeSnapshot.h"

#include <QTest>

#include <optional>

namespace {

// Fixes the operation kind to Update, so a test names only what differs between records. The
// defaults suit Begin and Finish, which belong to no step: step -1 and empty paths. Step and Done
// records pass their step number, which ties a Done to its Step.
QByteArray record(OperationLog::Record::Type type,
                  const QString& operation,
                  int step = -1,
                  OperationLog::Action action = OperationLog::Action::Guard,
                  const QString& path = {},
                  const QString& other = {},
                  const QByteArray& written = {})
{
    return OperationLogFixture::record(type, operation, OperationLog::Kind::Update, step, action, path, other, written);
}

using Type = OperationLog::Record::Type;
using Action = OperationLog::Action;

} // namespace

class TestStartupRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tornLogRollsBack();
    void newNoteSavedIndexNot();
    void newNoteSavedIndexDamaged();
    // A slot ending in _data supplies the rows for the slot of the same name, which Qt Test then
    // runs once for each row.
    void indexUpdateFailsAtStart_data();
    void indexUpdateFailsAtStart();
    void finishedOperationsCopiesNotOffered();
    void movingUpdateStoppedAtEveryStep_data();
    void movingUpdateStoppedAtEveryStep();
    void secondProgramWaitsOutAMovingUpdate();
};

// An update in place whose log is cut at every byte: with the write's record
// whole it goes forward, without it back to the copy; the index names the
// note once either way.
void TestStartupRecovery::tornLogRollsBack()
{
    const NoteItem item
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("old"));
    NoteItem changed = item;
    // Both versions share item.Path and differ only in content, so the index written from item
    // names the right file whichever version survives.
    changed.SearchString = QStringLiteral("[3]new");
    const QByteArray oldBytes = OperationLogFixture::bytesOf(item);
    const QByteArray newBytes = OperationLogFixture::bytesOf(changed);

    // Each cut gets a fixture of its own, because the recovery changes the files and removes the
    // log. The loop has no upper bound here, as the log's size is known only once its records are
    // built with this fixture's paths.
    for (qsizetype cut = 0;; ++cut) {
        OperationLogFixture f;
        const QString path = f.native(item.Path);
        f.put(path, oldBytes);
        RecoveryCopies copies(f.files, f.home);
        QString copy;
        // The copy has to be taken while the file still holds the old bytes; it is what a roll
        // back returns to.
        QVERIFY(copies.SaveRecoveryFile(QStringLiteral("op"), RecoveryCopies::Kind::Note, path, &copy, nullptr));
        // The atomic rewrite: a new file renamed over the old name.
        f.put(path + QStringLiteral(".new"), newBytes);
        // QFile::rename does not replace an existing file, so the old name must be free first.
        QFile::remove(path);
        QFile::rename(path + QStringLiteral(".new"), path);
        f.writeIndex({ item });

        QByteArray log;
        log += record(Type::Begin, QStringLiteral("op"));
        log += record(Type::Step, QStringLiteral("op"), 0, Action::Guard, path, copy);
        log += record(Type::Step, QStringLiteral("op"), 1, Action::Write, path, {}, newBytes);
        log += record(Type::Done, QStringLiteral("op"), 1);
        // The test is greater than, not equal, so the last pass runs with the log uncut and all
        // four records whole.
        if (cut > log.size()) {
            break;
        }
        f.put(QDir(f.home).filePath(OperationLog::fileName()), log.left(cut));
        // With the write's record whole the new file is known complete; with
        // only the guard's the operation goes back to the copy. (Before the
        // guard's record nothing may have changed, so nothing is put back.)
        const qsizetype whole = OperationLog::decode(log.left(cut)).size();
        // By number of whole records: 0 or 1 means no guard is known, so the file is left as it
        // stands, with the new bytes; 2 means guard without write, so the old bytes return; 3 or 4
        // means the write is known, so the new bytes stay. A record cut in the middle does not
        // count.
        const bool forward = whole >= 3 || whole <= 1;

        const StartupRecovery::Result result = recoverAtNextStart(f.docs, f.home);
        QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join('\n')));
        QVERIFY2(f.read(path) == (forward ? newBytes : oldBytes), qPrintable(QString::number(cut)));
        QCOMPARE(f.indexedPaths(), QStringList { item.Path });
        // The log must be gone whichever way the operation went, or the following start would take
        // it up again.
        QVERIFY(!QFileInfo::exists(QDir(f.home).filePath(OperationLog::fileName())));
    }
}

void TestStartupRecovery::newNoteSavedIndexNot()
{
    OperationLogFixture f;
    const NoteItem indexed
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Old"), QStringLiteral("x"));
    const NoteItem added
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("New"), QStringLiteral("y"));
    f.put(f.native(indexed.Path), OperationLogFixture::bytesOf(indexed));
    f.writeIndex({ indexed });
    {
        // The block ends the store's life before the recovery, since a home held by one store is
        // refused to another. Without endOperation the log stays behind, just as after a crash.
        NoteStore store(f.files, f.docs, f.home);
        QString error;
        QVERIFY(store.beginOperation(OperationLog::Kind::Save, &error));
        QVERIFY2(store.writeNote(added.Path, OperationLogFixture::bytesOf(added), &error), qPrintable(error));
        // The process stops here: no index write, no end.
    }
    // Makes sure there is something to recover; without a log the checks below would say nothing
    // about the recovery.
    QVERIFY(QFileInfo::exists(QDir(f.home).filePath(OperationLog::fileName())));
    const StartupRecovery::Result result = recoverAtNextStart(f.docs, f.home);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join('\n')));
    // The note file was written whole, so the operation is carried on rather than undone: its one
    // missing part, the index entry, is added, and indexChanged tells the caller so.
    QCOMPARE(result.rolledForward, 1);
    QVERIFY(result.indexChanged);
    // The comparison minds the order, with New before Old. The next check then ties the index to
    // the note files actually on disk.
    QCOMPARE(f.indexedPaths(), QStringList({ added.Path, indexed.Path }));
    QCOMPARE(f.noteFiles(), f.indexedPaths());
}

// A damaged index is the load's to judge, right after: the save still goes
// forward, its log is settled and the rebuild the load asks for finds both
// notes.
void TestStartupRecovery::newNoteSavedIndexDamaged()
{
    OperationLogFixture f;
    const NoteItem indexed
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Old"), QStringLiteral("x"));
    const NoteItem added
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("New"), QStringLiteral("y"));
    f.put(f.native(indexed.Path), OperationLogFixture::bytesOf(indexed));
    QByteArray index = IndexFileWriter::document({ indexed }, QStringLiteral("200"));
    // The element is opened just before the root's closing tag and never closed, so the XML is no
    // longer well-formed although the entry before it is untouched.
    index.insert(index.lastIndexOf("</QuillmarIndex>"), "<Broken>\n");
    f.put(f.indexPath(), index);
    {
        NoteStore store(f.files, f.docs, f.home);
        QString error;
        QVERIFY(store.beginOperation(OperationLog::Kind::Save, &error));
        QVERIFY2(store.writeNote(added.Path, OperationLogFixture::bytesOf(added), &error), qPrintable(error));
    }
    const StartupRecovery::Result result = recoverAtNextStart(f.docs, f.home);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join('\n')));
    QCOMPARE(result.rolledForward, 1);
    // The index is still unreadable after the recovery, so it was neither repaired nor replaced,
    // and the empty problem list above shows that this is not reported as a failed recovery.
    QVERIFY(f.indexedPaths().constFirst().startsWith(QStringLiteral("unreadable: ")));
    QCOMPARE(f.noteFiles(), QStringList({ added.Path, indexed.Path }));
    QVERIFY(!QFileInfo::exists(QDir(f.home).filePath(OperationLog::fileName())));
}

void TestStartupRecovery::indexUpdateFailsAtStart_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("a write fails part-way") << QStringLiteral("write");
    QTest::newRow("the sync fails") << QStringLiteral("sync");
    QTest::newRow("a write is garbled") << QStringLiteral("garble");
}

// The start's in-place update of the index file goes wrong: the file is put
// back as it was for the load, the log stays, and the next start finishes.
void TestStartupRecovery::indexUpdateFailsAtStart()
{
    QFETCH(QString, fault);
    OperationLogFixture f;
    const NoteItem indexed
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Old"), QStringLiteral("x"));
    const NoteItem added
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("New"), QStringLiteral("y"));
    f.put(f.native(indexed.Path), OperationLogFixture::bytesOf(indexed));
    f.writeIndex({ indexed });
    {
        NoteStore store(f.files, f.docs, f.home);
        QString error;
        QVERIFY(store.beginOperation(OperationLog::Kind::Save, &error));
        QVERIFY2(store.writeNote(added.Path, OperationLogFixture::bytesOf(added), &error), qPrintable(error));
    }
    // Taken after the interrupted save and before the failing start, so that the comparison below
    // covers every byte that the start may have touched.
    const QByteArray original = f.read(f.indexPath());
    const QString logPath = QDir(f.home).filePath(OperationLog::fileName());
    {
        FaultyFileOps faults;
        faults.failErrno = ENOSPC;
        int writes = 0;
        // Both sides of the path comparison go through cleanPath, so a different spelling of the
        // same path cannot let the index file slip past the fault.
        const QString index = QDir::cleanPath(f.indexPath());
        faults.failIf = [&](FaultyFileOps::Op op, const QString& path) {
            if (QDir::cleanPath(path) != index) {
                return false;
            }
            if (fault == QLatin1String("write")) {
                // The counter moves only for WriteAt calls on the index file: the first one
                // succeeds and each later one fails. The file is then partly updated, and the
                // fault does not lift, so putting the file back cannot count on another WriteAt to
                // it.
                return op == FaultyFileOps::Op::WriteAt && ++writes > 1;
            }
            return fault == QLatin1String("sync") && op == FaultyFileOps::Op::Sync;
        };
        if (fault == QLatin1String("garble")) {
            // In this row failIf returns false for every call, so the recovery gets no error from
            // it and has to notice the wrong bytes by itself.
            faults.garbleIf = [&](const QString& path) { return QDir::cleanPath(path) == index; };
        }
        NoteStore store(faults, f.docs, f.home);
        const StartupRecovery::Result result = recoverInterruptedOperations(store);
        // A start that could not finish must say so; the next two checks then show that it left
        // the index as it was and kept the log for another try.
        QVERIFY(!result.problems.isEmpty());
    }
    QCOMPARE(f.read(f.indexPath()), original);
    QVERIFY(QFileInfo::exists(logPath));

    // The second start works without faults on the same folders, so it can finish only from what
    // the failed start left there.
    const StartupRecovery::Result again = recoverAtNextStart(f.docs, f.home);
    QVERIFY2(again.problems.isEmpty(), qPrintable(again.problems.join('\n')));
    QCOMPARE(f.indexedPaths(), QStringList({ added.Path, indexed.Path }));
    QVERIFY(!QFileInfo::exists(logPath));
}

// A finished operation's copies go silently; a copy no record explains is
// still there for the offer.
void TestStartupRecovery::finishedOperationsCopiesNotOffered()
{
    OperationLogFixture f;
    const NoteItem gone
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Gone"), QStringLiteral("x"));
    const NoteItem stray
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Stray"), QStringLiteral("y"));
    f.put(f.native(gone.Path), OperationLogFixture::bytesOf(gone));
    f.put(f.native(stray.Path), OperationLogFixture::bytesOf(stray));
    RecoveryCopies copies(f.files, f.home);
    QString copy;
    // The copy is made from the file at this path, so it has to come before the removal that
    // follows.
    QVERIFY(copies.SaveRecoveryFile(
        QStringLiteral("deleted"), RecoveryCopies::Kind::Note, f.native(gone.Path), &copy, nullptr));
    QVERIFY(QFile::remove(f.native(gone.Path)));
    QString strayCopy;
    QVERIFY(copies.SaveRecoveryFile(
        QStringLiteral("older"), RecoveryCopies::Kind::Note, f.native(stray.Path), &strayCopy, nullptr));
    f.writeIndex({ stray });
    // Only the operation called deleted is in the log, and its Finish record marks it as ended.
    // The copy saved under older has no record at all.
    QByteArray log = record(Type::Begin, QStringLiteral("deleted"));
    log += record(Type::Step, QStringLiteral("deleted"), 0, Action::Guard, f.native(gone.Path), copy);
    log += record(Type::Finish, QStringLiteral("deleted"));
    f.put(QDir(f.home).filePath(OperationLog::fileName()), log);

    const StartupRecovery::Result result = recoverAtNextStart(f.docs, f.home);
    QCOMPARE(result.finishedBefore, 1);
    // The guard record names a copy of this note, yet the Finish record after it means the
    // deletion stands, so the note must not come back.
    QVERIFY(!QFileInfo::exists(f.native(gone.Path)));
    // A new RecoveryCopies reads the folder afresh. Of the two copies only the unexplained one may
    // be left; the size is checked first because first() needs a list that is not empty.
    const QList<RecoveryCopies::Copy> left = RecoveryCopies(f.files, f.home).leftCopies(RecoveryCopies::Kind::Note);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().copyPath, strayCopy);
}

void TestStartupRecovery::movingUpdateStoppedAtEveryStep_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("killed") << QStringLiteral("all");
    QTest::newRow("sync fails") << QStringLiteral("sync");
    QTest::newRow("disk full") << QStringLiteral("full");
}

// Category changes, so the note file and its attachment move. Stopped after
// every file operation, the next start shows the note once, old or new, with
// its attachment, and an index that names exactly the note files.
void TestStartupRecovery::movingUpdateStoppedAtEveryStep()
{
    QFETCH(QString, mode);
    const NoteItem before
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("old"));
    NoteItem after = OperationLogFixture::note(QStringLiteral("Home"), QStringLiteral("Plan"), QStringLiteral("new"));

    bool completed = false;
    // Starts over with new folders for every k and ends after the first pass that sets completed,
    // or after k = 199.
    for (int k = 1; !completed && k < 200; ++k) {
        OperationLogFixture f;
        f.put(f.native(before.Path), OperationLogFixture::bytesOf(before));
        const QString oldAttachment = f.native(QStringLiteral(":Work:Plan:Attachments:pic.txt"));
        f.put(oldAttachment, "picture");
        f.writeIndex({ before });
        {
            NoteStore store(f.files, f.docs, f.home);
            FaultyFileOps faults;
            faults.failErrno = mode == QLatin1String("full") ? ENOSPC : EIO;
            faults.failIf = [&](FaultyFileOps::Op op, const QString&) {
                if (faults.count < k) {
                    return false;
                }
                if (mode == QLatin1String("sync")) {
                    return op == FaultyFileOps::Op::Sync || op == FaultyFileOps::Op::SyncFolder;
                }
                if (mode == QLatin1String("full")) {
                    return op == FaultyFileOps::Op::WriteAll || op == FaultyFileOps::Op::CreateNew
                        || op == FaultyFileOps::Op::MakeFolder || op == FaultyFileOps::Op::Copy;
                }
                return true;
            };
            QString error;
            // Returns at the first step that fails and so skips endOperation, which leaves the
            // operation open for the next start. The folder comes first because the attachment is
            // moved into it.
            const auto run = [&] {
                if (!store.beginOperation(OperationLog::Kind::Update, &error)) {
                    return false;
                }
                if (!store.makeFolder(QStringLiteral(":Home:Plan:Attachments"), &error)) {
                    return false;
                }
                if (!store.storeAttachment(oldAttachment, QStringLiteral(":Home:Plan:Attachments"), true).ok) {
                    return false;
                }
                if (!store.replaceNote(before.Path, after.Path, OperationLogFixture::bytesOf(after), &error)) {
                    return false;
                }
                QByteArray index = f.read(f.indexPath());
                QByteArray without;
                // The old entry is taken out and the new one added in memory, and only the final
                // bytes go to writeIndex. The index file is therefore never asked to hold a state
                // that names neither place or both.
                if (!IndexFileEntryRemover::removeEntry(index, before.Path, &without, &error)) {
                    return false;
                }
                QByteArray with;
                if (!IndexFileWriter::appendEntry(without, after, &with, &error) || !store.writeIndex(with, &error)) {
                    return false;
                }
                return store.endOperation(&error);
            };
            completed = run() && faults.count < k;
        }
        // The next start.
        recoverAtNextStart(f.docs, f.home);
        const QStringList files = f.noteFiles();
        // Each accepted list holds exactly one path, so a lost note and a note present at both
        // places fail alike. It also makes files.first() below valid.
        QVERIFY2(files == QStringList { before.Path } || files == QStringList { after.Path },
                 qPrintable(QStringLiteral("k=%1: %2").arg(k).arg(files.join(", "))));
        QCOMPARE(f.indexedPaths(), files);
        // The attachment has to be where the surviving note is, since a note at one place with its
        // picture at the other would be half a move.
        const QString folder = files.first() == before.Path ? QStringLiteral(":Work:Plan:Attachments:pic.txt")
                                                            : QStringLiteral(":Home:Plan:Attachments:pic.txt");
        QVERIFY2(f.read(f.native(folder)) == "picture", qPrintable(QStringLiteral("k=%1").arg(k)));
        // Once endOperation has succeeded, the old place is no longer an acceptable outcome.
        if (completed) {
            QCOMPARE(files, QStringList { after.Path });
            QVERIFY(!QFileInfo::exists(oldAttachment));
        }
        QVERIFY(!QFileInfo::exists(QDir(f.home).filePath(OperationLog::fileName())));
    }
    // Fails if the loop ran out of passes without one complete update.
    QVERIFY(completed);
}

// Another program started on the home while a moving update with an
// attachment runs, paused before each of its steps in turn: its store is
// refused the home, and its start-up recovery takes nothing of the
// unfinished operation for a crash's. Once the update has ended, the note is
// at its new place with its attachment, and nothing is left of the old one.
void TestStartupRecovery::secondProgramWaitsOutAMovingUpdate()
{
    const NoteItem before
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("old"));
    const NoteItem after
        = OperationLogFixture::note(QStringLiteral("Home"), QStringLiteral("Plan"), QStringLiteral("new"));
    int steps = 0;
    // The number of steps is not known in advance: steps is 0 for the first pass, and that pass
    // measures it. Should nothing be counted, the check of looked below ends the test, so the loop
    // cannot run on forever.
    for (int k = 1; steps == 0 || k <= steps; ++k) {
        OperationLogFixture f;
        f.put(f.native(before.Path), OperationLogFixture::bytesOf(before));
        const QString oldAttachment = f.native(QStringLiteral(":Work:Plan:Attachments:pic.txt"));
        f.put(oldAttachment, "picture");
        f.writeIndex({ before });
        // Findings are gathered here and checked after the update, because a QVERIFY inside the
        // callback would leave only the callback and let the test go on.
        QStringList refusals;
        bool looked = false;
        {
            NoteStore store(f.files, f.docs, f.home);
            QVERIFY(store.holdsHome());
            FaultyFileOps pause(f.files);
            pause.beforeStep = [&](FaultyFileOps::Op, const QString&) {
                if (pause.count != k || looked) {
                    return;
                }
                // Set before the second store is made, so a step that occurs while the callback is
                // still open cannot start it a second time.
                looked = true;
                const QMap<QString, QByteArray> seen = treeSnapshot(f.dir.path());
                // The second program gets file operations of its own and shares only the folders
                // with the first.
                FileOps otherProgram;
                NoteStore second(otherProgram, f.docs, f.home);
                if (second.holdsHome()) {
                    refusals << QStringLiteral("step %1: the second store holds the home").arg(k);
                }
                const StartupRecovery::Result recovered = recoverInterruptedOperations(second);
                // Nothing may be rolled either way, and exactly one problem must be given, the one
                // that names the home as in use. Zero problems would mean that the second start
                // passed over the unfinished operation in silence.
                if (recovered.rolledBack + recovered.rolledForward > 0 || recovered.problems.size() != 1
                    || !recovered.problems.first().contains(QLatin1String("in use by another Quillmar"))) {
                    refusals << QStringLiteral("step %1: the second start recovered: %2")
                                    .arg(k)
                                    .arg(recovered.problems.join(QLatin1Char(' ')));
                }
                // Compares names and contents of the whole folder tree, so even a stray file left
                // by the refused start shows up.
                if (treeSnapshot(f.dir.path()) != seen) {
                    refusals << QStringLiteral("step %1: the second start changed the files").arg(k);
                }
            };
            QString error;
            QVERIFY2(store.beginOperation(OperationLog::Kind::Update, &error), qPrintable(error));
            QVERIFY2(store.makeFolder(QStringLiteral(":Home:Plan:Attachments"), &error), qPrintable(error));
            QVERIFY(store.storeAttachment(oldAttachment, QStringLiteral(":Home:Plan:Attachments"), true).ok);
            QVERIFY2(store.replaceNote(before.Path, after.Path, OperationLogFixture::bytesOf(after), &error),
                     qPrintable(error));
            QByteArray without;
            QVERIFY2(IndexFileEntryRemover::removeEntry(f.read(f.indexPath()), before.Path, &without, &error),
                     qPrintable(error));
            QByteArray with;
            QVERIFY2(IndexFileWriter::appendEntry(without, after, &with, &error), qPrintable(error));
            QVERIFY2(store.writeIndex(with, &error), qPrintable(error));
            QVERIFY2(store.endOperation(&error), qPrintable(error));
            steps = pause.count;
        }
        // A pass in which the callback never reached step k has tested nothing, so it fails
        // instead of passing quietly.
        QVERIFY2(looked, qPrintable(QString::number(k)));
        QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(QLatin1Char('\n'))));
        QCOMPARE(f.noteFiles(), QStringList { after.Path });
        QCOMPARE(f.indexedPaths(), QStringList { after.Path });
        QCOMPARE(f.read(f.native(QStringLiteral(":Home:Plan:Attachments:pic.txt"))), QByteArray("picture"));
        QVERIFY(!QFileInfo::exists(oldAttachment));
        QVERIFY(!QFileInfo::exists(QDir(f.home).filePath(OperationLog::fileName())));
    }
    // Keeps the test from passing on a count too low for an update that makes a folder, moves two
    // files and writes the index.
    QVERIFY(steps > 10);
}

// No test here needs fonts or windows, so the program runs without a GUI application. The moc
// include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStartupRecovery)
#include "tst_startuprecovery.moc"
