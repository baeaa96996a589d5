#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"
#include "core/storage/RecoveryCopies.h"

#include "support/FaultyFileOps.h"
#include "support/OperationLogFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <limits>
#include <optional>

namespace {

// The system's file operations, watched as a power cut would see them: of
// each file only what a sync made durable, of each new name only what a
// sync of its folder made durable. At the rename that publishes the note,
// the operation log as a power cut would leave it is kept.
class PowerCutView : public FileOps
{
public:
    explicit PowerCutView(QString logPath, QString notePath)
        : m_logPath(std::move(logPath))
        , m_notePath(std::move(notePath))
    {
    }

    // What the log held for the next start when the note was published;
    // null until then.
    std::optional<QByteArray> logAtPublish;

    int createNew(const QString& path, int* error) override
    {
        const int fd = FileOps::createNew(path, error);
        if (fd >= 0) {
            m_paths.insert(fd, path);
            m_written.insert(path, {});
            m_durableName.remove(path);
        }
        return fd;
    }
    int writeAll(int fd, const QByteArray& bytes) override
    {
        const int failure = FileOps::writeAll(fd, bytes);
        if (failure == 0) {
            m_written[m_paths.value(fd)].append(bytes);
        }
        return failure;
    }
    int sync(int fd) override
    {
        const int failure = FileOps::sync(fd);
        if (failure == 0) {
            m_durable.insert(m_paths.value(fd), m_written.value(m_paths.value(fd)));
        }
        return failure;
    }
    int close(int fd) override
    {
        m_paths.remove(fd);
        return FileOps::close(fd);
    }
    int syncFolder(const QString& folderPath) override
    {
        const int failure = FileOps::syncFolder(folderPath);
        for (auto it = m_written.cbegin(); failure == 0 && it != m_written.cend(); ++it) {
            if (QFileInfo(it.key()).absolutePath() == QDir::cleanPath(folderPath)) {
                m_durableName.insert(it.key());
            }
        }
        return failure;
    }
    int rename(const QString& from, const QString& to) override
    {
        if (QDir::cleanPath(to) == QDir::cleanPath(m_notePath) && !logAtPublish) {
            logAtPublish = m_durableName.contains(m_logPath) ? m_durable.value(m_logPath) : QByteArray();
        }
        return FileOps::rename(from, to);
    }

private:
    QString m_logPath;
    QString m_notePath;
    QHash<int, QString> m_paths;
    QHash<QString, QByteArray> m_written; // files made while watched
    QHash<QString, QByteArray> m_durable;
    QSet<QString> m_durableName;
};

} // namespace

class TestOperationLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutAtEveryByte();
    void stepBeyondTheRecords_data();
    void stepBeyondTheRecords();
    void soundPartReadsTheSameAgain_data();
    void soundPartReadsTheSameAgain();
    void emptiedWhenNothingUnfinished();
    void aLongRunKeepsTheLogSmall();
    void anOversizedLogIsNotRead();
    void faultBeforeAnyChange_data();
    void faultBeforeAnyChange();
    void failingLinkFallsBackToCopy();
    void intentsDurableBeforeTheNoteIsPublished_data();
    void intentsDurableBeforeTheNoteIsPublished();
};

// A log cut anywhere reads back as the records that are whole before the cut.
void TestOperationLog::cutAtEveryByte()
{
    QList<OperationLog::Record> records;
    OperationLog::Record begin;
    begin.type = OperationLog::Record::Type::Begin;
    begin.operation = QStringLiteral("op-1");
    begin.kind = OperationLog::Kind::Update;
    records.append(begin);
    OperationLog::Record step;
    step.type = OperationLog::Record::Type::Step;
    step.operation = QStringLiteral("op-1");
    step.step = 0;
    step.action = OperationLog::Action::Write;
    step.path = QStringLiteral("/notes/Ä/b.Quillmo");
    step.size = 1234;
    step.crc = 0xDEADBEEF;
    records.append(step);
    OperationLog::Record done = step;
    done.type = OperationLog::Record::Type::Done;
    records.append(done);
    OperationLog::Record finish = begin;
    finish.type = OperationLog::Record::Type::Finish;
    records.append(finish);

    QByteArray bytes;
    QList<qsizetype> ends;
    for (const OperationLog::Record& record : records) {
        bytes += OperationLog::encode(record);
        ends.append(bytes.size());
    }
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        qsizetype valid = -1;
        const QList<OperationLog::Record> read = OperationLog::decode(bytes.left(cut), &valid);
        int whole = 0;
        while (whole < ends.size() && ends[whole] <= cut) {
            ++whole;
        }
        QCOMPARE(read.size(), whole);
        QCOMPARE(valid, whole == 0 ? 0 : ends[whole - 1]);
        const QList<OperationLog::Operation> operations = OperationLog::operations(read);
        QCOMPARE(operations.isEmpty() ? false : operations.first().finished, whole == 4);
    }
    // A flipped byte ends the log there.
    QByteArray damaged = bytes;
    damaged[ends[0] + 10] = char(damaged[ends[0] + 10] ^ 0x40);
    QCOMPARE(OperationLog::decode(damaged).size(), 1);
    QCOMPARE(OperationLog::decode(bytes).last().path, QString());
    QCOMPARE(OperationLog::decode(bytes).at(1).path, step.path);
}

void TestOperationLog::stepBeyondTheRecords_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("the next step") << 1 << false;
    QTest::newRow("a step beyond every record") << 4 << true;
    // Within the count of every record read, but past those before it.
    QTest::newRow("a step numbered by the records after it") << 3 << true;
    QTest::newRow("step 167,774,208") << 167774208 << true;
    QTest::newRow("the largest number") << std::numeric_limits<qint32>::max() << true;
}

// No writer numbers a step beyond the records of its log: such a number is
// damage, and the log ends before it, as at a record that fails its checksum.
void TestOperationLog::stepBeyondTheRecords()
{
    QFETCH(int, number);
    QFETCH(bool, damaged);
    OperationLog::Record begin;
    begin.type = OperationLog::Record::Type::Begin;
    begin.operation = QStringLiteral("op-1");
    begin.kind = OperationLog::Kind::Update;
    OperationLog::Record first;
    first.type = OperationLog::Record::Type::Step;
    first.operation = begin.operation;
    first.step = 0;
    first.path = QStringLiteral("Quillmar Documents/Work/Plan/Plan.Quillmo");
    OperationLog::Record next = first;
    next.step = number;
    OperationLog::Record finish = begin;
    finish.type = OperationLog::Record::Type::Finish;
    const QByteArray sound = OperationLog::encode(begin) + OperationLog::encode(first);
    const QByteArray bytes = sound + OperationLog::encode(next) + OperationLog::encode(finish);

    qsizetype valid = -1;
    bool found = !damaged;
    const QList<OperationLog::Record> read = OperationLog::decode(bytes, &valid, &found);
    QCOMPARE(found, damaged);
    QCOMPARE(read.size(), damaged ? 2 : 4);
    QCOMPARE(valid, damaged ? sound.size() : bytes.size());
    const QList<OperationLog::Operation> operations = OperationLog::operations(read);
    QCOMPARE(operations.size(), 1);
    QCOMPARE(operations.first().steps.size(), damaged ? 1 : 2);
    QCOMPARE(operations.first().finished, !damaged);
}

void TestOperationLog::soundPartReadsTheSameAgain_data()
{
    // Each record as "<operation> <b|s|d|f> [step]": begin, step, done, finish.
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("sound"); // how many records decode keeps
    QTest::newRow("two operations as runs write them")
        << QStringList { "a b", "b b", "a s 0", "b s 0", "a s 1", "a d 1", "b f", "a f" } << 8;
    QTest::newRow("a step numbered by another operation's records")
        << QStringList { "a b", "b b", "b s 0", "b s 1", "b s 2", "a s 3", "a f" } << 5;
    QTest::newRow("a step numbered by records after it")
        << QStringList { "a b", "a s 2", "b b", "b s 0", "b f", "a f" } << 1;
    QTest::newRow("steps without their beginning") << QStringList { "a s 0", "a s 1", "a s 5", "a f" } << 2;
}

// What decode keeps is sound by its own rule: read again, whole or with only
// some of its operations (as keepOnly rewrites the log), it reads the same
// and is not damaged.
void TestOperationLog::soundPartReadsTheSameAgain()
{
    QFETCH(QStringList, records);
    QFETCH(int, sound);
    QByteArray bytes;
    for (const QString& line : std::as_const(records)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        OperationLog::Record record;
        record.operation = parts.at(0);
        const QChar type = parts.at(1).at(0);
        record.type = type == QLatin1Char('b') ? OperationLog::Record::Type::Begin
            : type == QLatin1Char('s')         ? OperationLog::Record::Type::Step
            : type == QLatin1Char('d')         ? OperationLog::Record::Type::Done
                                               : OperationLog::Record::Type::Finish;
        record.step = parts.size() > 2 ? parts.at(2).toInt() : -1;
        record.path = QStringLiteral("Quillmar Documents/Work/Plan/Plan.Quillmo");
        bytes += OperationLog::encode(record);
    }
    const auto encoded = [](const QList<OperationLog::Record>& read, const QString& only = {}) {
        QByteArray out;
        for (const OperationLog::Record& record : read) {
            if (only.isEmpty() || record.operation == only) {
                out += OperationLog::encode(record);
            }
        }
        return out;
    };
    qsizetype valid = -1;
    const QList<OperationLog::Record> read = OperationLog::decode(bytes, &valid);
    QCOMPARE(read.size(), sound);
    const QByteArray kept = encoded(read);
    QCOMPARE(kept, bytes.left(valid));

    bool damaged = true;
    qsizetype again = -1;
    QCOMPARE(encoded(OperationLog::decode(kept, &again, &damaged)), kept);
    QVERIFY(!damaged);
    QCOMPARE(again, kept.size());
    for (const QString& operation : { QStringLiteral("a"), QStringLiteral("b") }) {
        const QByteArray only = encoded(read, operation);
        damaged = true;
        QCOMPARE(encoded(OperationLog::decode(only, nullptr, &damaged)), only);
        QVERIFY2(!damaged, qPrintable(operation));
        // The operation as the whole log tells it.
        for (const OperationLog::Operation& whole : OperationLog::operations(read)) {
            if (whole.name == operation) {
                const QList<OperationLog::Operation> alone = OperationLog::operations(OperationLog::decode(only));
                QCOMPARE(alone.size(), 1);
                QCOMPARE(alone.first().steps.size(), whole.steps.size());
                QCOMPARE(alone.first().finished, whole.finished);
            }
        }
    }
}

void TestOperationLog::emptiedWhenNothingUnfinished()
{
    OperationLogFixture f;
    NoteStore store(f.files, f.docs, f.home);
    const NoteItem item
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("a"));
    QString error;
    QVERIFY2(store.writeNote(item.Path, OperationLogFixture::bytesOf(item), &error), qPrintable(error));
    QVERIFY(!QFileInfo::exists(store.operationLog().filePath()));

    QVERIFY(store.beginOperation(OperationLog::Kind::Save, &error));
    QVERIFY(QFileInfo::exists(store.operationLog().filePath()));
    QVERIFY(QFileInfo(store.operationLog().filePath()).isHidden());
    QVERIFY(store.endOperation(&error));
    QVERIFY(!QFileInfo::exists(store.operationLog().filePath()));
    QVERIFY(store.recovery().leftCopies(RecoveryCopies::Kind::Note).isEmpty());
}

// Hundreds of notes written again while a run of re-saves stays unfinished,
// as "Index and Notes" writes them: the finished saves are retired from the
// log as it grows, so it stays small, and what is left tells the same of
// every operation still unfinished.
void TestOperationLog::aLongRunKeepsTheLogSmall()
{
    OperationLogFixture f;
    NoteStore store(f.files, f.docs, f.home);
    // A smaller bound than the program's, so that a few hundred notes pass it many times.
    const qint64 bound = OperationLog::compactAt();
    OperationLog::setCompactAt(16 * 1024);
    const auto restore = qScopeGuard([bound] { OperationLog::setCompactAt(bound); });
    QString error;
    QVERIFY2(store.beginResaveRun(&error), qPrintable(error));
    qint64 largest = 0;
    for (int n = 0; n < 300; ++n) {
        const NoteItem item = OperationLogFixture::note(
            QStringLiteral("Work"), QStringLiteral("Plan %1").arg(n), QStringLiteral("text %1").arg(n));
        QVERIFY2(store.writeNote(item.Path, OperationLogFixture::bytesOf(item), &error), qPrintable(error));
        largest = std::max(largest, QFileInfo(store.operationLog().filePath()).size());
    }
    // Each save leaves well over 500 bytes of records; 300 of them would be ten times the bound.
    QVERIFY2(largest < OperationLog::compactAt() + 4096, qPrintable(QString::number(largest)));
    const QList<OperationLog::Operation> left = OperationLog::readFile(store.operationLog().filePath());
    QVERIFY(!left.isEmpty());
    QCOMPARE(left.first().kind, OperationLog::Kind::ResaveRun);
    QVERIFY(!left.first().finished);
    QVERIFY(
        std::all_of(left.cbegin() + 1, left.cend(), [](const OperationLog::Operation& each) { return each.finished; }));
    QVERIFY(store.endResaveRun(&error));
    QVERIFY(!QFileInfo::exists(store.operationLog().filePath()));
}

// No log of ours comes near the limit: a larger file is neither read nor
// written to, and an operation that would need it is refused.
void TestOperationLog::anOversizedLogIsNotRead()
{
    OperationLogFixture f;
    NoteStore store(f.files, f.docs, f.home);
    const QString path = store.operationLog().filePath();
    {
        QFile log(path);
        QVERIFY(log.open(QIODevice::WriteOnly));
        QVERIFY(log.resize(OperationLog::kLargestFile + 1));
    }
    bool damaged = true;
    bool tooLarge = false;
    QVERIFY(OperationLog::readFile(path, &damaged, &tooLarge).isEmpty());
    QVERIFY(tooLarge);
    QVERIFY(!damaged);
    QString error;
    QVERIFY(!store.beginOperation(OperationLog::Kind::Save, &error));
    QVERIFY2(!error.isEmpty(), "the refusal says why");
    QCOMPARE(QFileInfo(path).size(), OperationLog::kLargestFile + 1);
}

// A fault while the intent is recorded, or while the copy is taken, refuses
// the write before any note file changes.
void TestOperationLog::faultBeforeAnyChange_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("inLog");
    QTest::addColumn<int>("errorNumber");

    QTest::newRow("log sync fails") << int(FaultyFileOps::Op::Sync) << true << EIO;
    QTest::newRow("log write: disk full") << int(FaultyFileOps::Op::WriteAll) << true << ENOSPC;
    QTest::newRow("log cannot be made") << int(FaultyFileOps::Op::CreateNew) << true << EACCES;
    QTest::newRow("no link, no space for a copy") << -1 << false << ENOSPC;
}

void TestOperationLog::faultBeforeAnyChange()
{
    QFETCH(int, op);
    QFETCH(bool, inLog);
    QFETCH(int, errorNumber);

    OperationLogFixture f;
    NoteStore store(f.files, f.docs, f.home);
    const NoteItem item
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("a"));
    const QByteArray before = OperationLogFixture::bytesOf(item);
    f.put(f.native(item.Path), before);
    NoteItem changed = item;
    changed.SearchString = QStringLiteral("[7]changed");
    const QString logPath = store.operationLog().filePath();
    const QString recoveryFolder = store.recovery().noteFolder();

    QString error;
    {
        FaultyFileOps faults(f.files);
        faults.failErrno = errorNumber;
        faults.failIf = [&](FaultyFileOps::Op which, const QString& path) {
            if (inLog) {
                return int(which) == op && path == logPath;
            }
            return which == FaultyFileOps::Op::Link
                || (which == FaultyFileOps::Op::CreateNew && path.startsWith(recoveryFolder));
        };
        QVERIFY(!store.writeNote(item.Path, OperationLogFixture::bytesOf(changed), &error));
    }
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(qt_error_string(errorNumber)), qPrintable(error));
    QCOMPARE(f.read(f.native(item.Path)), before);
    QVERIFY(store.recovery().leftCopies(RecoveryCopies::Kind::Note).isEmpty());
}

void TestOperationLog::failingLinkFallsBackToCopy()
{
    OperationLogFixture f;
    NoteStore store(f.files, f.docs, f.home);
    const NoteItem item
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("a"));
    const QByteArray before = OperationLogFixture::bytesOf(item);
    f.put(f.native(item.Path), before);
    QString operation;
    QString copy;
    {
        FaultyFileOps faults(f.files);
        faults.failErrno = EXDEV;
        faults.failIf = [](FaultyFileOps::Op which, const QString&) { return which == FaultyFileOps::Op::Link; };
        operation = store.recovery().beginOperation();
        QString error;
        QVERIFY2(store.recovery().SaveRecoveryFile(
                     operation, RecoveryCopies::Kind::Note, f.native(item.Path), &copy, &error),
                 qPrintable(error));
        QVERIFY(faults.log.filter(QStringLiteral("link ")).size() == 1);
    }
    QCOMPARE(f.read(copy), before);
    // A real copy: rewriting the original leaves it alone.
    f.put(f.native(item.Path), "other");
    QCOMPARE(f.read(copy), before);
    store.recovery().discard(operation, nullptr);
}

void TestOperationLog::intentsDurableBeforeTheNoteIsPublished_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("grouped");

    QTest::newRow("a new note") << false << false << false;
    QTest::newRow("a new note in a grouped save") << false << false << true;
    QTest::newRow("an update in place") << true << false << false;
    QTest::newRow("a note moved to another folder") << true << true << true;
}

// Some records go to the disk with the next synced one, to save syncs; the
// next start must still find, in what a power cut at the moment the note
// file is published leaves of the log, the intent that lets it settle the
// note: the file to write with its size and checksum, what it may make, and
// what goes once it stands.
void TestOperationLog::intentsDurableBeforeTheNoteIsPublished()
{
    QFETCH(bool, existed);
    QFETCH(bool, moved);
    QFETCH(bool, grouped);

    OperationLogFixture f;
    NoteStore store(f.files, f.docs, f.home);
    const NoteItem old = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("a"));
    NoteItem item = old;
    if (moved) {
        item = OperationLogFixture::note(QStringLiteral("Home"), QStringLiteral("Plan"), QStringLiteral("b"));
    }
    item.SearchString = QStringLiteral("[3]new");
    if (existed) {
        f.put(f.native(old.Path), OperationLogFixture::bytesOf(old));
    }
    const QByteArray bytes = OperationLogFixture::bytesOf(item);
    PowerCutView view(store.operationLog().filePath(), f.native(item.Path));
    f.files.plug(&view);
    QString error;
    if (grouped) {
        QVERIFY2(store.beginOperation(OperationLog::Kind::Save, &error), qPrintable(error));
    }
    const bool written = store.replaceNote(existed ? old.Path : QString(), item.Path, bytes, &error);
    if (grouped) {
        QVERIFY2(store.endOperation(&error), qPrintable(error));
    }
    f.files.plug(nullptr);
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(f.read(f.native(item.Path)), bytes);

    QVERIFY(view.logAtPublish.has_value());
    const QList<OperationLog::Operation> operations
        = OperationLog::operations(OperationLog::decode(*view.logAtPublish));
    QCOMPARE(operations.size(), 1);
    const OperationLog::Operation& operation = operations.first();
    QVERIFY(!operation.finished);
    QCOMPARE(operation.kind,
             grouped       ? OperationLog::Kind::Save
                 : existed ? OperationLog::Kind::Update
                           : OperationLog::Kind::Save);
    // Recorded relative to the notes home, so that a home moved or copied
    // after a crash names its own files.
    const QString target = QDir(f.home).relativeFilePath(f.native(item.Path));
    QVERIFY(!target.startsWith(QLatin1String("..")));
    QStringList steps;
    for (const OperationLog::Step& step : operation.steps) {
        QVERIFY(!step.done);
        steps << QStringLiteral("%1 %2").arg(int(step.action)).arg(step.path);
        if (step.action == OperationLog::Action::Write) {
            QCOMPARE(step.size, qint64(bytes.size()));
            QCOMPARE(step.crc, OperationLog::crc32(bytes));
        }
        if (step.action == OperationLog::Action::Guard && step.path == target) {
            // A file that was there has its copy named; a new one has none.
            QCOMPARE(step.other.isEmpty(), !existed || moved);
            QVERIFY2(QDir::isRelativePath(step.other), qPrintable(step.other));
        }
    }
    const auto line = [](OperationLog::Action action, const QString& path) {
        return QStringLiteral("%1 %2").arg(int(action)).arg(path);
    };
    QStringList expected { line(OperationLog::Action::Guard, target) };
    if (moved) {
        const QString from = QDir(f.home).relativeFilePath(f.native(old.Path));
        expected << line(OperationLog::Action::Guard, from) << line(OperationLog::Action::Remove, from);
    }
    expected << line(OperationLog::Action::Write, target);
    QCOMPARE(steps, expected);
}

QTEST_GUILESS_MAIN(TestOperationLog)
#include "tst_operationlog.moc"
