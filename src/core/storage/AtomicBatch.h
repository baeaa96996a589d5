#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

class CancelToken;
class FileOps;

// Many files rewritten together, each one as writeAtomically writes it (a
// crash or power cut leaves the old file or the new one, never half of one),
// at the cost of one flush of the file system for the lot instead of two
// syncs a file: each file's bytes go to a new temporary beside it; commit
// flushes them all, renames each over its target and syncs each folder once.
// Every step goes through ops. A batch that is not committed removes its
// temporaries when it goes.
class AtomicBatch
{
    Q_DECLARE_TR_FUNCTIONS(AtomicBatch)

public:
    enum class Result
    {
        Done,
        Failed, // *error says what failed
        Stopped, // stopped before the renames: every target as it was
    };

    explicit AtomicBatch(FileOps& ops);
    ~AtomicBatch();
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;

    // Writes the bytes to a new temporary beside path, with the permissions
    // of the file it will replace, and closes it unsynced. On failure every
    // temporary of the batch is removed and *error names the file.
    bool add(const QString& path, const QByteArray& bytes, QString* error);
    // Flushes, renames and syncs the folders. stop is polled before the flush
    // and before the renames; once they start, they go on to the end.
    Result commit(QString* error, const CancelToken* stop = nullptr);
    // Removes the temporaries not yet renamed over their targets.
    void discard();

    // Files added and not yet in place.
    qsizetype pending() const { return m_entries.size() - m_renamed; }
    // Files in place.
    qsizetype renamed() const { return m_renamed; }

private:
    struct Entry
    {
        QString temporary;
        QString target;
    };

    // The folders of the files in place, each once, in the order first met.
    QStringList renamedFolders() const;
    bool flush(QString* error);
    bool syncFolders(QString* error);

    FileOps& m_ops;
    QList<Entry> m_entries;
    qsizetype m_renamed = 0;
};
