#pragma once

#include "core/model/NoteItem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <optional>

// Turns the bytes of a note file, or of one index entry, into a NoteItem.
// Pure work: no dialogs, no index, no file system, so it runs on worker
// threads (the index rebuild reads every note through it). One pass with
// QXmlStreamReader; DTDs and entity declarations are refused, never expanded.
//
// Element names match in any letter case; unknown elements are skipped;
// missing elements leave the record's defaults. To-do and attachment runs
// read leniently: a to-do without a status is open, an attachment without a
// kind is a copy ("0"), and stray elements that belong to no entry are
// dropped. Encrypted notes come back as stored: decoding their fields is the
// caller's step.
class NoteFileParser
{
    Q_DECLARE_TR_FUNCTIONS(NoteFileParser)

public:
    enum class Error
    {
        None,
        Empty, // no bytes at all
        CutOff, // the bytes end before the document does (a write cut short)
        NotWellFormed, // broken XML, a DTD, or no document element
    };

    // Whether "&lt;" and "&gt;" in the quoted-printable fields go back to "<"
    // and ">". Files of this version never escape them, so text the user
    // typed as "&lt;" survives; the rule for an index entry comes from the
    // index file's "lastrebuild".
    enum class EntityRule
    {
        ByVersion, // decode when the file's "Version" is below this version
        Decode,
        Keep,
    };

    // How much of a note to read. The index keeps none of the note's text and
    // style runs, so the rebuild leaves them unread: most of a note file's
    // bytes are there.
    enum class Fields
    {
        All,
        IndexOnly, // no Note, TextStyleData, TextStyleData_OS or StyleString
    };

    struct Result
    {
        std::optional<NoteItem> item;
        Error error = Error::None;
        QString detail; // the XML reader's words, with line and column
    };

    // This application's version as the files join it (2.0.0 -> 200).
    static constexpr qint32 kCurrentVersion = 200;
    // No note comes near this size, text, styles and to-dos together: a
    // larger file under a note's name is refused before it is read, so that
    // it cannot hold the program up or fill its memory.
    static constexpr qint64 kLargestNoteFile = qint64(64) * 1024 * 1024;

    // A note file: the document element holds "Quillmo" entries whose
    // children are the fields.
    static Result
    parseNoteFile(const QByteArray& bytes, EntityRule rule = EntityRule::ByVersion, Fields fields = Fields::All);

    // One index entry: the document element is the "Quillmo" entry itself.
    static Result parseIndexEntry(const QByteArray& bytes, EntityRule rule);

    // Turns a stored path written with backslashes into the ":" form.
    static QString normalizeStoredPath(const QString& path);
    // Decodes the extra entities of the text fields when the rule, or for
    // ByVersion an early file's version, asks for it.
    static void decodeEntities(NoteItem& item, EntityRule rule);

    static QString errorText(Error error);
};
