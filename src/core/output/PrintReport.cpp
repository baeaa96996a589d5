/*
 * Turns notes into one long text plus a semicolon-joined list of style runs that index into it.
 * BuildPrintFieldNew writes a header for each note, has bodyOf return the note text with its to-do
 * section, and shifts the runs of both by the length of the text already before them. The runs
 * from bodyOf count from the start of their own note, so they fit the report only after movedRun.
 * Positions are code points throughout; QString::size would push runs too far right after a
 * character outside the basic plane.
 */
#include "core/output/PrintReport.h"

#include "core/text/CodePoints.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace {

const QChar CR(u'\r');

// flags holds three fields at once, bold, italic and underline, so the six pieces here make an
// entry of eight fields. The single arg call fills all places in one pass, so a font name
// containing "%3" is not filled in again.
QString run(const QString& colour, const PrintReport::Options& o, const char* flags, int start, int length)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(colour,
             o.font,
             QString::number(o.size),
             QString::fromLatin1(flags),
             QString::number(start),
             QString::number(length));
}

struct ToDoLine
{
    QString text;
    // Counts the CR that joins this line to the next, though the last line has none.
    int lengthPlusOne = 0;
    int markerLength = 0;
};

bool sectionApplies(const NoteItem& note, int option)
{
    if (option == 0) {
        return std::any_of(note.ToDos.cbegin(), note.ToDos.cend(), [](const ToDoObject& t) { return !t.status; });
    }
    return option == 1 && !note.ToDos.isEmpty();
}

// A run moved by offset and cut to a text of length n; none for an entry
// without a start (fewer than seven fields).
std::optional<QString> movedRun(const QString& entry, int offset, int n)
{
    QStringList fields = entry.split(QLatin1Char(','));
    if (fields.size() < 7) {
        return std::nullopt;
    }
    if (fields.size() == 7) {
        fields.append(QStringLiteral("0"));
    }
    // Clamping start first keeps n - start from going negative. With n 10 and offset 50, an entry
    // with start 8 and length 5 becomes start 58 and length 2; a field that is no number reads as
    // 0.
    const int start = std::clamp(fields.at(6).trimmed().toInt(), 0, n);
    const int length = std::clamp(fields.at(7).trimmed().toInt(), 0, n - start);
    fields[6] = QString::number(start + offset);
    fields[7] = QString::number(length);
    return fields.join(QLatin1Char(','));
}

QString createdText(const QString& sortable, const QLocale& locale)
{
    const QDateTime created = QDateTime::fromString(sortable.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!created.isValid()) {
        return QString();
    }
    return locale.toString(created.date(), QLocale::ShortFormat) + QStringLiteral(" at ")
        + locale.toString(created.time(), QLocale::ShortFormat);
}

} // namespace

QString PrintReport::statusWord(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("Open");
    case 1:
        return QStringLiteral("Closed");
    case 2:
        return QStringLiteral("Other");
    default:
        return QString();
    }
}

PrintReport::Report PrintReport::bodyOf(const NoteItem& note, const Options& options)
{
    Report body;
    body.text = note.Note;
    if (!sectionApplies(note, options.toDoOption)) {
        return body;
    }
    QList<ToDoLine> lines;
    for (const ToDoObject& toDo : note.ToDos) {
        if (options.toDoOption == 0 && toDo.status) {
            continue;
        }
        const QString marker = toDo.status ? closedMarker() : openMarker();
        const QString line = marker + toDo.todoText;
        lines.append({ line, CodePoints::length(line) + 1, CodePoints::length(marker) });
    }
    // Open to-dos first; each kind keeps the note's order.
    std::stable_sort(lines.begin(), lines.end(), [](const ToDoLine& a, const ToDoLine& b) {
        // The closed marker is the longer one, 17 characters against 15, so marker length stands
        // in for the status; rewording either marker can change the order.
        return a.markerLength < b.markerLength;
    });
    const int n = CodePoints::length(note.Note);
    QStringList texts;
    QStringList runs;
    // The 2 is for the pair of CRs after the note. For a note of 10 code points the heading run is
    // 12,7 and the first to-do starts at 20; an open "Buy" then gets the runs 20,15 and 35,4, and
    // the next line starts at 39.
    runs.append(run(QStringLiteral("#4169E1"), options, "1,0,1", n + 2, CodePoints::length(toDoHeading())));
    int start = n + 2 + CodePoints::length(toDoHeading()) + 1;
    for (const ToDoLine& line : lines) {
        texts.append(line.text);
        runs.append(run(QStringLiteral("#4169E1"), options, "1,0,0", start, line.markerLength));
        runs.append(run(QStringLiteral("#000000"),
                        options,
                        "0,0,0",
                        start + line.markerLength,
                        line.lengthPlusOne - line.markerLength));
        start += line.lengthPlusOne;
    }
    body.text += QString(2, CR) + toDoHeading() + CR + texts.join(CR);
    body.styleRuns = runs.join(QLatin1Char(';'));
    return body;
}

PrintReport::Report PrintReport::BuildPrintFieldNew(const QList<NoteItem>& notes, const Options& options)
{
    Report report;
    QStringList runs;
    int offset = 0; // code points before the block being built
    for (const NoteItem& note : notes) {
        QStringList header;
        header.append(QStringLiteral("Category: ") + note.Category);
        header.append(QStringLiteral("Title: ") + note.Title);
        header.append(QStringLiteral("Status: ") + statusWord(note.Status));
        const QString created = createdText(note.CreationDateNum, options.locale);
        header.append(created.isEmpty() ? QStringLiteral("Created: ") : QStringLiteral("Created: ") + created);
        if (options.includeAttachments && !note.AttachmentNames.isEmpty()) {
            header.append(QStringLiteral("Attachments: ") + note.AttachmentNames);
        }
        // The CRs before the header count in headerLength, so the bold run and the offsets after
        // it include them.
        const QString headerText = (offset > 0 ? QString(3, CR) : QString()) + header.join(CR) + QString(2, CR);
        const int headerLength = CodePoints::length(headerText);
        const Report body = bodyOf(note, options);
        runs.append(run(QStringLiteral("#000000"), options, "1,0,0", offset, headerLength));
        const int noteLength = CodePoints::length(note.Note);
        for (const QString& entry : note.StyleString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (const std::optional<QString> moved = movedRun(entry, offset + headerLength, noteLength)) {
                runs.append(*moved);
            }
        }
        const int bodyLength = CodePoints::length(body.text);
        for (const QString& entry : body.styleRuns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // The last to-do text run reaches one past the section: cut to the body.
            if (const std::optional<QString> moved = movedRun(entry, offset + headerLength, bodyLength)) {
                runs.append(*moved);
            }
        }
        report.text += headerText + body.text;
        // Must advance by exactly what was appended above, or the runs of later notes drift from
        // their text.
        offset += headerLength + bodyLength;
    }
    report.styleRuns = runs.join(QLatin1Char(';'));
    return report;
}
