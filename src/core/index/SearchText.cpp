#include "core/index/SearchText.h"

#include "core/index/FoldedText.h"

#include <QDebug>

void SearchText::assign(QStringView text)
{
    m_folded = FoldedText::fold(text);
    m_pairs = BytePairMask::of(m_folded);
    m_cased.clear();
    m_written.clear();
    // Gathered per thread and copied at their size, as the folded text is.
    thread_local QList<Cased> cased;
    cased.resize(0);
    qint32 at = 0;
    for (qsizetype i = 0; i < text.size(); ++at) {
        char32_t c = text[i].unicode();
        ++i;
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') {
                cased.append({ at, c });
            }
            continue;
        }
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i].unicode());
            ++i;
        }
        if (QChar::toCaseFolded(c) != c) {
            cased.append({ at, c });
        }
    }
    // A change costs eight bytes, the written text two per unit.
    if (cased.size() * 4 > text.size()) {
        m_written = text.toString();
    } else if (!cased.isEmpty()) {
        m_cased = QList<Cased>(cased.cbegin(), cased.cend());
    }
}

QString SearchText::toString() const
{
    if (!m_written.isNull() || m_folded.isEmpty()) {
        return m_written;
    }
    // A folded letter never takes more UTF-16 units than bytes; the room for
    // two more per change covers a written letter outside the basic plane.
    QString text(m_folded.size() + 2 * m_cased.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* p = reinterpret_cast<const uchar*>(m_folded.constData());
    const auto* const end = p + m_folded.size();
    qint32 at = 0;
    qsizetype next = 0; // the next case change to put back
    while (p < end) {
        char32_t c = *p++;
        // The folded bytes are well formed: FoldedText wrote them.
        if (c >= 0xF0) {
            c = ((c & 0x07) << 18) | ((p[0] & 0x3F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            p += 3;
        } else if (c >= 0xE0) {
            c = ((c & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F);
            p += 2;
        } else if (c >= 0xC0) {
            c = ((c & 0x1F) << 6) | (p[0] & 0x3F);
            p += 1;
        }
        if (next < m_cased.size() && m_cased.at(next).at == at) {
            c = m_cased.at(next).written;
            ++next;
        }
        ++at;
        if (QChar::requiresSurrogates(c)) {
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
        } else {
            *out++ = char16_t(c);
        }
    }
    text.truncate(out - reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QDebug operator<<(QDebug debug, const SearchText& text)
{
    return debug << text.toString();
}
