#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A small reader of comma-separated values as RFC 4180 has them, for checking
// what the CSV export writes the way a spreadsheet reads it: records end in
// CRLF, a quoted cell may hold commas, quotes (doubled) and line breaks.
// Returns false on text the format does not allow (a quote inside a bare
// cell, a quoted cell that does not end, a record not ended by CRLF).
namespace Rfc4180Reader {

inline bool read(const QByteArray& bytes, QList<QStringList>* records)
{
    const QString text = QString::fromUtf8(bytes);
    records->clear();
    QStringList record;
    QString cell;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        cell.clear();
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n) {
                    return false;
                }
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r')) {
                if (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\n')) {
                    return false;
                }
                cell += text.at(i++);
            }
        }
        record.append(cell);
        if (i < n && text.at(i) == QLatin1Char(',')) {
            ++i;
            continue;
        }
        if (text.mid(i, 2) != QLatin1String("\r\n")) {
            return false;
        }
        i += 2;
        records->append(record);
        record.clear();
    }
    return true;
}

// The records of an export file of either kind: comma-separated as above, or
// tab-delimited, one record a line and its cells between the tabs.
inline bool readTable(bool tabDelimited, const QByteArray& bytes, QList<QStringList>* records)
{
    if (!tabDelimited) {
        return read(bytes, records);
    }
    records->clear();
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty()) {
            records->append(QString::fromUtf8(line).split(QLatin1Char('\t')));
        }
    }
    return true;
}

} // namespace Rfc4180Reader
