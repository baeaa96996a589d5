#include "core/security/SecurityError.h"

#include <QCoreApplication>

QString securityFailureText(SecurityFailure failure)
{
    switch (failure) {
    case SecurityFailure::None:
        return QString();
    case SecurityFailure::NoPassword:
        return QCoreApplication::translate("Security", "The encrypted notes are locked or no password is stored.");
    case SecurityFailure::WrongPassword:
        return QCoreApplication::translate("Security", "This note was encrypted with a different password.");
    case SecurityFailure::KeyStoreLocked:
        return QCoreApplication::translate("Security", "The key store did not allow access to the note password.");
    case SecurityFailure::KeyStoreUnavailable:
        return QCoreApplication::translate("Security", "The key store is not available.");
    case SecurityFailure::Tampered:
        return QCoreApplication::translate("Security", "An encrypted field of this note has been altered or damaged.");
    case SecurityFailure::Corrupt:
        return QCoreApplication::translate("Security", "An encrypted field of this note cannot be read.");
    case SecurityFailure::StorageError:
        return QCoreApplication::translate("Security", "The encryption salt file could not be read or written.");
    case SecurityFailure::OutOfMemory:
        return QCoreApplication::translate("Security", "There is not enough memory to derive the encryption key.");
    }
    return QString();
}

bool setSecurityError(SecurityError* error, SecurityFailure failure, const QString& detail)
{
    if (error) {
        error->failure = failure;
        error->message = detail.isEmpty() ? securityFailureText(failure)
                                          : securityFailureText(failure) + QLatin1Char(' ') + detail;
    }
    return false;
}
