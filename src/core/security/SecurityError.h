#pragma once

#include <QCoreApplication>
#include <QString>

// Why a protected field could not be read or written. Callers must handle
// every kind: the note is neither shown nor saved, and no field is blanked.
enum class SecurityFailure
{
    None = 0,
    NoPassword, // locked, or no password stored
    WrongPassword, // the field was sealed with another password
    KeyStoreLocked, // the key store refused access (cancelled, not authorised)
    KeyStoreUnavailable, // no key store, or it failed
    Tampered, // the field's authentication failed
    Corrupt, // not a sealed field, an unknown version or damaged text
    StorageError, // the salt file could not be read or written
    OutOfMemory, // key derivation could not get its memory
};

struct SecurityError
{
    SecurityFailure failure = SecurityFailure::None;
    QString message;

    bool isError() const { return failure != SecurityFailure::None; }

    Q_DECLARE_TR_FUNCTIONS(SecurityError)
};

// A sentence for the user naming what went wrong.
QString securityFailureText(SecurityFailure failure);

// Fills *error (when given) and returns false, so callers can `return fail(...)`.
bool setSecurityError(SecurityError* error, SecurityFailure failure, const QString& detail = QString());
