/*
 * Builds a file name in a fixed order: join, cut at the first dot, replace unusable characters,
 * limit the bytes and only then fall back to a default.
 */
#include "core/output/RtfFileName.h"

#include "core/app/FilePaths.h"
#include "core/text/CodePoints.h"

namespace {

const QString kExtension = QStringLiteral(".rtf");

QString cutToBytes(const QString& text, int maxBytes)
{
    const QList<int> offsets = CodePoints::offsets(text);
    int bytes = 0;
    for (qsizetype i = 0; i + 1 < offsets.size(); ++i) {
        const QStringView character = QStringView(text).mid(offsets.at(i), offsets.at(i + 1) - offsets.at(i));
        bytes += int(character.toUtf8().size());
        if (bytes > maxBytes) {
            // The character that crosses the limit is dropped whole: with a limit of 200, a
            // two-byte character after 199 bytes leaves 199.
            return text.left(offsets.at(i));
        }
    }
    return text;
}

} // namespace

QString RtfFileName::baseName(const NoteItem& note)
{
    const QString joined = note.Category + QLatin1Char('-') + note.Title + QLatin1Char('-') + note.FileName;
    // A dot in any part ends the name: "Home", "v1.2" and "a.txt" give "Home-v1".
    QString base = joined.section(QLatin1Char('.'), 0, 0).trimmed();
    for (QChar& c : base) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control) {
            c = QLatin1Char('-');
        }
    }
    // A cut may end on a blank.
    base = cutToBytes(base, kMaxBaseBytes).trimmed();
    return base.isEmpty() ? QStringLiteral("Untitled") : base;
}

QString RtfFileName::suggested(const NoteItem& note)
{
    return baseName(note) + kExtension;
}

QString RtfFileName::freeIn(const QString& folderPath, const QString& baseName)
{
    return CheckFileName(folderPath, baseName, kExtension);
}
