#pragma once

#include "core/files/FileErrorCode.h"

#include <QString>

// Copies, moves and removes files and whole folders, checking every copy
// against its source before anything is removed. The rename and remove
// primitives are virtual so that tests can make them fail (a rename across
// file systems, a file that cannot be removed) without special mounts.
class FileTransfer
{
public:
    virtual ~FileTransfer() = default;

    // Copies the file or folder at `from` to `to`, which must not exist yet, and
    // compares the copy with the source. A failed copy leaves nothing at `to`.
    virtual FileErrorCode copyVerified(const QString& from, const QString& to);

    // Renames when it can; when the rename fails (another file system), copies,
    // verifies and only then removes the source.
    FileErrorCode moveVerified(const QString& from, const QString& to);

    // A plain rename, never a copy behind the caller's back.
    virtual bool renameEntry(const QString& from, const QString& to);

    // Removes a file, or a folder with everything in it.
    virtual bool removeEntry(const QString& path);

    // A single path component that the file system can take.
    static bool isValidName(const QString& name);

private:
    FileErrorCode copyFile(const QString& from, const QString& to);
    FileErrorCode copyTree(const QString& from, const QString& to);
    static bool sameContent(const QString& a, const QString& b);
};
