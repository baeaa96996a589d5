#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Deletes one note: its file, its entry in the index file and in the
// in-memory index, and the folders it leaves empty. The note file and the
// index file are copied aside before either is touched; when a step fails,
// both files come back from their copies, the in-memory index is left as it
// was (it is changed last) and the error says what failed.
//
// What deletion needs of its neighbours (the path resolver, the recovery
// copies, the in-memory index, the folder housekeeping) comes through the
// virtual steps below, so the order and the roll-back are tested here with
// faults injected at any step.
class NoteDeletion
{
public:
    enum class Outcome
    {
        Deleted,
        NotInIndex, // nothing changed; error holds the message for the user
        Failed, // nothing changed; error says what failed
    };

    struct Options
    {
        // Empty the file to length 0 and leave it, its folders and the
        // recovery copies in place: the note writer replaces the note next.
        bool truncateOnly = false;
        // Like truncateOnly, but the file keeps its bytes: the note writer
        // replaces it atomically, so a crash in between loses nothing.
        bool keepFile = false;
        // With keepFile: the index file is left as it is and the text without
        // the entry comes back in Result::indexWithoutEntry, so a caller that
        // adds an entry next rewrites a large index once instead of twice.
        bool deferIndexWrite = false;
        // The index file is being rebuilt: neither read nor written.
        bool indexRebuilding = false;
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString error;
        // With truncateOnly: the copies the caller discards once it has saved.
        QStringList keptCopies;
        // With deferIndexWrite: the index file's bytes without the entry.
        QByteArray indexWithoutEntry;
        // Deleted, but with something the user should know (the in-memory
        // index was out of step).
        QString warning;
    };

    NoteDeletion(const QString& docsPath, const QString& indexFilePath);
    virtual ~NoteDeletion();

    // path: relative to the documents folder, ":" between parts; apostrophes
    // plain or as "!!??apos;".
    Result DeleteNote(const QString& path, const Options& options);

    // The message shown when the index does not know the note.
    static QString notInIndexMessage();

protected:
    // Copies a file aside (the note file, or with isIndex the index file) and
    // answers the copy's path; only a verified copy answers true.
    virtual bool keepRecoveryCopy(const QString& filePath, bool isIndex, QString* copyPath, QString* error) = 0;
    // Puts a copy back in place of the original.
    virtual bool restoreRecoveryCopy(const QString& copyPath, const QString& originalPath, QString* error) = 0;
    // The end of one deletion's copies: discarded, or kept for the caller.
    virtual void endRecovery(const QStringList& copyPaths, bool keep) = 0;
    // Takes the note out of the in-memory index; false with the message when
    // the index did not hold it (the deletion still counts).
    virtual bool removeFromMemoryIndex(const QString& path, QString* error) = 0;
    // The calendar identifiers of the note's to-dos, read before the file
    // goes; removeCalendarToDos gets them once the deletion has succeeded.
    // Both do nothing until calendar exchange exists.
    virtual QStringList calendarToDosOf(const QString& nativeNotePath);
    virtual void removeCalendarToDos(const QStringList& calendarUids);

    // The native path of a stored path, inside the documents folder only.
    virtual bool resolveNotePath(const QString& storedPath, QString* nativePath, QString* error);
    // Removes the note's folder when the deletion left it empty (but for an
    // empty "Attachments" folder), then each folder above it that is left
    // empty, never the documents folder or anything outside it.
    virtual void removeEmptiedFolders(const QString& noteFolder);

    // The file primitives, replaceable so tests can fail them.
    virtual bool readIndexFile(QByteArray* bytes, QString* error);
    virtual bool writeIndexFile(const QByteArray& bytes, QString* error);
    virtual bool removeNoteFile(const QString& nativePath, QString* error);
    virtual bool truncateNoteFile(const QString& nativePath, QString* error);

private:
    Result rollBack(const QString& error, const QString& notePath, const QString& noteCopy, const QString& indexCopy);

    QString m_docsPath;
    QString m_indexFilePath;
};
