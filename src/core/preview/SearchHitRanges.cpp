/*
 * Splits a parsed search into terms and an optional scope word, then tells where the terms occur
 * in a text of the preview. fromFieldText() parses the field and hands the list to the
 * constructor. ranges() and anyHit() ask marks() first and look at the text only when the place is
 * in scope. ranges() gathers the occurrences() of each term, sorts them and joins overlaps, so its
 * result ascends.
 */
#include "core/preview/SearchHitRanges.h"

#include "core/todos/ToDoObject.h"
#include "core/ui/controls/SearchString.h"

#include <QStringMatcher>

#include <algorithm>

namespace {

const QLatin1String s_kind("kind:");

// The scopes each place answers to; the note text also to no scope at all.
QStringList scopesOf(SearchHitRanges::Place place)
{
    switch (place) {
    case SearchHitRanges::Place::NoteText:
        return { QStringLiteral("note"), QStringLiteral("notes") };
    case SearchHitRanges::Place::Category:
        return { QStringLiteral("category") };
    case SearchHitRanges::Place::Title:
        return { QStringLiteral("title") };
    case SearchHitRanges::Place::Attachments:
        return { QStringLiteral("att"), QStringLiteral("attachments") };
    case SearchHitRanges::Place::ToDos:
        return { QStringLiteral("todos") };
    }
    return {};
}

} // namespace

SearchHitRanges SearchHitRanges::fromFieldText(const QString& fieldText)
{
    return SearchHitRanges(SearchString::GetParsedSearchString(SearchString::fieldText(fieldText)));
}

SearchHitRanges::SearchHitRanges(QStringList parsed)
    : m_terms(std::move(parsed))
{
    // Only the last element can be the scope word; an earlier one holding "kind:" stays a term.
    // The empty check must come first, as last() needs an element.
    if (!m_terms.isEmpty() && m_terms.last().contains(s_kind, Qt::CaseInsensitive)) {
        m_scopeWord = m_terms.takeLast();
    }
}

bool SearchHitRanges::marks(Place place) const
{
    if (m_scopeWord.isEmpty()) {
        return true;
    }
    // Judged as the search judges it ("kind:Title:x" scopes the title), so the
    // marks never disagree with the rows found; any other word marks nothing.
    if (!SearchString::isScopeWord(m_scopeWord)) {
        return false;
    }
    return scopesOf(place).contains(SearchString::scopeOf(m_scopeWord));
}

QList<SearchHitRanges::Range> SearchHitRanges::occurrences(const QString& text, const QString& term)
{
    QList<Range> found;
    // An empty term would never move the search below forward, so the loop would not end.
    if (term.isEmpty()) {
        return found;
    }
    const QStringMatcher matcher(term, Qt::CaseInsensitive);
    // Each search resumes at the end of the last hit: "aa" in "aaaa" is found at 0 and 2, not at
    // 1.
    for (qsizetype at = matcher.indexIn(text, 0); at >= 0; at = matcher.indexIn(text, at + term.size())) {
        found.append({ at, term.size() });
    }
    return found;
}

QList<SearchHitRanges::Range> SearchHitRanges::ranges(Place place, const QString& text) const
{
    if (!marks(place)) {
        return {};
    }
    QList<Range> all;
    for (const QString& term : m_terms) {
        all += occurrences(text, term);
    }
    // The joining below compares a range with the last joined one only, which works just for
    // ascending starts.
    std::sort(all.begin(), all.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    // One overlay per stretch: two terms' hits over the same characters mark them once.
    QList<Range> joined;
    for (const Range& range : std::as_const(all)) {
        // Starts 0 and 2 with lengths 3 and 4 join to start 0, length 6. The max keeps the longer
        // end when one hit lies inside another; hits that merely touch stay apart.
        if (!joined.isEmpty() && range.start < joined.last().end()) {
            Range& last = joined.last();
            last.length = std::max(last.end(), range.end()) - last.start;
        } else {
            joined.append(range);
        }
    }
    return joined;
}

bool SearchHitRanges::anyHit(Place place, const QString& text) const
{
    if (!marks(place)) {
        return false;
    }
    return std::any_of(m_terms.cbegin(), m_terms.cend(), [&text](const QString& term) {
        // contains() is true for an empty term in any text, so such a term is ruled out first.
        return !term.isEmpty() && text.contains(term, Qt::CaseInsensitive);
    });
}

QString SearchHitRanges::toDoText(const QList<ToDoObject>& toDos)
{
    QString joined;
    for (const ToDoObject& toDo : toDos) {
        // The test is on the text so far, so empty to-dos at the start add no blank.
        if (!joined.isEmpty()) {
            joined += QLatin1Char(' ');
        }
        joined += toDo.todoText;
    }
    return joined;
}
