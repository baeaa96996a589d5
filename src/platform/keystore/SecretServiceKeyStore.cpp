/*
 * Turns each password read or write into a qtkeychain job and the job's outcome into a
 * KeyStoreResult. A job is made and configured, then handed to run, whose finished handler passes
 * it through resultOf to the callback. A read that found nothing takes one step more: askLocked
 * asks for the collection's lock state over D-Bus, and the callback waits for that. The handlers
 * are tied to the caller's context object, so destroying it drops the answer.
 */
#include "platform/keystore/SecretServiceKeyStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qt6keychain/keychain.h>

namespace {

// Limits the wait for the lock state: after ten seconds without a reply the call ends in an error,
// which counts as Unknown, and the read still gets its answer.
constexpr int s_busTimeoutMs = 10000;

void configure(QKeychain::Job& job)
{
    job.setKey(KeyStore::accountName());
    job.setInsecureFallback(false);
    // Off while a unique_ptr owns the job, which would otherwise be deleted twice; run turns it on
    // when it takes the job over.
    job.setAutoDelete(false);
}

// Hands the job to the event loop and runs done once with its result. The
// job deletes itself after finishing, whether or not the context survived.
void run(std::unique_ptr<QKeychain::Job> owned, QObject* context, KeyStore::Callback done)
{
    Q_ASSERT(context);
    // From here no smart pointer owns the job, so auto-delete has to be on before start.
    QKeychain::Job* job = owned.release();
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, context, [done = std::move(done)](QKeychain::Job* finished) {
        done(SecretServiceKeyStore::resultOf(*finished));
    });
    job->start();
}

// Asks the Secret Service whether the default collection, which keeps the
// note password, is locked. qtkeychain answers a read of a locked collection
// whose unlock prompt was dismissed with "not found": only this tells the two
// apart. Unknown when the bus or the service does not say.
void askLocked(QObject* context, std::function<void(KeyStoreLock)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // On this path done runs before askLocked returns; otherwise it runs later, from the event
    // loop.
    if (!bus.isConnected()) {
        done(KeyStoreLock::Unknown);
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                                      QStringLiteral("/org/freedesktop/secrets/aliases/default"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    // As a child of the context the watcher goes away with it, and done is then not called.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, s_busTimeoutMs), context);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, context, [done = std::move(done)](QDBusPendingCallWatcher* call) {
            // The watcher is still emitting finished, so it may be deleted only after control
            // returns to the event loop.
            call->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *call;
            // An error reply becomes an invalid QVariant, which lockOf reads as Unknown.
            done(SecretServiceKeyStore::lockOf(reply.isError() ? QVariant() : reply.value().variant()));
        });
}

} // namespace

KeyStoreLock SecretServiceKeyStore::lockOf(const QVariant& locked)
{
    // An invalid variant fails this test as well. Without it toBool would give false for a missing
    // value, and a store that said nothing would pass for Unlocked.
    if (locked.typeId() != QMetaType::Bool) {
        return KeyStoreLock::Unknown;
    }
    return locked.toBool() ? KeyStoreLock::Locked : KeyStoreLock::Unlocked;
}

std::unique_ptr<QKeychain::ReadPasswordJob> SecretServiceKeyStore::makeReadJob()
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(serviceName());
    configure(*job);
    return job;
}

std::unique_ptr<QKeychain::WritePasswordJob> SecretServiceKeyStore::makeWriteJob()
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(serviceName());
    configure(*job);
    return job;
}

KeyStoreResult SecretServiceKeyStore::resultOf(const QKeychain::Job& job)
{
    KeyStoreResult result;
    result.code = static_cast<int>(job.error());
    result.errorText = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError:
        result.status = KeyStoreStatus::Ok;
        // The cast gives null for a write job, so its result carries no password.
        if (const auto* read = qobject_cast<const QKeychain::ReadPasswordJob*>(&job)) {
            result.password = read->textData();
        }
        break;
    case QKeychain::EntryNotFound:
        result.status = KeyStoreStatus::NotFound;
        break;
    case QKeychain::AccessDeniedByUser:
        result.status = KeyStoreStatus::UserCancelled;
        break;
    case QKeychain::AccessDenied:
        result.status = KeyStoreStatus::AuthorizationFailed;
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        result.status = KeyStoreStatus::NoStore;
        break;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        result.status = KeyStoreStatus::OtherError;
        break;
    }
    return result;
}

void SecretServiceKeyStore::readPassword(QObject* context, Callback done)
{
    // The guard turns null if the context is destroyed, so askLocked is not given a dangling
    // parent for its watcher.
    QPointer<QObject> guard(context);
    run(makeReadJob(), context, [guard, done = std::move(done)](const KeyStoreResult& read) {
        // Only "not found" depends on the lock state; other results go out at once with their lock
        // left Unknown.
        if (read.status != KeyStoreStatus::NotFound || !guard) {
            done(read);
            return;
        }
        askLocked(guard, [read, done](KeyStoreLock lock) {
            // The captured result is const inside the lambda, so the lock state goes into a copy.
            KeyStoreResult found = read;
            found.lock = lock;
            done(found);
        });
    });
}

void SecretServiceKeyStore::writePassword(const QString& password, QObject* context, Callback done)
{
    auto job = makeWriteJob();
    job->setTextData(password);
    run(std::move(job), context, std::move(done));
}
