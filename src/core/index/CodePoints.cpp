/*
 * Counts and cuts text by code points, taking a surrogate pair as one and a lone surrogate as one
 * too.
 */
#include "core/index/CodePoints.h"

namespace CodePoints {

int length(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

QString left(const QString& text, int n)
{
    if (n <= 0) {
        return {};
    }
    qsizetype i = 0;
    int taken = 0;
    while (i < text.size() && taken < n) {
        // Stepping over a whole pair keeps the cut from splitting it.
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        ++taken;
    }
    return text.left(i);
}

} // namespace CodePoints
