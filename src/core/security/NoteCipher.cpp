/*
 * Turns a password into a cache of derived keys and uses them to seal and open text fields.
 * unlock() keeps the password, settles the salt and limits for new fields and derives their key;
 * seal() uses that pair, while open() takes salt and limits from the field itself, so a foreign
 * field adds a key to the cache. Both go through withKey(), which holds m_lock for as long as the
 * key pointer is in use. A non-null m_password is what counts as unlocked, and unlockedChanged is
 * emitted only after m_lock has been released.
 */
#include "core/security/NoteCipher.h"

#include "core/security/SecretBytes.h"
#include "core/text/CodePoints.h"

#include <QCoreApplication>
#include <QReadLocker>
#include <QHash>
#include <QWriteLocker>

#include <cstring>
#include <sodium.h>

namespace {

constexpr std::size_t s_keyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

// The limits are part of the cache key because the same salt under other limits gives another key.
// With 2 passes and 65536 KiB it is "2/65536/" plus the raw salt; the numbers hold only digits, so
// a '/' among the salt bytes cannot confuse two entries.
QByteArray cacheKey(const KdfParams& kdf, const QByteArray& salt)
{
    return QByteArray::number(kdf.opsLimit) + '/' + QByteArray::number(kdf.memLimitKiB) + '/' + salt;
}

// The array must not be shared: data() detaches a shared QByteArray, and the zeroes would then
// land in the new copy.
void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty()) {
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    }
}

} // namespace

NoteCipher::NoteCipher(QObject* parent)
    : QObject(parent)
    , m_newSaltLimits(KdfParams::interactive())
{
    // Without an application object at construction there is nothing to connect to, and wiping is
    // left to lock() and the destructor.
    if (auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, &NoteCipher::lock);
    }
}

NoteCipher::~NoteCipher()
{
    QWriteLocker locker(&m_lock);
    m_keys.clear();
    m_password.reset();
}

void NoteCipher::setSaltFilePath(const QString& path)
{
    m_saltFileLocator = [path] { return path; };
}

void NoteCipher::setSaltFileLocator(std::function<QString()> locator)
{
    m_saltFileLocator = std::move(locator);
}

// Affects only a salt made by a later unlock(); a readable salt file keeps the limits written in
// it.
void NoteCipher::setNewSaltLimits(const KdfParams& limits)
{
    m_newSaltLimits = limits;
}

// Failing before the write lock is taken leaves an earlier unlocked state as it was. Any later
// failure ends locked, because the old password and keys are dropped first, and is signalled only
// if the notes were unlocked before. Unlocking again while unlocked replaces the password without
// a signal.
bool NoteCipher::unlock(const QString& password, SecurityError* error)
{
    if (sodium_init() < 0) {
        return setSecurityError(error, SecurityFailure::OutOfMemory);
    }
    if (password.isEmpty()) {
        return setSecurityError(error, SecurityFailure::NoPassword);
    }
    // Asked before the write lock is taken: isUnlocked() locks m_lock for reading, and the lock is
    // not recursive.
    const bool wasUnlocked = isUnlocked();
    QWriteLocker locker(&m_lock);
    m_keys.clear();
    m_password.reset();

    const QString saltFilePath = m_saltFileLocator ? m_saltFileLocator() : QString();
    SaltRecord salt;
    // With no file the salt lasts until the next unlock. Fields sealed under it still open later,
    // since each carries its own salt.
    if (saltFilePath.isEmpty()) {
        salt.kdf = m_newSaltLimits;
        salt.salt.resize(SealedField::SaltBytes);
        randombytes_buf(salt.salt.data(), static_cast<size_t>(salt.salt.size()));
    } else if (!SaltFile::loadOrCreate(saltFilePath, m_newSaltLimits, &salt, error)) {
        // Released before the signal, because a directly connected slot that calls isUnlocked()
        // would otherwise wait for this thread forever.
        locker.unlock();
        if (wasUnlocked) {
            Q_EMIT unlockedChanged(false);
        }
        return false;
    }

    QByteArray utf8 = password.toUtf8();
    auto secret = std::make_unique<SecretBytes>(static_cast<std::size_t>(utf8.size()));
    if (!secret->isValid()) {
        wipe(utf8);
        locker.unlock();
        if (wasUnlocked) {
            Q_EMIT unlockedChanged(false);
        }
        return setSecurityError(error, SecurityFailure::OutOfMemory);
    }
    std::memcpy(secret->data(), utf8.constData(), secret->size());
    wipe(utf8);
    // Password and salt must both be in place before keyFor(), which refuses to work without
    // m_password.
    m_password = std::move(secret);
    m_salt = salt;

    // Derive the home key now, so the first note shown pays nothing and a
    // memory failure shows up here rather than per field.
    if (!keyFor(m_salt.kdf, m_salt.salt, error)) {
        m_keys.clear();
        m_password.reset();
        locker.unlock();
        if (wasUnlocked) {
            Q_EMIT unlockedChanged(false);
        }
        return false;
    }
    locker.unlock();
    if (!wasUnlocked) {
        Q_EMIT unlockedChanged(true);
    }
    return true;
}

// Taking the write lock waits for every seal or open in progress, so no key is zeroed while a
// cipher call reads it. Calling this when already locked is harmless and emits nothing.
void NoteCipher::lock()
{
    QWriteLocker locker(&m_lock);
    const bool wasUnlocked = m_password != nullptr;
    for (auto& entry : m_keys) {
        entry.second->wipe();
    }
    m_keys.clear();
    if (m_password) {
        m_password->wipe();
    }
    m_password.reset();
    locker.unlock();
    if (wasUnlocked) {
        Q_EMIT unlockedChanged(false);
    }
}

bool NoteCipher::isUnlocked() const
{
    QReadLocker locker(&m_lock);
    return m_password != nullptr;
}

int NoteCipher::derivedKeyCount() const
{
    QReadLocker locker(&m_lock);
    return static_cast<int>(m_keys.size());
}

// Q_ASSERT checks the direction in debug builds only; without it, any value other than Seal opens.
bool NoteCipher::Encryption(const QString& text, int direction, QString* result, SecurityError* error) const
{
    Q_ASSERT(direction == Seal || direction == Open);
    return direction == Seal ? seal(text, result, error) : open(text, result, error);
}

// Makes no key; it only compares the password's length with the minimum, so a length of 8 passes
// and 7 is refused with a message.
bool NoteCipher::GenerateKey(const QString& password, QString* error)
{
    const auto length = CodePoints::length(password);
    if (length >= MinimumPasswordLength) {
        return true;
    }
    if (error) {
        *error = tr("The password must have at least %1 characters.").arg(MinimumPasswordLength);
    }
    return false;
}

// The returned pointer belongs to m_keys and stays good while other keys are added, but unlock()
// and lock() destroy it, so it must not be used after m_lock is released.
const SecretBytes* NoteCipher::keyFor(const KdfParams& kdf, const QByteArray& salt, SecurityError* error) const
{
    if (!m_password) {
        setSecurityError(error, SecurityFailure::NoPassword);
        return nullptr;
    }
    if (const SecretBytes* known = findKey(kdf, salt)) {
        return known;
    }
    std::unique_ptr<SecretBytes> key = deriveKey(*m_password, kdf, salt, error);
    if (!key) {
        return nullptr;
    }
    return m_keys.emplace(cacheKey(kdf, salt), std::move(key)).first->second.get();
}

// Touches no member and takes no lock, which lets passwordOpens() use it while the notes are
// locked. The salt must have the 16 bytes crypto_pwhash reads. The limit is turned from KiB into
// bytes, 65536 becoming 67108864, and any failure of the derivation is reported as OutOfMemory.
std::unique_ptr<SecretBytes>
NoteCipher::deriveKey(const SecretBytes& password, const KdfParams& kdf, const QByteArray& salt, SecurityError* error)
{
    auto key = std::make_unique<SecretBytes>(s_keyBytes);
    if (!key->isValid()
        || crypto_pwhash(key->data(),
                         key->size(),
                         reinterpret_cast<const char*>(password.data()),
                         password.size(),
                         reinterpret_cast<const unsigned char*>(salt.constData()),
                         kdf.opsLimit,
                         static_cast<size_t>(kdf.memLimitKiB) * 1024,
                         crypto_pwhash_ALG_ARGON2ID13)
            != 0) {
        setSecurityError(error, SecurityFailure::OutOfMemory);
        return nullptr;
    }
    return key;
}

bool NoteCipher::passwordOpens(const QString& password, const QStringList& sealedTexts, SecurityError* error)
{
    // Each salt costs a derivation: a home's fields share one, and a few more
    // cover notes brought from elsewhere.
    constexpr int s_mostSalts = 4;
    if (sodium_init() < 0) {
        return setSecurityError(error, SecurityFailure::OutOfMemory);
    }
    if (password.isEmpty()) {
        return setSecurityError(error, SecurityFailure::NoPassword);
    }
    QByteArray utf8 = password.toUtf8();
    SecretBytes secret(static_cast<std::size_t>(utf8.size()));
    if (!secret.isValid()) {
        wipe(utf8);
        return setSecurityError(error, SecurityFailure::OutOfMemory);
    }
    std::memcpy(secret.data(), utf8.constData(), secret.size());
    wipe(utf8);
    // The key check each salt gives this password; fields under one salt may
    // carry different checks (a password changed without a new salt).
    QHash<QByteArray, QByteArray> checks;
    for (const QString& text : sealedTexts) {
        SealedField field;
        // Texts that are not sealed fields, empty ones included, are passed over and do not count
        // as a failure.
        if (!SealedField::parse(text, &field, nullptr)) {
            continue;
        }
        const QByteArray salt = cacheKey(field.kdf, field.salt);
        auto check = checks.constFind(salt);
        if (check == checks.cend()) {
            // A fifth salt is skipped rather than ending the loop, as later fields may use one of
            // the four already derived.
            if (checks.size() == s_mostSalts) {
                continue;
            }
            const std::unique_ptr<SecretBytes> key = deriveKey(secret, field.kdf, field.salt, error);
            if (!key) {
                return false;
            }
            check = checks.insert(salt, keyCheck(*key));
        }
        if (sodium_memcmp(check->constData(), field.keyCheck.constData(), SealedField::KeyCheckBytes) == 0) {
            return true;
        }
    }
    // Also reached when the list is empty or holds no readable field.
    return setSecurityError(error, SecurityFailure::WrongPassword);
}

QString NoteCipher::saltFilePath() const
{
    return m_saltFileLocator ? m_saltFileLocator() : QString();
}

const SecretBytes* NoteCipher::findKey(const KdfParams& kdf, const QByteArray& salt) const
{
    const auto found = m_keys.find(cacheKey(kdf, salt));
    return found != m_keys.end() ? found->second.get() : nullptr;
}

template <typename Use>
bool NoteCipher::withKey(const KdfParams& kdf, const QByteArray& salt, SecurityError* error, Use use) const
{
    // A known key is used under the shared lock, so the index's workers open
    // fields side by side; only deriving a new key (or a lock) stops them.
    {
        QReadLocker shared(&m_lock);
        // findKey() does not look at the password, so it is tested here; when locked, the slow
        // path below reports NoPassword.
        if (const SecretBytes* key = m_password ? findKey(kdf, salt) : nullptr) {
            return use(key);
        }
    }
    // The lock is free for a moment between the two blocks, so another thread may have locked the
    // notes or derived this very key. keyFor() therefore checks both again.
    QWriteLocker alone(&m_lock);
    const SecretBytes* key = keyFor(kdf, salt, error);
    return key && use(key);
}

// A keyed hash of a fixed label: the same key gives the same 16 bytes, so a key can be matched to
// a field without decrypting. Changing the label would make the fields already stored fail with
// WrongPassword.
QByteArray NoteCipher::keyCheck(const SecretBytes& key)
{
    static const QByteArray label = QByteArrayLiteral("Quillmar key check");
    QByteArray check(SealedField::KeyCheckBytes, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(check.data()),
                       static_cast<size_t>(check.size()),
                       reinterpret_cast<const unsigned char*>(label.constData()),
                       static_cast<unsigned long long>(label.size()),
                       key.data(),
                       key.size());
    return check;
}

bool NoteCipher::seal(const QString& text, QString* result, SecurityError* error) const
{
    return withKey(m_salt.kdf, m_salt.salt, error, [&](const SecretBytes* key) {
        SealedField field;
        field.kdf = m_salt.kdf;
        field.salt = m_salt.salt;
        field.keyCheck = keyCheck(*key);
        // A nonce must not repeat under one key, so each call draws a new one; sealing the same
        // text twice gives different results.
        field.nonce.resize(SealedField::NonceBytes);
        randombytes_buf(field.nonce.data(), static_cast<size_t>(field.nonce.size()));

        QByteArray plain = text.toUtf8();
        // The header is authenticated along with the text, so limits, salt, key check and nonce
        // must all be filled in before it is built.
        const QByteArray header = field.header();
        // Room for the text and its tag: 10 bytes of UTF-8 need 26, and an empty text still yields
        // a 16-byte ciphertext.
        field.cipherText.resize(plain.size() + SealedField::TagBytes);
        unsigned long long written = 0;
        crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(field.cipherText.data()),
                                                   &written,
                                                   reinterpret_cast<const unsigned char*>(plain.constData()),
                                                   static_cast<unsigned long long>(plain.size()),
                                                   reinterpret_cast<const unsigned char*>(header.constData()),
                                                   static_cast<unsigned long long>(header.size()),
                                                   nullptr,
                                                   reinterpret_cast<const unsigned char*>(field.nonce.constData()),
                                                   key->data());
        wipe(plain);
        field.cipherText.resize(static_cast<qsizetype>(written));
        *result = field.toText();
        return true;
    });
}

bool NoteCipher::open(const QString& text, QString* result, SecurityError* error) const
{
    // Needs no key, so an empty stored text opens even while the notes are locked.
    if (text.isEmpty()) {
        result->clear();
        return true;
    }
    SealedField field;
    if (!SealedField::parse(text, &field, error)) {
        return false;
    }
    return withKey(field.kdf, field.salt, error, [&](const SecretBytes* key) {
        // Checked before decrypting, so that a different password is told apart from altered data;
        // decryption alone would fail the same way for both.
        if (sodium_memcmp(keyCheck(*key).constData(), field.keyCheck.constData(), SealedField::KeyCheckBytes) != 0) {
            return setSecurityError(error, SecurityFailure::WrongPassword);
        }
        // Rebuilt from the parsed parts, yet equal to the stored bytes, because parse() accepts
        // only the spelling that header() writes.
        const QByteArray header = field.header();
        // Cannot be negative, as parse() refuses a ciphertext shorter than the tag.
        QByteArray plain(field.cipherText.size() - SealedField::TagBytes, Qt::Uninitialized);
        unsigned long long length = 0;
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                reinterpret_cast<unsigned char*>(plain.data()),
                &length,
                nullptr,
                reinterpret_cast<const unsigned char*>(field.cipherText.constData()),
                static_cast<unsigned long long>(field.cipherText.size()),
                reinterpret_cast<const unsigned char*>(header.constData()),
                static_cast<unsigned long long>(header.size()),
                reinterpret_cast<const unsigned char*>(field.nonce.constData()),
                key->data())
            != 0) {
            return setSecurityError(error, SecurityFailure::Tampered);
        }
        plain.resize(static_cast<qsizetype>(length));
        *result = QString::fromUtf8(plain);
        wipe(plain);
        return true;
    });
}

// Passes on only the message of the failure; the kind is dropped, and plain keeps its old value.
bool NoteCipher::decryptField(const QString& stored, QString* plain, QString* error) const
{
    SecurityError failure;
    if (Encryption(stored, Open, plain, &failure)) {
        return true;
    }
    if (error) {
        *error = failure.message;
    }
    return false;
}
