#pragma once

#include "core/index/BytePairMask.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QDebug;

// A search record's text, held once: case-folded UTF-8, which the unscoped
// search scans as it is, plus the letters whose case the folding changed, so
// that the text as written (for scoped searches and for the stored form of an
// encrypted note) is derived when asked for. Text whose case differs almost
// everywhere (a sealed field) keeps its written form instead of the changes.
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
    const QByteArray& folded() const { return m_folded; }
    bool isEmpty() const { return m_folded.isEmpty(); }
    // The byte pairs of the folded text, which a search reads before the text.
    const BytePairMask& pairs() const { return m_pairs; }

    friend bool operator==(const SearchText& a, const SearchText& b)
    {
        return a.m_folded == b.m_folded && a.m_cased == b.m_cased && a.m_written == b.m_written;
    }
    friend bool operator==(const SearchText& a, const QString& b) { return a.toString() == b; }

private:
    struct Cased
    {
        qint32 at; // code point position
        char32_t written;
        friend bool operator==(const Cased& a, const Cased& b) { return a.at == b.at && a.written == b.written; }
    };

    QByteArray m_folded;
    BytePairMask m_pairs; // made with m_folded, of it
    QList<Cased> m_cased;
    QString m_written; // set only when the changes would take more room than the text
};

QDebug operator<<(QDebug debug, const SearchText& text);
