#pragma once

#include "core/security/SealedField.h"

// The salt (and work limits) that new fields are sealed with. It lives in the
// notes home folder so that one key derivation per unlock serves every field.
// Old fields carry their own salt, so a lost or damaged file costs nothing:
// a new one is made.
struct SaltRecord
{
    KdfParams kdf;
    QByteArray salt;
};

class SaltFile
{
public:
    static QString fileName() { return QStringLiteral("Encryption Salt"); }

    // Reads the record at path, or writes a fresh one (random salt, given
    // limits) when the file is missing or unreadable as a record.
    static bool loadOrCreate(const QString& path, const KdfParams& limits, SaltRecord* out, SecurityError* error);

    static QByteArray serialise(const SaltRecord& record);
    static bool parse(const QByteArray& bytes, SaltRecord* out);
};
