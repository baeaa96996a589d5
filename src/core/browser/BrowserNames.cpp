#include "core/browser/BrowserNames.h"

#include <QCollator>

#include <algorithm>

namespace BrowserNames {

QString allEntry()
{
    return QStringLiteral("All");
}

QStringList sorted(QStringList names)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        // Names that differ only in case still come in one fixed order.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

QStringList withAll(const QStringList& names)
{
    QStringList rows = sorted(names);
    rows.prepend(allEntry());
    return rows;
}

} // namespace BrowserNames
