#pragma once

#include "core/files/FileResult.h"
#include "core/files/FileTransfer.h"

#include <QCoreApplication>
#include <QString>

// Moves or copies one file or folder into a destination folder under a name
// that is free there. The answer carries that name, or on failure the text
// that says what failed (the texts begin with "Error", but callers go by ok).
//
// An item travels through the temporary folder, so the destination only ever
// sees a complete, synced and verified copy. A move renames when it can;
// across file systems it copies, checks the copy and only then removes the
// source. A move or copy that fails leaves the source where it was and
// nothing of it in the destination.
class FileMover
{
    Q_DECLARE_TR_FUNCTIONS(FileMover)

public:
    FileMover(FileOps& ops, const QString& tempFolder);

    // wantedName: the name to give the item there (made free the same way);
    // empty keeps the source's own name.
    FileResult
    MoveCopyFile(const QString& source, const QString& destination, bool move, const QString& wantedName = {});

    // The name MoveCopyFile gives an item called name in destination as it
    // stands now.
    static QString freeNameIn(const QString& destination, const QString& name);

private:
    // The step a transfer failed at, each with its own message.
    enum class Step
    {
        None,
        Staging, // clearing the temporary folder
        Copying, // into the temporary folder
        Placing, // from the temporary folder into the destination
        Deleting, // the source of a move
    };

    FileResult moveCopyFolder(const QString& source, const QString& destination, bool move, const QString& name);
    FileResult moveCopyPlainFile(const QString& source, const QString& destination, bool move, const QString& name);
    Step transfer(const QString& source, const QString& target, bool move, const QString& stagedName);
    // Keeps the reason of the failed step before any clean-up overwrites it.
    Step failedAt(Step step);

    QString m_tempFolder;
    FileTransfer m_transfer;
    QString m_why; // why the last transfer failed, in the user's words
};
