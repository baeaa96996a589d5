#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Joins the rebuild's one-entry index documents into the whole index file by
// splicing their text, never parsing it: the first piece's head, the root
// start tag with "lastrebuild", every piece's entries in piece order, the
// closing tag, and what followed each piece's closing tag (the last piece's
// first). Linear in the total size, so a large index joins in one pass.
class IndexFileCombiner
{
public:
    // Each piece holds its root start tag exactly as "<QuillmarIndex>" and one
    // "</QuillmarIndex>". No pieces give an index file without entries, so the
    // loader finds a current index rather than asking for another rebuild.
    static QByteArray CombineTempXMLIndexes(const QStringList& pieces, const QString& lastRebuild);

    // The same file from the entries alone (IndexFileWriter::entryBytes of
    // each note): what CombineTempXMLIndexes makes of the notes' chunks, byte
    // for byte, with no text to convert.
    static QByteArray joinEntries(const QList<QByteArray>& entries, const QString& lastRebuild);
    // The same file as parts to be written one after another, unjoined: the
    // entries themselves (shared, not copied) between the head and the end.
    static QList<QByteArray> entryParts(const QList<QByteArray>& entries, const QString& lastRebuild);
    // The first and the last of those parts, for a file written as its
    // entries come: the end of count entries. With none, the end is the
    // whole file, and the head is not written.
    static QByteArray entriesHead(const QString& lastRebuild);
    static QByteArray entriesEnd(qsizetype count, const QString& lastRebuild);
};
