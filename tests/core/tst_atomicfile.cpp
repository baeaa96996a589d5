#include "core/storage/AtomicFile.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
    QString error;
    bool written = false;
    {
        const FileSizeLimit limit;
        written = writeAtomically(path, QByteArray(2000, 'n'), &error);
    }
    QVERIFY(!written);
    QVERIFY(error.contains(QStringLiteral("Could not save")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
