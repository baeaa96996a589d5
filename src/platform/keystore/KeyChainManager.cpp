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

void KeyChainManager::ManageKeyChain(int mode, const QString& text, Callback done)
{
    switch (mode) {
    case Store:
        m_store.writePassword(text, this, [this, text, done](const KeyStoreResult& stored) {
            done(stored.status == KeyStoreStatus::Ok ? unlockWith(text) : failure(stored, Store));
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
        done(KeyChainResult { KeyChainResult::Status::NotHandled, {}, {} });
    }
}

KeyChainResult KeyChainManager::failure(const KeyStoreResult& result, int mode)
{
    using Status = KeyChainResult::Status;
    switch (result.status) {
    case KeyStoreStatus::NotFound:
        return { Status::ItemNotFound, {}, {} };
    case KeyStoreStatus::UserCancelled:
        return { Status::UserCancelled, {}, {} };
    case KeyStoreStatus::AuthorizationFailed:
        return { Status::AuthorizationFailed, {}, {} };
    case KeyStoreStatus::NoStore:
        if (mode == Store) {
            return { Status::NoKeyStore, {}, {} };
        }
        break;
    case KeyStoreStatus::Ok:
    case KeyStoreStatus::OtherError:
        break;
    }
    NoticeRequest notice;
    notice.message = notHandledMessage(result.code, result.errorText);
    notice.icon = DialogIcon::Stop;
    m_dialogs().showNotice(notice);
    return { Status::NotHandled, {}, {} };
}

QString KeyChainManager::notHandledMessage(int code, const QString& errorText)
{
    return tr("%1 - %2 (this is an error of the desktop's key store that Quillmar does not handle.)")
        .arg(QString::number(code), errorText);
}

KeyChainResult KeyChainManager::unlockWith(const QString& password)
{
    KeyChainResult result;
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
    const bool same = left.size() == right.size()
        && sodium_memcmp(left.constData(), right.constData(), static_cast<size_t>(left.size())) == 0;
    sodium_memzero(left.data(), static_cast<size_t>(left.size()));
    sodium_memzero(right.data(), static_cast<size_t>(right.size()));
    return same;
}
