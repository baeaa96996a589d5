#pragma once

#include "platform/keystore/KeyStore.h"

#include <memory>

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
};
