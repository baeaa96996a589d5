#pragma once

#include "core/app/DialogSeam.h"
#include "platform/keystore/KeyChainResult.h"
#include "platform/keystore/KeyStore.h"

#include <QObject>

#include <functional>

class DialogSeam;
class NoteCipher;

// Stores, checks and reads the note password. A successful store or a
// matching check unlocks the cipher (that is the unlocked state of the
// encrypted notes); a failed check locks it; a read and every failure leave
// it as it was. Answers arrive through the callback, after the key store's.
class KeyChainManager : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        Store = 2,
        Check = 3,
        Read = 4,
    };
    using Callback = std::function<void(const KeyChainResult&)>;

    // dialogs is asked each time a message is needed, so a replaced seam is used.
    KeyChainManager(KeyStore& store,
                    NoteCipher& cipher,
                    std::function<DialogSeam&()> dialogs,
                    QObject* parent = nullptr);

    // Says whether the notes home holds encrypted notes (its salt file, an
    // encrypted entry of the index): while it does, the key store's "not
    // found" is never taken for "no password yet".
    void setEncryptedHomeProbe(std::function<bool()> holdsEncryptedNotes);

    // A store (mode 2) adds the password only when the key store holds none;
    // one that holds another answers AlreadyStored and keeps it.
    void ManageKeyChain(int mode, const QString& text, Callback done);

    // Unlocks with a password the caller has checked against an encrypted
    // note; with keep it is also stored (as mode 2 stores, never over another).
    void unlockWithChecked(const QString& password, bool keep, Callback done);

    // The one message of a key store error that has no answer of its own:
    // a plain sentence, with the key store's words as its explanation.
    static NoticeRequest notHandledNotice(int code, const QString& errorText);

private:
    KeyChainResult failure(const KeyStoreResult& result, int mode);
    KeyChainResult::Status notFound(KeyStoreLock lock) const;
    void write(const QString& text, const Callback& done);
    KeyChainResult unlockWith(const QString& password);
    static bool samePassword(const QString& a, const QString& b);

    KeyStore& m_store;
    NoteCipher& m_cipher;
    std::function<DialogSeam&()> m_dialogs;
    std::function<bool()> m_holdsEncryptedNotes;
};
