#include "core/text/DisplayNameText.h"

namespace DisplayNameText {

QString flattened(const QString& name)
{
    QString result = name;
    for (QChar& c : result) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            c = QLatin1Char(' ');
        }
    }
    return result;
}

} // namespace DisplayNameText
