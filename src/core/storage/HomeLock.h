#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class FileOps;

// Keeps a second Quillmar off a notes home while this one writes there: an
// advisory lock (flock) on the file ".quillmar-lock" in the home, held from
// the store's opening to its end. The lock goes with the process, so a crash
// never leaves the home taken. The file says who holds it (the computer, the
// process and since when), for the message another program shows; it is only
// ever read for that, and written only into a plain file of one name.
//
// A file system that keeps no locks (flock fails with ENOLCK, EOPNOTSUPP or
// ENOSYS: some network shares) cannot tell two programs apart: the home is
// then used unlocked, and the user is told so once (unlockedMessage()).
class HomeLock
{
    Q_DECLARE_TR_FUNCTIONS(HomeLock)

public:
    enum class State
    {
        Held,
        Unlockable, // the file system keeps no locks: used without one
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

    // For Taken and Failed: the sentence that says why the home is not used.
    QString refusalMessage() const;
    // For Unlockable: the sentence that warns of a second program.
    QString unlockedMessage() const;

private:
    void take();
    void describeSelf();
    void readHolder();

    FileOps& m_ops;
    QString m_homePath;
    int m_fd = -1;
    State m_state = State::Failed;
    int m_error = 0;
    Holder m_holder;
};
