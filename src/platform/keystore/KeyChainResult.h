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
        ItemNotFound, // no password stored yet: the store is open and the notes home has no encrypted note
        StoreLocked, // the store did not give the password: locked, its prompt dismissed, or it cannot tell
        MissingForNotes, // the store is open and holds none, but the notes home has encrypted notes
        AlreadyStored, // store: a different password is stored already, and stays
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
        case Status::MissingForNotes:
            return QStringLiteral("Key Chain Item Not Found");
        case Status::StoreLocked:
        case Status::UserCancelled:
            return QStringLiteral("User Cancelled");
        case Status::AuthorizationFailed:
            return QStringLiteral("Key Chain Authorization Failed");
        case Status::Mismatch:
        case Status::AlreadyStored:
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
        case Status::AlreadyStored:
            return SecurityFailure::WrongPassword;
        case Status::ItemNotFound:
        case Status::MissingForNotes:
            return SecurityFailure::NoPassword;
        case Status::StoreLocked:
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
