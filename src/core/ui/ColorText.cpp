#include "core/ui/ColorText.h"

#include <QStringList>

namespace ColorText {

namespace {

    int channel(const QString& text, int from)
    {
        int value = 0;
        for (int i = from; i < from + 2 && i < text.size(); ++i) {
            const int digit = QStringView(text).mid(i, 1).toInt(nullptr, 16);
            const bool isDigit = QStringLiteral("0123456789abcdefABCDEF").contains(text.at(i));
            if (!isDigit) {
                break;
            }
            value = value * 16 + digit;
        }
        return value;
    }

} // namespace

QColor toColor(const QString& text)
{
    return QColor(channel(text, 1), channel(text, 3), channel(text, 5));
}

QString fromColor(const QColor& color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool sameColor(const QColor& color, const QString& text)
{
    if (text.size() < 6) {
        return false;
    }
    return fromColor(color).right(6).compare(text.right(6), Qt::CaseInsensitive) == 0;
}

QString replaceLastField(const QString& list, const QString& field)
{
    QStringList fields = list.split(QLatin1Char(','));
    fields.last() = field;
    return fields.join(QLatin1Char(','));
}

} // namespace ColorText
