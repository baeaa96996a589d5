#pragma once

#include "core/index/BytePairMask.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QDebug;

// A search record's text, held once: case-folded UTF-8, which the unscoped
// search scans as it is, plus the letters whose case the folding changed, so
// that the text as written (for scoped searches and for the stored form of an
// encrypted note) is derived when asked for. The changes are packed, a byte
// or two each: the distance from the change before, and the letter as
// written only where it is not simply the folded letter's capital. Text
// whose changes would take more room than itself keeps its written form.
class SearchText
{
public:
    SearchText() = default;
    SearchText(const QString& text) { assign(text); } // NOLINT: stands where a QString stood
    SearchText& operator=(const QString& text)
    {
        assign(text);
        return *this;
    }

    // Takes text without a QString of its own (a part of a longer text).
    void assign(QStringView text);

    // The text as written.
    QString toString() const;
    operator QString() const { return toString(); } // NOLINT: read where a QString was read

    // The folded text, as FoldedText::fold gives it.
    QByteArrayView folded() const { return QByteArrayView(m_bytes.constData(), m_foldedSize); }
    bool isEmpty() const { return m_foldedSize == 0; }
    // The byte pairs of the folded text, which a search reads before the text.
    const BytePairMask& pairs() const { return m_pairs; }

    friend bool operator==(const SearchText& a, const SearchText& b)
    {
        return a.m_foldedSize == b.m_foldedSize && a.m_writtenKept == b.m_writtenKept && a.m_bytes == b.m_bytes;
    }
    friend bool operator==(const SearchText& a, const QString& b) { return a.toString() == b; }

    // The packed case changes (empty when there are none or the written
    // form is kept), for a test of their form.
    QByteArrayView caseChanges() const
    {
        return m_writtenKept ? QByteArrayView() : QByteArrayView(m_bytes).sliced(m_foldedSize);
    }
    // The one block that holds the folded text and what gives the text as
    // written, for a count of its room.
    const QByteArray& bytes() const { return m_bytes; }

private:
    // Where the written text's UTF-16 units start in m_bytes, when kept.
    qsizetype writtenAt() const { return (m_foldedSize + 1) & ~qsizetype(1); }

    // One block: the folded text, then either the case changes or (when
    // they would take more room than the text) the written text's UTF-16
    // units, from the next even place. Per change, in code point order: a
    // number, gap * 2 + (1 when the written letter follows), gap being the
    // code points since the change before; then the written letter, when it
    // follows. Numbers take seven bits a byte, the high bit set on every
    // byte but the last.
    QByteArray m_bytes;
    BytePairMask m_pairs; // made with the folded text, of it
    qint32 m_foldedSize = 0;
    bool m_writtenKept = false;
};

QDebug operator<<(QDebug debug, const SearchText& text);
