#pragma once

#include "core/security/SecurityError.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Argon2id work limits. Stored in every sealed field, so a field can be opened
// wherever the password is known, whatever the defaults of the opening build.
struct KdfParams
{
    quint32 opsLimit = 0;
    quint32 memLimitKiB = 0;

    static KdfParams interactive();
    // Limits a stored field may name; anything outside is refused rather than
    // letting a damaged file ask for gigabytes.
    bool isAcceptable() const;
    bool operator==(const KdfParams&) const = default;
};

// The stored text form of one protected field:
//   QM1.<ops>.<memKiB>.<salt>.<keyCheck>.<nonce>.<ciphertext>
// with the binary parts in unpadded base64url, so quoted-printable carries it
// unchanged. Everything before the ciphertext is authenticated with it.
struct SealedField
{
    static constexpr int SaltBytes = 16;
    static constexpr int KeyCheckBytes = 16;
    static constexpr int NonceBytes = 24;
    static constexpr int TagBytes = 16;

    KdfParams kdf;
    QByteArray salt;
    QByteArray keyCheck;
    QByteArray nonce;
    QByteArray cipherText; // includes the authentication tag

    static QString versionTag() { return QStringLiteral("QM1"); }

    // The authenticated header, ending with the separator before the ciphertext.
    QByteArray header() const;
    QString toText() const;

    static bool parse(const QString& text, SealedField* out, SecurityError* error);

    Q_DECLARE_TR_FUNCTIONS(SealedField)
};

QByteArray toBase64Url(const QByteArray& bytes);
// Strict: refuses padding, foreign characters and a wrong decoded length (-1: any).
bool fromBase64Url(const QByteArray& text, int expectedLength, QByteArray* out);
