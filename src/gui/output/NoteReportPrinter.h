#pragma once

#include "core/output/PrintReport.h"

#include <functional>

class PrintJob;

// Draws the note report on a print job, page by page, from a document of
// its own: with breakForMulti each note is composed alone and starts a new
// sheet, otherwise the notes run on. Only the chosen range is drawn; a sheet
// starts only after something was drawn, and no note is composed once the
// range has been printed.
class NoteReportPrinter
{
public:
    struct Outcome
    {
        int sheets = 0;
        int notesComposed = 0; // notes whose report was built
    };

    static Outcome
    print(PrintJob& job, const QList<NoteItem>& notes, bool breakForMulti, const PrintReport::Options& options);
};
