// The search-string parser and what the search field does before it.
#include "FuzzCheck.h"
#include "core/browser/SearchPreparation.h"
#include "core/ui/controls/SearchString.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Takes typed text through field clean-up and search preparation to the parser, and calls two
// further helpers on the text as typed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = SearchPreparation::searchText(SearchString::fieldText(typed));
    SearchPreparation::textChangeSchedulesSearch(typed);
    SearchString::applyExactPhrase(typed);
    const QStringList terms = SearchString::GetParsedSearchString(text);
    // Must hold for empty input too: the parser gives at least one term whatever the text.
    FUZZ_CHECK(!terms.isEmpty());
    for (const QString& term : terms) {
        // Scopes are looked up only for terms that pass this test.
        if (SearchString::isScopeWord(term)) {
            SearchString::scopeOf(term);
        }
    }
    return 0;
}
