/*
 * Tests that a batch replaces several files together: add puts the new bytes into hidden
 * temporaries, and commit flushes the file system once, renames the temporaries over their targets
 * and then syncs the folders. FaultyFileOps logs the steps, fails those that failIf picks and
 * calls beforeStep ahead of them, so a test can break or stop the sequence at a chosen point. Each
 * test works on its own ThreeFiles and then compares contents, hidden files or permissions.
 */
#include "core/storage/AtomicBatch.h"
#include "core/files/FileOps.h"
#include "core/ui/CancelToken.h"
#include "support/FaultyFileOps.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

using Op = FaultyFileOps::Op;

// Every hidden file below the folder: the only ones there are temporaries.
QStringList temporariesIn(const QString& folder)
{
    QStringList found;
    // The empty name stands for the folder itself. Just these two levels are searched, which is
    // where the tests put their targets; a target in another folder would need its folder added
    // here, or its leftovers would go unseen.
    for (const QString& sub : { QString(), QStringLiteral("content") }) {
        const QDir dir(QDir(folder).filePath(sub));
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
            if (name.startsWith(QLatin1Char('.'))) {
                found.append(dir.filePath(name));
            }
        }
    }
    return found;
}

// Three files, two in the folder and one in its "content" folder, that hold
// "old 1" to "old 3" before each test.
struct ThreeFiles
{
    QTemporaryDir dir;
    QStringList paths;

    ThreeFiles()
    {
        paths = { dir.filePath(QStringLiteral("a.html")),
                  dir.filePath(QStringLiteral("content/b.html")),
                  dir.filePath(QStringLiteral("c.html")) };
        for (int i = 0; i < paths.size(); ++i) {
            TestFiles::write(paths.at(i), QByteArray("old ") + QByteArray::number(i + 1));
        }
    }
    QByteArrayList contents() const
    {
        QByteArrayList all;
        for (const QString& path : paths) {
            all.append(TestFiles::contents(path));
        }
        return all;
    }
    // Adds "new 1" to "new 3"; false at the first that fails.
    bool addAll(AtomicBatch& batch, QString* error) const
    {
        // Stops at the first failure, so when the second file fails, the first has already been
        // added and the third is never tried.
        for (int i = 0; i < paths.size(); ++i) {
            if (!batch.add(paths.at(i), QByteArray("new ") + QByteArray::number(i + 1), error)) {
                return false;
            }
        }
        return true;
    }
};

// Both lists follow the order of ThreeFiles::paths, so they compare directly with contents().
const QByteArrayList kOld { "old 1", "old 2", "old 3" };
const QByteArrayList kNew { "new 1", "new 2", "new 3" };

} // namespace

class TestAtomicBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesEveryFileWithOneFlush();
    void keepsPermissions();
    void failedStep_data();
    void failedStep();
    void stopLeavesTheOldFiles_data();
    void stopLeavesTheOldFiles();
};

void TestAtomicBatch::replacesEveryFileWithOneFlush()
{
    ThreeFiles files;
    // This target does not exist beforehand, so the batch has to create a file as well as replace
    // three.
    const QString fresh = files.dir.filePath(QStringLiteral("content/d.html"));
    FaultyFileOps ops;
    AtomicBatch batch(ops);
    QString error;
    QVERIFY(files.addAll(batch, &error));
    QVERIFY(batch.add(fresh, "new 4", &error));
    // Nothing is replaced before the commit.
    QCOMPARE(files.contents(), kOld);
    // Files added but not yet committed; the commit brings this to 0 and renamed() to 4.
    QCOMPARE(batch.pending(), 4);
    QCOMPARE(batch.commit(&error), AtomicBatch::Result::Done);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(files.contents(), kNew);
    QCOMPARE(TestFiles::contents(fresh), QByteArray("new 4"));
    QCOMPARE(batch.pending(), 0);
    QCOMPARE(batch.renamed(), 4);
    QVERIFY(temporariesIn(files.dir.path()).isEmpty());
    // No sync a file: one flush of the file system, one sync of each folder.
    QCOMPARE(ops.log.filter(QRegularExpression(QStringLiteral("^sync .*\\.html"))), QStringList());
    QCOMPARE(ops.log.filter(QStringLiteral("syncFileSystem ")).size(), 1);
    const QStringList folderSyncs = ops.log.filter(QRegularExpression(QStringLiteral("^syncFolder ")));
    // Four files lie in two folders, a and c in one, b and d in the other, so a folder is synced
    // once however many of its files were renamed. The order is that in which the folders first
    // came up in add.
    QCOMPARE(folderSyncs,
             QStringList({ QStringLiteral("syncFolder ") + files.dir.path(),
                           QStringLiteral("syncFolder ") + files.dir.filePath(QStringLiteral("content")) }));
    // The flush comes after the last file and before the first rename.
    const qsizetype flush = ops.log.indexOf(ops.log.filter(QStringLiteral("syncFileSystem ")).first());
    // The neighbouring log entries are tested, so no write can slip in between. If a rename came
    // ahead of the flush, a power cut could leave the new name on a file whose bytes never reached
    // the disk.
    QVERIFY(ops.log.at(flush - 1).startsWith(QStringLiteral("close ")));
    QVERIFY(ops.log.at(flush + 1).startsWith(QStringLiteral("rename ")));
}

void TestAtomicBatch::keepsPermissions()
{
    ThreeFiles files;
    const QFile::Permissions readOnlyForOthers
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    // A rename puts a new file in the old one's place, and the old permissions are lost unless the
    // batch carries them over. The User bits are set too, because QFile::permissions reports them
    // next to the Owner bits for the user running the test.
    QVERIFY(QFile::setPermissions(files.paths.first(), readOnlyForOthers));
    FileOps ops;
    AtomicBatch batch(ops);
    QVERIFY(files.addAll(batch, nullptr));
    QCOMPARE(batch.commit(nullptr), AtomicBatch::Result::Done);
    QCOMPARE(QFile::permissions(files.paths.first()), readOnlyForOthers);
}

void TestAtomicBatch::failedStep_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("whileAdding");
    QTest::addColumn<QString>("named"); // "file" (the second) or the folder
    QTest::addColumn<QByteArrayList>("afterwards");

    // Before the renames every file keeps its old bytes.
    QTest::newRow("create") << int(Op::CreateNew) << true << "file" << kOld;
    QTest::newRow("write") << int(Op::WriteAll) << true << "file" << kOld;
    QTest::newRow("close") << int(Op::Close) << true << "file" << kOld;
    // The flush covers the whole batch, so its error names the folder and not one file.
    QTest::newRow("flush") << int(Op::SyncFileSystem) << false << "folder" << kOld;
    // Mid-renames: the first is its new self, the others their old selves.
    QTest::newRow("rename") << int(Op::Rename) << false << "file" << QByteArrayList { "new 1", "old 2", "old 3" };
    // Every file is new, but a power cut could still undo a rename.
    QTest::newRow("folder sync") << int(Op::SyncFolder) << false << "folder" << kNew;
}

void TestAtomicBatch::failedStep()
{
    QFETCH(int, op);
    QFETCH(bool, whileAdding);
    QFETCH(QString, named);
    QFETCH(QByteArrayList, afterwards);

    ThreeFiles files;
    const QString second = files.paths.at(1);
    FaultyFileOps ops;
    ops.failErrno = ENOSPC;
    // The two folder-wide steps fail whatever path they are given, since it names no single file.
    // The others fail just for the second file, so the first has already passed that step and the
    // third has not.
    ops.failIf = [op, second](Op step, const QString& path) {
        if (int(step) != op) {
            return false;
        }
        return step == Op::SyncFileSystem || step == Op::SyncFolder || FaultyFileOps::concerns(path, second);
    };
    QString error;
    {
        AtomicBatch batch(ops);
        // In the rows that fail while adding, addAll must return false and the commit is left out;
        // in the others every add must succeed first.
        QCOMPARE(files.addAll(batch, &error), !whileAdding);
        if (!whileAdding) {
            QCOMPARE(batch.commit(&error), AtomicBatch::Result::Failed);
        }
        // A failed batch holds nothing any more, even when the failure came in add with the first
        // file already prepared.
        QCOMPARE(batch.pending(), 0);
    }
    const QString reason = qt_error_string(ENOSPC);
    if (named == QLatin1String("file")) {
        QCOMPARE(error, QStringLiteral("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(second), reason));
    } else {
        // The closing quote is left out of the prefix, so the message may name the folder itself
        // or the content folder below it.
        QVERIFY2(error.startsWith(QStringLiteral("Could not save the files in \"%1").arg(files.dir.path())),
                 qPrintable(error));
        QVERIFY2(error.endsWith(reason), qPrintable(error));
    }
    QCOMPARE(files.contents(), afterwards);
    QCOMPARE(temporariesIn(files.dir.path()), QStringList());
}

void TestAtomicBatch::stopLeavesTheOldFiles_data()
{
    QTest::addColumn<int>("stopAt"); // the step during which the stop comes; -1: before the commit
    QTest::addColumn<bool>("commits");

    QTest::newRow("before the commit") << -1 << true;
    QTest::newRow("during the flush") << int(Op::SyncFileSystem) << true;
    // Here the token is cancelled but never handed to the batch; the batch's destructor alone has
    // to clear the temporaries.
    QTest::newRow("never committed") << -1 << false;
}

void TestAtomicBatch::stopLeavesTheOldFiles()
{
    QFETCH(int, stopAt);
    QFETCH(bool, commits);

    ThreeFiles files;
    CancelToken stop;
    FaultyFileOps ops;
    // The stop arrives as the flush begins, and the flush itself still succeeds. The commit
    // therefore has to look at the token again between the flush and the first rename.
    ops.beforeStep = [&stop, stopAt](Op step, const QString&) {
        if (int(step) == stopAt) {
            stop.cancel();
        }
    };
    {
        AtomicBatch batch(ops);
        QVERIFY(files.addAll(batch, nullptr));
        // Shows that there were three temporaries to remove; without this the empty lists checked
        // later would prove nothing.
        QCOMPARE(temporariesIn(files.dir.path()).size(), 3);
        if (stopAt < 0) {
            stop.cancel();
        }
        if (commits) {
            QString error;
            QCOMPARE(batch.commit(&error, &stop), AtomicBatch::Result::Stopped);
            QCOMPARE(batch.renamed(), 0);
            // Checked while the batch still lives, so it is the stopped commit that cleans up, not
            // the destructor.
            QCOMPARE(temporariesIn(files.dir.path()), QStringList());
        }
    }
    QCOMPARE(files.contents(), kOld);
    QCOMPARE(temporariesIn(files.dir.path()), QStringList());
    // Equal contents alone would not show that no rename was attempted.
    QCOMPARE(ops.log.filter(QStringLiteral("rename ")), QStringList());
}

QTEST_GUILESS_MAIN(TestAtomicBatch)
#include "tst_atomicbatch.moc"
