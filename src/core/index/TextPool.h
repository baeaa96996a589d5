#pragma once

#include "core/index/IndexText.h"

#include <QSet>
#include <QString>

// Short texts that many entries hold alike (a to-do's priority, a due day,
// the folded names of a category and title), each kept once: a text handed
// to share() keeps its value and takes the block of the first equal text
// shared, so a hundred thousand to-dos due on a few hundred days hold a few
// hundred strings. Empty texts are left as they are, a null text never
// becoming an empty one or the other way round.
class TextPool
{
public:
    void share(QString& text);
    void share(IndexText& text);
    // The same for a text already held, without adding: a const read, so
    // many threads may take their pooled texts at once. Returns false (text
    // unchanged) when no equal text is held.
    bool takeHeld(IndexText& text) const;
    // Room for more texts to come, so that adding many does not grow the
    // pool step by step.
    void reserve(qsizetype more) { m_indexTexts.reserve(m_indexTexts.size() + more); }
    // The texts held.
    qsizetype size() const { return m_texts.size() + m_indexTexts.size(); }
    void clear()
    {
        m_texts.clear();
        m_indexTexts.clear();
    }

private:
    QSet<QString> m_texts;
    QSet<IndexText> m_indexTexts;
};
