#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"
#include "core/storage/RecoveryCopies.h"

#include "support/FaultyFileOps.h"
#include "support/OperationLogFixture.h"

#include <QTest>

class TestOperationLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutAtEveryByte();
    void emptiedWhenNothingUnfinished();
    void faultBeforeAnyChange_data();
    void faultBeforeAnyChange();
    void failingLinkFallsBackToCopy();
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

QTEST_GUILESS_MAIN(TestOperationLog)
#include "tst_operationlog.moc"
