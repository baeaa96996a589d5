/*
 * Scans a text for runs that start with "http" and reports them as a flat list, with
 * continuesWebAddress deciding where each run ends.
 */
#include "core/text/WebAddressFinder.h"

#include <string_view>

bool continuesWebAddress(QChar ch)
{
    const char16_t c = ch.unicode();
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
        return true;
    }
    static constexpr std::string_view marks = "$&+,/:;=?@-_.!*'()";
    // The range test comes first: narrowed to char, U+0124 would turn into "$" and pass.
    return c < 128 && marks.find(char(c)) != std::string_view::npos;
}

QList<int> FindWebAddresses(const QString& text)
{
    QList<int> found;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(QLatin1String("http"), from, Qt::CaseInsensitive);
        if (start < 0) {
            break;
        }
        // The search goes on after the address, so "http" inside a path
        // never starts a second one.
        qsizetype end = start + 1;
        while (end < text.size() && continuesWebAddress(text.at(end))) {
            ++end;
        }
        // For "an https b" this adds 3 and 5.
        found << int(start) << int(end - start);
        from = end;
    }
    found << -1 << -1;
    return found;
}
