/*
 * Builds one QString from a list's texts.
 */
#include "core/index/IndexTextList.h"

QString IndexTextList::join(QStringView separator) const
{
    QString joined;
    for (qsizetype i = 0; i < size(); ++i) {
        // Empty items count too: two of them give one separator.
        if (i > 0) {
            joined.append(separator);
        }
        joined.append(at(i).toString()); // exact, a lone surrogate too
    }
    return joined;
}
