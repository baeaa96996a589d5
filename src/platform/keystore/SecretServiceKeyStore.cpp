#include "platform/keystore/SecretServiceKeyStore.h"

#include <QObject>
#include <qt6keychain/keychain.h>

namespace {

void configure(QKeychain::Job& job)
{
    job.setKey(KeyStore::accountName());
    job.setInsecureFallback(false);
    job.setAutoDelete(false);
}

// Hands the job to the event loop and runs done once with its result. The
// job deletes itself after finishing, whether or not the context survived.
void run(std::unique_ptr<QKeychain::Job> owned, QObject* context, KeyStore::Callback done)
{
    Q_ASSERT(context);
    QKeychain::Job* job = owned.release();
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, context, [done = std::move(done)](QKeychain::Job* finished) {
        done(SecretServiceKeyStore::resultOf(*finished));
    });
    job->start();
}

} // namespace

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
    run(makeReadJob(), context, std::move(done));
}

void SecretServiceKeyStore::writePassword(const QString& password, QObject* context, Callback done)
{
    auto job = makeWriteJob();
    job->setTextData(password);
    run(std::move(job), context, std::move(done));
}
