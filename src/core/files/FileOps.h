#pragma once

#include <QByteArray>
#include <QString>

// The system calls the note store's file steps are made of, behind one seam so that
// tests can make any step fail the way a full or failing disk does. Each
// call returns 0, or the system's error number. This class is the system's
// own; the note store is handed one through its constructor, and whatever
// works under the notes home uses the store's. The index writer calls it
// from its own thread: the system's operations keep no state, and a test's
// operations must be safe to call from two threads.
class FileOps
{
public:
    virtual ~FileOps() = default;

    // Creates a new file for writing (never an existing one); -1 and the
    // error in *error when it cannot.
    virtual int createNew(const QString& path, int* error);
    virtual int writeAll(int fd, const QByteArray& bytes);
    // Opens an existing file for changes in place (never creates one), never
    // through a link in its last part and never waiting (a named pipe); -1 and
    // the error in *error when it cannot. The caller checks what it opened.
    virtual int openExisting(const QString& path, int* error);
    // Writes bytes at offset, over what is there, growing the file as needed.
    virtual int writeAt(int fd, qint64 offset, const QByteArray& bytes);
    // Cuts or grows the file to size bytes.
    virtual int truncate(int fd, qint64 size);
    virtual int sync(int fd);
    // Hints for a large file written in one go, 0 where the system has none:
    // startWriteBack sends a range just written on its way to the disk;
    // settleWritten waits until a range is there and lets go of the cache's
    // copy of it, so that the file's sync finds little left to do and its
    // writes reuse a few cached pages instead of taking fresh memory for every
    // byte. A failure the disk reported to either is the write's failure: the
    // file's sync may no longer report it.
    virtual int startWriteBack(int fd, qint64 offset, qint64 length);
    virtual int settleWritten(int fd, qint64 offset, qint64 length);
    virtual int close(int fd);
    virtual int rename(const QString& from, const QString& to);
    // Gives the file at from the name to, failing with EEXIST when an item of
    // that name is there: a file published without replacing anything. Where
    // the file system cannot rename so, a link and a removal do the same.
    virtual int renameNoReplace(const QString& from, const QString& to);
    virtual int remove(const QString& path);
    // Removes an empty folder (never one with anything in it).
    virtual int removeFolder(const QString& folderPath);
    // Makes a rename inside the folder survive a power cut.
    virtual int syncFolder(const QString& folderPath);
    // Makes every file written so far on the file system that holds the folder
    // survive a power cut: one flush for a batch of new files, where a sync of
    // each would cost a disk round trip a file.
    virtual int syncFileSystem(const QString& folderPath);
    // Makes the folder and every missing one above it; an existing folder is fine.
    virtual int makeFolder(const QString& folderPath);
    // Copies a file to a new one (never over an existing one).
    virtual int copy(const QString& from, const QString& to);
    // A second name for an existing file (a hard link, never over an existing
    // name): a copy that costs no space. File systems without links refuse.
    virtual int link(const QString& from, const QString& to);
    // Removes a folder and everything in it; links inside are removed, never
    // followed. Stops at the first item that cannot go.
    virtual int removeTree(const QString& folderPath);
    // Makes a symbolic link at linkPath that leads to target (never over an
    // existing item).
    virtual int symlink(const QString& target, const QString& linkPath);
    // Opens the file that marks a folder as taken (creating it when missing)
    // for reading and writing, never through a link in its last part and
    // never waiting (a named pipe); -1 and the error in *error when it cannot.
    // The caller checks what it opened.
    virtual int openLockFile(const QString& path, int* error);
    // Opens an existing lock file for reading only (a file system that takes
    // no writes), never through a link and never waiting; -1 and the error in
    // *error when it cannot.
    virtual int openLockFileForReading(const QString& path, int* error);
    // Takes the exclusive advisory lock of an open file without waiting
    // (flock: it belongs to this opening of the file and goes when it is
    // closed, or the process ends). EWOULDBLOCK when another opening holds it;
    // ENOLCK, EOPNOTSUPP or ENOSYS where the file system keeps no locks.
    virtual int lockExclusive(int fd);
};
