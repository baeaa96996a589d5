#include "core/index/TextPool.h"

void TextPool::share(QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    const auto it = m_texts.constFind(text);
    if (it == m_texts.cend()) {
        m_texts.insert(text);
    } else {
        text = *it;
    }
}
