#include "core/files/FileOps.h"
#include "core/storage/IndexFileStream.h"
#include "core/storage/NoteStore.h"
#include "support/FaultyFileOps.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// The system's operations, with each write let out as it is made, so that a
// test can wait for the writes a stream makes before it is published.
class WatchedOps : public FileOps
{
public:
    QSemaphore writes;

    int writeAll(int fd, const QByteArray& bytes) override
    {
        const int failure = FileOps::writeAll(fd, bytes);
        writes.release();
        return failure;
    }
};

const QByteArray kOldIndex = QByteArrayLiteral("the old index, byte for byte");

// An index file handed over in three batches: 67 bytes, eight full blocks of
// eight and one of three.
const QList<QList<QByteArray>> kBatches = {
    { "<head>", "entry one;" },
    { "entry two, longer than one block;" },
    { "entry three;", "</end>" },
};

QByteArray joined()
{
    QByteArray all;
    for (const QList<QByteArray>& batch : kBatches) {
        for (const QByteArray& part : batch) {
            all += part;
        }
    }
    return all;
}

} // namespace

class TestIndexFileStream : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_home;
    QString m_docs;
    QString m_indexPath;

    void streamAll(IndexFileStream& stream) const
    {
        for (const QList<QByteArray>& batch : kBatches) {
            stream.append(batch);
        }
    }

    // What a write of the index file may leave in its folder besides the file.
    QStringList temporaries() const
    {
        return QDir(m_home).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden);
    }

    QStringList recoveryCopies() const
    {
        return QDir(m_home + QStringLiteral("/Temporary Items/Quillmar Index Recovery"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        static int run = 0;
        m_home = m_dir.path() + QStringLiteral("/run") + QString::number(++run);
        m_docs = m_home + QStringLiteral("/Quillmar Documents");
        m_indexPath = m_home + QStringLiteral("/Quillmar Index.xml");
        QVERIFY(QDir().mkpath(m_docs));
        TestFiles::write(m_indexPath, kOldIndex);
    }

    // The full blocks are written while the stream is still handed parts;
    // the index file changes only when the stream is put in place, whole.
    void blocksAreWrittenBeforeTheFileIsReplaced()
    {
        WatchedOps ops;
        NoteStore store(ops, m_docs, m_home);
        {
            IndexFileStream stream(ops, m_indexPath, 8);
            streamAll(stream);
            QVERIFY(ops.writes.tryAcquire(8, 10000));
            QCOMPARE(TestFiles::contents(m_indexPath), kOldIndex);
            QCOMPARE(temporaries().size(), 1);
            QString error;
            QVERIFY2(store.writeIndexFile(stream, &error), qPrintable(error));
            QCOMPARE(stream.blocks().join(), joined());
        }
        QCOMPARE(TestFiles::contents(m_indexPath), joined());
        QCOMPARE(temporaries(), QStringList());
        QCOMPARE(recoveryCopies(), QStringList());
    }

    // A stream never put in place (a cancelled rebuild) takes its temporary
    // with it.
    void unpublishedStreamLeavesTheOldIndex()
    {
        WatchedOps ops;
        {
            IndexFileStream stream(ops, m_indexPath, 8);
            streamAll(stream);
            QVERIFY(ops.writes.tryAcquire(8, 10000));
            QCOMPARE(temporaries().size(), 1);
        }
        QCOMPARE(TestFiles::contents(m_indexPath), kOldIndex);
        QCOMPARE(temporaries(), QStringList());
    }

    // A step of the streamed write fails: the old index stays whole, with no
    // temporary and no recovery copy left, and the failure says why.
    void failedStepKeepsTheOldIndex_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("nth"); // which of the operations of that kind on the index file
        QTest::newRow("the temporary cannot be made") << int(FaultyFileOps::Op::CreateNew) << 1;
        QTest::newRow("the first block") << int(FaultyFileOps::Op::WriteAll) << 1;
        QTest::newRow("a block half way") << int(FaultyFileOps::Op::WriteAll) << 4;
        QTest::newRow("the last, short block") << int(FaultyFileOps::Op::WriteAll) << 9;
        QTest::newRow("the sync") << int(FaultyFileOps::Op::Sync) << 1;
        QTest::newRow("the close") << int(FaultyFileOps::Op::Close) << 1;
        QTest::newRow("the rename") << int(FaultyFileOps::Op::Rename) << 1;
    }

    void failedStepKeepsTheOldIndex()
    {
        QFETCH(int, kind);
        QFETCH(int, nth);
        FaultyFileOps ops;
        ops.failErrno = ENOSPC;
        int seen = 0;
        const QString indexPath = m_indexPath;
        ops.failIf = [&seen, kind, nth, indexPath](FaultyFileOps::Op op, const QString& path) {
            return int(op) == kind && FaultyFileOps::concerns(path, indexPath) && ++seen == nth;
        };
        NoteStore store(ops, m_docs, m_home);
        {
            IndexFileStream stream(ops, m_indexPath, 8);
            streamAll(stream);
            QString error;
            QVERIFY(!store.writeIndexFile(stream, &error));
            QVERIFY(error.contains(qt_error_string(ENOSPC)));
        }
        QCOMPARE(seen, nth);
        QCOMPARE(TestFiles::contents(m_indexPath), kOldIndex);
        QCOMPARE(temporaries(), QStringList());
        QCOMPARE(recoveryCopies(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestIndexFileStream)
#include "tst_indexfilestream.moc"
