#pragma once

#include "platform/spelling/SpellChecker.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

class Hunspell;

// A hunspell dictionary. Words travel in the dictionary's own encoding (the
// SET line of its .aff file).
class HunspellSpellChecker : public SpellChecker
{
    Q_DECLARE_TR_FUNCTIONS(HunspellSpellChecker)

public:
    ~HunspellSpellChecker() override;

    // The dictionary of affPath and dicPath; null with *error set when a file
    // is missing or its encoding is unknown.
    static std::unique_ptr<HunspellSpellChecker> open(const QString& affPath, const QString& dicPath, QString* error);

    // The system's American English dictionary from the usual hunspell
    // folders; the error names every file looked for.
    static std::unique_ptr<HunspellSpellChecker> openSystem(QString* error);
    // Where openSystem looks, .aff files first of each pair.
    static QStringList systemDictionaryFiles();

    bool isCorrect(const QString& word) override;
    QStringList suggestions(const QString& word) override;

private:
    HunspellSpellChecker() = default;

    std::unique_ptr<Hunspell> m_hunspell;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};
