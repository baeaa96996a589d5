/*
 * Shapes names and titles for the note windows, with no state kept between calls.
 */
#include "core/notewin_base/NoteWindowText.h"

#include <QCollator>

#include <algorithm>

namespace NoteWindowText {

QStringList comboRows(QStringList& list, bool sort)
{
    if (sort) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Names differing only in case compare equal, and the stable sort keeps them in their
        // earlier order.
        std::stable_sort(list.begin(), list.end(), [&collator](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        });
    }
    QStringList rows;
    rows.reserve(list.size());
    // The caller's list keeps its "All", so list and row positions can differ: a, All, b gives the
    // rows a, b.
    for (const QString& entry : std::as_const(list)) {
        if (entry.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0) {
            rows.append(entry);
        }
    }
    return rows;
}

QString RemoveBadChars(const QString& text)
{
    QString cleaned = text;
    cleaned.replace(QLatin1Char('\r'), QLatin1Char(' '));
    cleaned.remove(QLatin1Char(':'));
    return cleaned;
}

QString mailSubject(const QString& category, const QString& title)
{
    return category + QLatin1Char('-') + title;
}

} // namespace NoteWindowText
