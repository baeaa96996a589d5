/*
 * Goes from a stored path to a note record in stages: resolve the path, read the file, parse it
 * and, if asked, open the sealed fields. The first three stages return at once on failure and
 * leave the result at its initial Unreadable. A note is handed over only together with
 * Outcome::Read.
 */
#include "core/output/ExportNoteReader.h"

#include "core/files/HomeFile.h"
#include "core/app/PathResolver.h"
#include "core/notefile/NoteFileParser.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"

#include <QFile>

ExportNoteReader::Result
ExportNoteReader::read(const QString& docsPath, const QString& storedPath, const NoteCipher& cipher, Fields fields)
{
    Result result;
    QString nativePath;
    if (!resolveStoredPath(docsPath, NoteFileParser::normalizeStoredPath(storedPath), &nativePath, nullptr)) {
        return result;
    }
    QByteArray bytes;
    if (!HomeFile::read(nativePath, &bytes, HomeFile::Links::Refuse, NoteFileParser::kLargestNoteFile, nullptr)) {
        return result;
    }
    NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(bytes);
    if (!parsed.item) {
        return result;
    }
    NoteItem note = std::move(*parsed.item);
    // The record carries the path as the caller gave it, not the normalized or native form used to
    // reach the file.
    note.Path = storedPath;
    // The file's own flag says whether its fields are sealed; the parser
    // leaves opening them to its caller.
    if (note.Encryption || note.isEncoded) {
        // ExportFields tests isEncoded before it looks up attachment names, so a note marked only
        // by Encryption needs this flag too.
        note.isEncoded = true;
        if (fields == Fields::AsStored) {
            result.outcome = Outcome::Read;
            result.note = std::move(note);
            return result;
        }
        SecurityError error;
        if (!cipher.isUnlocked() || !EncryptedFields::DecodeEncryptedFields(note, cipher, &error)) {
            result.outcome = Outcome::Locked;
            return result;
        }
    }
    result.outcome = Outcome::Read;
    result.note = std::move(note);
    return result;
}
