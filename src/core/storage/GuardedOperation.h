#pragma once

#include "core/storage/OperationLog.h"
#include "core/storage/RecoveryCopies.h"

#include <QList>
#include <QString>
#include <QStringList>

class NoteStore;

// One change to files in the notes folder: copy aside, act, roll back. Each
// file is copied aside (and the copy verified) before the operation touches
// it; on failure every copied file whose bytes changed is put back and every
// file the operation created is removed. The copies go when the operation
// ends well or was wholly taken back; otherwise they stay for the recovery
// offer at the next start. Saves, deletions, the rebuild and housekeeping
// share it through the note store. Each intent (a file guarded, written,
// removed) goes into the operation log before the file is touched; an
// operation that ends well or is wholly taken back is marked finished there.
class GuardedOperation
{
public:
    // Inside a store's grouped operation the copies belong to the group and
    // stay until the group ends.
    explicit GuardedOperation(NoteStore& store, OperationLog::Kind kind = OperationLog::Kind::Housekeeping);
    // Not ended: rolled back.
    ~GuardedOperation();
    GuardedOperation(const GuardedOperation&) = delete;
    GuardedOperation& operator=(const GuardedOperation&) = delete;

    // Copies an existing file aside before the operation changes it; a file
    // that is not there is remembered as one the operation may create. Only
    // true (a verified copy) allows the caller to touch the file.
    // absentSync: for a file that is not there, WithNext when the caller
    // records a further intent (synced) before it makes the file; the intent
    // for a file that is there is always synced before its copy is made.
    bool guard(const QString& nativePath,
               RecoveryCopies::Kind kind,
               QString* error,
               OperationLog::Sync absentSync = OperationLog::Sync::Now);
    // Whether the last failure was the log's: an intent that could not be
    // recorded, so nothing was touched.
    bool intentUnrecorded() const { return m_unrecorded; }
    // The copy of a guarded file; empty when it had none.
    QString copyOf(const QString& nativePath) const;

    // Records a further intent before acting on it: the step's number, or -1
    // (with the reason) when it could not be recorded and nothing may happen.
    int intend(OperationLog::Action action,
               const QString& path,
               const QString& other,
               QString* error,
               qint64 size = -1,
               quint32 crc = 0,
               OperationLog::Sync sync = OperationLog::Sync::Now);
    // Marks a recorded step done; result names what it made, if anything.
    void stepDone(int step, const QString& result = QString(), OperationLog::Sync sync = OperationLog::Sync::Now);

    // The operation ended well: the copies go. False, with the reason, when
    // its end could not be recorded (a failing disk): the files are as the
    // operation left them, the copies stay, and the next start settles it.
    bool commit(QString* error = nullptr);
    // The operation's files are in place, and its index edit is queued with
    // this ticket: it is marked finished, and the copies go, once the index
    // file holds the edit (NoteStore::queueIndexEdit).
    void commitWhenIndexWritten(quint64 ticket);
    // The operation failed: puts the files back. False, with each problem on a
    // line in *problems, when something could not be put back; its copy stays.
    bool rollBack(QStringList* problems);
    // The operation failed in a way that leaves the copies the only sound
    // version: they stay for the recovery offer, nothing is put back.
    void keepCopies();

private:
    struct Guarded
    {
        QString path;
        QString copy; // empty: the file was not there
    };

    bool end(bool discard, QString* error);
    bool ensureBegun(QString* error);

    NoteStore& m_store;
    RecoveryCopies& m_recovery;
    OperationLog& m_log;
    OperationLog::Kind m_kind;
    QString m_operation;
    bool m_ownsOperation = false;
    bool m_logged = false;
    bool m_ended = false;
    bool m_unrecorded = false;
    QList<Guarded> m_files;
};
