#pragma once

#include "core/browser/SearchMenuEntry.h"

#include <QCoreApplication>
#include <QStringList>

#include <vector>

// The search field's pop-up menu, built afresh for every showing: the nine
// scope words, the Bookmarks, Keywords and History submenus, then the recent
// searches with "Clear Recent Searches" (or "No Recent Searches").
class SearchFieldMenuContent
{
    Q_DECLARE_TR_FUNCTIONS(SearchFieldMenuContent)

public:
    // What a chosen entry's Tag tells its caller.
    static const QString SuffixTag; // "suffix": Name is a scope word for the end of the text
    static const QString SearchStringTag; // "searchstring": Name is an earlier search text
    static const QString ClearTag; // "clear": the recent searches are forgotten
    static const QString KeywordTag; // "kind:keyword": Name is a keyword to search the notes' keywords for

    struct Sources
    {
        QStringList keywords; // in any order; listed sorted
        QStringList recentSearches; // newest first
        // Filled by the bookmarks and the navigation history once the window
        // keeps them; empty lists show "No Bookmarks" and "No History".
        std::vector<SearchMenuEntry> bookmarks;
        std::vector<SearchMenuEntry> history;
        // "Add Bookmark..." and "Edit Bookmarks..." can be chosen.
        bool bookmarkCommands = false;
    };

    // The entries of the top level, in order.
    static std::vector<SearchMenuEntry> BuildCMForSearchField(const Sources& sources);

    // The keywords in the order the Keywords submenu lists them: ascending,
    // letter case ignored first.
    static QStringList sortedKeywords(QStringList keywords);

private:
    static SearchMenuEntry bookmarksSubmenu(const Sources& sources);
    static SearchMenuEntry keywordsSubmenu(const QStringList& keywords);
    static SearchMenuEntry historySubmenu(const std::vector<SearchMenuEntry>& history);
};
