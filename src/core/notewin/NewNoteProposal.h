#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// What a new note window proposes, taken from what the user looks at: the
// caller's own category, title and status first (New in a note window),
// else the main window's selected rows, with the previewed note standing in
// for a row "All", and the status filter. Encryption is never proposed: a
// new note is encrypted only when the user ticks its box.
namespace NewNoteProposal {

struct Input
{
    QString category; // the caller's; empty: proposed from the main window
    QString title;
    int status = -1; // the caller's; negative: the main window's filter decides
    QString selectedCategory; // the main window's selected rows, empty for none
    QString selectedTitle;
    QString previewCategory; // the previewed note's, empty for none
    QString previewTitle;
    int filterStatus = 3; // 0 Open, 1 Closed, 2 Other, 3 All
};

struct Proposal
{
    QString category; // never "All"
    QString title;
    int status = 0; // 0, 1 or 2; -1 selects no button
};

Proposal propose(const Input& input);

// "Untitled Note" for the first new note of a run, then "Untitled Note 1", ...
QString untitledTitle(int counter);

// "Created " with the date and time in the locale's long forms.
QString creationLine(const QDateTime& now, const QLocale& locale);

} // namespace NewNoteProposal
