/*
 * Swaps apostrophes and their stored marker in a copy, leaving the caller's path unchanged.
 */
#include "core/text/ApostropheMarker.h"

namespace ApostropheMarker {

QString marked(const QString& path)
{
    return QString(path).replace(QLatin1Char('\''), marker);
}

QString plain(const QString& path)
{
    return QString(path).replace(marker, QLatin1String("'"));
}

} // namespace ApostropheMarker
