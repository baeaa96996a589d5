/*
 * Writes note identifiers as one comma-joined line and reads such a line back into numbers, so
 * both methods have to agree on the separator.
 */
#include "core/attachments/NoteRowDrag.h"

QByteArray NoteRowDrag::text(const QStringList& identifiers)
{
    QByteArray joined;
    for (const QString& identifier : identifiers) {
        const QString trimmed = identifier.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        if (!joined.isEmpty()) {
            joined += ',';
        }
        joined += trimmed.toUtf8();
    }
    return joined + '\n';
}

QList<int> NoteRowDrag::identifiers(const QByteArray& text)
{
    QList<int> found;
    for (const QByteArray& piece : text.split(',')) {
        const QByteArray trimmed = piece.trimmed();
        qsizetype digits = 0;
        // Only leading digits count: "12x" gives 12, while "-5" or an empty piece leaves no
        // digits, so toInt fails and the piece is dropped.
        while (digits < trimmed.size() && trimmed.at(digits) >= '0' && trimmed.at(digits) <= '9') {
            ++digits;
        }
        bool ok = false;
        const int identifier = trimmed.left(digits).toInt(&ok);
        // A number too large for an identifier names no note either.
        if (ok) {
            found.append(identifier);
        }
    }
    return found;
}
