/*
 * Runs storing, checking and reading of the note password, each as a key store read or write
 * followed by a decision on its answer. ManageKeyChain picks the operation; a store that finds
 * nothing goes on through write, and a password that proves right ends in unlockWith, where the
 * cipher is opened. Key store errors pass through failure, which turns them into a typed result
 * and shows a notice for those without an answer of their own. The manager is the context of its
 * key store calls, so an answer that comes after its destruction is dropped.
 */
#include "platform/keystore/KeyChainManager.h"

#include "core/app/DialogSeam.h"
#include "core/security/NoteCipher.h"

#include <sodium.h>

KeyChainManager::KeyChainManager(KeyStore& store,
                                 NoteCipher& cipher,
                                 std::function<DialogSeam&()> dialogs,
                                 QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_cipher(cipher)
    , m_dialogs(std::move(dialogs))
{
}

void KeyChainManager::setEncryptedHomeProbe(std::function<bool()> holdsEncryptedNotes)
{
    // Until a probe is set the function is empty, and notFound takes that as "no encrypted notes".
    m_holdsEncryptedNotes = std::move(holdsEncryptedNotes);
}

void KeyChainManager::ManageKeyChain(int mode, const QString& text, Callback done)
{
    switch (mode) {
    case Store:
        // Added, never written over: the store is read first, and a password
        // it holds stays whatever was typed.
        m_store.readPassword(this, [this, text, done](const KeyStoreResult& read) {
            // Storing the password that is already there succeeds without a second write and
            // unlocks again.
            if (read.status == KeyStoreStatus::Ok) {
                done(samePassword(read.password, text) ? unlockWith(text)
                                                       : KeyChainResult { KeyChainResult::Status::AlreadyStored });
            } else if (read.status == KeyStoreStatus::NotFound && read.lock != KeyStoreLock::Locked) {
                // Only an open store, or one whose lock state is Unknown, is written to. Behind a
                // lock a password may exist unseen, and writing could replace it.
                write(text, done);
            } else {
                // NotFound reaches this branch only from a locked store, so it is answered here
                // and the encrypted notes probe is not asked.
                done(read.status == KeyStoreStatus::NotFound ? KeyChainResult { KeyChainResult::Status::StoreLocked }
                                                             : failure(read, Store));
            }
        });
        return;
    case Check:
        m_store.readPassword(this, [this, text, done](const KeyStoreResult& read) {
            if (read.status != KeyStoreStatus::Ok) {
                done(failure(read, Check));
            } else if (samePassword(read.password, text)) {
                done(unlockWith(text));
            } else {
                m_cipher.lock();
                done(KeyChainResult { KeyChainResult::Status::Mismatch, {}, {} });
            }
        });
        return;
    case Read:
        m_store.readPassword(this, [this, done](const KeyStoreResult& read) {
            if (read.status != KeyStoreStatus::Ok) {
                done(failure(read, Read));
            } else {
                done(KeyChainResult { KeyChainResult::Status::Ok, read.password, {} });
            }
        });
        return;
    default:
        Q_ASSERT_X(false, "ManageKeyChain", "unknown mode");
        // Where assertions are compiled out this still gives the caller its one answer, and unlike
        // the NotHandled of failure it comes without a notice.
        done(KeyChainResult { KeyChainResult::Status::NotHandled, {}, {} });
    }
}

void KeyChainManager::unlockWithChecked(const QString& password, bool keep, Callback done)
{
    // Without keep the key store is not touched and done runs before this method returns. With
    // keep the answer waits for the store, and a different stored password gives AlreadyStored
    // without unlocking.
    if (keep) {
        ManageKeyChain(Store, password, std::move(done));
    } else {
        done(unlockWith(password));
    }
}

void KeyChainManager::write(const QString& text, const Callback& done)
{
    // The lambda holds its own copy of the text, because a real store answers after the caller's
    // string may be gone. The cipher is unlocked only once the write has succeeded.
    m_store.writePassword(text, this, [this, text, done](const KeyStoreResult& stored) {
        done(stored.status == KeyStoreStatus::Ok ? unlockWith(text) : failure(stored, Store));
    });
}

KeyChainResult KeyChainManager::failure(const KeyStoreResult& result, int mode)
{
    using Status = KeyChainResult::Status;
    switch (result.status) {
    case KeyStoreStatus::NotFound:
        return { notFound(result.lock), {}, {} };
    case KeyStoreStatus::UserCancelled:
        return { Status::UserCancelled, {}, {} };
    case KeyStoreStatus::AuthorizationFailed:
        return { Status::AuthorizationFailed, {}, {} };
    case KeyStoreStatus::NoStore:
        // The mode matters only here: a Store answers NoKeyStore silently, while a Check or Read
        // goes on to the notice below.
        if (mode == Store) {
            return { Status::NoKeyStore, {}, {} };
        }
        break;
    case KeyStoreStatus::Ok:
    case KeyStoreStatus::OtherError:
        break;
    }
    // The notice is requested before the caller's callback gets the result, so a caller need not
    // report NotHandled itself.
    m_dialogs().showNotice(notHandledNotice(result.code, result.errorText));
    return { Status::NotHandled, {}, {} };
}

// A locked store answers a dismissed unlock prompt with "not found", so that
// answer means "no password yet" only from an open store (or one that cannot
// tell) and only while the notes home has no encrypted note to lose.
KeyChainResult::Status KeyChainManager::notFound(KeyStoreLock lock) const
{
    using Status = KeyChainResult::Status;
    if (lock == KeyStoreLock::Locked) {
        return Status::StoreLocked;
    }
    if (!m_holdsEncryptedNotes || !m_holdsEncryptedNotes()) {
        return Status::ItemNotFound;
    }
    // With encrypted notes present, Unlocked proves the password is gone; Unknown proves nothing
    // and is answered like a locked store.
    return lock == KeyStoreLock::Unlocked ? Status::MissingForNotes : Status::StoreLocked;
}

NoticeRequest KeyChainManager::notHandledNotice(int code, const QString& errorText)
{
    // The key store's own words ("Object does not exist at path ...", "The
    // session wrapping the secret does not exist") mean nothing to most users:
    // they say what happened and what to do, and keep those words below.
    NoticeRequest notice;
    notice.message = tr("The desktop's key store is locked, missing or no longer running, so Quillmar could not use "
                        "the note password; unlock your keyring (or sign out and in again to restart it) and try "
                        "again.");
    // Both values go into one arg call, so a "%1" inside the store's own text is not taken for a
    // placeholder.
    notice.explanation = tr("The key store said: %1 - %2").arg(QString::number(code), errorText);
    notice.icon = DialogIcon::Stop;
    return notice;
}

KeyChainResult KeyChainManager::unlockWith(const QString& password)
{
    KeyChainResult result;
    // The cipher puts its reason straight into the result, where securityFailure picks it up for
    // UnlockFailed.
    if (m_cipher.unlock(password, &result.unlockError)) {
        result.status = KeyChainResult::Status::Ok;
    } else {
        result.status = KeyChainResult::Status::UnlockFailed;
    }
    return result;
}

bool KeyChainManager::samePassword(const QString& a, const QString& b)
{
    // Compared as stored, letter case and blanks included, in constant time.
    QByteArray left = a.toUtf8();
    QByteArray right = b.toUtf8();
    // The sizes are compared first because sodium_memcmp reads the same number of bytes from both
    // sides. Nothing is normalized: "é" as one character is 2 bytes, as "e" with a combining
    // accent 3, so the two differ.
    const bool same = left.size() == right.size()
        && sodium_memcmp(left.constData(), right.constData(), static_cast<size_t>(left.size())) == 0;
    // These wipe the temporary UTF-8 copies, so they must follow the comparison; the callers'
    // strings are left as they are.
    sodium_memzero(left.data(), static_cast<size_t>(left.size()));
    sodium_memzero(right.data(), static_cast<size_t>(right.size()));
    return same;
}
