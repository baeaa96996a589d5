#include "core/indexfile/IndexFileEntryRemover.h"

#include "core/files/HomeFile.h"

#include "core/text/TextConversions.h"
#include "core/indexfile/IndexFileCheck.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/text/ApostropheMarker.h"
#include "core/text/XmlControlBytes.h"
#include "core/text/XmlTagBounds.h"
#include "core/text/XmlTextElement.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

constexpr QByteArrayView s_entryStart("<Quillmo>");
constexpr QByteArrayView s_entryEnd("</Quillmo>");

// The "Path" element exactly as the index writer writes it.
QByteArray writtenPathElement(const QString& storedPath)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    writeXmlTextElement(xml, QStringLiteral("Path"), IndexFileWriter::escapePath(storedPath));
    return bytes;
}

// Markup the byte search cannot see through: a comment, CDATA or doctype
// ("<!") or a processing instruction ("<?") could hide or fake an entry. Only
// the entry itself is looked at; the whole file would cost as much as the
// search saves.
bool hasOpaqueMarkup(QByteArrayView bytes)
{
    return bytes.contains("<!") || bytes.contains("<?");
}

// The byte offset in bytes of the markup character at offset at in text, the
// UTF-8 decoding of bytes without control bytes. "<" and ">" are single bytes
// that never occur inside a UTF-8 sequence and decode one to one even around
// invalid sequences, so the n-th of them in the text is the n-th in the bytes.
// Works on offsets, so invalid UTF-8 elsewhere is kept exactly.
qsizetype byteOfSameMark(const QString& text, qsizetype at, const QByteArray& bytes)
{
    if (at < 0 || at >= text.size()) {
        return -1;
    }
    const QChar mark = text.at(at);
    qsizetype n = QStringView(text).first(at).count(mark);
    qsizetype found = bytes.indexOf(char(mark.unicode()));
    while (found >= 0 && n > 0) {
        found = bytes.indexOf(char(mark.unicode()), found + 1);
        --n;
    }
    return found;
}

// Where the line break and indent that lead up to offset at begin; they go
// with the entry.
qsizetype blanksBefore(QByteArrayView bytes, qsizetype at)
{
    while (at > 0 && uchar(bytes.at(at - 1)) < 0x80 && QChar::isSpace(uchar(bytes.at(at - 1)))) {
        --at;
    }
    return at;
}

// The next token, as the index reader takes it: a document type is refused,
// for the defaults it may give attributes cost the reader a step for each at
// every element.
void readNextUndeclared(QXmlStreamReader& reader)
{
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
        reader.raiseError(IndexFileEntryRemover::tr("declarations are not allowed"));
    }
}

} // namespace

QString IndexFileEntryRemover::storedForm(const QString& path)
{
    return IndexFileWriter::escapePath(plainForm(path));
}

QString IndexFileEntryRemover::plainForm(const QString& path)
{
    return ApostropheMarker::plain(path);
}

bool IndexFileEntryRemover::removeEntry(const QString& indexText, const QString& path, QString* result, QString* error)
{
    QByteArray cut;
    if (!removeParsedEntry(indexText.toUtf8(), path, &cut, error)) {
        return false;
    }
    *result = QString::fromUtf8(cut);
    return true;
}

bool IndexFileEntryRemover::removeEntry(QByteArray indexBytes, const QString& path, QByteArray* result, QString* error)
{
    if (error) {
        error->clear();
    }
    // Cutting a whole entry out of a sound index leaves a sound one; saying so
    // spares the save that follows a reading of the whole file.
    const bool sound = IndexFileCheck::isKnownSound(indexBytes);
    if (removeWrittenEntry(std::move(indexBytes), path, result) || removeParsedEntry(indexBytes, path, result, error)) {
        if (sound) {
            IndexFileCheck::vouchFor(*result);
        }
        return true;
    }
    return false;
}

bool IndexFileEntryRemover::removeParsedEntry(const QByteArray& indexBytes,
                                              const QString& path,
                                              QByteArray* result,
                                              QString* error)
{
    if (error) {
        error->clear();
    }
    const QString stored = storedForm(path);
    if (removeExactEntry(indexBytes, stored, result, error)) {
        return true;
    }
    if (error && !error->isEmpty()) {
        return false;
    }
    QString other;
    if (stored.startsWith(QLatin1Char(':'))) {
        other = QString(stored).replace(QLatin1Char(':'), QLatin1Char('\\'));
    } else if (stored.startsWith(QLatin1Char('\\'))) {
        other = QString(stored).replace(QLatin1Char('\\'), QLatin1Char(':'));
    } else {
        return false;
    }
    return removeExactEntry(indexBytes, other, result, error);
}

QByteArray IndexFileEntryRemover::writtenPathElementOf(const QString& path)
{
    const QString stored = storedForm(path);
    if (CleanForXML(stored) != stored) {
        return {}; // the writer leaves such characters out, the parser does not
    }
    return writtenPathElement(stored);
}

bool IndexFileEntryRemover::writtenEntryAround(
    QByteArrayView bytes, qsizetype match, qsizetype elementSize, qsizetype* from, qsizetype* to)
{
    const qsizetype entryStart = bytes.first(match).lastIndexOf(s_entryStart);
    if (entryStart < 0) {
        return false;
    }
    const qsizetype afterMatch = match + elementSize;
    const qsizetype endTag = bytes.indexOf(s_entryEnd, afterMatch);
    if (endTag < 0) {
        return false;
    }
    const qsizetype entryEnd = endTag + s_entryEnd.size();
    // The match must be this entry's only "Path": no entry boundary on
    // either side of it, and no later "Path" that would decide instead.
    const QByteArrayView before
        = bytes.sliced(entryStart + s_entryStart.size(), match - entryStart - s_entryStart.size());
    const QByteArrayView after = bytes.sliced(afterMatch, endTag - afterMatch);
    if (before.contains("<Quillmo") || before.contains("</Quillmo") || after.contains("<Quillmo")
        || after.contains("<Path") || hasOpaqueMarkup(bytes.sliced(entryStart, entryEnd - entryStart))) {
        return false;
    }
    const qsizetype start = blanksBefore(bytes, entryStart);
    if (start > 0 && uchar(bytes.at(start - 1)) >= 0x80) {
        return false; // perhaps a space outside ASCII; the parser decides
    }
    *from = start;
    *to = entryEnd;
    return true;
}

bool IndexFileEntryRemover::removeWrittenEntry(QByteArray&& indexBytes, const QString& path, QByteArray* result)
{
    const QByteArray element = writtenPathElementOf(path);
    if (element.isEmpty()) {
        return false;
    }
    const QByteArrayView bytes(indexBytes);
    const qsizetype match = bytes.indexOf(element);
    qsizetype from = 0;
    qsizetype to = 0;
    if (match < 0 || !writtenEntryAround(bytes, match, element.size(), &from, &to)) {
        return false;
    }
    // In place: a file the caller hands over is not copied a second time.
    indexBytes.remove(from, to - from);
    *result = std::move(indexBytes);
    return true;
}

bool IndexFileEntryRemover::countEntries(const QByteArray& indexBytes,
                                         const QStringList& paths,
                                         QList<int>* counts,
                                         QString* error)
{
    // Each stored form, and the one with the other separator that
    // removeParsedEntry looks for too, counts for its path.
    QHash<QString, qsizetype> wanted;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString stored = storedForm(paths.at(i));
        wanted.insert(stored, i);
        if (stored.startsWith(QLatin1Char(':'))) {
            wanted.insert(QString(stored).replace(QLatin1Char(':'), QLatin1Char('\\')), i);
        } else if (stored.startsWith(QLatin1Char('\\'))) {
            wanted.insert(QString(stored).replace(QLatin1Char('\\'), QLatin1Char(':')), i);
        }
    }
    counts->fill(0, paths.size());
    if (QByteArrayView(indexBytes).trimmed().isEmpty()) {
        return true;
    }
    if (QString why; !XmlTagBounds::check(indexBytes, &why)) {
        if (error) {
            *error = tr("The index file is damaged: %1.").arg(why);
        }
        return false;
    }
    const QString text = QString::fromUtf8(XmlControlBytes::removed(indexBytes));
    QXmlStreamReader reader(text);
    // As removeExactEntry reads it: an entry's last "Path" decides.
    bool inEntry = false;
    qsizetype matched = -1;
    while (!reader.atEnd()) {
        readNextUndeclared(reader);
        if (reader.isStartElement() && reader.name() == QLatin1String("Quillmo")
            && reader.qualifiedName() == reader.name()) {
            inEntry = true;
            matched = -1;
        } else if (reader.isStartElement() && inEntry && reader.name() == QLatin1String("Path")) {
            matched = wanted.value(reader.readElementText(QXmlStreamReader::IncludeChildElements), -1);
        } else if (reader.isEndElement() && inEntry && reader.name() == QLatin1String("Quillmo")) {
            if (matched >= 0) {
                ++(*counts)[matched];
            }
            inEntry = false;
        }
    }
    if (reader.hasError()) {
        if (error) {
            *error = tr("The index file is damaged (line %1): %2").arg(reader.lineNumber()).arg(reader.errorString());
        }
        return false;
    }
    return true;
}

bool IndexFileEntryRemover::removeExactEntry(const QByteArray& indexBytes,
                                             const QString& storedPath,
                                             QByteArray* result,
                                             QString* error)
{
    if (QByteArrayView(indexBytes).trimmed().isEmpty()) {
        return false; // an empty index file holds no entries
    }
    if (QString why; !XmlTagBounds::check(indexBytes, &why)) {
        if (error) {
            *error = tr("The index file is damaged: %1.").arg(why);
        }
        return false;
    }
    // Parsed as the index reader parses it, without control bytes; the cut is
    // then made in the original bytes, which keep everything else.
    const QString text = QString::fromUtf8(XmlControlBytes::removed(indexBytes));
    QXmlStreamReader reader(text);
    qint64 entryStart = -1;
    bool matched = false;
    while (!reader.atEnd()) {
        readNextUndeclared(reader);
        if (reader.isStartElement() && reader.name() == QLatin1String("Quillmo")
            && reader.qualifiedName() == reader.name()) {
            // The reader's offset lies just past the start tag, and a tag holds no
            // "<" of its own, so the last "<" before it opens the entry.
            entryStart = text.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1);
            matched = false;
        } else if (reader.isStartElement() && entryStart >= 0 && reader.name() == QLatin1String("Path")) {
            matched = reader.readElementText(QXmlStreamReader::IncludeChildElements) == storedPath;
        } else if (reader.isEndElement() && entryStart >= 0 && reader.name() == QLatin1String("Quillmo")) {
            if (matched) {
                const qsizetype from = byteOfSameMark(text, entryStart, indexBytes);
                const qsizetype to = byteOfSameMark(text, reader.characterOffset() - 1, indexBytes) + 1;
                if (from < 0 || to <= from) {
                    break; // cannot happen for a text decoded from these bytes; refuse rather than guess
                }
                const qsizetype start = blanksBefore(indexBytes, from);
                *result = indexBytes;
                result->remove(start, to - start);
                return true;
            }
            entryStart = -1;
        }
    }
    if (reader.hasError() && error) {
        *error = tr("The index file is damaged (line %1): %2").arg(reader.lineNumber()).arg(reader.errorString());
    }
    return false;
}

QString IndexFileEntryRemover::notInIndexMessage()
{
    return tr("The note could not be deleted because either the index file could not be found or this note is "
              "missing from the index.  You should rebuild the index immediately by choosing File > Index > "
              "Rebuild... > Index File.");
}

bool IndexFileEntryRemover::fileWithoutEntry(
    const QString& indexPath, const QString& path, QByteArray* result, QString* error, bool* notInIndex)
{
    *notInIndex = false;
    QByteArray bytes;
    if (const QFileInfo item(indexPath); item.exists() || item.isSymLink()) {
        HomeFile::Failure failure;
        if (!HomeFile::read(indexPath, &bytes, HomeFile::Links::Refuse, -1, &failure)) {
            *error = failure.refusal == HomeFile::Refusal::Unreadable
                ? tr("Could not read the index file \"%1\": %2").arg(indexPath, qt_error_string(failure.systemError))
                : failure.message;
            return false;
        }
    }
    QString damaged;
    if (removeEntry(std::move(bytes), plainForm(path), result, &damaged)) {
        return true;
    }
    *notInIndex = true;
    *error = damaged.isEmpty() ? notInIndexMessage() : damaged;
    return false;
}
