#pragma once

#include "core/app/PathResolver.h"
#include "core/model/NoteItem.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notewin_base/SaveScrambling.h"
#include "core/rebuild/RebuildNoteFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>

class NoteCipher;

// The notes of a documents folder as a user would find them, and the check
// that an interrupted or failed operation left every note in its version of
// before or after the operation.
namespace NoteFolderState {

// One note file: where it lies (a stored path), its bytes and its record with
// any encrypted fields opened. Encrypted notes are sealed with a fresh nonce
// at every save, so two saves of the same note compare by their opened record.
struct Version
{
    QString path;
    QByteArray bytes;
    NoteItem opened;

    bool sameAs(const Version& other) const
    {
        return path == other.path && (opened.Encryption ? opened == other.opened : bytes == other.bytes);
    }
    // The stored paths of the attached copies the note names.
    QStringList attachments() const
    {
        QStringList copies;
        for (qsizetype i = 0; i < opened.AttachmentPaths.size(); ++i) {
            const QString kind = opened.AttachmentPathKinds.value(i);
            if (kind.isEmpty() || kind == QLatin1String("0")) {
                copies.append(opened.AttachmentPaths.at(i));
            }
        }
        return copies;
    }
};

struct Folder
{
    QList<Version> notes; // every note file the rebuild would read
    QStringList damaged; // note files that are empty or do not read as a note
    QHash<QString, QByteArray> files; // every visible file, by stored path

    bool holds(const Version& version) const
    {
        return std::any_of(notes.begin(), notes.end(), [&](const Version& v) { return v.sameAs(version); });
    }
};

inline QString storedPathOf(const QString& docsPath, const QString& nativePath)
{
    return QLatin1Char(':') + QDir(docsPath).relativeFilePath(nativePath).replace(QLatin1Char('/'), QLatin1Char(':'));
}

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder as it is now; cipher opens the encrypted notes.
inline Folder read(const QString& docsPath, const NoteCipher* cipher)
{
    Folder folder;
    const RebuildNoteFiles::Scan scan = RebuildNoteFiles::scan(docsPath);
    for (const QString& file : scan.noteFiles) {
        Version version;
        version.path = storedPathOf(docsPath, file);
        version.bytes = bytesOf(file);
        NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(version.bytes);
        QString why;
        if (!parsed.item || !SaveScrambling::plainForCaller(*parsed.item, cipher, &why)) {
            folder.damaged.append(version.path);
            continue;
        }
        version.opened = *parsed.item;
        folder.notes.append(version);
    }
    for (const QString& file : scan.emptyFiles) {
        folder.damaged.append(storedPathOf(docsPath, file));
    }
    QDirIterator it(docsPath, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        folder.files.insert(storedPathOf(docsPath, file), bytesOf(file));
    }
    return folder;
}

// What a check found. lost: a note in neither version, a damaged note file,
// a note file of no known version, an attachment whose bytes are nowhere in
// the folder. disagreements: what only the operation log can set right (a
// note in both versions, a note naming an attachment not at its place).
struct Findings
{
    QStringList lost;
    QStringList disagreements;
};

// Compares the folder found after an operation was stopped or failed with the
// folder before it and the folder after it ran cleanly. outside: the bytes of
// files outside the folder that the operation copied in, which a copy taken
// back leaves where they were.
inline Findings check(const Folder& before, const Folder& after, const Folder& found, const QSet<QByteArray>& outside)
{
    Findings findings;
    QList<Version> unchanged;
    QList<Version> oldOnly;
    QList<Version> newOnly;
    for (const Version& v : before.notes) {
        (after.holds(v) ? unchanged : oldOnly).append(v);
    }
    for (const Version& v : after.notes) {
        if (!before.holds(v)) {
            newOnly.append(v);
        }
    }
    for (const QString& path : found.damaged) {
        findings.lost.append(QStringLiteral("damaged note file: ") + path);
    }

    QSet<QByteArray> allBytes = outside;
    for (const QByteArray& bytes : found.files) {
        allBytes.insert(bytes);
    }
    const auto checkAttachments = [&](const Version& version, const Folder& source) {
        for (const QString& attachment : version.attachments()) {
            if (!source.files.contains(attachment)) {
                continue; // it was not there in that version either
            }
            const QByteArray expected = source.files.value(attachment);
            if (!found.files.contains(attachment) || found.files.value(attachment) != expected) {
                findings.disagreements.append(
                    QStringLiteral("names a missing attachment: %1 in %2").arg(attachment, version.path));
            }
            if (!allBytes.contains(expected)) {
                findings.lost.append(QStringLiteral("attachment bytes lost: %1 of %2").arg(attachment, version.path));
            }
        }
    };

    for (const Version& v : found.notes) {
        const auto same = [&](const Version& known) { return known.sameAs(v); };
        if (std::any_of(unchanged.begin(), unchanged.end(), same)
            || std::any_of(oldOnly.begin(), oldOnly.end(), same)) {
            checkAttachments(v, before);
        } else if (std::any_of(newOnly.begin(), newOnly.end(), same)) {
            checkAttachments(v, after);
        } else {
            findings.lost.append(QStringLiteral("note file of neither version: ") + v.path);
        }
    }
    for (const Version& v : unchanged) {
        if (!found.holds(v)) {
            findings.lost.append(QStringLiteral("untouched note missing: ") + v.path);
        }
    }
    // A copy an interrupted operation made goes with the operation when it
    // is taken back: nothing new may lie in an "Attachments" folder that no
    // note found names.
    QSet<QString> named;
    for (const Version& v : found.notes) {
        for (const QString& attachment : v.attachments()) {
            named.insert(attachment);
        }
    }
    for (auto it = found.files.cbegin(); it != found.files.cend(); ++it) {
        if (it.key().contains(QLatin1String(":Attachments:")) && !named.contains(it.key())
            && !before.files.contains(it.key())) {
            findings.disagreements.append(QStringLiteral("an attachment copy no note names: ") + it.key());
        }
    }
    const auto anyFound = [&](const QList<Version>& versions) {
        return std::any_of(versions.begin(), versions.end(), [&](const Version& v) { return found.holds(v); });
    };
    const bool oldFound = anyFound(oldOnly);
    const bool newFound = anyFound(newOnly);
    if (!oldOnly.isEmpty() && !newOnly.isEmpty() && !oldFound && !newFound) {
        findings.lost.append(
            QStringLiteral("changed note in neither version: %1 / %2").arg(oldOnly.first().path, newOnly.first().path));
    }
    // One note in both versions: an old and a new version of the same file
    // name (a run that saves several notes changes each once).
    for (const Version& old : oldOnly) {
        if (!found.holds(old)) {
            continue;
        }
        for (const Version& now : newOnly) {
            if (found.holds(now) && now.path.section(QLatin1Char(':'), -1) == old.path.section(QLatin1Char(':'), -1)) {
                findings.disagreements.append(
                    QStringLiteral("note twice, old and new: %1 and %2").arg(old.path, now.path));
            }
        }
    }
    return findings;
}

} // namespace NoteFolderState
