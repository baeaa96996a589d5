#pragma once

#include "platform/keystore/KeyStore.h"

#include <memory>

class QVariant;

namespace QKeychain {
class Job;
class ReadPasswordJob;
class WritePasswordJob;
} // namespace QKeychain

// The key store through qtkeychain (the Secret Service on Linux). Its jobs
// are asynchronous; the callback runs when a job's finished signal arrives.
// The insecure plain-text fallback is never enabled.
class SecretServiceKeyStore : public KeyStore
{
public:
    void readPassword(QObject* context, Callback done) override;
    void writePassword(const QString& password, QObject* context, Callback done) override;

    // The jobs as this store configures them; tests inspect them.
    static std::unique_ptr<QKeychain::ReadPasswordJob> makeReadJob();
    static std::unique_ptr<QKeychain::WritePasswordJob> makeWriteJob();

    static KeyStoreResult resultOf(const QKeychain::Job& job);
    // The lock state that the collection's "Locked" property gives; Unknown
    // when the property was not read or is not a boolean.
    static KeyStoreLock lockOf(const QVariant& locked);
};
