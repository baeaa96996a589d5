/*
 * Works out where a note's file and attachments belong, from the note's fields and the path it had
 * before. place builds the stored folder first, then picks a file name, and last compares old and
 * new folders to tell whether attachments must be refiled. The name checks need the native folder,
 * so it is resolved before them.
 */
#include "core/notewin_base/NoteFiling.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/model/NoteItem.h"
#include "core/notewin_base/NameFilter.h"

#include <QFileInfo>

namespace {

const QString s_sep(kStoredPathSeparator);

// The stored folder of a stored file path, without the separator at its end.
QString folderOf(const QString& storedPath)
{
    // With ":" as separator, ":Work:Plans:a" gives ":Work:Plans".
    return storedPath.left(storedPath.lastIndexOf(kStoredPathSeparator));
}

// An attachment with no entry in the kinds list reads as empty, and so counts as a stored copy.
bool isStoredCopy(const QString& kind)
{
    return kind.isEmpty() || kind == QLatin1String("0");
}

} // namespace

QString NoteFiling::folderName(const QString& name, const QString& fallback)
{
    const QString filtered = NameFilter::FilterForWindows(name);
    return isValidFolderName(filtered) ? filtered : fallback;
}

QString NoteFiling::baseName(const QString& displayName)
{
    const QString untitled = QStringLiteral("untitled note");
    QString name = displayName.isEmpty() ? untitled : displayName;
    for (const QChar c : { QChar(u'\r'), QChar(u'\n'), QChar(u'\t'), kStoredPathSeparator }) {
        name.remove(c);
    }
    name = NameFilter::FilterForWindows(name);
    return isValidFolderName(name) ? name.trimmed() : untitled;
}

bool NoteFiling::place(const NoteItem& note, const Input& input, Placement* out, QString* error)
{
    // Filled locally and copied to out only at the end, so a failed call leaves the caller's
    // Placement untouched.
    Placement p;
    if (note.Encryption) {
        // Encrypted notes share one folder, and the category and title folders stay empty.
        p.noteFolder = s_sep + kEncryptedFolder;
    } else {
        p.categoryFolder = folderName(note.Category, QStringLiteral("blank category"));
        p.titleFolder = folderName(note.Title, QStringLiteral("blank title"));
        p.noteFolder = s_sep + p.categoryFolder + s_sep + p.titleFolder;
    }
    p.attachmentsFolder = p.noteFolder + s_sep + QStringLiteral("Attachments");

    QString nativeFolder;
    if (!resolveStoredPath(input.docsPath, p.noteFolder, &nativeFolder, error)) {
        return false;
    }

    const QString previous = input.previousPath;
    const QString previousName = GetFileNameFromPath(previous);
    const QString previousFolder = previous.isEmpty() ? QString() : folderOf(previous);

    QString base;
    bool forcedNewName = false;
    if (note.Encryption) {
        base = kEncryptedBaseName;
        if (!previous.isEmpty()) {
            // A note just encrypted leaves no trace of its display name.
            if (previousName.left(kEncryptedBaseName.size()).compare(kEncryptedBaseName, Qt::CaseInsensitive) != 0) {
                forcedNewName = true;
            } else {
                // Keeps the full earlier name, with whatever follows the common base, so the note
                // is not renamed at each save.
                base = GetFileNameWithoutExt(previousName);
            }
        }
    } else {
        base = baseName(note.DisplayName);
    }

    const bool inNoteFolder = !previous.isEmpty() && previousFolder == p.noteFolder;
    if (inNoteFolder && !forcedNewName) {
        // From the main window a matching start is enough: with base "Plan", a file named "Plan 2"
        // keeps its name. From a note window the whole name must match, so "Plan 2" is checked
        // again.
        const bool newName = previousName.size() < base.size()
            || previousName.left(base.size()).compare(base, Qt::CaseInsensitive) != 0
            || (!input.fromMainWindow && GetFileNameWithoutExt(previousName) != base);
        // The note's own file is no other note's: when the name it would get
        // is its own, it keeps it, and what names it by its path still finds it.
        p.fileName = newName ? CheckFileName(nativeFolder, base, kExtension, previousName) : previousName;
    } else {
        // A new note, a changed folder or a forced name: no file name of its own is passed along.
        p.fileName = CheckFileName(nativeFolder, base, kExtension);
    }

    QString targetName = p.fileName;
    if (targetName.right(kEarlierExtension.size()).compare(kEarlierExtension, Qt::CaseInsensitive) == 0) {
        targetName = targetName.left(targetName.size() - kEarlierExtension.size()) + kExtension;
        // Never over another note that already holds the current name.
        if (QFileInfo::exists(nativeFolder + QLatin1Char('/') + targetName)) {
            targetName = CheckFileName(nativeFolder, GetFileNameWithoutExt(targetName), kExtension);
        }
    }
    // The record names the file as written, an earlier edition's name with
    // the current extension.
    p.fileName = targetName;
    p.targetPath = p.noteFolder + s_sep + targetName;

    // Stays empty when the note remains in its folder, which the attachment test below relies on.
    if (!previous.isEmpty() && previousFolder != p.noteFolder) {
        p.oldFolder = previousFolder;
    }
    if (input.recordBased && !previous.isEmpty() && !note.AttachmentPaths.isEmpty()) {
        p.refileAttachments = !p.oldFolder.isEmpty();
        const QString expected = p.attachmentsFolder + s_sep;
        // Runs only if the folder is unchanged, and stops at the first stored copy lying outside
        // the attachments folder. Attachments of other kinds do not count.
        for (qsizetype i = 0; i < note.AttachmentPaths.size() && !p.refileAttachments; ++i) {
            if (isStoredCopy(note.AttachmentPathKinds.value(i))
                && GetParentFolderPath(note.AttachmentPaths.at(i)) != expected) {
                p.refileAttachments = true;
            }
        }
    }
    *out = p;
    return true;
}
