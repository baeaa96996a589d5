#pragma once

#include "core/files/FileResult.h"

#include <QCoreApplication>
#include <QString>

class FileTransfer;

// Moves or copies one file or folder into a destination folder under a name
// that is free there. The answer carries that name, or on failure the text
// that says what failed (the texts begin with "Error", but callers go by ok).
//
// A file travels through the temporary folder, so the destination only ever
// sees a complete copy. A move renames when it can; across file systems it
// copies, checks the copy and only then removes the source.
class FileMover
{
    Q_DECLARE_TR_FUNCTIONS(FileMover)

public:
    // transfer: the file operations to use; the mover's own when null.
    explicit FileMover(const QString& tempFolder, FileTransfer* transfer = nullptr);
    ~FileMover();

    // wantedName: the name to give the item there (made free the same way);
    // empty keeps the source's own name.
    FileResult
    MoveCopyFile(const QString& source, const QString& destination, bool move, const QString& wantedName = {});

private:
    FileResult moveCopyFolder(const QString& source, const QString& destination, bool move, const QString& name);
    FileResult moveCopyPlainFile(const QString& source, const QString& destination, bool move, const QString& name);

    QString m_tempFolder;
    FileTransfer* m_transfer;
    bool m_ownsTransfer;
};
