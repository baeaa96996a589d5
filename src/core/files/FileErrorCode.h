#pragma once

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

QString fileErrorText(FileErrorCode code);
