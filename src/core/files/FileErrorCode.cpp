/*
 * Turns a failure code into the translated words shown to the user, with an empty string when
 * nothing failed.
 */
#include "core/files/FileErrorCode.h"

#include <QCoreApplication>

namespace {

// This file's messages are translated under its own name.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(FileErrorCode)
};

} // namespace

QString fileErrorText(FileErrorCode code)
{
    // Without a default case, a compiler can warn when a new code has no words here; a value
    // outside the enumerators ends at the empty string below.
    switch (code) {
    case FileErrorCode::None:
        return QString();
    case FileErrorCode::DestinationMissing:
        return Messages::tr("Destination does not exist.");
    case FileErrorCode::NotFound:
        return Messages::tr("File not found.");
    case FileErrorCode::AccessDenied:
        return Messages::tr("Access denied.");
    case FileErrorCode::OutOfMemory:
        return Messages::tr("Out of memory.");
    case FileErrorCode::InUse:
        return Messages::tr("File in use");
    case FileErrorCode::InvalidName:
        return Messages::tr("Invalid name.");
    }
    return QString();
}
