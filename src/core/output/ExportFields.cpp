/*
 * Lays a note out as one table row and builds the header row that goes with it. headerCells() and
 * cells() both pass the chosen names through inColumnOrder(), so the same choice gives both the
 * same fields in the same order. Each then maps a field name to its cells in its own chain of
 * branches, and the two chains must yield equally many cells per field, or values end up under the
 * wrong headers. To-dos and attachments therefore take a fixed number of columns, however many the
 * note has.
 */
#include "core/output/ExportFields.h"

#include "core/attachments/AttachmentNames.h"
#include "core/attachments/AttachmentReference.h"
#include "core/output/PrintReport.h"

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The chosen fields in column order.
QStringList inColumnOrder(const QStringList& chosen)
{
    // Walking names() instead of the chosen list sets the order and drops repeated or unknown
    // names: "Title", "Category", "Title" gives "Category", "Title".
    QStringList fields;
    for (const QString& name : ExportFields::names()) {
        if (chosen.contains(name)) {
            fields.append(name);
        }
    }
    return fields;
}

QString priorityText(const QString& stored)
{
    // The reader gives "0" for an empty priority element: no priority, and
    // no number a spreadsheet would take for one.
    return stored == QLatin1String("0") ? QString() : stored;
}

QString attachmentText(const NoteItem& note, qsizetype n, const QString& homePath)
{
    // The caller must keep n within AttachmentPaths, as at() does not allow an index past the end.
    // The list of kinds may be shorter: value() then gives an empty kind, and the path is written
    // as stored.
    const QString& stored = note.AttachmentPaths.at(n);
    const QString kind = note.AttachmentPathKinds.value(n);
    // A link is stored as an encoded reference, which says nothing to a reader: its item's name stands instead.
    // A sealed reference names nothing until it is opened, and stays as it is.
    if (!note.isEncoded && (kind == QLatin1String("1") || kind == QLatin1String("2"))) {
        const QString name = AttachmentNames::nameOf(stored, kind, homePath);
        // A missing item is still named, so the reader knows what to look for.
        const QString recorded = AttachmentReference::recordedName(stored);
        // The recorded name is added only when the lookup came back with the missing-item name; if
        // the reference recorded none, that name stands alone.
        if (name == AttachmentReference::kMissingName && !recorded.isEmpty()) {
            return QStringLiteral("%1: %2").arg(name, recorded);
        }
        return name;
    }
    return stored;
}

} // namespace

// These strings are also the keys that headerCells() and cells() compare with. A name added here
// without a branch in cells() would still get a header through the last branch of headerCells(),
// but no value, and the later values of each row would move one column to the left.
const QStringList& ExportFields::names()
{
    // clang-format off
    static const QStringList columns {
        QStringLiteral("Creation Date"),
        QStringLiteral("Modification Date"),
        QStringLiteral("Category"),
        QStringLiteral("Title"),
        QStringLiteral("Note"),
        QStringLiteral("Keyword"),
        QStringLiteral("Note Status"),
        QStringLiteral("File Name"),
        QStringLiteral("File Path"),
        QStringLiteral("Flag Status"),
        QStringLiteral("Encryption Status"),
        QStringLiteral("Save Version"),
        QStringLiteral("To-Dos"),
        QStringLiteral("Attachment Paths"),
    };
    // clang-format on
    return columns;
}

QStringList ExportFields::sortedNames()
{
    // The sort works on a copy, because names() returns the shared list that sets the column
    // order.
    QStringList sorted = names();
    sorted.sort();
    return sorted;
}

QStringList ExportFields::headerCells(const QStringList& chosen)
{
    QStringList cells;
    for (const QString& field : inColumnOrder(chosen)) {
        if (field == QLatin1String("To-Dos")) {
            for (int n = 1; n <= kMaxToDos; ++n) {
                cells.append(QStringLiteral("To-Do Status %1").arg(n));
                cells.append(QStringLiteral("To-Do Priority %1").arg(n));
                cells.append(QStringLiteral("To-Do Text %1").arg(n));
            }
        } else if (field == QLatin1String("Attachment Paths")) {
            for (int n = 1; n <= kMaxAttachments; ++n) {
                cells.append(QStringLiteral("Attachment Path %1").arg(n));
            }
        } else if (field == QLatin1String("Flag Status")) {
            cells.append(QStringLiteral("Flagged"));
        } else if (field == QLatin1String("Encryption Status")) {
            cells.append(QStringLiteral("Encrypted"));
        } else if (field == QLatin1String("Save Version")) {
            cells.append(QStringLiteral("Version"));
        } else {
            cells.append(field);
        }
    }
    return cells;
}

QStringList ExportFields::cells(const NoteItem& note, const QStringList& chosen, const QString& homePath)
{
    QStringList cells;
    for (const QString& field : inColumnOrder(chosen)) {
        if (field == QLatin1String("Creation Date")) {
            cells.append(note.CreationDateNum);
        } else if (field == QLatin1String("Modification Date")) {
            cells.append(note.ModDateNum);
        } else if (field == QLatin1String("Category")) {
            cells.append(note.Category);
        } else if (field == QLatin1String("Title")) {
            cells.append(note.Title);
        } else if (field == QLatin1String("Note")) {
            cells.append(note.Note);
        } else if (field == QLatin1String("Keyword")) {
            cells.append(note.Keyword);
        } else if (field == QLatin1String("Note Status")) {
            cells.append(PrintReport::statusWord(note.Status));
        } else if (field == QLatin1String("File Name")) {
            cells.append(note.FileName);
        } else if (field == QLatin1String("File Path")) {
            cells.append(note.Path);
        } else if (field == QLatin1String("Flag Status")) {
            cells.append(boolText(note.Flag));
        } else if (field == QLatin1String("Encryption Status")) {
            cells.append(boolText(note.Encryption));
        } else if (field == QLatin1String("Save Version")) {
            cells.append(versionText(note.Version));
        } else if (field == QLatin1String("To-Dos")) {
            // The loop runs through all ten places even when the note has fewer to-dos, so that
            // the columns after them stay in line. A note with two to-dos gives 6 cells for them
            // and 24 empty ones; an eleventh to-do is left out.
            for (int n = 0; n < kMaxToDos; ++n) {
                if (n < note.ToDos.size()) {
                    const ToDoObject& toDo = note.ToDos.at(n);
                    cells.append(toDo.status ? QStringLiteral("Closed") : QStringLiteral("Open"));
                    cells.append(priorityText(toDo.priority));
                    cells.append(toDo.todoText);
                } else {
                    cells.append({ QString(), QString(), QString() });
                }
            }
        } else if (field == QLatin1String("Attachment Paths")) {
            for (int n = 0; n < kMaxAttachments; ++n) {
                // The size test comes first because attachmentText() may only be called for a path
                // that exists; the remaining places are padded with empty cells.
                cells.append(n < note.AttachmentPaths.size() ? attachmentText(note, n, homePath) : QString());
            }
        }
    }
    return cells;
}

// The value is widened to 64 bits before qAbs(), since the lowest qint32 has no positive
// counterpart in 32 bits. The sign is kept out of the digits and put back in front: -213 gives
// "-2.1.3", and 7 stays "7".
QString ExportFields::versionText(qint32 version)
{
    // The version is kept as its parts' digits run together.
    const QString digits = QString::number(qAbs(qint64(version)));
    QStringList parts;
    for (const QChar digit : digits) {
        parts.append(QString(digit));
    }
    return (version < 0 ? QStringLiteral("-") : QString()) + parts.join(QLatin1Char('.'));
}
