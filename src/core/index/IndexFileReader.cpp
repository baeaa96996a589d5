/*
 * Turns the saved index XML into parsed notes, all or nothing. readFile() loads the bytes and
 * read() walks the elements directly under the root, cutting each entry's text out of the decoded
 * document for NoteFileParser. The root comes first, because its attribute settles the entity rule
 * that the entries are parsed with. Errors found along the way are raised on the XML reader
 * itself, so one check after the loop handles them together with malformed XML.
 */
#include "core/index/IndexFileReader.h"

#include "core/model/NoteFileParser.h"

#include <QFile>
#include <QObject>
#include <QXmlStreamReader>

namespace {

QString damaged(const QString& detail)
{
    return QObject::tr("The index file could not be read (%1).  Rebuild the index.").arg(detail);
}

// Files written before this version escaped "<" and ">" once more.
NoteFileParser::EntityRule entityRuleFor(const QString& lastRebuild)
{
    // A missing or non-numeric value leaves ok false and so falls to Decode, the same as an older
    // number.
    bool ok = false;
    const int version = lastRebuild.trimmed().toInt(&ok);
    return ok && version >= NoteFileParser::kCurrentVersion ? NoteFileParser::EntityRule::Keep
                                                            : NoteFileParser::EntityRule::Decode;
}

} // namespace

bool IndexFileReader::read(const QByteArray& bytes, Contents* contents, QString* error)
{
    *contents = {};
    if (bytes.trimmed().isEmpty()) {
        return true;
    }
    // The reader runs over this decoded string, not the bytes, so that its character offsets can
    // index text when entries are cut out.
    const QString text = QString::fromUtf8(bytes);
    QXmlStreamReader reader(text);
    bool seenRoot = false;
    NoteFileParser::EntityRule rule = NoteFileParser::EntityRule::Decode;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            reader.raiseError(QObject::tr("declarations are not allowed"));
            break;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        if (!seenRoot) {
            seenRoot = true;
            if (reader.name() != QLatin1String("QuillmarIndex")) {
                reader.raiseError(QObject::tr("the document element is not \"QuillmarIndex\""));
                break;
            }
            contents->lastRebuild = reader.attributes().value(QLatin1String("lastrebuild")).toString();
            rule = entityRuleFor(contents->lastRebuild);
            continue;
        }
        // Skipping takes the whole subtree, so an entry nested inside some other element is not
        // picked up.
        if (reader.name() != QLatin1String("Quillmo")) {
            reader.skipCurrentElement();
            continue;
        }
        // Hand the entry's own text to the note parser, so entries read exactly
        // as note files do.
        const qsizetype afterStartTag = reader.characterOffset();
        // A raw "<" cannot stand in an attribute value, so the last one before the tag's end opens
        // the tag. If the root tag fills positions 0 to 14 and a nine-character entry tag follows,
        // the offset is 24 and the search from 23 finds 15.
        const qsizetype from = text.lastIndexOf(QLatin1Char('<'), afterStartTag - 1);
        reader.skipCurrentElement();
        // A truncated or malformed entry stops here, before its unfinished text is cut out.
        if (reader.hasError()) {
            break;
        }
        const qsizetype to = reader.characterOffset();
        const auto parsed = NoteFileParser::parseIndexEntry(text.mid(from, to - from).toUtf8(), rule);
        if (!parsed.item) {
            reader.raiseError(parsed.detail.isEmpty() ? NoteFileParser::errorText(parsed.error) : parsed.detail);
            break;
        }
        contents->notes.append(*parsed.item);
    }
    // Notes already appended are dropped too, so a caller never takes part of an index for the
    // whole.
    if (reader.hasError() || !seenRoot) {
        if (error) {
            const QString detail = reader.hasError()
                ? QObject::tr("%1, line %2").arg(reader.errorString()).arg(reader.lineNumber())
                : QObject::tr("no index found");
            *error = damaged(detail);
        }
        *contents = {};
        return false;
    }
    return true;
}

bool IndexFileReader::readFile(const QString& path, Contents* contents, QString* error)
{
    QFile file(path);
    // A file that does not exist counts as an empty index, not as a failure.
    if (!file.exists()) {
        *contents = {};
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = damaged(file.errorString());
        }
        return false;
    }
    return read(file.readAll(), contents, error);
}
