#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The data a drag of note rows carries out of the details table: the notes'
// identifiers in the index, in row order, joined by "," with one line end
// ("12,40,41\n"). Only this program reads it, under its own type.
class NoteRowDrag
{
public:
    static constexpr const char* MimeType = "application/x-quillmar-note-ids";

    // The identifiers of the dragged rows, top to bottom. Rows without one
    // (the to-do view's) add nothing, so a drag of them carries "\n" alone.
    static QByteArray text(const QStringList& identifiers);

    // The identifiers in the data, in order. A piece that does not start
    // with a number names no note and is left out; the line end is no piece.
    static QList<int> identifiers(const QByteArray& text);
};
