/*
 * Checks, through real processes, that a second start passes its document paths to the instance
 * already listening. The test's own SingleInstance listens under a runtime folder made for the
 * run, the started program gets the same folder through its environment, and the paths come back
 * with the pathsReceived signal. The folder must be set before the server name is asked for, and
 * listening must begin before the program starts.
 */
#include "platform/instance/SingleInstance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Two processes: this test listens as the running Quillmar, and the real
// program, started a second time, must hand its documents over and end.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartHandsItsPathsOver();
};

void TestSingleInstance::secondStartHandsItsPathsOver()
{
    QTemporaryDir runtime;
    // The XDG rules want a runtime folder that its owner alone can enter.
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SingleInstance first(SingleInstance::defaultServerName());
    QVERIFY(first.serverName().startsWith(runtime.path()));
    QString error;
    QVERIFY2(first.listen(&error), qPrintable(error));
    QSignalSpy received(&first, &SingleInstance::pathsReceived);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(runtime.path());
    second.start(QStringLiteral(QUILLMAR_BINARY),
                 { QStringLiteral("Plans.Quillmo"), QStringLiteral("/notes/Old.brevix") });
    QVERIFY(second.waitForStarted());
    QVERIFY(received.wait(20000));
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The bare name comes back joined to the second program's working folder.
    QCOMPARE(received.first().first().toStringList(),
             QStringList({ runtime.filePath(QStringLiteral("Plans.Quillmo")), QStringLiteral("/notes/Old.brevix") }));
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
