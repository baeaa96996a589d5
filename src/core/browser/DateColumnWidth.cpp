/*
 * Finds the locale digit that measures widest, writes each month's short date with that digit, and
 * returns the largest width among those texts and the two day words.
 */
#include "core/browser/DateColumnWidth.h"

#include "core/app/DateWording.h"

#include <QDate>

#include <algorithm>

namespace DateColumnWidth {

QStringList widestTexts(const QString& widestDigit, const QLocale& locale)
{
    // The cell's words for the two dates closest to today.
    const QDate today(2000, 1, 15);
    // A fixed today puts these two dates on today and the day before, whatever the clock says.
    QStringList texts { GetDateName(QStringLiteral("2000-01-15"), today),
                        GetDateName(QStringLiteral("2000-01-14"), today) };
    for (int month = 1; month <= 12; ++month) {
        // A two-digit day and month; every digit is replaced below.
        const QString date = locale.toString(QDate(2000, month, 28), QLocale::ShortFormat);
        QString text;
        for (const QChar c : date) {
            // Separators and letters keep their own widths: with 8 as the widest digit, 1/28/00 is
            // measured as 8/88/88.
            if (c.isDigit()) {
                text += widestDigit;
            } else {
                text += c;
            }
        }
        texts.append(text);
    }
    return texts;
}

int widestDate(const std::function<int(const QString&)>& textWidth, const QLocale& locale)
{
    QString widestDigit = locale.toString(0);
    int digitWidth = textWidth(widestDigit);
    for (int digit = 1; digit <= 9; ++digit) {
        const QString text = locale.toString(digit);
        const int width = textWidth(text);
        // On a tie the earlier digit stays, as only a strictly wider one replaces it.
        if (width > digitWidth) {
            digitWidth = width;
            widestDigit = text;
        }
    }
    int widest = 0;
    for (const QString& text : widestTexts(widestDigit, locale)) {
        widest = std::max(widest, textWidth(text));
    }
    return widest;
}

} // namespace DateColumnWidth
