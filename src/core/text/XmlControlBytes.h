#pragma once

#include <QByteArray>

// Control bytes other than tab, LF and CR cannot stand in XML, and old files
// may hold them in their text. None of them occurs inside a UTF-8 sequence,
// so they can go before decoding; the note parser and the index-entry
// remover read files the same way through this one rule.
namespace XmlControlBytes {

// The bytes without them; the same (shared, not copied) bytes when there are none.
QByteArray removed(const QByteArray& bytes);

} // namespace XmlControlBytes
