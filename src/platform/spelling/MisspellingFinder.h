#pragma once

#include <QSet>
#include <QString>

#include <atomic>

class SpellChecker;

// Where a search for a misspelt word ended.
struct MisspellingSearch
{
    int start = -1; // -1: none found
    int length = 0;
    QString word;
    bool cancelled = false;
};

// The first misspelt word that starts at or after `from`, wrapping round
// once to the words before it. Words are the text's word segments that hold
// at least one letter; an ignored word (exact match) and a word longer than
// maxWordLength are passed over. `cancel` is read between words.
MisspellingSearch findMisspelling(SpellChecker& checker,
                                  const QString& text,
                                  int from,
                                  const QSet<QString>& ignored,
                                  const std::atomic<bool>* cancel = nullptr);

inline constexpr int maxWordLength = 100;
