#include "core/files/FileMover.h"
#include "core/files/FileTransfer.h"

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
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry.toUtf8());
    }
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A transfer whose renames always fail, as they do between two file systems,
// and whose copies or removals can be made to fail for chosen paths.
class StubbornTransfer : public FileTransfer
{
public:
    int renames = 0;
    QString refuseCopiesInto; // copies whose target lies under this folder fail
    QString refuseRemoving; // this path cannot be removed

    bool renameEntry(const QString&, const QString&) override
    {
        ++renames;
        return false;
    }
    FileErrorCode copyVerified(const QString& from, const QString& to) override
    {
        if (!refuseCopiesInto.isEmpty() && to.startsWith(refuseCopiesInto)) {
            return FileErrorCode::AccessDenied;
        }
        return FileTransfer::copyVerified(from, to);
    }
    bool removeEntry(const QString& path) override { return path != refuseRemoving && FileTransfer::removeEntry(path); }
};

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
    void leftOverInTemporaryFolderIsReplaced();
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

    const QString notFound
        = QStringLiteral("Error: File not found. occurred when copying the original file to the temporary folder.");
    const QString noDestination = QStringLiteral(
        "Error: Destination does not exist. occurred when moving the file from the temporary folder to the "
        "destination folder (%ROOT%/%1).");

    // clang-format off
    QTest::newRow("move file")
        << QStringList{"src/plan.pdf", "dest/"} << "src/plan.pdf" << "dest" << true << true << "plan.pdf" << false;
    QTest::newRow("copy file")
        << QStringList{"src/plan.pdf", "dest/"} << "src/plan.pdf" << "dest" << false << true << "plan.pdf" << true;
    QTest::newRow("move onto name clash")
        << QStringList{"src/plan.pdf", "dest/plan.pdf"} << "src/plan.pdf" << "dest" << true << true << "plan 1.pdf"
        << false;
    QTest::newRow("copy onto two clashes")
        << QStringList{"src/plan.pdf", "dest/plan.pdf", "dest/plan 1.pdf"} << "src/plan.pdf" << "dest" << false
        << true << "plan 2.pdf" << true;
    QTest::newRow("clash without extension")
        << QStringList{"src/README", "dest/README"} << "src/README" << "dest" << true << true << "README 1" << false;
    QTest::newRow("apostrophe and blanks")
        << QStringList{"src/Bob's plan v2.pdf", "dest/"} << "src/Bob's plan v2.pdf" << "dest" << true << true
        << "Bob's plan v2.pdf" << false;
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
    QTest::newRow("move folder onto clash")
        << QStringList{"src/Docs/a.txt", "dest/Docs/"} << "src/Docs" << "dest" << true << true << "Docs 1" << false;
    QTest::newRow("missing source")
        << QStringList{"dest/"} << "src/plan.pdf" << "dest" << true << false << notFound << false;
    QTest::newRow("missing destination")
        << QStringList{"src/plan.pdf"} << "src/plan.pdf" << "nowhere" << true << false << noDestination.arg("nowhere")
        << true;
    QTest::newRow("destination is a file")
        << QStringList{"src/plan.pdf", "dest/other.txt"} << "src/plan.pdf" << "dest/other.txt" << true << false
        << noDestination.arg("dest/other.txt") << true;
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
    const bool sourceIsFolder = QFileInfo(sourcePath).isDir();

    FileMover mover(root.filePath(QStringLiteral("Temporary Items")));
    const FileResult answer = mover.MoveCopyFile(sourcePath, destinationPath, move);

    QCOMPARE(answer.ok, ok);
    // A success has no error text and a failure no name.
    QCOMPARE(ok ? answer.error : answer.name, QString());
    QCOMPARE(ok ? answer.name : answer.error, QString(result).replace(QStringLiteral("%ROOT%"), root.path()));
    QCOMPARE(QFileInfo::exists(sourcePath), sourceStays);
    if (!answer.ok) {
        return;
    }
    const QString arrived = QDir(destinationPath).filePath(answer.name);
    if (sourceIsFolder) {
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
    makeTree(root.path(), { "src/plan.pdf", "src/Docs/a.txt", "src/Docs/sub/b.txt", "dest/plan.pdf" });
    StubbornTransfer transfer;
    FileMover mover(root.filePath(QStringLiteral("tmp")), &transfer);

    const FileResult answer = mover.MoveCopyFile(root.filePath(source), root.filePath("dest"), true);

    QVERIFY(transfer.renames > 0);
    QVERIFY2(answer.ok, qPrintable(answer.error));
    QVERIFY(!QFileInfo::exists(root.filePath(source)));
    const QString arrived = root.filePath("dest/" + answer.name);
    if (source.endsWith("Docs")) {
        QCOMPARE(answer.name, QStringLiteral("Docs"));
        QCOMPARE(contentOf(arrived + "/sub/b.txt"), QByteArray("src/Docs/sub/b.txt"));
    } else {
        QCOMPARE(answer.name, QStringLiteral("plan 1.pdf"));
        QCOMPARE(contentOf(arrived), QByteArray("src/plan.pdf"));
        QCOMPARE(contentOf(root.filePath("dest/plan.pdf")), QByteArray("dest/plan.pdf"));
    }
}

void TestFileMover::failuresKeepSource_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("refuseDestination");
    QTest::addColumn<bool>("refuseRemovingSource");
    QTest::addColumn<QString>("result"); // %ROOT% stands for the test folder
    QTest::addColumn<bool>("copyArrives");
    const QString refused = QStringLiteral(
        "Error: Access denied. occurred when moving the file from the temporary folder to the destination folder "
        "(%ROOT%/dest).");
    const QString inUse
        = QStringLiteral("Error: File in use occurred when trying to delete the file  (%ROOT%/src/%1).");
    // clang-format off
    QTest::newRow("destination refuses the copy")  << "plan.pdf"      << true  << false << refused << false;
    QTest::newRow("source cannot be removed")      << "plan.pdf"      << false << true  << inUse.arg("plan.pdf") << true;
    QTest::newRow("refused, named like an error")  << "Error log.txt" << true  << false << refused << false;
    QTest::newRow("in use, named like an error")   << "Error log.txt" << false << true
                                                   << inUse.arg("Error log.txt") << true;
    // clang-format on
}

void TestFileMover::failuresKeepSource()
{
    QFETCH(QString, file);
    QFETCH(bool, refuseDestination);
    QFETCH(bool, refuseRemovingSource);
    QFETCH(QString, result);
    QFETCH(bool, copyArrives);
    QTemporaryDir root;
    const QString source = QStringLiteral("src/") + file;
    makeTree(root.path(), { source, "dest/" });
    StubbornTransfer transfer;
    transfer.refuseCopiesInto = refuseDestination ? root.filePath("dest") : QString();
    transfer.refuseRemoving = refuseRemovingSource ? root.filePath(source) : QString();
    FileMover mover(root.filePath(QStringLiteral("tmp")), &transfer);

    const FileResult answer = mover.MoveCopyFile(root.filePath(source), root.filePath("dest"), true);

    QVERIFY(!answer.ok);
    QCOMPARE(answer.name, QString());
    QCOMPARE(answer.error, result.replace(QStringLiteral("%ROOT%"), root.path()));
    QCOMPARE(contentOf(root.filePath(source)), source.toUtf8());
    QCOMPARE(QFileInfo::exists(root.filePath("dest/" + file)), copyArrives);
    QVERIFY(QDir(root.filePath("tmp")).isEmpty());
}

void TestFileMover::leftOverInTemporaryFolderIsReplaced()
{
    QTemporaryDir root;
    makeTree(root.path(), { "src/plan.pdf", "dest/", "tmp/plan.pdf" });
    FileMover mover(root.filePath(QStringLiteral("tmp")));

    const FileResult answer = mover.MoveCopyFile(root.filePath("src/plan.pdf"), root.filePath("dest"), false);
    QVERIFY(answer.ok);
    QCOMPARE(answer.name, QStringLiteral("plan.pdf"));
    QCOMPARE(contentOf(root.filePath("dest/plan.pdf")), QByteArray("src/plan.pdf"));
    QVERIFY(!QFileInfo::exists(root.filePath("tmp/plan.pdf")));
}

QTEST_GUILESS_MAIN(TestFileMover)
#include "tst_filemover.moc"
