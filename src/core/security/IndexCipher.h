#pragma once

#include <QString>

// What the index needs of note encryption: whether the notes are unlocked, and
// the decryption of one stored field. The encryption subsystem implements it;
// tests use a fake. A failure is an error, never an empty text. Both calls
// may come from several threads at once (a large load builds in parallel).
class IndexCipher
{
public:
    virtual ~IndexCipher() = default;

    virtual bool isUnlocked() const = 0;
    virtual bool decryptField(const QString& stored, QString* plain, QString* error) const = 0;
};
