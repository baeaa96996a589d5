#pragma once

#include <QString>

#include <functional>

class NoteItem;

// Names made from note fields: folder and file names, and the titles of the
// windows that show a note.
namespace NameFilter {

// Keeps ASCII letters, digits, "-" and single blanks; "&", "/" and "\" become
// "-"; everything else goes. Cut to 31 characters, then trimmed.
QString FilterForWindows(const QString& name);

// "Category/Title/DisplayName" with line ends and tabs as blanks, each part
// trimmed.
QString bareWindowTitle(const NoteItem& note);
// The same name made from the fields a window holds, for the questions that
// name its note: a part still empty (a new note's) is left out with its "/".
QString windowNoteName(const QString& category, const QString& title, const QString& displayName);

// With plainTitle the bare title; otherwise the first of the bare title,
// "title 1", "title 2", ... that isTaken (a visible window's title, compared
// without regard to case) does not claim.
QString CalculateWindowTitle(const NoteItem& note, bool plainTitle, const std::function<bool(const QString&)>& isTaken);

// The first of bare, "bare 1", "bare 2", ... that isTaken does not claim.
QString uniqueWindowTitle(const QString& bare, const std::function<bool(const QString&)>& isTaken);

} // namespace NameFilter
