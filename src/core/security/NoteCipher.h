#pragma once

#include "core/security/IndexCipher.h"
#include "core/security/SaltFile.h"
#include "core/security/SealedField.h"
#include "core/security/SecurityError.h"

#include <QReadWriteLock>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

class SecretBytes;

// The unlocked state of the encrypted notes. Unlocking derives the key for
// the home salt once (Argon2id); fields sealed under another salt (a notes
// folder from another machine) get their key derived once and cached too.
// Keys and the password live only in sodium_malloc'ed memory and are wiped
// on lock, on destruction and when the application quits.
//
// Each protected field is sealed with XChaCha20-Poly1305 under a fresh
// random nonce and stored as a SealedField text.
class NoteCipher : public QObject, public IndexCipher
{
    Q_OBJECT

public:
    static constexpr int Seal = 1;
    static constexpr int Open = -1;
    static constexpr int MinimumPasswordLength = 8;

    explicit NoteCipher(QObject* parent = nullptr);
    ~NoteCipher() override;

    // Where the salt for new fields is kept (normally the notes home folder's
    // SaltFile::fileName()). Without one, each unlock uses a fresh salt.
    void setSaltFilePath(const QString& path);
    // The same, asked at each unlock (the home folder is known only later).
    void setSaltFileLocator(std::function<QString()> locator);
    // Work limits for a salt file made from now on.
    void setNewSaltLimits(const KdfParams& limits);

    bool unlock(const QString& password, SecurityError* error);
    void lock();
    bool isUnlocked() const override;
    int derivedKeyCount() const;

    // Direction 1 seals text, -1 opens a sealed text. On failure *result is
    // left untouched and *error says why; there is no empty stand-in result.
    // An empty stored text opens as empty text.
    bool Encryption(const QString& text, int direction, QString* result, SecurityError* error) const;

    // The index's view of the same: one stored field opened.
    bool decryptField(const QString& stored, QString* plain, QString* error) const override;

    // Whether a password is good enough to become the note password.
    static bool GenerateKey(const QString& password, QString* error);

    // Whether password is the one that sealed any of these stored fields (its
    // key passes a field's key check), without unlocking anything. Fields
    // under a few distinct salts are tried; false with WrongPassword when none
    // opens, or with why no key could be made.
    static bool passwordOpens(const QString& password, const QStringList& sealedTexts, SecurityError* error);

    // Where the salt file of the notes home is; empty when none is set.
    QString saltFilePath() const;

Q_SIGNALS:
    void unlockedChanged(bool unlocked);

private:
    bool seal(const QString& text, QString* result, SecurityError* error) const;
    bool open(const QString& text, QString* result, SecurityError* error) const;
    // Caller holds m_lock for writing: a key not yet derived is made and kept.
    const SecretBytes* keyFor(const KdfParams& kdf, const QByteArray& salt, SecurityError* error) const;
    // Caller holds m_lock.
    const SecretBytes* findKey(const KdfParams& kdf, const QByteArray& salt) const;
    // Runs use(key) with the key for kdf and salt, deriving it when needed.
    template <typename Use>
    bool withKey(const KdfParams& kdf, const QByteArray& salt, SecurityError* error, Use use) const;
    static QByteArray keyCheck(const SecretBytes& key);
    static std::unique_ptr<SecretBytes>
    deriveKey(const SecretBytes& password, const KdfParams& kdf, const QByteArray& salt, SecurityError* error);

    std::function<QString()> m_saltFileLocator;
    KdfParams m_newSaltLimits;

    mutable QReadWriteLock m_lock;
    std::unique_ptr<SecretBytes> m_password;
    SaltRecord m_salt;
    mutable std::map<QByteArray, std::unique_ptr<SecretBytes>> m_keys;
};
