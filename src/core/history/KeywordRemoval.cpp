/*
 * Pairs each note to change with the keyword it loses, walking all entries once per keyword.
 */
#include "core/history/KeywordRemoval.h"

#include "core/notewin_base/BulkChanges.h"

KeywordRemoval KeywordRemoval::plan(const QList<dObjectPtr>& entries, const QStringList& keywords)
{
    KeywordRemoval removal;
    for (const QString& keyword : keywords) {
        for (const dObjectPtr& entry : entries) {
            // A path already taken is skipped, so a note is listed once, under the first keyword
            // that matches.
            if (!entry || entry->Path.isEmpty() || !BulkChanges::isKeyword(entry->Keyword, keyword)
                || removal.keywordOf.contains(entry->Path)) {
                continue;
            }
            removal.paths.append(entry->Path);
            removal.keywordOf.insert(entry->Path, keyword);
        }
    }
    return removal;
}
