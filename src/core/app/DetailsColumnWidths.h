#pragma once

#include <QList>

// The details table's column widths before any are stored: the preferences
// file's first-run values, and what a view falls back to when its stored list
// cannot be used. 16 per view, in the file's order; 0 hides a column.
namespace DetailsColumnWidths {

QList<int> notesDefault();
QList<int> toDosDefault();

} // namespace DetailsColumnWidths
