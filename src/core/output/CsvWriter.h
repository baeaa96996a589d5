#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Comma-separated values as RFC 4180 has them, in UTF-8 without a byte-order
// mark: every cell in double quotes, a double quote inside a cell doubled,
// line breaks kept inside the quotes, every record ended by CRLF. Cells keep
// their text otherwise, so a spreadsheet reads back what the note holds.
class CsvWriter
{
public:
    static QString cell(const QString& text);
    static QByteArray record(const QStringList& cells);

    void addRecord(const QStringList& cells) { m_bytes += record(cells); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
