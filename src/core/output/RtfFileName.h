#pragma once

#include "core/model/NoteItem.h"

#include <QString>

// The names of the RTF export's files. The base name joins the note's
// category, title and file name with "-" and keeps what stands before the
// first "." (so the file name's extension goes), without blanks at its ends.
// So that any note gives a name the file system takes: "/" and control
// characters become "-", the name is cut to kMaxBaseBytes bytes of UTF-8
// (never inside a character), and a name left empty is "Untitled".
class RtfFileName
{
public:
    static QString baseName(const NoteItem& note);
    // The name a save chooser suggests for one note.
    static QString suggested(const NoteItem& note);
    // The first name of the series "X.rtf", "X 1.rtf", "X 2.rtf" ... for the
    // base name X (as baseName gives it) that names no item in the folder, so
    // an export of several notes never replaces a file.
    static QString freeIn(const QString& folderPath, const QString& baseName);

    static constexpr int kMaxBaseBytes = 200;
};
