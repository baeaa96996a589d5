#include "core/deletion/IndexedNoteDeletion.h"
#include "core/loading/StartupRecovery.h"
#include "core/loading/WholeIndexLoad.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/OperationLog.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/IndexAgreement.h"
#include "support/SaveFixture.h"
#include "support/NextStart.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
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
    if (!WholeIndexLoad::LoadOldIndex(loaded, indexPath, {}, nullptr, &error)) {
        return { QStringLiteral("cannot load: ") + error };
    }
    return IndexAgreement::entryLines(loaded);
}

// A notes home copied as a crash would leave it: every file, hidden ones too.
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + info.filePath().mid(from.size());
        if (info.isDir()) {
            QDir().mkpath(target);
        } else {
            QFile::copy(info.filePath(), target);
        }
    }
}

// A file's bytes as they are now, without waiting for any writer.
QByteArray bytesNow(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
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
                if (op == FaultyFileOps::Op::Rename && path == indexPath && onWorkerThread() && !held.exchange(true)) {
                    gate.acquire();
                }
            };
            for (const QString& change : std::as_const(changes)) {
                QVERIFY2(run.apply(change), qPrintable(change + QStringLiteral(": ") + fx.saver.errorString()));
            }
            gate.release();
            QVERIFY(fx.store.waitForIndexWrites());
            writes = ops.steps(FaultyFileOps::Op::Rename, indexPath);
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
            const auto aboutIndex
                = [indexPath](const QString& path) { return FaultyFileOps::concerns(path, indexPath); };
            if (fault == QLatin1String("garbage")) {
                // Each write of the new index goes wrong; the writer's putting
                // back of the old bytes that follows it does not.
                auto written = std::make_shared<QStringList>();
                ops.garbleIf = [aboutIndex, written](const QString& path) {
                    if (!aboutIndex(path)) {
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

        const StartupRecovery::Result recovered = recoverAtNextStart(docs, home);
        QVERIFY2(recovered.problems.isEmpty(), qPrintable(recovered.problems.join(QLatin1Char('\n'))));
        QCOMPARE(recovered.rolledForward, changes.size());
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
