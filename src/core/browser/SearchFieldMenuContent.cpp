/*
 * Describes the search field's menu and the bookmarks menu as lists of SearchMenuEntry values,
 * with no widget involved. Both builders read everything from one Sources and share the Keywords
 * and History submenus, and the search field's menu embeds the bookmarks menu in its short form.
 * The tags defined first are what SearchFieldMenuChoice::of later compares to tell what a choice
 * does.
 */
#include "core/browser/SearchFieldMenuContent.h"

#include "core/ui/controls/SearchString.h"

#include <algorithm>

const QString SearchFieldMenuContent::SuffixTag = QStringLiteral("suffix");
const QString SearchFieldMenuContent::SearchStringTag = QStringLiteral("searchstring");
const QString SearchFieldMenuContent::ClearTag = QStringLiteral("clear");
const QString SearchFieldMenuContent::KeywordTag = QStringLiteral("kind:keyword");
const QString SearchFieldMenuContent::AddBookmarkTag = QStringLiteral("add-bookmark");
const QString SearchFieldMenuContent::EditBookmarksTag = QStringLiteral("edit-bookmarks");

namespace {

// Hangs the entries under a parent without a tag. The list must not be empty, because isSubmenu
// judges by it alone; the callers here put in a placeholder or fixed entries for that reason.
SearchMenuEntry submenu(const QString& text, std::vector<SearchMenuEntry> entries)
{
    SearchMenuEntry menu = SearchMenuEntry::item(text, QString());
    menu.submenu = std::move(entries);
    return menu;
}

} // namespace

std::vector<SearchMenuEntry> SearchFieldMenuContent::BuildCMForSearchField(const Sources& sources)
{
    std::vector<SearchMenuEntry> menu;
    // The whole word becomes the entry's Name, so a scope called title gives "kind:title", ready
    // to be put at the end of the field's text.
    for (const QString& scope : SearchString::scopeNames()) {
        menu.push_back(SearchMenuEntry::item(QStringLiteral("kind:") + scope, SuffixTag));
    }
    menu.push_back(SearchMenuEntry::divider());
    menu.push_back(submenu(tr("Bookmarks"), BuildCMForBookmarks(sources, true)));
    menu.push_back(keywordsSubmenu(sources.keywords));
    menu.push_back(historySubmenu(sources.history));
    menu.push_back(SearchMenuEntry::divider());
    // Returning here leaves out the clearing command when there is nothing to clear.
    if (sources.recentSearches.isEmpty()) {
        menu.push_back(SearchMenuEntry::placeholder(tr("No Recent Searches")));
        return menu;
    }
    for (const QString& search : sources.recentSearches) {
        menu.push_back(SearchMenuEntry::item(search, SearchStringTag));
    }
    menu.push_back(SearchMenuEntry::divider());
    menu.push_back(SearchMenuEntry::item(tr("Clear Recent Searches"), ClearTag));
    return menu;
}

QStringList SearchFieldMenuContent::sortedKeywords(QStringList keywords)
{
    // Folding case puts "apple" before "Banana"; the case-sensitive step then puts "Apple" before
    // "apple", so only identical keywords compare equal and the result does not depend on the
    // order they came in.
    const auto less = [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    };
    // The index keeps its list in this order already; one look is cheaper
    // than sorting thousands of keywords again.
    if (!std::is_sorted(keywords.cbegin(), keywords.cend(), less)) {
        std::sort(keywords.begin(), keywords.end(), less);
    }
    return keywords;
}

std::vector<SearchMenuEntry> SearchFieldMenuContent::BuildCMForBookmarks(const Sources& sources, bool bookmarksOnly)
{
    std::vector<SearchMenuEntry> entries;
    SearchMenuEntry add = SearchMenuEntry::item(tr("Add Bookmark..."), AddBookmarkTag);
    SearchMenuEntry edit = SearchMenuEntry::item(tr("Edit Bookmarks..."), EditBookmarksTag);
    // Without bookmark commands both entries stay listed but cannot be chosen.
    add.enabled = sources.bookmarkCommands;
    edit.enabled = sources.bookmarkCommands;
    entries.push_back(add);
    entries.push_back(edit);
    // The search field's menu carries these two submenus on its own top level, so its Bookmarks
    // submenu leaves them out.
    if (!bookmarksOnly) {
        entries.push_back(keywordsSubmenu(sources.keywords));
        entries.push_back(historySubmenu(sources.history));
    }
    entries.push_back(SearchMenuEntry::divider());
    if (sources.bookmarks.empty()) {
        entries.push_back(SearchMenuEntry::placeholder(tr("No Bookmarks")));
    } else {
        entries.insert(entries.end(), sources.bookmarks.begin(), sources.bookmarks.end());
    }
    return entries;
}

SearchMenuEntry SearchFieldMenuContent::keywordsSubmenu(const QStringList& keywords)
{
    std::vector<SearchMenuEntry> entries;
    for (const QString& keyword : sortedKeywords(keywords)) {
        entries.push_back(SearchMenuEntry::item(keyword, KeywordTag));
    }
    if (entries.empty()) {
        entries.push_back(SearchMenuEntry::placeholder(tr("No Keywords")));
    }
    return submenu(tr("Keywords"), std::move(entries));
}

SearchMenuEntry SearchFieldMenuContent::historySubmenu(const std::vector<SearchMenuEntry>& history)
{
    // Works on a copy, since the placeholder may have to be added.
    std::vector<SearchMenuEntry> entries = history;
    if (entries.empty()) {
        entries.push_back(SearchMenuEntry::placeholder(tr("No History")));
    }
    return submenu(tr("History"), std::move(entries));
}
