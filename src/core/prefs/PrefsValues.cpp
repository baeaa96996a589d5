/*
 * Converts between the text in the preferences file and numbers, flags and versions, without ever
 * reporting an error: text that holds no number counts as 0. The integer, list and version
 * functions all rest on leadingInt, so they share its rounding and limits.
 */
#include "core/prefs/PrefsValues.h"

#include "core/app/BuildInfo.h"
#include "core/text/LeadingNumber.h"

#include <QStringList>

#include <cmath>
#include <limits>

double PrefsValues::leadingNumber(QStringView text)
{
    return LeadingNumber::decimal(text, LeadingNumber::Signed | LeadingNumber::BlanksOnly);
}

int PrefsValues::leadingInt(QStringView text)
{
    // Cuts toward zero, so "12.9" gives 12 and "-3.7" gives -3. The limits are tested before the
    // cast because converting a double outside the int range is undefined.
    const double value = std::trunc(leadingNumber(text));
    if (value >= double(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= double(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return int(value);
}

QList<int> PrefsValues::numberList(const QString& text)
{
    QList<int> numbers;
    // Empty fields keep their place: "5,,7" gives 5, 0, 7, and empty text gives a single 0.
    for (const QStringView field : QStringView(text).split(QLatin1Char(','))) {
        numbers.append(leadingInt(field));
    }
    return numbers;
}

QString PrefsValues::joinNumbers(const QList<int>& numbers)
{
    QStringList texts;
    texts.reserve(numbers.size());
    for (const int n : numbers) {
        texts.append(QString::number(n));
    }
    return texts.join(QLatin1Char(','));
}

QString PrefsValues::doubleText(double value)
{
    return QString::number(value, 'g', 15);
}

bool PrefsValues::isTrue(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString PrefsValues::runningVersion()
{
    return QStringLiteral(QUILLMAR_VERSION);
}

int PrefsValues::joinedVersion(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char('.'));
    return leadingInt(fields.mid(0, 3).join(QString()));
}

int PrefsValues::compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // Numeric parts put "2.10" after "2.9", and padding with 0 makes "2.1" equal to "2.1.0".
        const int l = i < left.size() ? leadingInt(left.at(i)) : 0;
        const int r = i < right.size() ? leadingInt(right.at(i)) : 0;
        if (l != r) {
            return l < r ? -1 : 1;
        }
    }
    return 0;
}
