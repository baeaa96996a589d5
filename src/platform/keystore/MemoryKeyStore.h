#pragma once

#include "platform/keystore/KeyStore.h"

#include <deque>
#include <optional>

// The in-memory key store for tests: answers at once, and can be told to
// fail the next calls with a given status, or to stand locked.
class MemoryKeyStore : public KeyStore
{
public:
    void readPassword(QObject* context, Callback done) override;
    void writePassword(const QString& password, QObject* context, Callback done) override;

    std::optional<QString> storedPassword() const { return m_password; }
    void setStoredPassword(std::optional<QString> password) { m_password = std::move(password); }

    // The next call fails with status (and code, error text); calls queue.
    void failNext(KeyStoreStatus status, int code = 0, const QString& errorText = QString());

    // Locked, it answers as the Secret Service does once the user dismisses
    // its unlock prompt: a read finds nothing (the collection said locked),
    // a write is cancelled; what is stored stays.
    void setLocked(bool locked) { m_locked = locked; }

    int readCount() const { return m_reads; }
    int writeCount() const { return m_writes; }

private:
    bool takeFailure(KeyStoreResult* result);

    std::optional<QString> m_password;
    std::deque<KeyStoreResult> m_failures;
    bool m_locked = false;
    int m_reads = 0;
    int m_writes = 0;
};
