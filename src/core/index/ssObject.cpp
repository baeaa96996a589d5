/*
 * Turns a search scope word into the text it names and prepares the folded names an unscoped
 * search reads. Stored fields resolve through textField() to a plain function pointer, which
 * GetVal() tries first before building the remaining scopes itself. foldSearchText() must run
 * again after a name changes, since nothing here calls it.
 */
#include "core/index/ssObject.h"

#include "core/index/BytePairMask.h"
#include "core/index/EntryTextPool.h"
#include "core/index/FoldedText.h"
#include "core/text/CodePoints.h"

#include <utility>

ssObject::TextField ssObject::textField(const QString& word)
{
    const QString scope = word.toLower();
    if (scope == QLatin1String("title")) {
        return [](const dObject& entry, const ssObject&) -> const IndexText& { return entry.tName; };
    }
    if (scope == QLatin1String("category")) {
        return [](const dObject& entry, const ssObject&) -> const IndexText& { return entry.cName; };
    }
    if (scope == QLatin1String("attachments") || scope == QLatin1String("att")) {
        return [](const dObject&, const ssObject& record) -> const IndexText& { return record.attNames; };
    }
    if (scope == QLatin1String("keyword")) {
        return [](const dObject& entry, const ssObject&) -> const IndexText& { return entry.Keyword; };
    }
    if (scope == QLatin1String("encrypted")) {
        return [](const dObject& entry, const ssObject&) -> const IndexText& { return entry.Encrypted; };
    }
    // Null also covers scopes GetVal() has to build, such as "notes", so it doesn't mean the word
    // is unknown.
    return nullptr;
}

QString ssObject::GetVal(const QString& word) const
{
    if (const auto field = textField(word)) {
        return field(*entry, *this);
    }
    const QString scope = word.toLower();
    // Counts code points, so a character stored as a surrogate pair is never split.
    if (scope == QLatin1String("notes") || scope == QLatin1String("note")) {
        return CodePoints::left(SearchString.toString(), noteLen);
    }
    if (scope == QLatin1String("todos")) {
        return toDoStrings().join(QLatin1Char(' '));
    }
    if (scope == QLatin1String("true_encrypted")) {
        return Encrypted().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? SearchString.toString()
                                                                                    : QString();
    }
    return {};
}

void ssObject::foldSearchText(EntryTextPool* pool)
{
    // Built per thread, then copied at its size into a block of its own.
    thread_local QByteArray folded;
    // Unlike clear(), resize(0) keeps the buffer's capacity for the thread's next record.
    folded.resize(0);
    for (const IndexText* field : { &cName(), &tName(), &std::as_const(attNames), &Keyword() }) {
        // Compares addresses, not texts: empty fields still get their separator, so "Work",
        // "Plan", none, "Q" gives work\0plan\0\0q.
        if (field != &cName()) {
            folded.append('\0');
        }
        FoldedText::append(folded, *field);
    }
    foldedText = pool ? pool->shareUtf8(folded) : IndexText::fromUtf8(folded);
    foldedPairs = BytePairMask::of(folded).shortForm();
}
