/*
 * Passes the search rules to SearchString: terms picks the words for the attachment scopes, and
 * matches tests one name against them.
 */
#include "core/attachments/AttachmentSearchHit.h"

#include "core/ui/controls/SearchString.h"

QStringList AttachmentSearchHit::terms(const QStringList& parsed)
{
    return SearchString::markedTerms(parsed, { QStringLiteral("kind:att"), QStringLiteral("kind:attachments") });
}

bool AttachmentSearchHit::matches(const QStringList& terms, const QString& name)
{
    return SearchString::holdsTerm(terms, name);
}
