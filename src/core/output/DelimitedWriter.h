#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What sets one kind of delimited text file apart from another: the cell
// separator, the record end and what a cell does with text the file could
// not otherwise hold. Every kind is written in UTF-8 without a byte-order mark.
struct DelimitedFormat
{
    enum class Cells
    {
        // Every cell in double quotes, a double quote inside it doubled; line
        // breaks stay inside the quotes.
        Quoted,
        // The separator, CR and LF inside a cell each become a blank.
        SeparatorsBlanked,
    };

    char separator;
    const char* recordEnd;
    Cells cells;

    QString cell(const QString& text) const;
    QByteArray record(const QStringList& cells) const;
};

// A file of records in one DelimitedFormat, built up in memory.
template <const DelimitedFormat& Format> class DelimitedWriter
{
public:
    static QString cell(const QString& text) { return Format.cell(text); }
    static QByteArray record(const QStringList& cells) { return Format.record(cells); }

    void addRecord(const QStringList& cells) { m_bytes += record(cells); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
