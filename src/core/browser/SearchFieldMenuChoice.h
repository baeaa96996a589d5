#pragma once

#include <QString>

struct SearchMenuEntry;

// What choosing an entry of the search field's menu does, told by its Tag.
// Entries of the bookmarks and the history carry out their own commands and
// are never taken for a search text.
struct SearchFieldMenuChoice
{
    enum class Action
    {
        Nothing, // a placeholder, a submenu or an entry with its own command
        SetText, // text goes into the field; its change event decides on a search
        RunSearch, // text goes into the field and the search runs
        ClearRecentSearches,
    };

    Action action = Action::Nothing;
    QString text;
    // Where the field's insertion point goes; -1: after the text.
    int caret = -1;

    // fieldText is the search field's text as it stands.
    static SearchFieldMenuChoice of(const SearchMenuEntry& entry, const QString& fieldText);
};
