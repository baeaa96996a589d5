/*
 * Adds up digits from the left and stops at the first other character, so "12abc" gives 12.
 */
#include "core/app/LeadingNumber.h"

int leadingNumber(const QString& text)
{
    int value = 0;
    for (const QChar c : text.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            break;
        }
        // Testing before the multiplication keeps the int from overflowing: 100000000 * 10 + 9
        // still fits.
        if (value > 100000000) {
            return 1000000000;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}
