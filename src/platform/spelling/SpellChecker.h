#pragma once

#include <QString>
#include <QStringList>

// A spelling dictionary: whether a word is spelt right, and what it may have
// meant. One thread at a time uses a checker; SpellService keeps it on its
// worker thread.
class SpellChecker
{
public:
    virtual ~SpellChecker() = default;

    virtual bool isCorrect(const QString& word) = 0;
    virtual QStringList suggestions(const QString& word) = 0;
};
