/*
 * Counts, cuts and indexes UTF-16 text by one rule: a high surrogate directly followed by a low
 * one is a single code point.
 */
#include "core/text/CodePoints.h"

namespace CodePoints {

namespace {

    // True where a code point starts: anywhere but the low half of a pair.
    bool startsCodePoint(QStringView text, qsizetype i)
    {
        return !(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
    }

} // namespace

int length(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (startsCodePoint(text, i)) {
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
        // A high surrogate at the very end has no partner and advances by one, so i never passes
        // the size.
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        ++taken;
    }
    return text.left(i);
}

QList<int> offsets(QStringView text)
{
    QList<int> result;
    result.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (startsCodePoint(text, i)) {
            result.append(int(i));
        }
    }
    // The closing size lets entry k + 1 end code point k; empty text gives just 0.
    result.append(int(text.size()));
    return result;
}

} // namespace CodePoints
