#pragma once

#include <QCoreApplication>
#include <QString>

// The file failures that moving and copying report, each with the words the
// user sees. None of them is ever taken for success.
enum class FileErrorCode
{
    None = 0,
    DestinationMissing = 100,
    NotFound = 101,
    AccessDenied = 102,
    OutOfMemory = 103,
    InUse = 104,
    InvalidName = 105,
};

inline QString fileErrorText(FileErrorCode code)
{
    switch (code) {
    case FileErrorCode::None:
        return QString();
    case FileErrorCode::DestinationMissing:
        return QCoreApplication::translate("FileErrorCode", "Destination does not exist.");
    case FileErrorCode::NotFound:
        return QCoreApplication::translate("FileErrorCode", "File not found.");
    case FileErrorCode::AccessDenied:
        return QCoreApplication::translate("FileErrorCode", "Access denied.");
    case FileErrorCode::OutOfMemory:
        return QCoreApplication::translate("FileErrorCode", "Out of memory.");
    case FileErrorCode::InUse:
        return QCoreApplication::translate("FileErrorCode", "File in use");
    case FileErrorCode::InvalidName:
        return QCoreApplication::translate("FileErrorCode", "Invalid name.");
    }
    return QString();
}
