#pragma once

#include <QByteArray>
#include <QList>

// A change of the index file made in place: ranges overwritten with blanks
// (entries taken out; white space between entries is no content to any
// reader) and the file rewritten from one offset to its end (entries added,
// then the root's end tag), cut or grown to its new length. A batch of saves
// then costs the disk about the size of the entries it changes, however
// large the file.
struct IndexFilePatch
{
    struct Range
    {
        qint64 offset = 0;
        qint64 length = 0;
        bool operator==(const Range&) const = default;
    };

    qint64 oldSize = 0;
    QList<Range> blanks; // in file order, all before tailOffset
    qint64 tailOffset = -1; // -1: no tail, the file keeps its length
    QByteArray tail;
    // What the change writes over, kept by keepUndo() to take it back in
    // memory; not part of the change itself.
    QList<QByteArray> blankedBytes;
    QByteArray oldTail;

    static constexpr char kBlank = ' ';

    qint64 newSize() const { return tailOffset < 0 ? oldSize : tailOffset + tail.size(); }
    bool isEmpty() const { return blanks.isEmpty() && tailOffset < 0; }
    // The bytes the change writes.
    qint64 blankBytes() const;
    qint64 bytesWritten() const { return blankBytes() + tail.size(); }
    // The same change made to the file's bytes in memory: in place, when
    // they have room for the new length.
    void applyTo(QByteArray& bytes) const;
    // Keeps what applyTo() will write over in bytes, so that undo() can put
    // it back.
    void keepUndo(const QByteArray& bytes);
    // Takes the change back from bytes it was applied to (after keepUndo()).
    void undo(QByteArray& bytes) const;
    // Whether it fits a file of size bytes: every range inside it, in order.
    bool fits(qint64 size) const;

    bool operator==(const IndexFilePatch& other) const
    {
        return oldSize == other.oldSize && blanks == other.blanks && tailOffset == other.tailOffset
            && tail == other.tail;
    }
};
