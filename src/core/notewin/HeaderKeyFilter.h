#pragma once

#include <QString>

// The keys the category and title boxes refuse: a ":" always (it separates
// stored paths), and any printable key, forward delete included, while the
// text is exactly as long as a name may be (NoteNameLength). A longer pasted
// text does not block.
namespace HeaderKeyFilter {

// key: the key's text (its first character counts); code points are counted.
bool refuses(const QString& fieldText, const QString& key);

} // namespace HeaderKeyFilter
