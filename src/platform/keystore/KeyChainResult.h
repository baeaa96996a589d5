#pragma once

#include "core/security/SecurityError.h"

#include <QString>

// The typed answer of ManageKeyChain. A stored password travels only in
// `password`, so it can never be taken for one of the failure texts.
struct KeyChainResult
{
    enum class Status
    {
        Ok, // stored, matched, or read
        Mismatch, // check: the typed password differs
        NoKeyStore, // store: there is no key store to add to
        ItemNotFound,
        UserCancelled,
        AuthorizationFailed,
        NotHandled, // any other key store error (already reported to the user)
        UnlockFailed, // the password is right but the key could not be made
    };

    Status status = Status::NotHandled;
    QString password; // read (mode 4) only
    SecurityError unlockError; // UnlockFailed only

    bool ok() const { return status == Status::Ok; }

    // "true", "false" or the failure text callers show and compare.
    QString text() const
    {
        switch (status) {
        case Status::Ok:
            return QStringLiteral("true");
        case Status::ItemNotFound:
            return QStringLiteral("Key Chain Item Not Found");
        case Status::UserCancelled:
            return QStringLiteral("User Cancelled");
        case Status::AuthorizationFailed:
            return QStringLiteral("Key Chain Authorization Failed");
        case Status::Mismatch:
        case Status::NoKeyStore:
        case Status::NotHandled:
        case Status::UnlockFailed:
            break;
        }
        return QStringLiteral("false");
    }

    // The failure as the encryption code names it.
    SecurityFailure securityFailure() const
    {
        switch (status) {
        case Status::Ok:
            return SecurityFailure::None;
        case Status::Mismatch:
            return SecurityFailure::WrongPassword;
        case Status::ItemNotFound:
            return SecurityFailure::NoPassword;
        case Status::UserCancelled:
        case Status::AuthorizationFailed:
            return SecurityFailure::KeyStoreLocked;
        case Status::NoKeyStore:
        case Status::NotHandled:
            return SecurityFailure::KeyStoreUnavailable;
        case Status::UnlockFailed:
            return unlockError.failure;
        }
        return SecurityFailure::KeyStoreUnavailable;
    }
};
