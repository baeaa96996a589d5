#pragma once

#include <QString>
#include <QStringList>

// The syntax of the search field: terms separated by blanks, double-quoted
// phrases kept whole, and an optional trailing scope word ("kind:title").
// Pure text work, so the index query, the browser and the top strip share it
// on any thread.
class SearchString
{
public:
    // The nine scope names a "kind:" word may carry, in their fixed order.
    static const QStringList& scopeNames();

    // The terms in order, then the scope word whole and as typed when the last
    // word is one. Never empty: a text without terms gives one empty term.
    // The caller supplies the text (the top strip passes its field's text
    // through fieldText()).
    static QStringList GetParsedSearchString(const QString& text);

    // What the strip's search field contributes: its text lower-cased and trimmed.
    static QString fieldText(const QString& typed);

    // A leading "=" makes the rest one phrase: quoted up to " kind:", with the
    // scope word kept after it. Other texts come back unchanged.
    static QString applyExactPhrase(const QString& text);

    // True when word is "kind:" followed by a scope name (up to a second colon).
    static bool isScopeWord(const QString& word);
    // The scope a recognised scope word names, lower-cased ("kind:Title:x" -> "title").
    static QString scopeOf(const QString& word);

    // The terms a list marks in its rows, from the parsed search (terms, then
    // the scope word when there is one), while the search looks in what the
    // list shows: no scope word, or one of scopeWords whole, letter case
    // ignored. Empty terms are no terms: a scope word alone marks nothing.
    static QStringList markedTerms(const QStringList& parsed, const QStringList& scopeWords);
    // The text holds one of the terms, letter case ignored.
    static bool holdsTerm(const QStringList& terms, const QString& text);
};
