#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QThreadPool>

class FileOps;

// An index file written while it is still being made (the rebuild's): the
// parts handed over are gathered, in order, into large blocks, and each full
// block is written to a new temporary beside the index file at once, on a
// thread of the stream's own, so that the writing goes on beside the work
// that makes the parts. Only full blocks are written before publish(): what is written
// when depends on the bytes alone, never on timing. Nothing replaces the
// index file until NoteStore::writeIndexFile is given the stream; a stream
// that was not published (or failed) removes its temporary and leaves the
// index file as it was. The blocks are kept for the read-back check.
class IndexFileStream
{
public:
    static constexpr qsizetype kBlockBytes = qsizetype(4) << 20;

    IndexFileStream(FileOps& ops, const QString& indexPath, qsizetype blockBytes = kBlockBytes);
    ~IndexFileStream();
    IndexFileStream(const IndexFileStream&) = delete;
    IndexFileStream& operator=(const IndexFileStream&) = delete;

    const QString& indexPath() const { return m_indexPath; }
    // Copies parts in, to follow those before them; a block they fill is
    // written without waiting.
    void append(const QList<QByteArray>& parts);

    // Waits for the parts handed over, then writes what is left, syncs and
    // closes the temporary, renames it over the index file and syncs the
    // folder, as writeAtomically does; the first failure of any write is the
    // failure, with the system's reason. Called once, by the note store.
    bool publish(QString* error);
    // The file's bytes, as blocks one after another.
    const QList<QByteArray>& blocks() const { return m_blocks; }

private:
    void writeBlock(const QByteArray& block); // on the stream's thread
    void abandon();

    FileOps& m_ops;
    const QString m_indexPath;
    const qsizetype m_blockBytes;
    QString m_temporary;
    // The temporary: the stream's thread's until publish().
    int m_fd = -1;
    int m_failure = 0; // the first write's failure; every later write is skipped
    bool m_published = false;
    QList<QByteArray> m_blocks; // the last one still filling
    QThreadPool m_thread; // one thread: the blocks are written in the order filled
};
