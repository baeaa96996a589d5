/*
 * Converts and compares colour texts, and swaps the last field of a comma-separated list.
 */
#include "core/ui/ColorText.h"

#include "core/text/TextConversions.h"

#include <QStringList>

namespace ColorText {

QColor toColor(const QString& text)
{
    return StringToColor(text);
}

QString fromColor(const QColor& color)
{
    return ColorToString(color);
}

bool sameColor(const QColor& color, const QString& text)
{
    // Shorter texts cannot hold all six digits that are compared below.
    if (text.size() < 6) {
        return false;
    }
    return fromColor(color).right(6).compare(text.right(6), Qt::CaseInsensitive) == 0;
}

QString replaceLastField(const QString& list, const QString& field)
{
    QStringList fields = list.split(QLatin1Char(','));
    // Splitting gives at least one field, so an empty list becomes just the new field.
    fields.last() = field;
    return fields.join(QLatin1Char(','));
}

} // namespace ColorText
