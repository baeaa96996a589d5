/*
 * Converts a priority between its word, its bullets and its sort digits, with the rank from 0 to 3
 * as the common number.
 */
#include "core/todos/ToDoPriority.h"

#include "core/text/CodePoints.h"

namespace ToDoPriority {

int rankOf(const QString& word)
{
    return rankOfText(word);
}

QString bulletsOf(const QString& word)
{
    const int rank = rankOf(word);
    // The rank is also the bullet count: "medium" has rank 2 and gives two.
    return rank == 0 ? QStringLiteral("-") : QString(rank, QChar(0x2022));
}

QString wordOf(const QString& bullets)
{
    switch (CodePoints::length(bullets)) {
    case 1:
        return bullets == QLatin1String("-") ? QStringLiteral("-") : QStringLiteral("Low");
    case 2:
        return QStringLiteral("Medium");
    case 3:
        return QStringLiteral("High");
    default:
        return QString();
    }
}

QString listSortDigit(const QString& bullets)
{
    switch (CodePoints::length(bullets)) {
    case 1:
        // A dash is one character long too, so length alone cannot tell it from a single bullet.
        return bullets == QLatin1String("-") ? QStringLiteral("9") : QStringLiteral("3");
    case 2:
        return QStringLiteral("2");
    case 3:
        return QStringLiteral("1");
    default:
        return QString();
    }
}

QString viewSortDigit(const QString& word)
{
    return QString::number(3 - rankOf(word));
}

} // namespace ToDoPriority
