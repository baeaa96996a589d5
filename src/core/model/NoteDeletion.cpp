/*
 * Runs a deletion as a fixed sequence in DeleteNote: resolve the path, work out the new index
 * bytes in memory, copy both files aside, change the note file, write the index, and then take the
 * steps whose failure no longer matters. Before the copying starts, a failure simply returns, as
 * nothing has been touched. From the first copy on, failures go through rollBack, which puts the
 * note back from its copy. The virtual steps defined at the end do the file work on the two paths
 * given to the constructor.
 */
#include "core/model/NoteDeletion.h"

#include "core/app/PathResolver.h"
#include "core/model/IndexFileEntryRemover.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/EmptyNoteFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("NoteDeletion", text);
}

} // namespace

NoteDeletion::NoteDeletion(const QString& docsPath, const QString& indexFilePath)
    : m_docsPath(docsPath)
    , m_indexFilePath(indexFilePath)
{
}

NoteDeletion::~NoteDeletion() = default;

QString NoteDeletion::notInIndexMessage()
{
    return tr("The note could not be deleted because either the index file could not be found or this note is "
              "missing from the index.  You should rebuild the index immediately by choosing File->Rebuild Index "
              "File.");
}

NoteDeletion::Result NoteDeletion::DeleteNote(const QString& path, const Options& options)
{
    Result result;
    // The resolver, the index file search and the in-memory index are all given this one form, so
    // they look for the same note however the caller spelled an apostrophe.
    const QString plainPath = IndexFileEntryRemover::plainForm(path);
    const bool keepsFile = options.truncateOnly || options.keepFile;

    QString notePath;
    if (!resolveNotePath(plainPath, &notePath, &result.error)) {
        return result;
    }

    // Find the entry first: a note the index does not know is not touched.
    QByteArray indexWithoutEntry;
    // The new index bytes are worked out here but written much later, so an unknown note or a
    // damaged index ends the deletion while both files are still intact. A missing index file
    // arrives here as empty bytes.
    if (!options.indexRebuilding) {
        QByteArray indexBytes;
        if (!readIndexFile(&indexBytes, &result.error)) {
            return result;
        }
        QString damaged;
        // A damaged index also ends as NotInIndex; only the message differs, since removeEntry
        // then fills in damaged.
        if (!IndexFileEntryRemover::removeEntry(std::move(indexBytes), plainPath, &indexWithoutEntry, &damaged)) {
            result.outcome = Outcome::NotInIndex;
            result.error = damaged.isEmpty() ? notInIndexMessage() : damaged;
            return result;
        }
    }

    const QFileInfo noteInfo(notePath);
    const bool noteExists = noteInfo.exists();
    if (noteInfo.isDir()) {
        result.error = tr("\"%1\" is a folder, not a note file.").arg(notePath);
        return result;
    }
    // A missing file is an error only when the caller means to write over it. A plain deletion
    // goes on without a note copy, so an entry whose file is already gone can still be taken out
    // of the index.
    if (keepsFile && !noteExists) {
        result.error = tr("The note file \"%1\" could not be emptied: it does not exist.").arg(notePath);
        return result;
    }
    QString noteCopy;
    if (noteExists && !keepRecoveryCopy(notePath, false, &noteCopy, &result.error)) {
        return rollBack(result.error, notePath, noteCopy, QString());
    }
    QString indexCopy;
    // The index is copied even when its writing is deferred: the caller then gets this copy in
    // keptCopies along with the new bytes.
    if (!options.indexRebuilding && QFileInfo::exists(m_indexFilePath)
        && !keepRecoveryCopy(m_indexFilePath, true, &indexCopy, &result.error)) {
        return rollBack(result.error, notePath, noteCopy, indexCopy);
    }

    const QStringList calendarUids = noteExists && !keepsFile ? calendarToDosOf(notePath) : QStringList();
    // keepFile wins when truncateOnly is set as well: the file is then not touched.
    if (noteExists && !options.keepFile) {
        QString error;
        const bool done = options.truncateOnly ? truncateNoteFile(notePath, &error) : removeNoteFile(notePath, &error);
        if (!done) {
            return rollBack(error, notePath, noteCopy, indexCopy);
        }
    }

    // deferIndexWrite counts only together with keepFile and outside a rebuild. With truncateOnly
    // alone the index is written here as usual.
    const bool defersIndex = options.keepFile && options.deferIndexWrite && !options.indexRebuilding;
    if (!options.indexRebuilding && !defersIndex) {
        QString error;
        if (!writeIndexFile(indexWithoutEntry, &error)) {
            return rollBack(error, notePath, noteCopy, indexCopy);
        }
    }

    // Nothing below can fail the deletion, so the in-memory index changes
    // only now and never needs to be put back.
    if (!keepsFile) {
        if (!calendarUids.isEmpty()) {
            removeCalendarToDos(calendarUids);
        }
        // absolutePath works from the path text, so it still names the folder although the file is
        // gone by now.
        removeEmptiedFolders(noteInfo.absolutePath());
    }
    // A false answer ends in a warning, never in a failure, because the files have already
    // changed.
    if (!removeFromMemoryIndex(plainPath, &result.warning) && result.warning.isEmpty()) {
        result.warning = tr("The note was not in the loaded index.");
    }

    QStringList copies;
    // A file that did not exist has an empty copy path and is left out, so deleting an already
    // missing note lists the index copy alone.
    for (const QString& copy : { noteCopy, indexCopy }) {
        if (!copy.isEmpty()) {
            copies.append(copy);
        }
    }
    if (keepsFile) {
        result.keptCopies = copies;
    }
    endRecovery(copies, keepsFile);
    if (defersIndex) {
        result.indexWithoutEntry = std::move(indexWithoutEntry);
    }
    result.outcome = Outcome::Deleted;
    result.error.clear();
    return result;
}

// Starts from a fresh Result, whose outcome stays at its default of Failed. An empty noteCopy
// means there is no note to put back. When the index write fails after the note was removed, for
// example, the note is written back first, and only then are the copies given up.
NoteDeletion::Result
NoteDeletion::rollBack(const QString& error, const QString& notePath, const QString& noteCopy, const QString& indexCopy)
{
    Result result;
    result.error = error;
    QString restoreError;
    if (!noteCopy.isEmpty() && !restoreRecoveryCopy(noteCopy, notePath, &restoreError)) {
        // The copy stays where it is; the next start offers it back.
        result.error += QLatin1Char('\n') + restoreError;
        return result;
    }
    // The index file is rewritten atomically and last, so a failure never
    // leaves it changed; its copy only guards against a crash in between.
    QStringList copies;
    for (const QString& copy : { noteCopy, indexCopy }) {
        if (!copy.isEmpty()) {
            copies.append(copy);
        }
    }
    endRecovery(copies, false);
    return result;
}

QStringList NoteDeletion::calendarToDosOf(const QString&)
{
    return QStringList();
}

void NoteDeletion::removeCalendarToDos(const QStringList&)
{
}

bool NoteDeletion::resolveNotePath(const QString& storedPath, QString* nativePath, QString* error)
{
    return resolveStoredPath(m_docsPath, storedPath, nativePath, error);
}

void NoteDeletion::removeEmptiedFolders(const QString& noteFolder)
{
    removeEmptiedNoteFolders(m_docsPath, noteFolder);
}

bool NoteDeletion::readIndexFile(QByteArray* bytes, QString* error)
{
    QFile file(m_indexFilePath);
    if (!file.exists()) {
        bytes->clear(); // a missing index file holds no entries
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = tr("Could not read the index file \"%1\": %2").arg(m_indexFilePath, file.errorString());
        }
        return false;
    }
    *bytes = file.readAll();
    return true;
}

bool NoteDeletion::writeIndexFile(const QByteArray& bytes, QString* error)
{
    return writeAtomically(m_indexFilePath, bytes, error);
}

bool NoteDeletion::removeNoteFile(const QString& nativePath, QString* error)
{
    QFile file(nativePath);
    if (file.remove()) {
        return true;
    }
    if (error) {
        *error = tr("Could not delete the note file \"%1\": %2").arg(nativePath, file.errorString());
    }
    return false;
}

// ReadWrite leaves the old bytes in place until resize(0), so a file that cannot be opened keeps
// its text. It would also create a missing file, which DeleteNote rules out beforehand.
bool NoteDeletion::truncateNoteFile(const QString& nativePath, QString* error)
{
    QFile file(nativePath);
    if (file.open(QIODevice::ReadWrite) && file.resize(0)) {
        return true;
    }
    if (error) {
        *error = tr("Could not empty the note file \"%1\": %2").arg(nativePath, file.errorString());
    }
    return false;
}
