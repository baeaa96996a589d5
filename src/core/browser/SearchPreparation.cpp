/*
 * Turns the field's text into the text to search for, and decides by its last character whether a
 * change schedules a search.
 */
#include "core/browser/SearchPreparation.h"

#include "core/ui/controls/SearchString.h"

namespace SearchPreparation {

QString searchText(const QString& fieldText)
{
    if (fieldText.startsWith(QLatin1Char('='))) {
        return SearchString::applyExactPhrase(fieldText);
    }
    return fieldText.trimmed();
}

bool textChangeSchedulesSearch(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    // back() needs the empty text ruled out first. "kind:" schedules nothing, "kind:title" does.
    const QChar last = text.back();
    return last != QLatin1Char(' ') && last != QLatin1Char(':') && last != QLatin1Char('=');
}

} // namespace SearchPreparation
