/*
 * Turns the text of a search field into a list of terms and picks from that list the ones to mark
 * in shown text. An exact-phrase text is first rewritten with quotes by applyExactPhrase(), so
 * that GetParsedSearchString() needs to know only quotes and blanks. Its result, with any scope
 * word last, is the form markedTerms() expects, and holdsTerm() then tests a text against the
 * terms.
 */
#include "core/ui/controls/SearchString.h"

namespace {

const QLatin1String kKind("kind:");

QStringList splitTerms(const QString& text)
{
    // Without a blank there is nothing to split, so the quotes are simply dropped.
    if (!text.contains(QLatin1Char(' '))) {
        QString single = text;
        single.remove(QLatin1Char('"'));
        return { single };
    }
    QStringList terms;
    QString current;
    bool inPhrase = false;
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') && !inPhrase) {
            inPhrase = true;
        } else if (c == QLatin1Char('"')) {
            // A blank right after the closing quote ends another, empty term: "a b" c gives "a b",
            // an empty term and c.
            terms.append(current);
            current.clear();
            inPhrase = false;
        } else if ((c == QLatin1Char(' ') && !inPhrase) || i == last) {
            if (i == last) {
                current.append(c);
            }
            terms.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    return terms;
}

} // namespace

const QStringList& SearchString::scopeNames()
{
    static const QStringList names
        = QStringLiteral("title|category|notes|note|att|attachments|todos|keyword|encrypted").split(QLatin1Char('|'));
    return names;
}

QString SearchString::fieldText(const QString& typed)
{
    return typed.toLower().trimmed();
}

bool SearchString::isScopeWord(const QString& word)
{
    if (!word.startsWith(kKind, Qt::CaseInsensitive)) {
        return false;
    }
    return scopeNames().contains(scopeOf(word), Qt::CaseInsensitive);
}

QString SearchString::scopeOf(const QString& word)
{
    return word.section(QLatin1Char(':'), 1, 1).toLower();
}

QStringList SearchString::GetParsedSearchString(const QString& text)
{
    QString working = text.trimmed();
    QString scopeWord;
    const qsizetype lastBlank = working.lastIndexOf(QLatin1Char(' '));
    if (lastBlank >= 0) {
        const QString lastWord = working.mid(lastBlank + 1);
        if (isScopeWord(lastWord)) {
            scopeWord = lastWord;
            // The scope word comes off before the split, so it is appended unchanged and last.
            working = working.left(lastBlank).trimmed();
        }
    }
    QStringList result = splitTerms(working);
    if (!scopeWord.isEmpty()) {
        result.append(scopeWord);
    }
    return result;
}

QString SearchString::applyExactPhrase(const QString& text)
{
    if (!text.startsWith(QLatin1Char('='))) {
        return text;
    }
    const QString rest = text.mid(1);
    const qsizetype scopeAt = rest.indexOf(QLatin1String(" kind:"), 0, Qt::CaseInsensitive);
    if (scopeAt < 0) {
        return QLatin1Char('"') + rest.trimmed() + QLatin1Char('"');
    }
    // The blank before "kind:" stays outside the quotes, where GetParsedSearchString() needs it to
    // find the scope word: =foo bar kind:title becomes "foo bar" kind:title.
    return (QLatin1Char('"') + rest.left(scopeAt) + QLatin1Char('"') + rest.mid(scopeAt)).trimmed();
}

QStringList SearchString::markedTerms(const QStringList& parsed, const QStringList& scopeWords)
{
    QStringList terms = parsed;
    if (!terms.isEmpty() && terms.last().contains(kKind, Qt::CaseInsensitive)) {
        const QString scope = terms.takeLast();
        // The whole word is compared, so scopeWords must hold entries such as "kind:title", not
        // "title".
        if (!scopeWords.contains(scope, Qt::CaseInsensitive)) {
            return {};
        }
    }
    // A null QString equals an empty one, so this removes every empty term.
    terms.removeAll(QString());
    return terms;
}

bool SearchString::holdsTerm(const QStringList& terms, const QString& text)
{
    for (const QString& term : terms) {
        // Every text contains the empty string, so an empty term would match everything.
        if (!term.isEmpty() && text.contains(term, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
