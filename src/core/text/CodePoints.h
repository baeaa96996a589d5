#pragma once

#include <QList>
#include <QString>

// Lengths and cuts that the stored formats count in characters count code
// points, so a character outside the basic plane is one, not two. A lone
// surrogate (half a pair, as damaged text may hold) counts as one as well.
namespace CodePoints {

int length(QStringView text);
// The first n code points; the whole text when it has fewer; empty for n <= 0.
QString left(const QString& text, int n);
// The UTF-16 offset where each code point starts, then the text's size.
QList<int> offsets(QStringView text);

} // namespace CodePoints
