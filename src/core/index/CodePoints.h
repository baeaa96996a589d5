#pragma once

#include <QString>

// Lengths and cuts that the stored formats count in characters count code
// points, so a character outside the basic plane is one, not two.
namespace CodePoints {

int length(const QString& text);
// The first n code points; the whole text when it has fewer; empty for n <= 0.
QString left(const QString& text, int n);

} // namespace CodePoints
