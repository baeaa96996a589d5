#include "core/storage/AtomicFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

class TestAtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesWholeFile();
    void failureKeepsOldBytes();
    void failedFlushKeepsOldBytes();
};

void TestAtomicFile::replacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.xml"));
    QString error;
    QVERIFY(writeAtomically(path, "first", &error));
    QVERIFY(writeAtomically(path, "second", &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second"));
}

void TestAtomicFile::failureKeepsOldBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.xml"));
    QVERIFY(writeAtomically(path, "old", nullptr));
    QString error;
    QVERIFY(!writeAtomically(path + QStringLiteral("/inside"), "new", &error));
    QVERIFY(error.contains(QStringLiteral("Could not save")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

void TestAtomicFile::failedFlushKeepsOldBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.xml"));
    QVERIFY(writeAtomically(path, "old", nullptr));
    // Files may not grow past a few bytes: the buffered write fails only when flushed.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool written = writeAtomically(path, QByteArray(2000, 'n'), &error);
    setrlimit(RLIMIT_FSIZE, &before);
    QVERIFY(!written);
    QVERIFY(error.contains(QStringLiteral("Could not save")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
