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
    static const QString AddBookmarkTag; // "add-bookmark": "Add Bookmark..."
    static const QString EditBookmarksTag; // "edit-bookmarks": "Edit Bookmarks..."

    struct Sources
    {
        QStringList keywords; // in any order; listed sorted
        QStringList recentSearches; // newest first
        // The bookmarks' and the navigation history's entries; empty lists
        // show "No Bookmarks" and "No History".
        std::vector<SearchMenuEntry> bookmarks;
        std::vector<SearchMenuEntry> history;
        // "Add Bookmark..." and "Edit Bookmarks..." can be chosen (the window
        // keeps bookmarks).
        bool bookmarkCommands = false;
    };

    // The entries of the top level, in order.
    static std::vector<SearchMenuEntry> BuildCMForSearchField(const Sources& sources);

    // The bookmarks menu of the category and title lists, and with
    // bookmarksOnly the search field's Bookmarks submenu: "Add Bookmark...",
    // "Edit Bookmarks...", unless bookmarksOnly the Keywords and History
    // submenus, a separator, then the bookmarks or "No Bookmarks".
    static std::vector<SearchMenuEntry> BuildCMForBookmarks(const Sources& sources, bool bookmarksOnly);

    // The keywords in the order the Keywords submenu lists them: ascending,
    // letter case ignored first.
    static QStringList sortedKeywords(QStringList keywords);

    // The "Keywords" and "History" submenus, which other menus share; an
    // empty list shows "No Keywords" or "No History".
    static SearchMenuEntry keywordsSubmenu(const QStringList& keywords);
    static SearchMenuEntry historySubmenu(const std::vector<SearchMenuEntry>& history);
};
