#pragma once

#include <QString>

class NoteItem;

// The names of a note's attachments as one text, "Report.pdf : Projects",
// for the note file's "AttachmentNames", the search text and the index.
// They are gathered from the note's stored entries only (its paths and
// kinds), so an attachment that failed to store, and has no entry, can never
// shift the names of the others.
namespace AttachmentNames {

// A copy is named by the last part of its stored path; a reference by the
// display name of the item it leads to, or "Alias File Missing".
QString nameOf(const QString& storedPath, const QString& kind, const QString& homePath);

// All names in order, each further one after " : ".
QString gather(const NoteItem& note, const QString& homePath);

// Sets the note's AttachmentNames from its entries when it has none yet; a
// note that has names keeps them.
void fill(NoteItem& note, const QString& homePath);

} // namespace AttachmentNames
