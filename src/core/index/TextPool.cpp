/*
 * Looks a text up by value in a set and swaps it for the equal one held there; share() adds what
 * is missing, takeHeld() only reads.
 */
#include "core/index/TextPool.h"

namespace {

template <typename Text> void shareIn(QSet<Text>& pool, Text& text)
{
    if (text.isEmpty()) {
        return;
    }
    const auto it = pool.constFind(text);
    if (it == pool.cend()) {
        pool.insert(text);
    } else {
        text = *it;
    }
}

template <typename Text> bool takeFrom(const QSet<Text>& pool, Text& text)
{
    // True though the pool holds no empty text: shareIn never inserts one.
    if (text.isEmpty()) {
        return true;
    }
    const auto it = pool.constFind(text);
    if (it == pool.cend()) {
        return false;
    }
    text = *it;
    return true;
}

} // namespace

bool TextPool::takeHeld(IndexText& text) const
{
    return takeFrom(m_indexTexts, text);
}

void TextPool::share(QString& text)
{
    shareIn(m_texts, text);
}

void TextPool::share(IndexText& text)
{
    shareIn(m_indexTexts, text);
}
