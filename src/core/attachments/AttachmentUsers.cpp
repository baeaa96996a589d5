/*
 * Answers whether a stored attachment copy is still listed by a note that is not excluded.
 * othersUse derives the note folder from the copy's path, readFolder parses the note files lying
 * there, and the outcome is kept in m_folders. Each folder is thus read once per object, and later
 * changes on disk do not alter its answers.
 */
#include "core/attachments/AttachmentUsers.h"

#include "core/files/HomeFile.h"
#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/notefile/NoteFileParser.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// ":A:T:Attachments:x.pdf" -> ":A:T"; empty when the copy lies in no
// "Attachments" folder of a note folder.
QString noteFolderOf(const QString& storedCopyPath)
{
    QStringList parts = storedCopyPath.split(kStoredPathSeparator);
    // The folder name must be the last part but one, so a file deeper inside "Attachments" gives
    // an empty result too. The size check also keeps at() within range.
    if (parts.size() < 3
        || parts.at(parts.size() - 2).compare(QLatin1String("Attachments"), Qt::CaseInsensitive) != 0) {
        return QString();
    }
    parts.resize(parts.size() - 2);
    return parts.join(kStoredPathSeparator);
}

} // namespace

AttachmentUsers::AttachmentUsers(const QString& docsPath, const NoteCipher* cipher, const QStringList& excludedNotes)
    : m_docsPath(docsPath)
    , m_cipher(cipher)
    , m_excluded(excludedNotes)
{
}

bool AttachmentUsers::othersUse(const QString& storedCopyPath)
{
    const QString folder = noteFolderOf(storedCopyPath);
    if (folder.isEmpty()) {
        // Not a stored copy of any note folder: never ours to move away.
        return true;
    }
    if (!m_folders.contains(folder)) {
        m_folders.insert(folder, readFolder(folder));
    }
    const FolderUse& use = m_folders[folder];
    // An unsure folder counts every copy in it as used, whatever paths were gathered.
    return use.unsure || use.paths.contains(storedCopyPath, Qt::CaseInsensitive);
}

AttachmentUsers::FolderUse AttachmentUsers::readFolder(const QString& storedNoteFolder) const
{
    FolderUse use;
    QString native;
    if (!resolveStoredPath(m_docsPath, storedNoteFolder, &native, nullptr)) {
        use.unsure = true;
        return use;
    }
    // A folder that does not exist gives an empty list here, so its copies count as unused rather
    // than unsure.
    const QFileInfoList files = QDir(native).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!isQuillmoDoc(file.filePath())) {
            continue;
        }
        const QString stored = storedNoteFolder + kStoredPathSeparator + file.fileName();
        // Excluded notes are passed over before they are opened, so an encrypted one cannot make
        // the folder unsure.
        if (m_excluded.contains(stored, Qt::CaseInsensitive)) {
            continue;
        }
        QByteArray bytes;
        if (!HomeFile::read(
                file.filePath(), &bytes, HomeFile::Links::Refuse, NoteFileParser::kLargestNoteFile, nullptr)) {
            continue; // a note that cannot be read lists nothing we could honour
        }
        std::optional<NoteItem> note = NoteFileParser::parseNoteFile(bytes).item;
        if (!note) {
            continue;
        }
        if (note->Encryption) {
            SecurityError why;
            if (!m_cipher || !m_cipher->isUnlocked()
                || !EncryptedFields::DecodeEncryptedFields(*note, *m_cipher, &why)) {
                // One note that cannot be decoded settles the answer for the whole folder, so the
                // remaining files need no reading.
                use.unsure = true;
                return use;
            }
        }
        use.paths.append(note->AttachmentPaths);
    }
    return use;
}
