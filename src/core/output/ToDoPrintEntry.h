#pragma once

#include <QString>

// One to-do as the to-do list prints it: the group it falls under (with the
// subgroup, the heading), its printed line, whether it is done, and the key
// the list is sorted by.
struct ToDoPrintEntry
{
    QString group; // the note's category, or the date key "yyyy-MM-dd" (words after naming)
    QString subGroup; // the note's title; empty under the due-date grouping
    QString line;
    bool done = false;
    QString sortKey;

    // The heading's text for comparing groups: group and subgroup run together.
    QString groupText() const { return group + subGroup; }
    bool operator==(const ToDoPrintEntry&) const = default;
};
