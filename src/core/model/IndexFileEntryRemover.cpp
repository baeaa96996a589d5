/*
 * Finds a note's entry by streaming through the XML, then cuts it out of the original text by
 * character offsets, so nothing is written anew. removeEntry settles the spelling of the path and
 * makes up to two tries through removeExactEntry. The result is written only when an entry was
 * removed, and its pointer must not be null.
 */
#include "core/model/IndexFileEntryRemover.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {

const QString s_apostropheMarker = QStringLiteral("!!??apos;");

} // namespace

QString IndexFileEntryRemover::storedForm(const QString& path)
{
    return plainForm(path).replace(QLatin1Char('\''), s_apostropheMarker);
}

QString IndexFileEntryRemover::plainForm(const QString& path)
{
    // Works on a copy, since replace changes the string in place.
    return QString(path).replace(s_apostropheMarker, QStringLiteral("'"));
}

bool IndexFileEntryRemover::removeEntry(const QString& indexText, const QString& path, QString* result, QString* error)
{
    if (error) {
        error->clear();
    }
    const QString stored = storedForm(path);
    if (removeExactEntry(indexText, stored, result, error)) {
        return true;
    }
    // A damaged text ends the search here; the second spelling is only for a text that was read
    // without finding the entry.
    if (error && !error->isEmpty()) {
        return false;
    }
    QString other;
    if (stored.startsWith(QLatin1Char(':'))) {
        // Every separator is exchanged, so ":A:B" becomes "\A\B". The apostrophe marker holds
        // neither character and stays whole.
        other = QString(stored).replace(QLatin1Char(':'), QLatin1Char('\\'));
    } else if (stored.startsWith(QLatin1Char('\\'))) {
        other = QString(stored).replace(QLatin1Char('\\'), QLatin1Char(':'));
    } else {
        return false;
    }
    return removeExactEntry(indexText, other, result, error);
}

bool IndexFileEntryRemover::removeExactEntry(const QString& indexText,
                                             const QString& storedPath,
                                             QString* result,
                                             QString* error)
{
    // The reader would report an empty text as an error, so it is answered before parsing.
    if (indexText.trimmed().isEmpty()) {
        return false; // an empty index file holds no entries
    }
    QXmlStreamReader reader(indexText);
    qint64 entryStart = -1;
    bool matched = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // Comparing the qualified name leaves out elements with a namespace prefix.
        if (reader.isStartElement() && reader.name() == QLatin1String("Quillmo")
            && reader.qualifiedName() == reader.name()) {
            // The reader's offset lies just past the start tag, and a tag holds no
            // "<" of its own, so the last "<" before it opens the entry.
            entryStart = indexText.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1);
            matched = false;
        } else if (reader.isStartElement() && entryStart >= 0 && reader.name() == QLatin1String("Path")) {
            // Reads on to the end tag of Path. The comparison is exact, letter case included, and
            // a later Path in the same entry replaces the outcome.
            matched = reader.readElementText(QXmlStreamReader::IncludeChildElements) == storedPath;
        } else if (reader.isEndElement() && entryStart >= 0 && reader.name() == QLatin1String("Quillmo")) {
            if (matched) {
                // The offset now lies just past the end tag. Space before the entry goes and space
                // after it stays, so the next entry keeps its own line break and indent.
                qint64 start = entryStart;
                // The line break and indent that led up to the entry go with it.
                while (start > 0 && indexText.at(start - 1).isSpace()) {
                    --start;
                }
                *result = indexText.left(start) + indexText.mid(reader.characterOffset());
                // Stops at the first match; the text after it is copied without being parsed.
                return true;
            }
            // Back outside an entry, where a Path element is ignored.
            entryStart = -1;
        }
    }
    if (reader.hasError() && error) {
        *error = QCoreApplication::translate("IndexFileEntryRemover", "The index file is damaged (line %1): %2")
                     .arg(reader.lineNumber())
                     .arg(reader.errorString());
    }
    return false;
}
