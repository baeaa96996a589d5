/*
 * Strips foundries, then drops empty and repeated names and sorts the rest.
 */
#include "core/text/FontFamilyNames.h"

#include <QSet>

#include <algorithm>

namespace FontFamilyNames {

QString withoutFoundry(const QString& family)
{
    // The database's own form: a blank, then the foundry in brackets, last.
    if (!family.endsWith(QLatin1Char(']'))) {
        return family;
    }
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    // With " [" at the very start nothing would remain, so the name stays whole.
    return open > 0 ? family.left(open) : family;
}

QStringList menuNames(const QStringList& families)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& family : families) {
        const QString name = withoutFoundry(family);
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    // The set compares exactly, so names differing only in case both stay, in their incoming
    // order.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

} // namespace FontFamilyNames
