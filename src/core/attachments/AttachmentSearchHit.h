#pragma once

#include <QString>
#include <QStringList>

// Which attachment names the main window's search marks: those holding one
// of the search's terms, letter case ignored, while the search looks in
// attachments (no scope word, or "kind:att"/"kind:attachments").
class AttachmentSearchHit
{
public:
    // The terms to look for, from the parsed search (terms, then the scope
    // word when there is one). Empty when the scope is another one, and
    // empty terms are no terms: a scope word alone marks nothing.
    static QStringList terms(const QStringList& parsed);

    static bool matches(const QStringList& terms, const QString& name);
};
