#include "core/browser/SearchFieldMenuChoice.h"

#include "core/browser/SearchFieldMenuContent.h"
#include "core/browser/SearchMenuEntry.h"
#include "core/browser/SearchScope.h"

SearchFieldMenuChoice SearchFieldMenuChoice::of(const SearchMenuEntry& entry, const QString& fieldText)
{
    if (!entry.enabled || entry.separator || entry.isSubmenu()) {
        return {};
    }
    if (entry.Tag == SearchFieldMenuContent::SuffixTag) {
        return { Action::SetText, SearchScope::replaceScope(fieldText, entry.Name.trimmed()) };
    }
    if (entry.Tag == SearchFieldMenuContent::ClearTag) {
        return { Action::ClearRecentSearches, QString() };
    }
    if (entry.Tag == SearchFieldMenuContent::SearchStringTag) {
        return { Action::RunSearch, entry.Name };
    }
    // A keyword searches the notes' keywords alone, in one run.
    if (entry.Tag == SearchFieldMenuContent::KeywordTag) {
        // The caret stays after the keyword, ready for a word more.
        const QString keyword = entry.Name.trimmed();
        return { Action::RunSearch, keyword + QStringLiteral(" kind:keyword"), int(keyword.size()) };
    }
    return {};
}
