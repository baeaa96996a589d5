// Talks to a real Secret Service: a gnome-keyring started for this test on a
// throwaway D-Bus session bus, with temporary XDG folders, so the user's own
// key store is never touched. Where that cannot be set up, the test skips and
// says why.
#include "core/security/NoteCipher.h"
#include "platform/keystore/KeyChainManager.h"
#include "platform/keystore/SecretServiceKeyStore.h"
#include "support/ScriptedDialogs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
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
    void aLockedCollectionIsNotTakenForAnEmptyOne();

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

// The store holds the password of the test before: a store of another one
// leaves it, a check compares with it exactly.
void TestSecretService::manageKeyChainAgainstTheRealStore()
{
    QTemporaryDir home;
    NoteCipher cipher;
    cipher.setNewSaltLimits({ 1, 8 });
    cipher.setSaltFilePath(home.filePath(QStringLiteral("salt")));
    ScriptedDialogs dialogs;
    KeyChainManager manager(m_store, cipher, [&dialogs]() -> DialogSeam& { return dialogs; });
    const QString stored = QStringLiteral(" Grüße 😀 key ");

    std::optional<KeyChainResult> result;
    auto keep = [&result](const KeyChainResult& r) { result = r; };
    manager.ManageKeyChain(KeyChainManager::Store, QStringLiteral("Replacing password"), keep);
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    if (result->status == KeyChainResult::Status::NoKeyStore) {
        QSKIP("the Secret Service is not reachable");
    }
    QCOMPARE(result->status, KeyChainResult::Status::AlreadyStored);
    QVERIFY(!cipher.isUnlocked());
    std::optional<KeyStoreResult> kept;
    read(&kept);
    QVERIFY(kept && kept->status == KeyStoreStatus::Ok);
    QCOMPARE(kept->password, stored);

    result.reset();
    manager.ManageKeyChain(KeyChainManager::Check, QStringLiteral(" grüße 😀 key "), keep);
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    QCOMPARE(result->status, KeyChainResult::Status::Mismatch);
    QVERIFY(!cipher.isUnlocked());

    result.reset();
    manager.ManageKeyChain(KeyChainManager::Check, stored, keep);
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    QVERIFY(result->ok());
    QVERIFY(cipher.isUnlocked());
    QVERIFY(dialogs.notices.isEmpty());
}

// The login collection locked, as the desktop locks it: the read that asks
// to unlock it ends without the password, and the store says it was locked
// rather than that nothing is stored.
void TestSecretService::aLockedCollectionIsNotTakenForAnEmptyOne()
{
    // Plain calls: an interface object would introspect the service, and Qt
    // keeps what that builds until the process ends.
    const auto serviceCall = [](const QString& method, const QVariant& argument) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                                           QStringLiteral("/org/freedesktop/secrets"),
                                                           QStringLiteral("org.freedesktop.Secret.Service"),
                                                           method);
        call << argument;
        return QDBusConnection::sessionBus().call(call);
    };
    const QDBusReply<QDBusObjectPath> collection = serviceCall(QStringLiteral("ReadAlias"), QStringLiteral("default"));
    if (!collection.isValid() || collection.value().path() == QLatin1String("/")) {
        QSKIP("the Secret Service has no default collection");
    }
    const QDBusMessage locked
        = serviceCall(QStringLiteral("Lock"), QVariant::fromValue(QList<QDBusObjectPath> { collection.value() }));
    QVERIFY2(locked.type() == QDBusMessage::ReplyMessage, qPrintable(locked.errorMessage()));

    // No display on this bus: the unlock prompt fails, as a dismissed one does.
    std::optional<KeyStoreResult> result;
    m_store.readPassword(this, [&result](const KeyStoreResult& r) { result = r; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 30000)) {
        QSKIP("the key store's unlock prompt did not end on this bus");
    }
    QVERIFY(result->status != KeyStoreStatus::Ok);
    if (result->status == KeyStoreStatus::NotFound) {
        QCOMPARE(result->lock, KeyStoreLock::Locked);
    }

    // Through the manager: not "no password yet", and nothing written.
    NoteCipher cipher;
    ScriptedDialogs dialogs;
    KeyChainManager manager(m_store, cipher, [&dialogs]() -> DialogSeam& { return dialogs; });
    std::optional<KeyChainResult> answered;
    auto keep = [&answered](const KeyChainResult& r) { answered = r; };
    manager.ManageKeyChain(KeyChainManager::Read, QString(), keep);
    QVERIFY(QTest::qWaitFor([&answered] { return answered.has_value(); }, 30000));
    QCOMPARE(answered->status, KeyChainResult::Status::StoreLocked);
    answered.reset();
    manager.ManageKeyChain(KeyChainManager::Store, QStringLiteral("A new password"), keep);
    QVERIFY(QTest::qWaitFor([&answered] { return answered.has_value(); }, 30000));
    QCOMPARE(answered->status, KeyChainResult::Status::StoreLocked);
    QVERIFY(!cipher.isUnlocked());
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
        // No display either: the key store's unlock prompt can then only fail.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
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
