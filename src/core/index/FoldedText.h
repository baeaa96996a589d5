#pragma once

#include <QByteArray>
#include <QStringView>

class IndexText;

// Case-folded UTF-8: the compact form in which the index keeps a record's
// searchable text, so that a search compares bytes instead of folding every
// character of every record again. Each code point is folded on its own,
// as a case-insensitive QStringMatcher compares them, so a folded term is
// found in folded text exactly where the matcher would find it.
namespace FoldedText {

// Appends text, folded, to out.
void append(QByteArray& out, QStringView text);
// The same for an index text, folded from its bytes when they are ASCII.
void append(QByteArray& out, const IndexText& text);
QByteArray fold(QStringView text);
// A folded search term, prepared once for many texts: the scan looks for its
// least common byte first, which memchr finds at memory speed.
class Needle
{
public:
    explicit Needle(QStringView term);

    bool foundIn(QByteArrayView haystack) const;

private:
    QByteArray m_bytes;
    qsizetype m_anchor = 0;
};

} // namespace FoldedText
