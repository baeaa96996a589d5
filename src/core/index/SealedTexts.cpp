/*
 * Holds a text as Latin-1, a byte a character, or as UTF-16 bytes once one unit exceeds 0xFF, and
 * rebuilds the QString from either.
 */
#include "core/index/SealedTexts.h"

CompactText::CompactText(const QString& text)
{
    if (text.isNull()) {
        return;
    }
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            m_wide = true;
            m_bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            return;
        }
    }
    // An empty but non-null array stands for empty text, so null and empty come back distinct.
    m_bytes = text.isEmpty() ? QByteArray("") : text.toLatin1();
}

QString CompactText::toString() const
{
    if (m_bytes.isNull()) {
        return {};
    }
    if (m_bytes.isEmpty()) {
        return QStringLiteral("");
    }
    if (m_wide) {
        return QString(reinterpret_cast<const QChar*>(m_bytes.constData()), m_bytes.size() / 2);
    }
    return QString::fromLatin1(m_bytes);
}
