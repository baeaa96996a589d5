#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <sys/stat.h>

class FileOps;

// Keeps a second Quillmar off a notes home while this one writes there: an
// advisory lock (flock) on the file ".quillmar-lock" in the home, held from
// the store's opening to its end. The lock goes with the process, so a crash
// never leaves the home taken. The file says who holds it (the computer, the
// process and since when), for the message another program shows; it is only
// ever read for that, and written only into a plain file of one name.
//
// The lock is the file the name leads to: after locking, the name is checked
// to lead to the locked file still (device and inode), and the taking starts
// over when another program put it aside meanwhile. Something else under the
// name (a link, a pipe) is put aside under a free name and removed there,
// and a lock file that another program made in the meantime and that was
// moved with it is put back.
//
// A file system that keeps no locks (flock fails with ENOLCK, EOPNOTSUPP or
// ENOSYS: some network shares) cannot tell two programs apart: the home is
// then used unlocked, and the user is told so once (unlockedMessage()).
// One that takes no writes at all (EROFS: a backup, a snapshot, a read-only
// share) keeps every program from writing: the home is then read only, under
// the lock of a read-only opening where the lock file is there and without
// one where it is not (readOnlyMessage()).
class HomeLock
{
    Q_DECLARE_TR_FUNCTIONS(HomeLock)

public:
    enum class State
    {
        Held,
        Unlockable, // the file system keeps no locks: used without one
        ReadOnly, // the file system takes no writes: read, never written
        Taken, // another program holds it
        Failed, // the lock file could not be opened
    };

    // Who holds a home, as its lock file says; empty parts where it says nothing.
    struct Holder
    {
        QString host;
        qint64 pid = 0;
        QDateTime since;
    };

    static QString fileName();

    // Tries to take the lock of the home at homePath (an existing folder) at
    // once, without waiting.
    HomeLock(FileOps& ops, const QString& homePath);
    // Lets go of the lock; the file stays, since removing it could let two
    // programs lock two different files of the same name.
    ~HomeLock();
    HomeLock(const HomeLock&) = delete;
    HomeLock& operator=(const HomeLock&) = delete;

    const QString& homePath() const { return m_homePath; }
    State state() const { return m_state; }
    // Whether this program may write the home: it holds the lock, or the file
    // system keeps none.
    bool allowsWriting() const { return m_state == State::Held || m_state == State::Unlockable; }
    // For Taken: who holds it, as far as the lock file tells.
    const Holder& holder() const { return m_holder; }

    // Whether this program may read the home: it may write it, or the file
    // system takes no writes from anyone.
    bool allowsReading() const { return allowsWriting() || m_state == State::ReadOnly; }

    // For Taken and Failed: the sentence that says why the home is not used.
    QString refusalMessage() const;
    // For Taken and Failed: the sentence that says what the user can do about it.
    QString remedy() const;
    // For Unlockable: the sentence that warns of a second program.
    QString unlockedMessage() const;
    // For ReadOnly: the sentence that says the home is only read.
    QString readOnlyMessage() const;

private:
    enum class Round
    {
        Done,
        Again, // the name changed under this round: start over
    };
    // What stood at the lock's name when the lock failed.
    enum class Cause
    {
        Error,
        Folder,
        OtherItem,
        Permission,
        Contended,
    };

    QString lockPath() const;
    void take();
    Round takeOnce(const QString& path);
    Round takeForReading(const QString& path);
    Round lockOpened(const QString& path, int fd, bool writable);
    Round putAside(const QString& path, const struct stat& seen);
    Round fail(const QString& path, int error);
    void describeSelf();
    void readHolder();

    FileOps& m_ops;
    QString m_homePath;
    int m_fd = -1;
    State m_state = State::Failed;
    int m_error = 0;
    Cause m_cause = Cause::Error;
    Holder m_holder;
};
