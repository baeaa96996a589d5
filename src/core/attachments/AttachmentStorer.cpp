/*
 * Files a note's attachments in its attachments folder and rewrites the note's paths, kinds and
 * flags as lists of equal length. storeRows works from the edited list and updates its rows too;
 * storeEntries works from the note's own entries. Both pass files to bringIn, which adds each file
 * it stores to m_transfers. A failed file is added to m_failures and does not stop the others.
 */
#include "core/attachments/AttachmentStorer.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/files/FileErrorCode.h"
#include "core/model/NoteItem.h"
#include "core/storage/NoteStore.h"

#include <QDir>
#include <QFileInfo>

using namespace AttachmentColumns;

namespace {

// Calling tr through the class puts the text in AttachmentStorer's translation context, which a
// free function does not have.
QString notSavedExplanation()
{
    return AttachmentStorer::tr(
        "The attachment was not saved.  If you have the file open, close it and try saving again");
}

QString notMovedExplanation()
{
    return AttachmentStorer::tr("There was a problem moving the attachment.");
}

QString kindText(const QString& kind)
{
    return kind.isEmpty() ? QStringLiteral("0") : kind;
}

} // namespace

AttachmentStorer::AttachmentStorer(NoteStore& store, const NoteCipher* cipher)
    : m_store(store)
    , m_cipher(cipher)
{
}

// Cuts the documents folder off a shown path. With /home/u/Docs, "/home/u/Docs:N:a.pdf" becomes
// ":N:a.pdf", and a "/" after the folder goes through GetRelPath. Any other path comes back
// unchanged.
QString AttachmentStorer::storedPathOf(const QString& docsPath, const QString& shownPath)
{
    const QString docs = QDir::cleanPath(docsPath);
    QString rest = shownPath.mid(docs.size());
    // The character after the prefix must be a separator, or /home/u/Docs2/a.pdf would count as
    // lying in /home/u/Docs.
    if (!shownPath.startsWith(docs, Qt::CaseInsensitive)
        || !(rest.startsWith(kStoredPathSeparator) || rest.startsWith(QLatin1Char('/')))) {
        return shownPath;
    }
    if (rest.startsWith(QLatin1Char('/'))) {
        rest = GetRelPath(docs, shownPath);
    }
    return rest;
}

bool AttachmentStorer::liesIn(const QString& nativeFile, const QString& nativeFolder) const
{
    return QDir::cleanPath(QFileInfo(nativeFile).absolutePath()) == QDir::cleanPath(nativeFolder);
}

FileResult AttachmentStorer::bringIn(const QString& nativeFile, const Input& input, bool move)
{
    QString folder;
    QString why;
    if (!resolveStoredPath(m_store.docsPath(), input.attachmentsFolder, &folder, &why)) {
        return FileResult::failed(tr("Error: %1").arg(why));
    }
    const QString name = QFileInfo(nativeFile).fileName();
    // A file already in place is neither copied nor recorded as a transfer. A name holding the
    // separator still goes through the store, since it would split into two parts inside a stored
    // path.
    if (liesIn(nativeFile, folder) && !name.contains(kStoredPathSeparator)) {
        return FileResult::stored(name);
    }
    const FileResult result = m_store.storeAttachment(nativeFile, input.attachmentsFolder, move);
    if (result.ok) {
        Transfer transfer;
        // The path is built from the name the store returned, not from the source's name, so it
        // points to the file as it was filed.
        transfer.storedPath = input.attachmentsFolder + kStoredPathSeparator + result.name;
        transfer.originalPath = nativeFile;
        transfer.moved = move;
        m_transfers.append(transfer);
    }
    return result;
}

void AttachmentStorer::storeRows(QList<QStringList>& rows, const Input& input, NoteItem& note)
{
    const QString docs = m_store.docsPath();
    AttachmentUsers users(docs, m_cipher, input.excludedNotes);
    QStringList paths;
    QStringList kinds;
    QStringList flags;
    for (QStringList& row : rows) {
        const QString kind = cell(row, Kind);
        const bool copy = isCopyKind(kind);
        QString state = cell(row, State);
        // A refile marks each stored copy "-2" in the row itself. A copy that then fails keeps the
        // mark and is tried again at the next save, even without refile.
        if (copy && input.refile && state != QLatin1String("-1")) {
            state = QStringLiteral("-2");
            setCell(row, State, state);
        }
        QString value = copy ? storedPathOf(docs, cell(row, Path)) : cell(row, Path);
        if (copy && (state == QLatin1String("-1") || state == QLatin1String("-2"))) {
            const bool newCopy = state == QLatin1String("-1");
            QString native = cell(row, Path);
            // A new copy's Path cell is used as it stands; only a stored copy is resolved. A path
            // that does not resolve is cleared, and the test below turns it into a NotFound
            // failure.
            if (!newCopy && !resolveStoredPath(docs, value, &native, nullptr)) {
                native.clear();
            }
            // The user's file is moved only on request; a stored copy only
            // when no other note lists it.
            const bool move = newCopy ? cell(row, MoveIn) == QLatin1String("1") : !users.othersUse(value);
            const FileResult result = native.isEmpty() || !QDir::isAbsolutePath(native)
                ? FileResult::failed(tr("Error: %1").arg(fileErrorText(FileErrorCode::NotFound)))
                : bringIn(native, input, move);
            if (!result.ok) {
                const QString shown = cell(row, Name);
                m_failures.append({ shown.isEmpty() ? QFileInfo(native).fileName() : shown,
                                    result.error,
                                    newCopy ? notSavedExplanation() : notMovedExplanation() });
                // A new copy that fails gets no entry in any of the three lists, so they stay in
                // step, and its row keeps "-1". A stored copy that fails goes on to be listed with
                // its old path, so the note does not lose it.
                if (newCopy) {
                    continue; // not in the file; the row stays for the next save
                }
            } else {
                QString folder;
                resolveStoredPath(docs, input.attachmentsFolder, &folder, nullptr);
                const QString stored = QDir(folder).filePath(result.name);
                // The note gets the stored form of the path, while the row gets the full path of
                // the same file.
                value = input.attachmentsFolder + kStoredPathSeparator + result.name;
                setCell(row, Name, result.name);
                setCell(row, Path, GetAbPath(stored));
                setCell(row, State, QString());
            }
        } else {
            setCell(row, State, QString());
        }
        paths.append(value);
        kinds.append(kindText(kind));
        flags.append(cell(row, Flag).isEmpty() ? QString() : QStringLiteral("true"));
    }
    // The lists are replaced whole. If the first of three rows is a new copy that failed, each
    // list has two entries, and entry 0 belongs to row 1.
    note.AttachmentPaths = paths;
    note.AttachmentPathKinds = kinds;
    note.AttachmentFlags = flags;
}

void AttachmentStorer::storeEntries(NoteItem& note, const Input& input)
{
    const QString docs = m_store.docsPath();
    AttachmentUsers users(docs, m_cipher, input.excludedNotes);
    QString folder;
    const bool folderKnown = resolveStoredPath(docs, input.attachmentsFolder, &folder, nullptr);
    // Kinds and flags are padded before the loop, which indexes the kinds by path number.
    while (note.AttachmentPathKinds.size() < note.AttachmentPaths.size()) {
        note.AttachmentPathKinds.append(QString());
    }
    while (note.AttachmentFlags.size() < note.AttachmentPaths.size()) {
        note.AttachmentFlags.append(QString());
    }
    for (qsizetype i = 0; i < note.AttachmentPaths.size(); ++i) {
        note.AttachmentPathKinds[i] = kindText(note.AttachmentPathKinds.at(i));
        const QString path = note.AttachmentPaths.at(i);
        // Without a refile, the loop only fills in empty kinds.
        if (!input.refile || !folderKnown || !isCopyKind(note.AttachmentPathKinds.at(i))) {
            continue;
        }
        QString native;
        if (!resolveStoredPath(docs, path, &native, nullptr)) {
            continue;
        }
        const QFileInfo info(native);
        // A missing file, a folder or a copy already in place keeps its path, and no failure is
        // reported.
        if (!info.exists() || info.isDir() || liesIn(native, folder)) {
            continue;
        }
        // A copy that another note lists is copied, not moved, so that note's path still leads to
        // its file. On failure the entry keeps its old path.
        const FileResult result = bringIn(native, input, !users.othersUse(path));
        if (!result.ok) {
            m_failures.append({ GetFileNameFromPath(path), result.error, notMovedExplanation() });
        } else {
            note.AttachmentPaths[i] = input.attachmentsFolder + kStoredPathSeparator + result.name;
        }
    }
    // This cuts off kinds and flags beyond the last path.
    note.AttachmentPathKinds.resize(note.AttachmentPaths.size());
    note.AttachmentFlags.resize(note.AttachmentPaths.size());
}
