#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class FileOps;
class QIODevice;

// Every rewrite of a user's file goes through here: the bytes go to a
// temporary file beside the target, which is synced, checked and renamed
// over it, and the folder is synced. A crash or power cut leaves either the
// old file or the new one, never half of one; a failed sync is a failed
// write, reported with the system's reason. Every step goes through ops.
// Many files written together take AtomicBatch: one flush for them all.
bool writeAtomically(FileOps& ops, const QString& path, const QByteArray& bytes, QString* error);
// The same for a file made of parts written one after another: a large file
// need not be joined in memory first.
bool writeAtomically(FileOps& ops, const QString& path, const QList<QByteArray>& parts, QString* error);

// What writeAtomicallyChecked made of a file.
enum class CheckedWrite
{
    Written, // in place, holding exactly the parts
    NotWritten, // as writeAtomically fails; *error says why
    NotAsWritten, // the file does not hold what was written (readsBackAs)
};
// writeAtomically, then readsBackAs, in one. A large file is written behind
// (its blocks leave the cache once on the disk): each block is compared with
// what the file holds as soon as it is written, and after the rename the file
// at path must be that file and no longer, so it is not read from the disk
// again. A file that does not hold its bytes is never renamed into place.
CheckedWrite writeAtomicallyChecked(FileOps& ops, const QString& path, const QList<QByteArray>& parts, QString* error);

// writeAtomicallyChecked for a file whose bytes come while it is written (a
// rebuild's index file, as its entries are made): they are gathered into
// blocks, and each block goes to a temporary beside the target, is written
// behind and compared as it goes. Only replace() touches the target. Given up
// or destroyed unreplaced, the temporary goes and the target stays as it
// was. One thread at a time; the bytes may come on another than replace's.
class StreamedAtomicWrite
{
public:
    StreamedAtomicWrite(FileOps& ops, const QString& path);
    ~StreamedAtomicWrite();
    StreamedAtomicWrite(const StreamedAtomicWrite&) = delete;
    StreamedAtomicWrite& operator=(const StreamedAtomicWrite&) = delete;

    const QString& path() const;
    // False once a step failed (nothing more is written; replace() tells why).
    bool append(const QByteArray& bytes);
    // Writes what is gathered, syncs and closes the temporary; false as append.
    bool close();
    // The bytes given so far.
    qint64 size() const;
    // Closes, renames the temporary over the target and syncs the folder;
    // the target must then be the file written, of its size.
    CheckedWrite replace(QString* error);
    // Stops: the temporary goes.
    void abandon();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Removes the temporaries of writes that another run did not finish
// (TemporaryPart::isInterruptedWriteLeftover) directly in a folder, not below it.
void removeWriteLeftovers(FileOps& ops, const QString& folderPath);

// Whether the file at path holds exactly these bytes, compared as it is read
// (no second copy of a large file is made).
bool readsBackAs(const QString& path, const QByteArray& bytes);
// Whether it holds exactly the parts, one after another.
bool readsBackAs(const QString& path, const QList<QByteArray>& parts);

// Writes the parts to a new temporary, syncs and closes it (closed even when
// a step fails); the first failure's error number, or 0.
int fillTemporary(FileOps& ops, int fd, const QList<QByteArray>& parts);

// What a failed save says: the file and the system's reason for errorNumber.
QString couldNotSaveMessage(const QString& path, int errorNumber);

// Gives a new temporary the permissions of the file at path that it will
// replace: a rewrite keeps the permissions the user gave the file.
void keepModeOf(const QString& path, int fd);

// Writes bytes to an already opened device, checking that all of them went.
bool writeAllTo(QIODevice& device, const QByteArray& bytes, QString* error);
