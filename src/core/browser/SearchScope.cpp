/*
 * Swaps the scope word at the end of a search text: the text is split into terms, the old scope
 * term is dropped, and the rest is joined again before the new word is added.
 */
#include "core/browser/SearchScope.h"

#include "core/ui/controls/SearchString.h"

#include <QStringList>

namespace SearchScope {

namespace {

    const QLatin1String kKind("kind:");

    QString joinTerms(const QStringList& terms)
    {
        QStringList words;
        for (const QString& term : terms) {
            if (term.isEmpty()) {
                continue;
            }
            words.append(term.contains(QLatin1Char(' ')) ? QLatin1Char('"') + term + QLatin1Char('"') : term);
        }
        return words.join(QLatin1Char(' '));
    }

} // namespace

QString replaceScope(const QString& fieldText, const QString& scopeWord)
{
    QStringList terms = SearchString::GetParsedSearchString(SearchString::fieldText(fieldText));
    QString base = fieldText;
    // Terms "red car" and "kind:title" leave the quoted phrase "red car" as the base.
    if (terms.last().contains(kKind, Qt::CaseInsensitive)) {
        terms.removeLast();
        base = joinTerms(terms);
        if (!base.isEmpty()) {
            const qsizetype lastBlank = base.lastIndexOf(QLatin1Char(' '));
            // A base of "red kind:note" is cut to "red"; "kind:note" alone has no blank and
            // becomes empty.
            if (base.mid(lastBlank + 1).startsWith(kKind, Qt::CaseInsensitive)) {
                base = lastBlank < 0 ? QString() : base.left(lastBlank);
            }
        }
    }
    // Trimming removes the leading blank that an empty base leaves.
    return (base + QLatin1Char(' ') + scopeWord).trimmed();
}

} // namespace SearchScope
