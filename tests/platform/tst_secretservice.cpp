// Talks to a real Secret Service: a gnome-keyring started for this test on a
// throwaway D-Bus session bus, with temporary XDG folders, so the user's own
// key store is never touched. Where that cannot be set up, the test skips and
// says why.
#include "core/security/NoteCipher.h"
#include "platform/keystore/KeyChainManager.h"
#include "platform/keystore/SecretServiceKeyStore.h"
#include "support/ScriptedDialogs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

const char* const s_insideBus = "QUILLMAR_TEST_SESSION_BUS";

} // namespace

class TestSecretService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void missingThenStoredThenRead();
    void manageKeyChainAgainstTheRealStore();

private:
    void read(std::optional<KeyStoreResult>* result);
    void write(const QString& password, std::optional<KeyStoreResult>* result);

    QProcess m_daemon;
    SecretServiceKeyStore m_store;
};

void TestSecretService::initTestCase()
{
    if (!qEnvironmentVariableIsSet(s_insideBus)) {
        QSKIP("no throwaway session bus (dbus-run-session missing or failing), so the real store is not tried");
    }
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty()) {
        QSKIP("gnome-keyring-daemon is not installed");
    }
    // Without --foreground the launcher returns once the daemon serves the
    // bus; the daemon ends with the throwaway bus.
    m_daemon.start(daemon, { QStringLiteral("--unlock"), QStringLiteral("--components=secrets") });
    if (!m_daemon.waitForStarted(10000)) {
        QSKIP(qPrintable(QStringLiteral("gnome-keyring-daemon did not start: %1").arg(m_daemon.errorString())));
    }
    // The keyring's unlock password, then end of input.
    m_daemon.write("throwaway\n");
    m_daemon.closeWriteChannel();
    if (!m_daemon.waitForFinished(20000) || m_daemon.exitStatus() != QProcess::NormalExit || m_daemon.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(m_daemon.readAllStandardError()).trimmed();
        QSKIP(qPrintable(QStringLiteral("gnome-keyring-daemon did not come up: %1").arg(why)));
    }
}

void TestSecretService::read(std::optional<KeyStoreResult>* result)
{
    m_store.readPassword(this, [result](const KeyStoreResult& r) { *result = r; });
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 20000);
}

void TestSecretService::write(const QString& password, std::optional<KeyStoreResult>* result)
{
    m_store.writePassword(password, this, [result](const KeyStoreResult& r) { *result = r; });
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 20000);
}

void TestSecretService::missingThenStoredThenRead()
{
    std::optional<KeyStoreResult> missing;
    read(&missing);
    QVERIFY(missing);
    if (missing->status == KeyStoreStatus::NoStore) {
        QSKIP(qPrintable(QStringLiteral("the Secret Service is not reachable: %1").arg(missing->errorText)));
    }
    QCOMPARE(missing->status, KeyStoreStatus::NotFound);

    const QString password = QStringLiteral(" Grüße 😀 key ");
    std::optional<KeyStoreResult> stored;
    write(password, &stored);
    QVERIFY(stored);
    QVERIFY2(stored->status == KeyStoreStatus::Ok, qPrintable(stored->errorText));
    std::optional<KeyStoreResult> again;
    read(&again);
    QVERIFY(again);
    QCOMPARE(again->status, KeyStoreStatus::Ok);
    QCOMPARE(again->password, password);
}

void TestSecretService::manageKeyChainAgainstTheRealStore()
{
    QTemporaryDir home;
    NoteCipher cipher;
    cipher.setNewSaltLimits({ 1, 8 });
    cipher.setSaltFilePath(home.filePath(QStringLiteral("salt")));
    ScriptedDialogs dialogs;
    KeyChainManager manager(m_store, cipher, [&dialogs]() -> DialogSeam& { return dialogs; });

    std::optional<KeyChainResult> result;
    auto keep = [&result](const KeyChainResult& r) { result = r; };
    manager.ManageKeyChain(KeyChainManager::Store, QStringLiteral("Replaced password"), keep);
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    if (result->status == KeyChainResult::Status::NoKeyStore) {
        QSKIP("the Secret Service is not reachable");
    }
    QCOMPARE(result->text(), QStringLiteral("true"));
    QVERIFY(cipher.isUnlocked());

    result.reset();
    manager.ManageKeyChain(KeyChainManager::Check, QStringLiteral("replaced password"), keep);
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    QCOMPARE(result->status, KeyChainResult::Status::Mismatch);
    QVERIFY(!cipher.isUnlocked());

    result.reset();
    manager.ManageKeyChain(KeyChainManager::Check, QStringLiteral("Replaced password"), keep);
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    QVERIFY(result->ok());
    QVERIFY(cipher.isUnlocked());
    QVERIFY(dialogs.notices.isEmpty());
}

// Outside a test bus, run this program again inside a fresh one. When no bus
// can be made, the tests run here and skip, saying why.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (qEnvironmentVariableIsSet(s_insideBus)) {
        QFile started(qEnvironmentVariable(s_insideBus));
        started.open(QIODevice::WriteOnly);
    } else if (!runner.isEmpty()) {
        QTemporaryDir scratch;
        const QString startedMark = scratch.filePath(QStringLiteral("started"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(s_insideBus), startedMark);
        for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" }) {
            const QString path = scratch.filePath(QString::fromLatin1(name));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QString::fromLatin1(name), path);
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(runner, QStringList { QStringLiteral("--"), app.applicationFilePath() } + app.arguments().mid(1));
        const bool finished = child.waitForStarted() && child.waitForFinished(-1);
        if (finished && QFile::exists(startedMark) && child.exitStatus() == QProcess::NormalExit) {
            return child.exitCode();
        }
        qWarning("no throwaway session bus: %s", qPrintable(child.errorString()));
    }
    TestSecretService test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secretservice.moc"
