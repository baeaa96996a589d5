#pragma once

#include "core/model/NoteItem.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

class QTextDocument;

// One note laid out for printing in a window's own print field: the header
// lines (category, title, status, attachments, creation date) and an empty
// line in one bold black style that keeps the font and size of the note
// text's start, then the note's text in its own styles. The note must hold
// plain text.
class NotePrintField
{
public:
    // The header lines, each ending in a CR, then the empty line's CR.
    // "theCreationDate" (no saved note yet) reads as now; a creation date
    // that is no date leaves the date empty.
    static QString headerText(const NoteItem& note, const QLocale& locale, const QDateTime& now);

    // Replaces the document's content with the note's print text.
    static void
    BuildPrintField(QTextDocument& field, const NoteItem& note, const QLocale& locale, const QDateTime& now);
};
