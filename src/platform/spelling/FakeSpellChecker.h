#pragma once

#include "platform/spelling/SpellChecker.h"

#include <QHash>
#include <QSet>

// A word list in memory: a word is right when it is listed as it stands or
// in small letters. Suggestions are whatever the test put in.
class FakeSpellChecker : public SpellChecker
{
public:
    FakeSpellChecker() = default;
    explicit FakeSpellChecker(const QStringList& known)
        : words(known.cbegin(), known.cend())
    {
    }

    QSet<QString> words;
    QHash<QString, QStringList> suggested;

    bool isCorrect(const QString& word) override { return words.contains(word) || words.contains(word.toLower()); }
    QStringList suggestions(const QString& word) override { return suggested.value(word); }
};
