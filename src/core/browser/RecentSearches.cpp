/*
 * Puts a finished search at the front of the caller's list and drops entries from its tail beyond
 * MaxCount.
 */
#include "core/browser/RecentSearches.h"

namespace RecentSearches {

void record(QStringList* recent, const QString& searchText)
{
    if (searchText.isEmpty() || recent->contains(searchText, Qt::CaseInsensitive)) {
        return;
    }
    recent->prepend(searchText);
    while (recent->size() > MaxCount) {
        recent->removeLast();
    }
}

} // namespace RecentSearches
