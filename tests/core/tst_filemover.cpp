/*
 * Runs FileMover::MoveCopyFile on real folder trees and compares the returned FileResult with what
 * is then on disk. Plain FileOps serve the ordinary cases; FaultyFileOps make a chosen operation
 * fail, either by a rule in failIf or by its number in failAt. Each file made by makeTree contains
 * its own relative path, so its content tells where it came from after a move or a rename. The
 * failure tests take a snapshot of the source first and demand that the item ends up whole in one
 * place, with the temporary folder left empty.
 */
#include "core/files/FileOps.h"
#include "core/files/FileMover.h"
#include "support/FaultyFileOps.h"
#include "support/TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes files ("a/b.txt", content is the path) and folders ("a/") under root.
void makeTree(const QString& root, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const QString path = QDir(root).filePath(entry);
        if (entry.endsWith(QLatin1Char('/'))) {
            // QVERIFY returns from the function it stands in, which here is only this helper. The
            // failure is recorded, but the calling test goes on with an incomplete tree.
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // Parent folders are made on the way, so "src/Docs/sub/b.txt" needs no entries for the
        // folders above it.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry.toUtf8());
    }
}

QByteArray contentOf(const QString& path)
{
    // A file that can't be opened gives a text that no tree entry uses, so it can't be mistaken
    // for an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Renames out of the source's folder fail, as they do between two file
// systems, while renames inside the test folder (from the temporary folder
// into the destination) go through. The seam sees a rename's target only, so
// the rule goes by order: the first rename is the one straight into place.
std::function<bool(FaultyFileOps::Op, const QString&)> firstRenameFails()
{
    // The counter lives inside the returned function, so each call of firstRenameFails starts
    // again at zero. The operation is tested before the counter is raised: syncs or removals in
    // between do not count, the first rename gives true and the second false.
    return [renames = 0](FaultyFileOps::Op op, const QString&) mutable {
        return op == FaultyFileOps::Op::Rename && ++renames == 1;
    };
}

} // namespace

class TestFileMover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moveCopy_data();
    void moveCopy();
    void crossDeviceMoveCopiesThenRemoves_data();
    void crossDeviceMoveCopiesThenRemoves();
    void failuresKeepSource_data();
    void failuresKeepSource();
    void faultAtEveryStep_data();
    void faultAtEveryStep();
    void leftOverInTemporaryFolderIsReplaced();

private:
    // The real operations, for the tests in which nothing is made to fail. The other tests create
    // their own FaultyFileOps, whose log and count belong to a single run.
    FileOps m_files;
};

void TestFileMover::moveCopy_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result"); // the name, or the error; %ROOT% stands for the test folder
    QTest::addColumn<bool>("sourceStays");

    // The expected texts are written out in full, odd punctuation included, because the test
    // compares the whole message.
    const QString notFound
        = QStringLiteral("Error: File not found. occurred when copying the original file to the temporary folder.");
    // Only %1 is filled by arg(), as %ROOT% has no digit after its percent sign. The root is put
    // in later, since the temporary folder does not exist yet when the rows are built.
    const QString noDestination = QStringLiteral(
        "Error: Destination does not exist. occurred when moving the file from the temporary folder to the "
        "destination folder (%ROOT%/%1).");

    // clang-format off
    QTest::newRow("move file")
        << QStringList{"src/plan.pdf", "dest/"} << "src/plan.pdf" << "dest" << true << true << "plan.pdf" << false;
    QTest::newRow("copy file")
        << QStringList{"src/plan.pdf", "dest/"} << "src/plan.pdf" << "dest" << false << true << "plan.pdf" << true;
    // On a clash the number goes before the extension: plan.pdf becomes plan 1.pdf, and the file
    // already there keeps its name.
    QTest::newRow("move onto name clash")
        << QStringList{"src/plan.pdf", "dest/plan.pdf"} << "src/plan.pdf" << "dest" << true << true << "plan 1.pdf"
        << false;
    // With plan.pdf and plan 1.pdf taken, the next free number is 2.
    QTest::newRow("copy onto two clashes")
        << QStringList{"src/plan.pdf", "dest/plan.pdf", "dest/plan 1.pdf"} << "src/plan.pdf" << "dest" << false
        << true << "plan 2.pdf" << true;
    // Without an extension the number goes at the end of the name.
    QTest::newRow("clash without extension")
        << QStringList{"src/README", "dest/README"} << "src/README" << "dest" << true << true << "README 1" << false;
    QTest::newRow("apostrophe and blanks")
        << QStringList{"src/Bob's plan v2.pdf", "dest/"} << "src/Bob's plan v2.pdf" << "dest" << true << true
        << "Bob's plan v2.pdf" << false;
    // The names in this row and the next two begin like an error message. They make sure that
    // success is read from the ok flag and not guessed from the text.
    QTest::newRow("move file named like an error")
        << QStringList{"src/Error log.txt", "dest/"} << "src/Error log.txt" << "dest" << true << true
        << "Error log.txt" << false;
    QTest::newRow("copy file named Error")
        << QStringList{"src/Error", "dest/"} << "src/Error" << "dest" << false << true << "Error" << true;
    QTest::newRow("move error-like name onto clash")
        << QStringList{"src/Error: x", "dest/Error: x"} << "src/Error: x" << "dest" << true << true << "Error: x 1"
        << false;
    QTest::newRow("copy folder")
        << QStringList{"src/Docs/a.txt", "src/Docs/sub/b.txt", "dest/"} << "src/Docs" << "dest" << false << true
        << "Docs" << true;
    // A folder of the same name is not merged into, even when it is empty; the arriving one is
    // renamed to Docs 1.
    QTest::newRow("move folder onto clash")
        << QStringList{"src/Docs/a.txt", "dest/Docs/"} << "src/Docs" << "dest" << true << true << "Docs 1" << false;
    // The last column is false because the source never existed, not because it was moved away.
    QTest::newRow("missing source")
        << QStringList{"dest/"} << "src/plan.pdf" << "dest" << true << false << notFound << false;
    // A move that finds no destination has to leave the source in place.
    QTest::newRow("missing destination")
        << QStringList{"src/plan.pdf"} << "src/plan.pdf" << "nowhere" << true << false << noDestination.arg("nowhere")
        << true;
    // An existing path is not enough: a destination that is a file is reported like one that is
    // missing.
    QTest::newRow("destination is a file")
        << QStringList{"src/plan.pdf", "dest/other.txt"} << "src/plan.pdf" << "dest/other.txt" << true << false
        << noDestination.arg("dest/other.txt") << true;
    // Folders have a message of their own, which names both paths and gives no reason from the
    // system.
    QTest::newRow("folder to missing destination")
        << QStringList{"src/Docs/a.txt"} << "src/Docs" << "nowhere" << false << false
        << "Error trying to copy %ROOT%/src/Docs to %ROOT%/nowhere and renaming it Docs using the Finder" << true;
    // clang-format on
}

void TestFileMover::moveCopy()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(bool, move);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    QFETCH(bool, sourceStays);

    QTemporaryDir root;
    makeTree(root.path(), tree);
    const QString sourcePath = root.filePath(source);
    const QString destinationPath = root.filePath(destination);
    // Has to be asked before the call, because after a successful move nothing is left at this
    // path to ask about.
    const bool sourceIsFolder = QFileInfo(sourcePath).isDir();

    FileMover mover(m_files, root.filePath(QStringLiteral("Temporary Items")));
    const FileResult answer = mover.MoveCopyFile(sourcePath, destinationPath, move);

    QCOMPARE(answer.ok, ok);
    // A success has no error text and a failure no name.
    QCOMPARE(ok ? answer.error : answer.name, QString());
    // replace() changes the string it is called on, so it works on a copy of the fetched value.
    QCOMPARE(ok ? answer.name : answer.error, QString(result).replace(QStringLiteral("%ROOT%"), root.path()));
    QCOMPARE(QFileInfo::exists(sourcePath), sourceStays);
    // The remaining checks need the name of the arrived item, which is empty after a failure.
    if (!answer.ok) {
        return;
    }
    // Built from the returned name and not from the source's, since the two differ after a clash.
    const QString arrived = QDir(destinationPath).filePath(answer.name);
    if (sourceIsFolder) {
        // The folder rows all hold an a.txt directly inside Docs, so one file is enough to show
        // that the content came along.
        QCOMPARE(contentOf(QDir(arrived).filePath("a.txt")), QByteArray("src/Docs/a.txt"));
    } else {
        QCOMPARE(contentOf(arrived), source.toUtf8());
    }
    // Nothing is left behind on the way.
    QVERIFY(QDir(root.filePath(QStringLiteral("Temporary Items"))).isEmpty());
}

void TestFileMover::crossDeviceMoveCopiesThenRemoves_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("file") << "src/plan.pdf";
    QTest::newRow("folder") << "src/Docs";
}

void TestFileMover::crossDeviceMoveCopiesThenRemoves()
{
    QFETCH(QString, source);
    QTemporaryDir root;
    // The destination already holds a plan.pdf but no Docs, so the file meets a clash on this
    // route while the folder keeps its name.
    makeTree(root.path(), { "src/plan.pdf", "src/Docs/a.txt", "src/Docs/sub/b.txt", "dest/plan.pdf" });
    FaultyFileOps ops;
    // EXDEV is what the system reports for a rename between two file systems. It is the case in
    // which a move has to be done as a copy followed by a removal.
    ops.failErrno = EXDEV;
    ops.failIf = firstRenameFails();
    FileMover mover(ops, root.filePath(QStringLiteral("tmp")));

    const FileResult answer = mover.MoveCopyFile(root.filePath(source), root.filePath("dest"), true);

    // Proves that the copying route was taken. Had a plain rename gone through, the checks below
    // would pass without testing it.
    QVERIFY(ops.log.filter(QStringLiteral("createNew ")).size() > 0); // it copied
    QVERIFY2(answer.ok, qPrintable(answer.error));
    QVERIFY(!QFileInfo::exists(root.filePath(source)));
    const QString arrived = root.filePath("dest/" + answer.name);
    if (source.endsWith("Docs")) {
        QCOMPARE(answer.name, QStringLiteral("Docs"));
        // The file in the subfolder shows that the copy went down the whole tree.
        QCOMPARE(contentOf(arrived + "/sub/b.txt"), QByteArray("src/Docs/sub/b.txt"));
    } else {
        QCOMPARE(answer.name, QStringLiteral("plan 1.pdf"));
        QCOMPARE(contentOf(arrived), QByteArray("src/plan.pdf"));
        // The file that was there first must keep its own content.
        QCOMPARE(contentOf(root.filePath("dest/plan.pdf")), QByteArray("dest/plan.pdf"));
    }
}

void TestFileMover::failuresKeepSource_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("failErrno");
    QTest::addColumn<QString>("refused"); // "write into dest", "remove source", "sync file", "sync dest"
    QTest::addColumn<QString>("result"); // %ROOT% stands for the test folder
    const QString placing = QStringLiteral(
        "Error: %1 occurred when moving the file from the temporary folder to the destination folder (%ROOT%/dest).");
    // The two blanks before the bracket belong to the expected text. %1 takes the reason and %2
    // the name of the item.
    const QString deleting = QStringLiteral("Error: %1 occurred when trying to delete the file  (%ROOT%/src/%2).");
    const QString copying
        = QStringLiteral("Error: %1 occurred when copying the original file to the temporary folder.");
    // One fixed text serves all folder rows, whichever step failed, while the file rows name both
    // step and reason.
    const QString folder
        = QStringLiteral("Error trying to copy %ROOT%/src/Docs to %ROOT%/dest and renaming it Docs using the Finder");
    const QString noSpace = QStringLiteral("No space left on device");
    // clang-format off
    QTest::newRow("destination refuses the copy")  << "plan.pdf"      << EACCES << "write into dest"
                                                   << placing.arg("Access denied.");
    // By the time the source has to be removed, the copy has already been made. The move still
    // counts as failed, so that copy has to be withdrawn again.
    QTest::newRow("source cannot be removed")      << "plan.pdf"      << EBUSY  << "remove source"
                                                   << deleting.arg("File in use", "plan.pdf");
    QTest::newRow("refused, named like an error")  << "Error log.txt" << EACCES << "write into dest"
                                                   << placing.arg("Access denied.");
    QTest::newRow("in use, named like an error")   << "Error log.txt" << EBUSY  << "remove source"
                                                   << deleting.arg("File in use", "Error log.txt");
    QTest::newRow("copy cannot be synced")         << "plan.pdf"      << ENOSPC << "sync file"
                                                   << copying.arg(noSpace);
    // Here the item has reached the destination, but the folder's new entry can't be made durable,
    // and that alone makes the move fail.
    QTest::newRow("destination cannot be synced")  << "plan.pdf"      << ENOSPC << "sync dest"
                                                   << placing.arg(noSpace);
    QTest::newRow("failing disk, named Error")     << "Error"         << EIO    << "sync file"
                                                   << copying.arg("Input/output error");
    // The folder rows repeat the removal and both sync faults, since a tree is removed by an
    // operation of its own.
    QTest::newRow("folder source cannot be removed") << "Docs"        << EBUSY  << "remove source" << folder;
    QTest::newRow("folder copy cannot be synced")  << "Docs"          << ENOSPC << "sync file"     << folder;
    QTest::newRow("folder destination not synced") << "Docs"          << ENOSPC << "sync dest"     << folder;
    // clang-format on
}

// A move that fails at any of these steps leaves the user's item where it
// was, whole, nothing of it in the destination or the temporary folder, and
// one message with the system's reason.
void TestFileMover::failuresKeepSource()
{
    QFETCH(QString, item);
    QFETCH(int, failErrno);
    QFETCH(QString, refused);
    QFETCH(QString, result);
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("src/") + item);
    const bool folder = item == QLatin1String("Docs");
    // Docs gets files on two levels, so a tree left half copied or half removed shows up in the
    // snapshot. For a single file the Docs entry is just a bystander.
    makeTree(root.path(), { folder ? "src/Docs/a.txt" : "src/" + item, "src/Docs/sub/b.txt", "dest/" });
    // Taken before the call, as the measure for "whole" afterwards.
    const QMap<QString, QByteArray> before = treeSnapshot(source);
    const QString dest = root.filePath(QStringLiteral("dest"));
    FaultyFileOps ops;
    ops.failErrno = failErrno;
    // The rename counter is captured by value and changes between calls, which is why the lambda
    // is mutable. The other names are captured by reference and outlive the mover.
    ops.failIf = [&, crossDevice = firstRenameFails()](FaultyFileOps::Op op, const QString& path) mutable {
        using Op = FaultyFileOps::Op;
        // Refuses each operation whose path begins with the destination, so neither the direct
        // rename nor a later attempt from the temporary folder can get in.
        if (refused == QLatin1String("write into dest")) {
            return path.startsWith(dest);
        }
        if (refused == QLatin1String("remove source")) {
            // The cross-device rule stands on the left so that it sees each operation and its
            // count stays right. It forces the copying route, without which the source would be
            // renamed and never removed. Files go by Remove and folders by RemoveTree.
            return crossDevice(op, path) || ((op == Op::Remove || op == Op::RemoveTree) && path == source);
        }
        if (refused == QLatin1String("sync file")) {
            // Refuses the sync of copied content, so the copy may not be relied on and the source
            // has to stay.
            return crossDevice(op, path) || op == Op::Sync;
        }
        // No rename is refused in this case. The item can go straight into place, and the failing
        // sync then obliges the mover to bring it back to the source folder.
        return op == Op::SyncFolder && path == dest;
    };
    FileMover mover(ops, root.filePath(QStringLiteral("tmp")));

    const FileResult answer = mover.MoveCopyFile(source, dest, true);

    QVERIFY(!answer.ok);
    QCOMPARE(answer.name, QString());
    QCOMPARE(answer.error, result.replace(QStringLiteral("%ROOT%"), root.path()));
    QCOMPARE(treeSnapshot(source), before);
    // The extra brackets keep the comma of the template arguments from being read as one that
    // separates macro arguments.
    QCOMPARE(treeSnapshot(dest), (QMap<QString, QByteArray>()));
    QCOMPARE(treeSnapshot(root.filePath("tmp")), (QMap<QString, QByteArray>()));
}

void TestFileMover::faultAtEveryStep_data()
{
    // The rows cover file and folder, copy and move, and for moves both the direct rename and the
    // copying route. A copy leaves its source alone, so it has no row for another disk.
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("acrossFileSystems");
    // clang-format off
    QTest::newRow("copy file")                   << "plan.pdf"      << false << false;
    QTest::newRow("move file")                   << "plan.pdf"      << true  << false;
    QTest::newRow("move file, other disk")       << "plan.pdf"      << true  << true;
    QTest::newRow("move Error log, other disk")  << "Error log.txt" << true  << true;
    QTest::newRow("copy folder")                 << "Docs"          << false << false;
    QTest::newRow("move folder")                 << "Docs"          << true  << false;
    QTest::newRow("move folder, other disk")     << "Docs"          << true  << true;
    // clang-format on
}

// Whichever file operation fails, the item is either wholly in place (and,
// for a move, gone from where it was) or wholly where it was with nothing of
// it in the destination, and a failure says why.
void TestFileMover::faultAtEveryStep()
{
    QFETCH(QString, item);
    QFETCH(bool, move);
    QFETCH(bool, acrossFileSystems);
    int k = 1;
    // Each round builds a fresh tree and lets operation number k fail. If a clean run takes 5
    // operations, rounds 1 to 5 each meet a fault; round 6 counts only 5 and ends the loop. No
    // number of steps is written down, so the test follows the mover when its steps change.
    for (;; ++k) {
        QTemporaryDir root;
        const QString source = root.filePath(QStringLiteral("src/") + item);
        makeTree(root.path(), { "src/plan.pdf", "src/Error log.txt", "src/Docs/a.txt", "src/Docs/sub/b.txt", "dest/" });
        // The target is relative to the link's own folder, which holds no a.txt, so the link
        // points nowhere. A copy that tried to open it for its content would fail.
        QVERIFY(QFile::link(QStringLiteral("a.txt"), root.filePath(QStringLiteral("src/Docs/sub/link"))));
        const QMap<QString, QByteArray> before = treeSnapshot(source);
        const QString dest = root.filePath(QStringLiteral("dest"));
        // Declared outside the block so that they outlive the mover and its operations, which are
        // gone before the disk is inspected.
        FileResult answer;
        int steps = 0;
        {
            FaultyFileOps ops;
            ops.failAt = k;
            ops.failErrno = ENOSPC;
            // Both faults act together here: the first rename fails in each round, and operation k
            // fails as well.
            if (acrossFileSystems) {
                ops.failIf = firstRenameFails();
            }
            FileMover mover(ops, root.filePath(QStringLiteral("tmp")));
            answer = mover.MoveCopyFile(source, dest, move);
            steps = ops.count;
        }
        const QString at = QStringLiteral("fault at step %1").arg(k);
        // Holds for success and failure alike, so it is checked before the two are told apart.
        QVERIFY2(treeSnapshot(root.filePath("tmp")).isEmpty(), qPrintable(at));
        // A fault need not end in a failed move. The test therefore goes by what the mover
        // reported and checks that the disk agrees with it.
        if (answer.ok) {
            QVERIFY2(treeSnapshot(QDir(dest).filePath(answer.name)) == before, qPrintable(at));
            // After a move the source must be gone (false != true), after a copy it must still be
            // there (true != false).
            QVERIFY2(QFileInfo::exists(source) != move, qPrintable(at));
        } else {
            QVERIFY2(treeSnapshot(source) == before, qPrintable(at));
            QVERIFY2(treeSnapshot(dest).isEmpty(), qPrintable(at));
            QVERIFY2(!answer.error.isEmpty(), qPrintable(at));
            // The folder message carries no reason from the system, so for Docs it only has to be
            // non-empty.
            if (item != QLatin1String("Docs")) {
                QVERIFY2(answer.error.contains(QLatin1String("No space left on device")), qPrintable(answer.error));
            }
        }
        if (steps < k) {
            // The fault came after the last step: this run went through untouched.
            QVERIFY2(answer.ok, qPrintable(answer.error));
            break;
        }
    }
    // Guards against a loop that ends too soon. Leaving it with k at 3 or more means that at least
    // rounds 1 and 2 had their fault.
    QVERIFY(k > 2); // the rename and the sync at least each had their fault
}

void TestFileMover::leftOverInTemporaryFolderIsReplaced()
{
    QTemporaryDir root;
    // The file in tmp has the name of the one to be copied but other content, as an interrupted
    // run could leave it.
    makeTree(root.path(), { "src/plan.pdf", "dest/", "tmp/plan.pdf" });
    FileMover mover(m_files, root.filePath(QStringLiteral("tmp")));

    const FileResult answer = mover.MoveCopyFile(root.filePath("src/plan.pdf"), root.filePath("dest"), false);
    QVERIFY(answer.ok);
    // Only names in the destination count as a clash; the left-over must not turn the result into
    // plan 1.pdf.
    QCOMPARE(answer.name, QStringLiteral("plan.pdf"));
    // The content tells the two apart: "tmp/plan.pdf" here would mean that the left-over had been
    // delivered in place of the source.
    QCOMPARE(contentOf(root.filePath("dest/plan.pdf")), QByteArray("src/plan.pdf"));
    QVERIFY(!QFileInfo::exists(root.filePath("tmp/plan.pdf")));
}

QTEST_GUILESS_MAIN(TestFileMover)
#include "tst_filemover.moc"
