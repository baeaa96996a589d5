#pragma once

#include "core/index/IndexQryResult.h"

#include <QStringList>

class IndexObject;

// Narrowing a set of notes to those whose search text holds a term.
namespace IndexSetSearch {

// The shown entries of the set's paths whose search text contains the term,
// case ignored, in the set's order (a path given twice that matches comes
// twice). A path the index does not show (not indexed, or encrypted and
// hidden while locked) is passed over; an empty term matches every shown
// path. Names and OtherResults stay empty.
IndexQryResult InStrInSet(const IndexObject& index, const QStringList& paths, const QString& term);

} // namespace IndexSetSearch
