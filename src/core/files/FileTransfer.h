#pragma once

#include "core/files/FileErrorCode.h"

#include <QString>

class FileOps;

// Copies, moves and removes files and whole folders, every step through the
// file-operations seam (FileOps), so tests make any of them fail the way a
// full or failing disk does. Every copy is checked against its source before
// anything is removed, and is durable once reported done: each copied file
// is synced and so is each folder a copy or a rename wrote into; a failed
// sync is a failed copy.
class FileTransfer
{
public:
    explicit FileTransfer(FileOps& ops);

    // Copies the file or folder at `from` to `to`, which must not exist yet, and
    // compares the copy with the source. A failed copy leaves nothing at `to`.
    FileErrorCode copyVerified(const QString& from, const QString& to);

    // Renames when it can; when `to` lies on another file system, copies,
    // verifies and only then removes the source. A failed move leaves the
    // source where it was and nothing at `to` (unless the source lost part of
    // itself on the way: then the whole copy stays).
    FileErrorCode moveVerified(const QString& from, const QString& to);

    // A plain rename, never a copy behind the caller's back, made durable by
    // syncing the folder it went into. When that sync fails the item is
    // renamed back.
    FileErrorCode renameSynced(const QString& from, const QString& to);

    // Removes a file, a link, or a folder with everything in it.
    bool removeEntry(const QString& path);

    // Makes the folder and every missing one above it; an existing one is fine.
    bool makeFolder(const QString& path);

    // The last failure in the user's words: the system's own reason where it
    // gave one that the fixed texts do not cover ("No space left on device").
    QString errorString() const;

    // Whether the file, link or folder at b holds what the one at a holds.
    static bool sameContent(const QString& a, const QString& b);
    // The bytes an item holds as sameContent compares it: a file's size, a
    // link's text, the sum of everything in a folder; -1 when nothing is
    // there. Read from the folder entries alone, without opening a file.
    static qint64 footprint(const QString& path);

    // A single path component that the file system can take.
    static bool isValidName(const QString& name);

private:
    FileErrorCode copyItem(const QString& from, const QString& to);
    FileErrorCode copyFile(const QString& from, const QString& to);
    FileErrorCode copyTree(const QString& from, const QString& to);
    FileErrorCode syncAfterRename(const QString& from, const QString& to);
    FileErrorCode fail(FileErrorCode code);
    FileErrorCode failWith(int systemError);
    void reset();
    // A new copy or move: its source is there and its target free; the
    // failure already recorded when not.
    FileErrorCode begin(const QString& from, const QString& to);
    // Takes away what a failed step left, without touching the failure already recorded.
    void discard(const QString& path);

    FileOps& m_ops;
    FileErrorCode m_code = FileErrorCode::None;
    int m_systemError = 0;
};
