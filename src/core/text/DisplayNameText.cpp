#include "core/text/DisplayNameText.h"

#include <algorithm>

namespace DisplayNameText {

QString flattened(const QString& name)
{
    const auto breaks
        = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'); };
    // Most names hold none and are shared as they are: writing through the
    // copy would make a block of its own for every name.
    if (std::none_of(name.cbegin(), name.cend(), breaks)) {
        return name;
    }
    QString result = name;
    for (QChar& c : result) {
        if (breaks(c)) {
            c = QLatin1Char(' ');
        }
    }
    return result;
}

} // namespace DisplayNameText
