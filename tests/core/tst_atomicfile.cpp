/*
 * Tests the replacement of a single file, by writeAtomically, by its checked form and by
 * StreamedAtomicWrite: the bytes go to a hidden temporary beside the target, which is then renamed
 * over it. A failure ahead of the rename must therefore leave the old bytes and no hidden file.
 * FailingOps breaks or garbles one chosen step, while m_files runs the system's own operations.
 * Further tests cover the temporaries' names, by which a later run tells another run's leftovers
 * from its own writes, and the comparison of a file with expected bytes.
 */
#include "core/rebuild/RebuildNoteFiles.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/TemporaryPart.h"
#include "core/files/FileOps.h"
#include "support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// The system's operations, except that one step fails with an error number.
class FailingOps : public FileOps
{
public:
    // The tables carry a step as an int and cast it back. Values start at 0, which leaves -1 free
    // to mean that no step fails.
    enum Step
    {
        Create,
        Write,
        Sync,
        Close,
        Rename,
        SyncFolder,
        StartWriteBack,
        SettleWritten,
        // A write that puts one byte other than it was given and succeeds.
        Garble,
    };

    FailingOps(Step step, int error)
        : m_step(step)
        , m_error(error)
    {
    }

    int createNew(const QString& path, int* error) override
    {
        // Fails the way the real call does, with -1 for the descriptor and the number in *error.
        // No file is created, so the writer has none to remove.
        if (m_step == Create) {
            *error = m_error;
            return -1;
        }
        return FileOps::createNew(path, error);
    }
    int writeAll(int fd, const QByteArray& bytes) override
    {
        // Spoils just the first write that has bytes, by flipping the lowest bit of its middle
        // byte: "<index>" has 7 bytes, so byte 3 changes and "<ineex>" is written. Length and
        // return value are those of a good write, so only a comparison of the bytes can tell.
        if (m_step == Garble && !bytes.isEmpty() && ++m_writes == 1) {
            QByteArray other = bytes;
            other[other.size() / 2] = char(other.at(other.size() / 2) ^ 1);
            return FileOps::writeAll(fd, other);
        }
        // A failing write puts nothing on the disk.
        return m_step == Write ? m_error : FileOps::writeAll(fd, bytes);
    }
    int startWriteBack(int fd, qint64 offset, qint64 length) override
    {
        return m_step == StartWriteBack ? m_error : FileOps::startWriteBack(fd, offset, length);
    }
    int settleWritten(int fd, qint64 offset, qint64 length) override
    {
        return m_step == SettleWritten ? m_error : FileOps::settleWritten(fd, offset, length);
    }
    int sync(int fd) override { return m_step == Sync ? m_error : FileOps::sync(fd); }
    int close(int fd) override
    {
        // The descriptor is really closed before the error is reported, so the failing rows do not
        // leak one each.
        const int closed = FileOps::close(fd);
        return m_step == Close ? m_error : closed;
    }
    int rename(const QString& from, const QString& to) override
    {
        // The rename is not carried out when it is to fail, so the target must still be the old
        // file.
        return m_step == Rename ? m_error : FileOps::rename(from, to);
    }
    int syncFolder(const QString& folderPath) override
    {
        return m_step == SyncFolder ? m_error : FileOps::syncFolder(folderPath);
    }

private:
    Step m_step;
    int m_error;
    // Goes up only under Garble and for a write that has bytes, because the tests ahead of it in
    // writeAll cut the condition short.
    int m_writes = 0;
};

// A file large enough to be written behind, in parts as the rebuild gives them.
QList<QByteArray> largeParts()
{
    QList<QByteArray> parts;
    // The lengths run from 100000 to 100179, 18,016,110 bytes in all. As no two are equal, the
    // ends of the parts fall at shifting places within any fixed block size, and the changing
    // letter shows up parts that are swapped.
    for (int i = 0; i < 180; ++i) {
        parts.append(QByteArray(100000 + i, char('a' + i % 26)));
    }
    return parts;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a text no test writes, so it is not mistaken for an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList hiddenFiles(const QString& folder)
{
    // QDir::Hidden adds hidden files to the ordinary ones and does not select them, so the leading
    // dot is filtered for here.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\.")));
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesWholeFile();
    void failureKeepsOldBytes();
    void failedFlushKeepsOldBytes();
    void failedStepKeepsOldBytes_data();
    void failedStepKeepsOldBytes();
    void keepsPermissions();
    void leftoversAreRecognised_data();
    void leftoversAreRecognised();
    void temporaryNames_data();
    void temporaryNames();
    void rebuildScanReportsLeftovers();
    void readBackComparesBytes_data();
    void readBackComparesBytes();
    void checkedWriteTellsOtherBytes_data();
    void checkedWriteTellsOtherBytes();
    void partsAreWrittenAndReadBackAsOne_data();
    void partsAreWrittenAndReadBackAsOne();
    void streamedWriteEqualsTheWholeList_data();
    void streamedWriteEqualsTheWholeList();
    void streamedWriteFailureKeepsOldBytes_data();
    void streamedWriteFailureKeepsOldBytes();

private:
    FileOps m_files;
};

void TestAtomicFile::replacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.xml"));
    QString error;
    QVERIFY(writeAtomically(m_files, path, "first", &error));
    // The first call creates the file and the second replaces it, so both cases pass through the
    // same function.
    QVERIFY(writeAtomically(m_files, path, "second", &error));
    QCOMPARE(bytesOf(path), QByteArray("second"));
    QVERIFY(hiddenFiles(dir.path()).isEmpty());
}

void TestAtomicFile::failureKeepsOldBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.xml"));
    QVERIFY(writeAtomically(m_files, path, "old", nullptr));
    QString error;
    // note.xml is a file, so nothing can be created below it and the write fails before any
    // rename.
    QVERIFY(!writeAtomically(m_files, path + QStringLiteral("/inside"), "new", &error));
    QVERIFY(error.contains(QStringLiteral("Could not save")));
    QCOMPARE(bytesOf(path), QByteArray("old"));
}

void TestAtomicFile::failedFlushKeepsOldBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.xml"));
    QVERIFY(writeAtomically(m_files, path, "old", nullptr));
    QString error;
    bool written = false;
    {
        // The limit object ends with this block, ahead of the checks, so reading the file back and
        // reporting a failure happen without it. The write goes through the real operations here,
        // not through FailingOps.
        const FileSizeLimit limit;
        written = writeAtomically(m_files, path, QByteArray(2000, 'n'), &error);
    }
    QVERIFY(!written);
    QVERIFY(error.contains(QStringLiteral("Could not save")));
    QCOMPARE(bytesOf(path), QByteArray("old"));
    QVERIFY(hiddenFiles(dir.path()).isEmpty());
}

void TestAtomicFile::failedStepKeepsOldBytes_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("afterwards");
    QTest::addColumn<bool>("large"); // written behind

    // The C library's English texts for ENOSPC and EIO as Linux words them; in another language
    // the messages would not match.
    const QString full = QStringLiteral("No space left on device");
    const QString io = QStringLiteral("Input/output error");
    // clang-format off
    QTest::newRow("create, full disk") << int(FailingOps::Create) << ENOSPC << full << QByteArray("old") << false;
    QTest::newRow("write, full disk") << int(FailingOps::Write) << ENOSPC << full << QByteArray("old") << false;
    // A full disk can show up as late as the sync, since a file system may accept a write into
    // memory and allocate the blocks afterwards.
    QTest::newRow("sync, full disk") << int(FailingOps::Sync) << ENOSPC << full << QByteArray("old") << false;
    QTest::newRow("sync, failing disk") << int(FailingOps::Sync) << EIO << io << QByteArray("old") << false;
    QTest::newRow("close, failing disk") << int(FailingOps::Close) << EIO << io << QByteArray("old") << false;
    QTest::newRow("rename, failing disk") << int(FailingOps::Rename) << EIO << io << QByteArray("old") << false;
    // The new bytes are in place, but a power cut could still undo the rename.
    QTest::newRow("folder sync, failing disk") << int(FailingOps::SyncFolder) << EIO << io << QByteArray("new") << false;
    QTest::newRow("large, write, full disk") << int(FailingOps::Write) << ENOSPC << full << QByteArray("old") << true;
    // Write-back is started and settled for a file that is written behind, so these two steps are
    // broken with the large parts.
    QTest::newRow("large, write-back started, full disk")
        << int(FailingOps::StartWriteBack) << ENOSPC << full << QByteArray("old") << true;
    // The disk's error reaches the write here, not the sync that follows.
    QTest::newRow("large, written part settled, failing disk")
        << int(FailingOps::SettleWritten) << EIO << io << QByteArray("old") << true;
    QTest::newRow("large, sync, failing disk") << int(FailingOps::Sync) << EIO << io << QByteArray("old") << true;
    // clang-format on
}

void TestAtomicFile::failedStepKeepsOldBytes()
{
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(QByteArray, afterwards);
    QFETCH(bool, large);

    const QList<QByteArray> parts = large ? largeParts() : QList<QByteArray> { "new" };
    // "new" in the table stands for all the parts joined, which for a large row is 18,016,110
    // bytes and not that word.
    const QByteArray expected = afterwards == "new" ? parts.join() : afterwards;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.xml"));
    QVERIFY(writeAtomically(m_files, path, "old", nullptr));
    FailingOps ops(FailingOps::Step(step), error);
    // The message has to name the target the user knows, not the hidden temporary that the failing
    // step was working on.
    const QString failed = QStringLiteral("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
    QString message;
    // False does not mean that the old bytes are still there: in the folder sync row the rename
    // has already happened, and the call fails all the same.
    QVERIFY(!writeAtomically(ops, path, parts, &message));
    QCOMPARE(message, failed);
    QCOMPARE(bytesOf(path), expected);
    QVERIFY2(hiddenFiles(dir.path()).isEmpty(), qPrintable(hiddenFiles(dir.path()).join(u',')));

    // The same with the check as it writes.
    QVERIFY(writeAtomically(m_files, path, "old", nullptr));
    // Cleared so that the text of the first call cannot pass for that of the second.
    message.clear();
    // The failure is reported as NotWritten even where the new bytes are in place, so that result
    // too says nothing certain about the file's contents.
    QCOMPARE(writeAtomicallyChecked(ops, path, parts, &message), CheckedWrite::NotWritten);
    QCOMPARE(message, failed);
    QCOMPARE(bytesOf(path), expected);
    QVERIFY(hiddenFiles(dir.path()).isEmpty());
}

void TestAtomicFile::keepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.xml"));
    QVERIFY(writeAtomically(m_files, path, "old", nullptr));
    // Read and write for the owner, read for the group and nothing for others. A newly created
    // file usually lets others read too, so a write that forgot to carry the permissions over
    // would show.
    const QFile::Permissions readOnlyForOthers
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, readOnlyForOthers));
    QVERIFY(writeAtomically(m_files, path, "new", nullptr));
    QCOMPARE(QFile::permissions(path), readOnlyForOthers);
}

void TestAtomicFile::leftoversAreRecognised_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("leftover");

    // The name holds the process id of the run that wrote it. With any other id the write is taken
    // for interrupted; with this run's own id it may still be going on and must not be removed.
    const qint64 ownPid = QCoreApplication::applicationPid();
    QTest::newRow("another run's write") << QStringLiteral(".note.xml.%1-0.quillmar-part").arg(ownPid + 1) << true;
    QTest::newRow("index file of another run")
        << QStringLiteral(".Quillmar Index.xml.%1-12.quillmar-part").arg(ownPid + 7) << true;
    QTest::newRow("this run's write in flight") << QStringLiteral(".note.xml.%1-3.quillmar-part").arg(ownPid) << false;
    QTest::newRow("a user's hidden file") << QStringLiteral(".hidden") << false;
    // The rest of the name fits, but a temporary begins with a dot.
    QTest::newRow("not hidden") << QStringLiteral("note.xml.12-0.quillmar-part") << false;
    QTest::newRow("a note") << QStringLiteral("note.Quillmo") << false;
}

void TestAtomicFile::leftoversAreRecognised()
{
    QFETCH(QString, name);
    QFETCH(bool, leftover);
    QCOMPARE(TemporaryPart::isInterruptedWriteLeftover(name), leftover);
}

void TestAtomicFile::temporaryNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("otherName"); // a name the pattern must not take for the target's

    // clang-format off
    QTest::newRow("note file")            << "/home/u/Notes/Work/a.Quillmo"     << ".a.Quillmo.12-x.quillmar-part";
    // The other name lacks the leading dot.
    QTest::newRow("index file, a blank")  << "/home/u/Notes/Quillmar Index.xml" << "Quillmar Index.xml.12-0.quillmar-part";
    // Text after the ending rules a name out, even though everything ahead of it fits.
    QTest::newRow("dotted name")          << "/n/a.b.c"                         << ".a.b.c.12-0.quillmar-part.bak";
    // The target itself ends in what looks like a process id and a counter, so the name has to be
    // split at the last such pair. In the other name the id is empty.
    QTest::newRow("digits and dashes")    << "/n/2026-05-01.12-3"               << ".2026-05-01.12-3.-0.quillmar-part";
    // A hidden target gives a temporary with two leading dots, and one of them belongs to the
    // target's name. The other name has no counter.
    QTest::newRow("hidden target")        << "/n/.keep"                         << "..keep.12.quillmar-part";
    // The other name's ending is one letter short.
    QTest::newRow("non-ASCII")            << "/n/caf\u00e9 \U0001F600.Quillmo"  << ".caf\u00e9.Quillmo.1-2.quillmar-par";
    // clang-format on
}

void TestAtomicFile::temporaryNames()
{
    QFETCH(QString, path);
    QFETCH(QString, otherName);
    const QFileInfo target(path);
    const QString first = TemporaryPart::pathFor(path);
    const QString second = TemporaryPart::pathFor(path);
    // Two writes of the same file must not share a temporary, or one would overwrite the other's
    // bytes.
    QVERIFY(first != second);
    for (const QString& temporary : { first, second }) {
        const QFileInfo part(temporary);
        // The temporary has to lie in the target's own folder, because a rename replaces a file in
        // one step only within a file system.
        QCOMPARE(part.path(), target.path());
        QVERIFY(part.fileName().startsWith(QLatin1Char('.')));
        QCOMPARE(TemporaryPart::targetName(part.fileName()), target.fileName());
        // This run's own temporary is in flight, not a leftover; another run's is.
        QVERIFY(!TemporaryPart::isInterruptedWriteLeftover(part.fileName()));
        // The dot and the dash are replaced together with the id, so that its digits inside the
        // target's own name are not hit by chance.
        const QString otherRun
            = part.fileName().replace(QStringLiteral(".%1-").arg(QCoreApplication::applicationPid()),
                                      QStringLiteral(".%1-").arg(QCoreApplication::applicationPid() + 1));
        QVERIFY(TemporaryPart::isInterruptedWriteLeftover(otherRun));
        QCOMPARE(TemporaryPart::targetName(otherRun), target.fileName());
    }
    // An empty result means that the name is not a temporary's.
    QCOMPARE(TemporaryPart::targetName(target.fileName()), QString());
    QCOMPARE(TemporaryPart::targetName(otherName), QString());
    QVERIFY(!TemporaryPart::isInterruptedWriteLeftover(otherName));
}

void TestAtomicFile::rebuildScanReportsLeftovers()
{
    QTemporaryDir dir;
    // Two levels down, so the scan has to descend from the folder it is given to find the
    // leftover.
    const QString folder = dir.filePath(QStringLiteral("Work/Budget"));
    QVERIFY(QDir().mkpath(folder));
    const QString leftover = QDir(folder).filePath(
        QStringLiteral(".a.Quillmo.%1-0.quillmar-part").arg(QCoreApplication::applicationPid() + 1));
    // Hidden as well, but without the pattern of a temporary, so it must be neither reported nor
    // removed.
    const QString userHidden = QDir(folder).filePath(QStringLiteral(".keep"));
    for (const QString& path : { leftover, userHidden }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The scan only reads: it reports the leftover, and the store removes it.
    const RebuildNoteFiles::Scan scan = RebuildNoteFiles::scan(dir.path());
    QCOMPARE(scan.leftovers, QStringList { leftover });
    QVERIFY(QFile::exists(leftover));
    QVERIFY(QFile::exists(userHidden));

    QVERIFY(writeAtomically(m_files, dir.filePath(QStringLiteral("index.xml")), "x", nullptr));
    const QString homeLeftover
        = dir.filePath(QStringLiteral(".index.xml.%1-4.quillmar-part").arg(QCoreApplication::applicationPid() + 2));
    QFile file(homeLeftover);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Clears the given folder of another run's temporary and must leave the finished index.xml
    // beside it alone.
    removeWriteLeftovers(m_files, dir.path());
    QVERIFY(!QFile::exists(homeLeftover));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("index.xml"))));
}

void TestAtomicFile::readBackComparesBytes_data()
{
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("same");
    const QByteArray large = QByteArray(3 << 20, 'x') + "end";
    QByteArray largeChanged = large;
    // Byte 2,097,152 of 3,145,731 is far from both ends, so comparing the sizes, the beginning and
    // the end would miss it.
    largeChanged[2 << 20] = 'y';
    QTest::newRow("same bytes") << QByteArray("<index/>") << QByteArray("<index/>") << true;
    QTest::newRow("one byte differs") << QByteArray("<index/>") << QByteArray("<indeX/>") << false;
    // Here and in the next row one side is the beginning of the other, so comparing just the bytes
    // they share would wrongly call them equal.
    QTest::newRow("file shorter") << QByteArray("<index") << QByteArray("<index/>") << false;
    QTest::newRow("file longer") << QByteArray("<index/>\n") << QByteArray("<index/>") << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("empty file") << QByteArray() << QByteArray("x") << false;
    QTest::newRow("large, same") << large << large << true;
    QTest::newRow("large, a byte inside differs") << largeChanged << large << false;
}

void TestAtomicFile::readBackComparesBytes()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, expected);
    QFETCH(bool, same);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.xml"));
    QVERIFY(writeAtomically(m_files, path, onDisk, nullptr));
    QCOMPARE(readsBackAs(path, expected), same);
    // A missing file is not the same as an empty one: this must be false in the "both empty" row
    // too.
    QVERIFY(!readsBackAs(dir.filePath(QStringLiteral("missing.xml")), expected));
}

void TestAtomicFile::checkedWriteTellsOtherBytes_data()
{
    QTest::addColumn<QList<QByteArray>>("parts");
    QTest::addColumn<bool>("garbled");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("afterwards"); // what the file then holds

    const QList<QByteArray> small { "<index>", QByteArray(5000, 'x'), "</index>" };
    // clang-format off
    QTest::newRow("small, written") << small << false << int(CheckedWrite::Written) << "parts";
    // Read back after the rename, as it lies: the caller puts the old file back.
    QTest::newRow("small, other bytes") << small << true << int(CheckedWrite::NotAsWritten) << "other";
    // The checked write has two ways to compare, by size: a small file after the rename and a
    // large one while it is written. That is why garbled bytes leave different contents behind in
    // the two cases.
    QTest::newRow("large, written") << largeParts() << false << int(CheckedWrite::Written) << "parts";
    // Compared block by block as it is written: never renamed into place.
    QTest::newRow("large, other bytes") << largeParts() << true << int(CheckedWrite::NotAsWritten) << "old";
    // clang-format on
}

void TestAtomicFile::checkedWriteTellsOtherBytes()
{
    QFETCH(QList<QByteArray>, parts);
    QFETCH(bool, garbled);
    QFETCH(int, result);
    QFETCH(QString, afterwards);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.xml"));
    QVERIFY(writeAtomically(m_files, path, "old", nullptr));
    // The error number is 0 because a garbled write reports success; no step returns it.
    FailingOps garbling(FailingOps::Garble, 0);
    FileOps& ops = garbled ? static_cast<FileOps&>(garbling) : m_files;
    QString error;
    QCOMPARE(int(writeAtomicallyChecked(ops, path, parts, &error)), result);
    // Other bytes on the disk are told by the result alone and leave the error empty, so a caller
    // that looked just at the text would miss them.
    QVERIFY(error.isEmpty());
    if (afterwards == QLatin1String("parts")) {
        QCOMPARE(bytesOf(path), parts.join());
    } else if (afterwards == QLatin1String("old")) {
        QCOMPARE(bytesOf(path), QByteArray("old"));
    } else {
        // The garbled small file has already been renamed into place, so it holds neither the
        // parts as given nor the old bytes.
        QVERIFY(bytesOf(path) != parts.join() && bytesOf(path) != "old");
    }
    QVERIFY(hiddenFiles(dir.path()).isEmpty());
}

void TestAtomicFile::partsAreWrittenAndReadBackAsOne_data()
{
    QTest::addColumn<QList<QByteArray>>("parts");
    QList<QByteArray> small;
    for (int i = 0; i < 3000; ++i) {
        small.append(QByteArray(2000, char('a' + i % 26))); // six blocks' worth
    }
    QTest::newRow("many small parts") << small;
    // An empty part in the middle or at the end adds nothing and must not be taken for the end of
    // the list.
    QTest::newRow("empty parts among them") << QList<QByteArray> { "a", "", "b", "", "" };
    QTest::newRow("a large part between small ones")
        << QList<QByteArray> { "head", QByteArray(5 << 20, 'x') + "!", "tail" };
    QTest::newRow("only empty parts") << QList<QByteArray> { "", "" };
    QTest::newRow("large enough to be written behind") << largeParts();
    // The same 18,016,110 bytes as in the row above, in one part, so writing behind cannot depend
    // on there being many parts.
    QTest::newRow("one part written behind") << QList<QByteArray> { largeParts().join() };
}

void TestAtomicFile::partsAreWrittenAndReadBackAsOne()
{
    QFETCH(QList<QByteArray>, parts);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.xml"));
    QVERIFY(writeAtomically(m_files, path, "old", nullptr));
    QString error;
    QVERIFY2(writeAtomically(m_files, path, parts, &error), qPrintable(error));
    QCOMPARE(bytesOf(path), parts.join());
    QVERIFY(readsBackAs(path, parts));
    // How the bytes are divided into parts must not matter when they are read back.
    QVERIFY(readsBackAs(path, QList<QByteArray> { parts.join() }));

    // A byte changed at a part's end, or a part left out, reads back as other.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        // Takes the last part that has bytes: of "a", "", "b", "", "" that is "b", which becomes
        // "#" and is then left out. The list of two empty parts has none, so nothing is checked
        // for it. No part in the table ends in "#", so the change always makes a difference.
        if (!parts.at(i).isEmpty()) {
            QList<QByteArray> changed = parts;
            changed[i][changed[i].size() - 1] = '#';
            QVERIFY(!readsBackAs(path, changed));
            changed.removeAt(i);
            QVERIFY(!readsBackAs(path, changed));
            break;
        }
    }

    // A failed write of the parts keeps the file as it was.
    FailingOps ops(FailingOps::Write, ENOSPC);
    QVERIFY(!writeAtomically(ops, path, QList<QByteArray> { "new", "er" }, &error));
    QCOMPARE(bytesOf(path), parts.join());
}

void TestAtomicFile::streamedWriteEqualsTheWholeList_data()
{
    // Takes over the column and all the rows of the other table, so a row added there is tested
    // here as well.
    partsAreWrittenAndReadBackAsOne_data();
    // With no append at all, close and replace must still put an empty file in the old one's
    // place.
    QTest::newRow("nothing") << QList<QByteArray> {};
    QTest::newRow("one byte") << QList<QByteArray> { "x" };
}

void TestAtomicFile::streamedWriteEqualsTheWholeList()
{
    QFETCH(QList<QByteArray>, parts);
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.xml"));
    const QString streamed = dir.filePath(QStringLiteral("index.xml"));
    QVERIFY(writeAtomically(m_files, streamed, "old", nullptr));
    // Narrowed before the stream is opened, so that the check at the end can tell kept permissions
    // from those of a new file.
    QFile::setPermissions(streamed, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    QCOMPARE(writeAtomicallyChecked(m_files, whole, parts, &error), CheckedWrite::Written);
    {
        StreamedAtomicWrite file(m_files, streamed);
        // The calls go in this order: append for each part, then close, then replace, which does
        // the rename. size() then has to equal the sum of the parts.
        for (const QByteArray& part : parts) {
            QVERIFY(file.append(part));
        }
        // Nothing touches the file before the rename.
        QCOMPARE(bytesOf(streamed), QByteArray("old"));
        QVERIFY(file.close());
        QCOMPARE(file.size(), parts.join().size());
        QCOMPARE(file.replace(&error), CheckedWrite::Written);
        QVERIFY(error.isEmpty());
    }
    QCOMPARE(bytesOf(streamed), bytesOf(whole));
    QCOMPARE(bytesOf(streamed), parts.join());
    // With the permissions the user gave the file.
    const QFileDevice::Permissions kept = QFile::ReadOwner | QFile::WriteOwner;
    // The mask drops the User bits, which QFile reports in addition, and keeps the read bits of
    // group and others, so that access given to either would fail the comparison.
    QCOMPARE(QFile::permissions(streamed) & (kept | QFile::ReadGroup | QFile::ReadOther), kept);
    QVERIFY2(hiddenFiles(dir.path()).isEmpty(), qPrintable(hiddenFiles(dir.path()).join(u',')));
}

void TestAtomicFile::streamedWriteFailureKeepsOldBytes_data()
{
    QTest::addColumn<int>("step"); // -1: given up half-way
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("afterwards");
    QTest::addColumn<bool>("large");

    const QString full = QStringLiteral("No space left on device");
    const QString io = QStringLiteral("Input/output error");
    const int notWritten = int(CheckedWrite::NotWritten);
    // clang-format off
    QTest::newRow("open, full disk") << int(FailingOps::Create) << notWritten << full << QByteArray("old") << false;
    QTest::newRow("write, full disk") << int(FailingOps::Write) << notWritten << full << QByteArray("old") << false;
    // Unlike the list write, a stream starts write-back even for three bytes, so this step can
    // fail in a small row too.
    QTest::newRow("write-back, failing disk")
        << int(FailingOps::StartWriteBack) << notWritten << io << QByteArray("old") << false;
    QTest::newRow("sync, failing disk") << int(FailingOps::Sync) << notWritten << io << QByteArray("old") << false;
    QTest::newRow("close, failing disk") << int(FailingOps::Close) << notWritten << io << QByteArray("old") << false;
    QTest::newRow("rename, failing disk") << int(FailingOps::Rename) << notWritten << io << QByteArray("old") << false;
    // The new bytes are in place, but a power cut could still undo the rename.
    QTest::newRow("folder sync, failing disk")
        << int(FailingOps::SyncFolder) << notWritten << io << QByteArray("new") << false;
    // A stream compares its bytes ahead of the rename whatever the size, so the old file stays
    // even in the small case, where the checked list write has already replaced it.
    QTest::newRow("other bytes") << int(FailingOps::Garble) << int(CheckedWrite::NotAsWritten) << QString()
                                 << QByteArray("old") << false;
    // Giving up is no error of the disk: the result is NotWritten and the row has no reason text
    // to compare.
    QTest::newRow("given up half-way") << -1 << notWritten << QString() << QByteArray("old") << false;
    QTest::newRow("large, write, full disk") << int(FailingOps::Write) << notWritten << full << QByteArray("old") << true;
    QTest::newRow("large, write-back, full disk")
        << int(FailingOps::StartWriteBack) << notWritten << full << QByteArray("old") << true;
    QTest::newRow("large, written part settled, failing disk")
        << int(FailingOps::SettleWritten) << notWritten << io << QByteArray("old") << true;
    QTest::newRow("large, sync, failing disk") << int(FailingOps::Sync) << notWritten << io << QByteArray("old") << true;
    QTest::newRow("large, rename, failing disk")
        << int(FailingOps::Rename) << notWritten << io << QByteArray("old") << true;
    QTest::newRow("large, other bytes") << int(FailingOps::Garble) << int(CheckedWrite::NotAsWritten) << QString()
                                        << QByteArray("old") << true;
    QTest::newRow("large, given up half-way") << -1 << notWritten << QString() << QByteArray("old") << true;
    // clang-format on
}

void TestAtomicFile::streamedWriteFailureKeepsOldBytes()
{
    QFETCH(int, step);
    QFETCH(int, result);
    QFETCH(QString, reason);
    QFETCH(QByteArray, afterwards);
    QFETCH(bool, large);

    const QList<QByteArray> parts = large ? largeParts() : QList<QByteArray> { "n", "e", "w" };
    const QByteArray expected = afterwards == "new" ? parts.join() : afterwards;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.xml"));
    QVERIFY(writeAtomically(m_files, path, "old", nullptr));
    // For -1 this builds an object that fails at Create, but it goes unused, as the next statement
    // picks m_files. The error number follows from the reason's text; rows with an empty reason
    // get EIO, which nothing reports.
    FailingOps failing(FailingOps::Step(std::max(step, 0)),
                       reason.startsWith(QLatin1String("No space")) ? ENOSPC : EIO);
    FileOps& ops = step < 0 ? static_cast<FileOps&>(m_files) : failing;
    QString error;
    {
        StreamedAtomicWrite file(ops, path);
        bool appended = true;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // append stands first so that it is called for every part, even after one has failed;
            // the other way round, the loop would stop offering parts at the first failure.
            appended = file.append(parts.at(i)) && appended;
            // Of three parts, 3 / 2 = 1, so the stream is abandoned after "e" and the append of
            // "w" must fail. Of the 180 large ones it is abandoned after the 91st.
            if (step < 0 && i == parts.size() / 2) {
                file.abandon();
            }
        }
        // Checked only for an abandoned stream. With a failing step it depends on the step whether
        // an append already notices or only replace does.
        if (step < 0) {
            QVERIFY(!appended);
            QVERIFY(!file.close());
        }
        // Called without a close of its own in the rows with a failing step, so replace has to
        // finish the file itself and report what went wrong on the way.
        QCOMPARE(int(file.replace(&error)), result);
        // The file and its folder are checked here while the stream still exists, and once more
        // after its destructor, which must neither bring the new bytes in nor leave a temporary.
        QCOMPARE(bytesOf(path), expected);
        QVERIFY2(hiddenFiles(dir.path()).isEmpty(), qPrintable(hiddenFiles(dir.path()).join(u',')));
    }
    if (!reason.isEmpty()) {
        QCOMPARE(error, QStringLiteral("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
    }
    QCOMPARE(bytesOf(path), expected);
    QVERIFY(hiddenFiles(dir.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
