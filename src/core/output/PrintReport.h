#pragma once

#include "core/model/NoteItem.h"

#include <QCoreApplication>
#include <QList>
#include <QLocale>
#include <QString>

// The styled report of a list of notes, as printing and the RTF export use
// it: one text and one style-run string over it (StyleRunString's form,
// starts and lengths in code points from the text's first character). A
// pure function of its inputs; the caller puts the result into a document of
// its own (StyleRunString::SetStyleString) or writes it out run by run.
//
// Each note is a block: three CRs before every block but the first, the
// bold header lines ("Category: ", "Title: ", "Status: ", "Created: ", and
// "Attachments: " when asked for), an empty line, the note's text with its
// own runs moved to where it stands, and, when the to-do option asks for one,
// a blue "To-Dos:" section listing open to-dos before done ones. Every line
// end is a CR.
//
// The notes must hold plain text: the caller opens encrypted ones, or leaves
// them out while the notes are locked.
class PrintReport
{
    Q_DECLARE_TR_FUNCTIONS(PrintReport)

public:
    struct Options
    {
        int toDoOption = 0; // 0 the open to-dos, 1 all, 2 (or more) none
        bool includeAttachments = false;
        QString font; // of every run the report adds
        int size = 12;
        QLocale locale; // the creation date's short date and time
    };

    struct Report
    {
        QString text;
        QString styleRuns;
        bool operator==(const Report&) const = default;
    };

    static Report BuildPrintFieldNew(const QList<NoteItem>& notes, const Options& options);

    // The pieces, for the export and the tests.
    static QString statusWord(int status);
    static QString openMarker() { return QStringLiteral("> Status[Open] "); }
    static QString closedMarker() { return QStringLiteral("> Status[Closed] "); }
    static QString toDoHeading() { return QStringLiteral("To-Dos:"); }
    // The note's text with its to-do section, and the runs of the section
    // (starts from the note text's first character), for one note.
    static Report bodyOf(const NoteItem& note, const Options& options);
};
