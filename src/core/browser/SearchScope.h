#pragma once

#include <QString>

// Putting a scope word ("kind:title") at the end of a search text, in place
// of the one it carries.
namespace SearchScope {

// Without a scope word the text stays as typed and the word is appended.
// With one, the text is rebuilt from its parsed (lower-cased) terms without
// it, and a second scope word left before it goes too, so the result never
// ends in two. Rebuilt terms holding a blank are quoted again, so a phrase
// stays one phrase.
QString replaceScope(const QString& fieldText, const QString& scopeWord);

} // namespace SearchScope
