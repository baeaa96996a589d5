#pragma once

#include "core/files/FileOps.h"
#include "core/loading/StartupRecovery.h"
#include "core/storage/NoteStore.h"

#include <QString>

// The system's file operations of a process started after another stopped:
// the stopped one's lock of the notes home went with it. Its store may still
// be alive in the test, holding the lock of an opening a real stop would have
// closed; it takes no part.
class NextProcessFileOps : public FileOps
{
public:
    int lockExclusive(int) override { return 0; }
};

// What the next start's recovery does with a notes folder: a new process's
// store on it, with the system's file operations.
inline StartupRecovery::Result recoverAtNextStart(const QString& docsPath, const QString& homePath)
{
    NextProcessFileOps files;
    NoteStore store(files, docsPath, homePath);
    return recoverInterruptedOperations(store);
}
