#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// Takes one note's "Quillmo" entry out of the text of the index file and
// leaves every other byte as it was, so a deletion never reformats the file.
// The text is read as a stream: no DTD, no entities, no whole-file tree.
class IndexFileEntryRemover
{
    Q_DECLARE_TR_FUNCTIONS(IndexFileEntryRemover)

public:
    // The path form the index file stores: each apostrophe as "!!??apos;".
    static QString storedForm(const QString& path);
    // And back: "!!??apos;" as an apostrophe.
    static QString plainForm(const QString& path);

    // Finds the first entry whose "Path" is path (apostrophes in either form);
    // when there is none, tries once more with ":" and "\" exchanged, as older
    // files wrote them. False with an empty error: no such entry. False with an
    // error: the text is not a readable index.
    static bool removeEntry(const QString& indexText, const QString& path, QString* result, QString* error);

    // The same on the file's bytes. An entry as this program writes it is
    // found by a byte search, without parsing the file; anything else (other
    // escaping or spacing, the other separator) falls back to the parser
    // above. Either way only the entry's bytes go: every other byte stays,
    // invalid UTF-8 and control bytes included, and control bytes are ignored
    // while parsing, as the index reader ignores them.
    // indexBytes is taken by value so that a caller that moves the file in
    // has it cut in place.
    static bool removeEntry(QByteArray indexBytes, const QString& path, QByteArray* result, QString* error);

    // The index file at indexPath without the note's entry, for a deletion or
    // for an update that writes the new entry in the same rewrite. A missing
    // file holds no entries. False with the message for the user; notInIndex
    // tells a note the index does not know from a file that cannot be read.
    static bool fileWithoutEntry(
        const QString& indexPath, const QString& path, QByteArray* result, QString* error, bool* notInIndex);

    // The message shown when the index does not know the note.
    static QString notInIndexMessage();

    // The byte search alone: false whenever it cannot be sure, never an error.
    // indexBytes is left as it was unless the entry is found.
    static bool removeWrittenEntry(QByteArray&& indexBytes, const QString& path, QByteArray* result);

    // The "Path" element of path exactly as the index writer writes it; empty
    // when the writer would write it otherwise (characters XML cannot hold).
    static QByteArray writtenPathElementOf(const QString& path);
    // The bytes [from, to) that removeWrittenEntry takes out for the written
    // "Path" element found at match (the entry and the blanks before it);
    // false when the byte search cannot be sure of that entry.
    static bool
    writtenEntryAround(QByteArrayView bytes, qsizetype match, qsizetype elementSize, qsizetype* from, qsizetype* to);
    // How many entries of each of paths the index text holds, in any form
    // removeEntry finds (counts[i] for paths[i]): one parse for them all.
    // False with an error when the text is not a readable index.
    static bool
    countEntries(const QByteArray& indexBytes, const QStringList& paths, QList<int>* counts, QString* error);

private:
    static bool
    removeParsedEntry(const QByteArray& indexBytes, const QString& path, QByteArray* result, QString* error);
    static bool
    removeExactEntry(const QByteArray& indexBytes, const QString& storedPath, QByteArray* result, QString* error);
};
