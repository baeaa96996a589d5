/*
 * Maps each failure kind to a translated sentence and fills the error object that the security
 * code hands back to its callers.
 */
#include "core/security/SecurityError.h"

QString securityFailureText(SecurityFailure failure)
{
    switch (failure) {
    case SecurityFailure::None:
        return QString();
    case SecurityFailure::NoPassword:
        return SecurityError::tr("The encrypted notes are locked or no password is stored.");
    case SecurityFailure::WrongPassword:
        return SecurityError::tr("This note was encrypted with a different password.");
    case SecurityFailure::KeyStoreLocked:
        return SecurityError::tr("The key store did not allow access to the note password.");
    case SecurityFailure::KeyStoreUnavailable:
        return SecurityError::tr("The key store is not available.");
    case SecurityFailure::Tampered:
        return SecurityError::tr("An encrypted field of this note has been altered or damaged.");
    case SecurityFailure::Corrupt:
        return SecurityError::tr("An encrypted field of this note cannot be read.");
    case SecurityFailure::StorageError:
        return SecurityError::tr("The encryption salt file could not be read or written.");
    case SecurityFailure::OutOfMemory:
        return SecurityError::tr("There is not enough memory to derive the encryption key.");
    }
    // The switch has no default, so a compiler can warn about an enumerator left out; this line
    // serves values outside the enum.
    return QString();
}

// The detail follows the general sentence after a space, so Corrupt with "The field is empty."
// reads "An encrypted field of this note cannot be read. The field is empty." A null error is
// allowed.
bool setSecurityError(SecurityError* error, SecurityFailure failure, const QString& detail)
{
    if (error) {
        error->failure = failure;
        error->message = detail.isEmpty() ? securityFailureText(failure)
                                          : securityFailureText(failure) + QLatin1Char(' ') + detail;
    }
    return false;
}
