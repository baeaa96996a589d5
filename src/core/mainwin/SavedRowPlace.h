#pragma once

#include "core/index/dObject.h"

#include <QList>

class IndexingArrays;

// Where a saved note's new entry stands among the rows a query showed before
// the save: the lists hold the index's entries in index order, and a save
// takes one entry out and files its new one, so the others keep their order.
namespace SavedRowPlace {

// The place of after in shown once before is gone from it (counted without
// before), as a query of the index gives it now. shown must hold a query's
// rows in the index's order; -1 when before is not among them or an entry
// looked at is not in the index.
qsizetype
of(const IndexingArrays& arrays, const QList<dObjectPtr>& shown, const dObjectPtr& before, const dObjectPtr& after);

} // namespace SavedRowPlace
