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

} // namespace

void TextPool::share(QString& text)
{
    shareIn(m_texts, text);
}

void TextPool::share(QByteArray& bytes)
{
    shareIn(m_bytes, bytes);
}

void TextPool::share(IndexText& text)
{
    shareIn(m_indexTexts, text);
}
