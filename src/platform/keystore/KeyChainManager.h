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

    void ManageKeyChain(int mode, const QString& text, Callback done);

    // The one message of a key store error that has no answer of its own:
    // a plain sentence, with the key store's words as its explanation.
    static NoticeRequest notHandledNotice(int code, const QString& errorText);

private:
    KeyChainResult failure(const KeyStoreResult& result, int mode);
    KeyChainResult unlockWith(const QString& password);
    static bool samePassword(const QString& a, const QString& b);

    KeyStore& m_store;
    NoteCipher& m_cipher;
    std::function<DialogSeam&()> m_dialogs;
};
