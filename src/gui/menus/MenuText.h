#pragma once

#include <QString>

namespace MenuText {

// A text the user or a note gave, shown in a menu as it is: "&" is no mnemonic.
inline QString asTyped(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace MenuText
