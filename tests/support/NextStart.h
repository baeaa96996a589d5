#pragma once

#include "core/files/FileOps.h"
#include "core/loading/StartupRecovery.h"
#include "core/storage/NoteStore.h"

#include <QString>

// What the next start's recovery does with a notes folder: a new process's
// store on it, with the system's file operations. The store of the run that
// stopped may still be alive in the test; it takes no part.
inline StartupRecovery::Result recoverAtNextStart(const QString& docsPath, const QString& homePath)
{
    FileOps files;
    NoteStore store(files, docsPath, homePath);
    return recoverInterruptedOperations(store);
}
