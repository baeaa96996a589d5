#include "core/deletion/IndexedNoteDeletion.h"
#include "core/loading/StartupRecovery.h"
#include "core/indexfile/IndexEntryEdits.h"
#include "core/indexfile/IndexFileCheck.h"
#include "core/indexfile/IndexFileSlack.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/storage/InPlaceIndexWrite.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/OperationLog.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/IndexAgreement.h"
#include "support/SaveFixture.h"
#include "support/NextStart.h"
#include "support/IndexFileLoad.h"
#include "support/TreeCopy.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <sys/stat.h>
#include <memory>

namespace {

// The operations the log still holds unfinished.
int unfinishedOperations(const SaveFixture& fx)
{
    int unfinished = 0;
    for (const OperationLog::Operation& operation :
         OperationLog::readFile(QDir(fx.home).filePath(OperationLog::fileName()))) {
        unfinished += operation.finished ? 0 : 1;
    }
    return unfinished;
}

// The index file loaded as start-up loads it; empty lines when it cannot be.
QStringList loadedEntries(const QString& indexPath)
{
    IndexObject loaded;
    QString error;
    if (!loadIndexFile(loaded, indexPath, &error)) {
        return { QStringLiteral("cannot load: ") + error };
    }
    return IndexAgreement::entryLines(loaded);
}

// A file's bytes as they are now, without waiting for any writer.
QByteArray bytesNow(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The file's identity: an in-place update keeps it, a whole rewrite does not.
quint64 inodeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Bytes written over the file at offset, as a write cut short leaves them.
bool writeInto(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

bool onWorkerThread()
{
    return QThread::currentThread() != QCoreApplication::instance()->thread();
}

// Saves for a row: "new" saves a new note, "update" changes the first note
// saved before the row, "delete" deletes the second.
struct Changes
{
    SaveFixture& fx;
    QList<NoteItem> existing;
    int made = 0;

    explicit Changes(SaveFixture& fixture)
        : fx(fixture)
    {
        for (const char* title : { "Plans", "Garden" }) {
            FakeNoteWindow w = FakeNoteWindow::make(QStringLiteral("Work"), QLatin1String(title), QStringLiteral("x"));
            existing.append(*w.saveNewWith(fx.saver));
        }
        fx.store.waitForIndexWrites();
    }

    bool apply(const QString& change)
    {
        ++made;
        if (change == QLatin1String("new")) {
            FakeNoteWindow w = FakeNoteWindow::make(
                QStringLiteral("Home"), QStringLiteral("Note %1").arg(made), QStringLiteral("text %1").arg(made));
            return bool(w.saveNewWith(fx.saver));
        }
        if (change == QLatin1String("update")) {
            FakeNoteWindow w = FakeNoteWindow::make(
                QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("v%1").arg(made));
            const std::optional<NoteItem> saved = w.updateWith(fx.saver, existing[0]);
            if (saved) {
                existing[0] = *saved;
            }
            return bool(saved);
        }
        IndexedNoteDeletion deletion(fx.store, &fx.index);
        return deletion.DeleteNote(existing[1].Path, {}).outcome == NoteDeletion::Outcome::Deleted;
    }
};

} // namespace

// The background index writer under the note saver: saves return before the
// index file is rewritten, several saves share one write, a failed write
// leaves its saves unfinished for the next write or start, and a crash with
// writes pending is put right at the next start.
class TestIndexWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void burstSharesWrites_data()
    {
        QTest::addColumn<QStringList>("changes");
        const QString n = QStringLiteral("new");
        const QString u = QStringLiteral("update");
        QTest::newRow("20 new notes") << QStringList(20, n);
        QTest::newRow("20 updates of one note") << QStringList(20, u);
        QStringList mixed;
        for (int i = 0; i < 10; ++i) {
            mixed << n << u;
        }
        QTest::newRow("new notes and updates in turn") << mixed;
    }

    // The first write is held at its rename while the rest of the burst is
    // saved: everything saved meanwhile goes into one more write.
    void burstSharesWrites()
    {
        QFETCH(QStringList, changes);
        SaveFixture fx;
        Changes run(fx);
        const QString indexPath = fx.indexPath();
        int writes = 0;
        {
            FaultyFileOps ops(fx.files);
            QSemaphore gate;
            std::atomic<bool> held { false };
            ops.beforeStep = [&](FaultyFileOps::Op op, const QString& path) {
                const bool writes = op == FaultyFileOps::Op::Rename || op == FaultyFileOps::Op::OpenExisting;
                if (writes && path == indexPath && onWorkerThread() && !held.exchange(true)) {
                    gate.acquire();
                }
            };
            for (const QString& change : std::as_const(changes)) {
                QVERIFY2(run.apply(change), qPrintable(change + QStringLiteral(": ") + fx.saver.errorString()));
            }
            gate.release();
            QVERIFY(fx.store.waitForIndexWrites());
            // Each write replaces the file or changes it in place.
            writes = ops.steps(FaultyFileOps::Op::Rename, indexPath)
                + ops.steps(FaultyFileOps::Op::OpenExisting, indexPath);
        }
        QVERIFY2(writes >= 1 && writes <= 2, qPrintable(QString::number(writes)));
        QCOMPARE(loadedEntries(indexPath), IndexAgreement::entryLines(fx.index));
        QCOMPARE(loadedEntries(indexPath), IndexAgreement::entryLines(*IndexAgreement::rebuildOf(fx.docs, nullptr)));
        // Every save is finished: no log, no copies.
        QCOMPARE(unfinishedOperations(fx), 0);
        QVERIFY(!QFileInfo::exists(QDir(fx.home).filePath(OperationLog::fileName())));
        QCOMPARE(fx.recoveryFileCount(), 0);
        QVERIFY2(fx.dialogs.notices.isEmpty(), qPrintable(fx.dialogs.notices.value(0).message));
    }

    void failedWriteWaitsForTheNextSave_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("the rename fails") << "rename";
        QTest::newRow("the sync fails") << "sync";
        QTest::newRow("the disk is full") << "no space";
        QTest::newRow("the file reads back otherwise") << "garbage";
    }

    // A failed write leaves its saves unfinished and says so once, however
    // often it fails; the next save that can write brings them all in.
    void failedWriteWaitsForTheNextSave()
    {
        QFETCH(QString, fault);
        SaveFixture fx;
        Changes run(fx);
        const QString indexPath = fx.indexPath();
        const QByteArray indexBefore = fx.read(indexPath);
        QSignalSpy told(&fx.store.indexWriter(), &IndexWriter::writeFailed);
        {
            FaultyFileOps ops(fx.files);
            ops.failErrno = fault == QLatin1String("no space") ? ENOSPC : EIO;
            // The index file, and the record of its in-place update that comes first.
            const QString recordPath = InPlaceIndexWrite::recordPath(indexPath);
            const auto aboutIndex = [indexPath, recordPath](const QString& path) {
                return FaultyFileOps::concerns(path, indexPath) || FaultyFileOps::concerns(path, recordPath);
            };
            if (fault == QLatin1String("garbage")) {
                // Each write of the new index goes wrong; the writer's putting
                // back of the old bytes that follows it does not.
                auto written = std::make_shared<QStringList>();
                ops.garbleIf = [indexPath, written](const QString& path) {
                    if (!FaultyFileOps::concerns(path, indexPath)) {
                        return false;
                    }
                    if (!written->contains(path)) {
                        written->append(path);
                    }
                    return written->indexOf(path) % 2 == 0;
                };
            } else {
                const FaultyFileOps::Op failing = fault == QLatin1String("rename") ? FaultyFileOps::Op::Rename
                    : fault == QLatin1String("sync")                               ? FaultyFileOps::Op::Sync
                                                                                   : FaultyFileOps::Op::WriteAll;
                ops.failIf = [aboutIndex, failing](FaultyFileOps::Op op, const QString& path) {
                    return op == failing && aboutIndex(path);
                };
            }
            QVERIFY(run.apply(QStringLiteral("new")));
            QVERIFY(!fx.store.waitForIndexWrites(false));
            QCOMPARE(told.size(), 1);
            QVERIFY(run.apply(QStringLiteral("update")));
            QVERIFY(!fx.store.waitForIndexWrites(false));
            QCOMPARE(told.size(), 1);
            // Both saves stand in memory and on disk, the index file is as it was.
            QCOMPARE(fx.read(indexPath), indexBefore);
            QCOMPARE(fx.index.pathsList().size(), 3);
            QCOMPARE(unfinishedOperations(fx), 2);
            QVERIFY(fx.store.hasPendingIndexWrites());
        }
        QVERIFY(run.apply(QStringLiteral("new")));
        QVERIFY(fx.store.waitForIndexWrites(false));
        QCOMPARE(told.size(), 1);
        QCOMPARE(loadedEntries(indexPath), IndexAgreement::entryLines(fx.index));
        QCOMPARE(fx.index.pathsList().size(), 4);
        QVERIFY(!fx.store.hasPendingIndexWrites());
        QVERIFY(!QFileInfo::exists(QDir(fx.home).filePath(OperationLog::fileName())));
        QCOMPARE(fx.recoveryFileCount(), 0);
    }

    void unrecordableSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("new note") << "new";
        QTest::newRow("update") << "update";
    }

    // The operation log cannot take the save's intent: the save fails and
    // no file, no entry and nothing in memory changes.
    void unrecordableSaveChangesNothing()
    {
        QFETCH(QString, change);
        SaveFixture fx;
        Changes run(fx);
        const QByteArray indexBefore = fx.read(fx.indexPath());
        const QByteArray noteBefore = fx.read(fx.native(run.existing[0].Path));
        const QStringList memoryBefore = IndexAgreement::entryLines(fx.index);
        const int filesBefore = fx.documentFileCount();
        {
            FaultyFileOps ops(fx.files);
            ops.failIf = [](FaultyFileOps::Op, const QString& path) {
                return QFileInfo(path).fileName().startsWith(OperationLog::fileName());
            };
            QVERIFY(!run.apply(change));
            QVERIFY(fx.store.waitForIndexWrites());
        }
        QCOMPARE(fx.read(fx.indexPath()), indexBefore);
        QCOMPARE(fx.read(fx.native(run.existing[0].Path)), noteBefore);
        QCOMPARE(IndexAgreement::entryLines(fx.index), memoryBefore);
        QCOMPARE(fx.documentFileCount(), filesBefore);
        QCOMPARE(fx.dialogs.notices.size(), 1);
        QCOMPARE(fx.dialogs.notices.first().message, NoteSaver::failureMessage());
    }

    void pendingSavesComeInAtTheNextStart_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("three new notes") << QStringList { "new", "new", "new" };
        QTest::newRow("new notes and two updates") << QStringList { "new", "update", "new", "update" };
        QTest::newRow("an update and a deletion") << QStringList { "update", "delete" };
    }

    // A crash while the index edits of several saves wait: the copy of the
    // folder taken then starts with an index that agrees with its notes.
    void pendingSavesComeInAtTheNextStart()
    {
        QFETCH(QStringList, changes);
        SaveFixture fx;
        Changes run(fx);
        fx.store.indexWriter().setPaused(true);
        for (const QString& change : std::as_const(changes)) {
            QVERIFY2(run.apply(change), qPrintable(change + QStringLiteral(": ") + fx.saver.errorString()));
        }
        QCOMPARE(unfinishedOperations(fx), changes.size());
        QTemporaryDir crashed;
        const QString home = crashed.filePath(QStringLiteral("home"));
        copyTree(fx.home, home);
        const QString docs = home + QStringLiteral("/Quillmar Documents");

        const QString copiedIndex = QDir(home).filePath(QFileInfo(fx.indexPath()).fileName());
        const quint64 copied = inodeOf(copiedIndex);
        const StartupRecovery::Result recovered = recoverAtNextStart(docs, home);
        QVERIFY2(recovered.problems.isEmpty(), qPrintable(recovered.problems.join(QLatin1Char('\n'))));
        QCOMPARE(recovered.rolledForward, changes.size());
        // Brought in step in place: the same file, no update record left.
        QCOMPARE(inodeOf(copiedIndex), copied);
        QVERIFY(!QFileInfo::exists(InPlaceIndexWrite::recordPath(copiedIndex)));
        QCOMPARE(recovered.rolledBack, 0);
        QCOMPARE(loadedEntries(QDir(home).filePath(QFileInfo(fx.indexPath()).fileName())),
                 IndexAgreement::entryLines(*IndexAgreement::rebuildOf(docs, nullptr)));
        QVERIFY(!QFileInfo::exists(QDir(home).filePath(OperationLog::fileName())));
        QVERIFY(!QFileInfo::exists(home + QStringLiteral("/Temporary Items/Quillmar Recovery Files"))
                || QDir(home + QStringLiteral("/Temporary Items/Quillmar Recovery Files"))
                       .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

        // The running program, undisturbed, gets there too.
        fx.store.indexWriter().setPaused(false);
        QVERIFY(fx.store.waitForIndexWrites());
        QCOMPARE(loadedEntries(fx.indexPath()), IndexAgreement::entryLines(fx.index));
        QCOMPARE(unfinishedOperations(fx), 0);
    }
    void savesChangeTheFileInPlace_data() { burstSharesWrites_data(); }

    // A burst of saves writes about the size of its entries into the index
    // file, in place: the file stays the same file, agrees with the notes,
    // and no update record is left.
    void savesChangeTheFileInPlace()
    {
        QFETCH(QStringList, changes);
        SaveFixture fx;
        Changes run(fx);
        const QString indexPath = fx.indexPath();
        const quint64 inode = inodeOf(indexPath);
        qint64 written = 0;
        int replaced = 0;
        {
            FaultyFileOps ops(fx.files);
            for (const QString& change : std::as_const(changes)) {
                QVERIFY2(run.apply(change), qPrintable(change + QStringLiteral(": ") + fx.saver.errorString()));
            }
            QVERIFY(fx.store.waitForIndexWrites());
            replaced = ops.steps(FaultyFileOps::Op::Rename, indexPath);
            QVERIFY(ops.steps(FaultyFileOps::Op::WriteAt, indexPath) > 0);
            written = ops.bytesWritten;
        }
        QCOMPARE(replaced, 0);
        QCOMPARE(inodeOf(indexPath), inode);
        QVERIFY(!QFileInfo::exists(InPlaceIndexWrite::recordPath(indexPath)));
        // Changed in place, never made whole in memory, the file is known
        // sound: the next save does not read it through.
        QVERIFY(IndexFileCheck::isKnownSound(bytesNow(indexPath)));
        QCOMPARE(loadedEntries(indexPath), IndexAgreement::entryLines(fx.index));
        QCOMPARE(loadedEntries(indexPath), IndexAgreement::entryLines(*IndexAgreement::rebuildOf(fx.docs, nullptr)));
        // Note files, their log records and the index's changes, a few kilobytes a save.
        QVERIFY2(written < qint64(changes.size()) * 20000, qPrintable(QString::number(written)));
        QCOMPARE(unfinishedOperations(fx), 0);
    }

    void aSecondNameSeesNoSave_data() { burstSharesWrites_data(); }

    // An index file with a second name (a snapshot backup made by cp -al, as
    // rotating backup tools do) is never changed in place: the save writes it
    // anew under its own name, and the backup keeps the bytes it had.
    void aSecondNameSeesNoSave()
    {
        QFETCH(QStringList, changes);
        SaveFixture fx;
        Changes run(fx);
        const QString indexPath = fx.indexPath();
        const QString backup = QDir(fx.home).filePath(QStringLiteral("Backup of the index"));
        QVERIFY(::link(QFile::encodeName(indexPath).constData(), QFile::encodeName(backup).constData()) == 0);
        const QByteArray backupBefore = bytesNow(backup);
        {
            FaultyFileOps ops(fx.files);
            for (const QString& change : std::as_const(changes)) {
                QVERIFY2(run.apply(change), qPrintable(change + QStringLiteral(": ") + fx.saver.errorString()));
            }
            QVERIFY(fx.store.waitForIndexWrites());
            // Written anew once; the file it then is has one name, and takes
            // the later saves in place.
            QVERIFY(ops.steps(FaultyFileOps::Op::Rename, indexPath) >= 1);
        }
        QCOMPARE(bytesNow(backup), backupBefore);
        QVERIFY(inodeOf(indexPath) != inodeOf(backup));
        QCOMPARE(loadedEntries(indexPath), IndexAgreement::entryLines(*IndexAgreement::rebuildOf(fx.docs, nullptr)));
        QCOMPARE(unfinishedOperations(fx), 0);
    }

    // The room that entries taken out leave is squeezed out once it grows:
    // the file is then written anew, without it. (An update of the note
    // saved last leaves none: its entry is rewritten where it stands.)
    void roomLeftByUpdatesIsSqueezedOut()
    {
        SaveFixture fx;
        Changes run(fx);
        const QString indexPath = fx.indexPath();
        int replaced = 0;
        {
            FaultyFileOps ops(fx.files);
            for (int i = 0; i < 150; ++i) {
                QVERIFY2(run.apply(QStringLiteral("new")), qPrintable(fx.saver.errorString()));
                QVERIFY(fx.store.waitForIndexWrites());
                QVERIFY2(run.apply(QStringLiteral("update")), qPrintable(fx.saver.errorString()));
                QVERIFY(fx.store.waitForIndexWrites());
            }
            replaced = ops.steps(FaultyFileOps::Op::Rename, indexPath);
        }
        QVERIFY2(replaced >= 1 && replaced < 10, qPrintable(QString::number(replaced)));
        const QByteArray bytes = bytesNow(indexPath);
        QVERIFY2(IndexFileSlack::measure(bytes) < 64 * 1024,
                 qPrintable(QString::number(IndexFileSlack::measure(bytes))));
        QCOMPARE(loadedEntries(indexPath), IndexAgreement::entryLines(fx.index));
        QCOMPARE(loadedEntries(indexPath), IndexAgreement::entryLines(*IndexAgreement::rebuildOf(fx.docs, nullptr)));
    }

    void interruptedUpdateIsFinished_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("finished"); // false: the file stays as it is
        QTest::newRow("stopped before the update") << "before" << true;
        QTest::newRow("a blank written") << "blank" << true;
        QTest::newRow("torn in the new entries") << "torn" << true;
        QTest::newRow("written whole, the record left") << "after" << true;
        QTest::newRow("the file replaced since") << "replaced" << false;
        QTest::newRow("a damaged record") << "damaged" << false;
        // A snapshot backup (cp -al) made since shares the file: it keeps the
        // bytes it has, and the index is written anew under its own name.
        QTest::newRow("torn, with a second name since") << "torn, linked" << true;
    }

    // A record left by an update that a crash or a torn write cut short is
    // written whole at the next start, before the file is read; a record for
    // another file, or one that does not read whole, is dropped unused.
    void interruptedUpdateIsFinished()
    {
        QFETCH(QString, state);
        QFETCH(bool, finished);
        QTemporaryDir dir;
        const QString indexPath = dir.filePath(QStringLiteral("Quillmar Index.xml"));
        const QString a = QStringLiteral(":Work:Alpha:Alpha.Quillmo");
        const QString b = QStringLiteral(":Work:Beta:Beta.Quillmo");
        const QString c = QStringLiteral(":Work:Gamma:Gamma.Quillmo");
        const auto note = [](const QString& path, const QString& text) {
            NoteItem item;
            item.Path = path;
            item.Title = path.section(QLatin1Char(':'), 2, 2);
            item.Note = text;
            return item;
        };
        const QByteArray before = IndexFileWriter::document(
            { note(a, QStringLiteral("one")), note(b, QStringLiteral("two")), note(c, QStringLiteral("three")) },
            QStringLiteral("200"));
        // An update of the first note, with a longer text: a blank, then a tail
        // past the old end.
        IndexEntryEdits edits;
        edits.removeEntry(a);
        edits.removeWrittenEntries(a);
        edits.appendEntry(note(a, QString(400, QLatin1Char('x'))));
        IndexFilePatch patch;
        bool sound = false;
        QVERIFY(edits.planInPlace(before, &patch, &sound));
        QVERIFY(!patch.blanks.isEmpty() && patch.newSize() > patch.oldSize);
        QByteArray after = before;
        patch.applyTo(after);

        QVERIFY(writeFile(indexPath, before));
        InPlaceIndexWrite::Record record;
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(indexPath).constData(), &info), 0);
        record.device = quint64(info.st_dev);
        record.inode = quint64(info.st_ino);
        record.patch = patch;
        QByteArray recordBytes = InPlaceIndexWrite::encode(record);
        InPlaceIndexWrite::Record decoded;
        QVERIFY(InPlaceIndexWrite::decode(recordBytes, &decoded));
        QCOMPARE(decoded, record);
        QByteArray expected = finished ? after : before;
        if (state == QLatin1String("blank")) {
            QVERIFY(writeInto(indexPath, patch.blanks.first().offset, QByteArray(patch.blanks.first().length, ' ')));
        } else if (state.startsWith(QLatin1String("torn"))) {
            QVERIFY(writeInto(indexPath, patch.tailOffset, patch.tail.first(patch.tail.size() / 2)));
        } else if (state == QLatin1String("after")) {
            QVERIFY(writeFile(indexPath, after));
        } else if (state == QLatin1String("replaced")) {
            // Replaced as every whole write does: a new file renamed over it.
            expected = IndexFileWriter::document({ note(b, QStringLiteral("two")) }, QStringLiteral("200"));
            QVERIFY(writeFile(indexPath + QStringLiteral(".new"), expected));
            QVERIFY(QFile::remove(indexPath));
            QVERIFY(QFile::rename(indexPath + QStringLiteral(".new"), indexPath));
        } else if (state == QLatin1String("damaged")) {
            recordBytes.chop(10);
            QVERIFY(!InPlaceIndexWrite::decode(recordBytes, &decoded));
        }
        QVERIFY(writeFile(InPlaceIndexWrite::recordPath(indexPath), recordBytes));
        const QString backup = dir.filePath(QStringLiteral("Backup of the index"));
        const QByteArray backupBefore = bytesNow(indexPath);
        const bool linked = state.endsWith(QLatin1String("linked"));
        if (linked) {
            QVERIFY(::link(QFile::encodeName(indexPath).constData(), QFile::encodeName(backup).constData()) == 0);
        }

        FileOps ops;
        QString error;
        QVERIFY2(InPlaceIndexWrite::finishInterrupted(ops, indexPath, &error), qPrintable(error));
        QCOMPARE(bytesNow(indexPath), expected);
        if (linked) {
            QCOMPARE(bytesNow(backup), backupBefore);
            QVERIFY(inodeOf(indexPath) != inodeOf(backup));
        }
        QVERIFY(!QFileInfo::exists(InPlaceIndexWrite::recordPath(indexPath)));
        QVERIFY(InPlaceIndexWrite::finishInterrupted(ops, indexPath, &error));
        QCOMPARE(bytesNow(indexPath), expected);
    }

    // The in-memory index says whether a note may be deleted, so a note whose
    // entry still waits for the writer is deleted like any other, and the
    // deletion waits for nothing; a note it lacks is looked up in the file.
    void deletionAsksTheMemoryIndex_data()
    {
        QTest::addColumn<bool>("savedWhileHeld");
        QTest::addColumn<bool>("inMemory");
        QTest::newRow("saved, its entry not yet written") << true << true;
        QTest::newRow("saved and written") << false << true;
        QTest::newRow("not in the memory index, though in the file") << false << false;
    }

    void deletionAsksTheMemoryIndex()
    {
        QFETCH(bool, savedWhileHeld);
        QFETCH(bool, inMemory);
        SaveFixture fx;
        Changes run(fx);
        if (savedWhileHeld) {
            fx.store.indexWriter().setPaused(true);
        }
        FakeNoteWindow w = FakeNoteWindow::make(QStringLiteral("Home"), QStringLiteral("Fresh"), QStringLiteral("x"));
        const std::optional<NoteItem> fresh = w.saveNewWith(fx.saver);
        QVERIFY2(fresh, qPrintable(fx.saver.errorString()));
        if (!savedWhileHeld) {
            QVERIFY(fx.store.waitForIndexWrites());
        }
        if (!inMemory) {
            QVERIFY(fx.index.RemoveNote(fresh->Path, nullptr));
        }
        const QByteArray before = bytesNow(fx.indexPath());

        IndexedNoteDeletion deletion(fx.store, &fx.index);
        const NoteDeletion::Result result = deletion.DeleteNote(fresh->Path, {});

        QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
        QVERIFY(!QFileInfo::exists(fx.docs + QString(fresh->Path).replace(QLatin1Char(':'), QLatin1Char('/'))));
        QCOMPARE(result.warning.isEmpty(), inMemory);
        // Held still: the file has neither the save nor the deletion yet.
        if (savedWhileHeld) {
            QCOMPARE(bytesNow(fx.indexPath()), before);
            fx.store.indexWriter().setPaused(false);
        }
        QVERIFY(fx.store.waitForIndexWrites());
        QCOMPARE(loadedEntries(fx.indexPath()), IndexAgreement::entryLines(fx.index));
        QVERIFY(!bytesNow(fx.indexPath()).contains("Fresh"));
        QCOMPARE(unfinishedOperations(fx), 0);
    }
};

QTEST_GUILESS_MAIN(TestIndexWriter)
#include "tst_indexwriter.moc"
