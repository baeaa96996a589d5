/*
 * Converts a sealed field between its parts and its dotted text form, and checks everything on the
 * way in. toText() appends the ciphertext to header(), the same bytes the cipher authenticates;
 * parse() splits at the dots, which base64url never contains. Each value has a single accepted
 * spelling, so a field that parses is written back unchanged.
 */
#include "core/security/SealedField.h"

#include <QList>

#include <sodium.h>

namespace {

constexpr quint32 s_maxOpsLimit = 10;
constexpr quint32 s_maxMemLimitKiB = 1024 * 1024; // 1 GiB

bool parseNumber(const QByteArray& text, quint32* out)
{
    // One spelling per value, as the writer makes it: a leading zero would
    // let two different fields stand for the same parameters.
    if (text.isEmpty() || text.size() > 9 || (text.size() > 1 && text.front() == '0')) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    *out = text.toUInt();
    return true;
}

bool corrupt(SecurityError* error, const QString& what)
{
    return setSecurityError(error, SecurityFailure::Corrupt, what);
}

} // namespace

// libsodium gives the memory limit in bytes, while the field stores KiB: 67108864 becomes 65536.
KdfParams KdfParams::interactive()
{
    return { static_cast<quint32>(crypto_pwhash_OPSLIMIT_INTERACTIVE),
             static_cast<quint32>(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024) };
}

// Both ends are inclusive. The lower ones are libsodium's own minimums, below which the derivation
// would fail.
bool KdfParams::isAcceptable() const
{
    return opsLimit >= crypto_pwhash_OPSLIMIT_MIN && opsLimit <= s_maxOpsLimit
        && memLimitKiB >= crypto_pwhash_MEMLIMIT_MIN / 1024 && memLimitKiB <= s_maxMemLimitKiB;
}

QByteArray toBase64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool fromBase64Url(const QByteArray& text, int expectedLength, QByteArray* out)
{
    for (const char c : text) {
        const bool ok
            = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    auto decoded = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || (expectedLength >= 0 && decoded.decoded.size() != expectedLength)) {
        return false;
    }
    // Re-encoding must give the same text, so one field has exactly one spelling.
    if (toBase64Url(decoded.decoded) != text) {
        return false;
    }
    *out = decoded.decoded;
    return true;
}

// Changing a byte of this layout makes existing fields fail authentication.
QByteArray SealedField::header() const
{
    return versionTag().toLatin1() + '.' + QByteArray::number(kdf.opsLimit) + '.' + QByteArray::number(kdf.memLimitKiB)
        + '.' + toBase64Url(salt) + '.' + toBase64Url(keyCheck) + '.' + toBase64Url(nonce) + '.';
}

QString SealedField::toText() const
{
    return QString::fromLatin1(header() + toBase64Url(cipherText));
}

bool SealedField::parse(const QString& text, SealedField* out, SecurityError* error)
{
    if (text.isEmpty()) {
        return corrupt(error, tr("The field is empty."));
    }
    // Must come before toLatin1(), which would replace characters it cannot represent and hide
    // what the text really held.
    for (const QChar c : text) {
        if (c.unicode() > 127) {
            return corrupt(error, tr("The field holds text that is not encrypted."));
        }
    }
    const QList<QByteArray> parts = text.toLatin1().split('.');
    if (parts.size() < 2 || parts.first() != versionTag().toLatin1()) {
        // Seven parts and a first part such as "QM2" look like another version; anything else
        // without the tag is taken as ordinary text.
        if (parts.size() == 7 && parts.first().startsWith("QM")) {
            return corrupt(error, tr("The field was written in an unknown format version."));
        }
        return corrupt(error, tr("The field is not in the encrypted format."));
    }
    if (parts.size() != 7) {
        return corrupt(error, tr("The field is incomplete."));
    }
    SealedField field;
    if (!parseNumber(parts.at(1), &field.kdf.opsLimit) || !parseNumber(parts.at(2), &field.kdf.memLimitKiB)
        || !field.kdf.isAcceptable()) {
        return corrupt(error, tr("The field names unusable key derivation limits."));
    }
    // Salt, key check and nonce have fixed lengths, which later code relies on when it hands their
    // raw pointers to libsodium. The ciphertext may have any length from 16 bytes, the bare tag of
    // an empty text.
    if (!fromBase64Url(parts.at(3), SaltBytes, &field.salt)
        || !fromBase64Url(parts.at(4), KeyCheckBytes, &field.keyCheck)
        || !fromBase64Url(parts.at(5), NonceBytes, &field.nonce) || !fromBase64Url(parts.at(6), -1, &field.cipherText)
        || field.cipherText.size() < TagBytes) {
        return corrupt(error, tr("The field is incomplete."));
    }
    *out = field;
    return true;
}
