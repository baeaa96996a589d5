/*
 * Answers each read or write from one optional password before the call returns, unless a queued
 * failure is waiting; reads and writes draw on the same queue, oldest first.
 */
#include "platform/keystore/MemoryKeyStore.h"

void MemoryKeyStore::failNext(KeyStoreStatus status, int code, const QString& errorText)
{
    m_failures.push_back({ status, QString(), KeyStoreLock::Unknown, code, errorText });
}

bool MemoryKeyStore::takeFailure(KeyStoreResult* result)
{
    if (m_failures.empty()) {
        return false;
    }
    *result = m_failures.front();
    m_failures.pop_front();
    return true;
}

void MemoryKeyStore::readPassword(QObject*, Callback done)
{
    ++m_reads;
    KeyStoreResult result;
    // A queued failure replaces the whole answer, so its lock is Unknown even while the store is
    // locked.
    if (!takeFailure(&result)) {
        result.lock = m_locked ? KeyStoreLock::Locked : KeyStoreLock::Unlocked;
        // An empty stored password still counts as found, since the test is whether the optional
        // holds a value.
        result.status = m_password && !m_locked ? KeyStoreStatus::Ok : KeyStoreStatus::NotFound;
        result.password = m_locked ? QString() : m_password.value_or(QString());
    }
    done(result);
}

void MemoryKeyStore::writePassword(const QString& password, QObject*, Callback done)
{
    ++m_writes;
    KeyStoreResult result;
    if (!takeFailure(&result)) {
        result.status = m_locked ? KeyStoreStatus::UserCancelled : KeyStoreStatus::Ok;
        if (!m_locked) {
            m_password = password;
        }
    }
    done(result);
}
