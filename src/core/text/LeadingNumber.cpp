#include "core/text/LeadingNumber.h"

#include <cmath>
#include <limits>

namespace LeadingNumber {

namespace {

    // Digits that any whole number of them keeps exactly in a double.
    constexpr qsizetype kExactDigits = 15;

    bool isDigit(QChar c)
    {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }

    bool leads(QChar c, Options options)
    {
        return options.testFlag(BlanksOnly) ? c == QLatin1Char(' ') || c == QLatin1Char('\t') : c.isSpace();
    }

    // Past the leading white space: where the number (its sign first) starts.
    qsizetype numberStart(QStringView text, Options options)
    {
        qsizetype i = 0;
        while (i < text.size() && leads(text[i], options)) {
            ++i;
        }
        return i;
    }

    bool isSign(QStringView text, qsizetype i, Options options)
    {
        return options.testFlag(Signed) && i < text.size()
            && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'));
    }

} // namespace

qint64 whole(QStringView text, Options options, qint64 limit)
{
    qsizetype i = numberStart(text, options);
    bool negative = false;
    if (isSign(text, i, options)) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i].unicode() - '0';
        // Saturates instead of wrapping.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

double decimal(QStringView text, Options options)
{
    const qsizetype start = numberStart(text, options);
    qsizetype i = start;
    if (isSign(text, i, options)) {
        ++i;
    }
    qsizetype digits = 0;
    qint64 whole = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        ++digits;
        whole = digits <= kExactDigits ? whole * 10 + (text[i].unicode() - '0') : 0;
    }
    const bool negative = i > start && text[start] == QLatin1Char('-');
    const bool fraction = i < text.size() && text[i] == QLatin1Char('.');
    // A whole number of few digits is exactly its double: no conversion
    // (every to-do of every note read holds one). A signed zero is left to it.
    if (!fraction && digits > 0 && digits <= kExactDigits && (i == start + digits || (negative && whole != 0))) {
        return negative ? -double(whole) : double(whole);
    }
    if (fraction) {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toString().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace LeadingNumber

int leadingNumber(const QString& text)
{
    return int(LeadingNumber::whole(text, LeadingNumber::NoOption, 1000000000));
}

qint32 leadingSignedNumber(QStringView text)
{
    return qint32(LeadingNumber::whole(text, LeadingNumber::Signed, std::numeric_limits<qint32>::max()));
}
