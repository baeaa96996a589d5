#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Tab-delimited text in UTF-8 without a byte-order mark: cells joined by a
// tab, every record ended by LF, the line end of text files here. A cell
// cannot hold a separator, so each tab, CR and LF in it becomes a blank.
class TabWriter
{
public:
    static QString cell(const QString& text);
    static QByteArray record(const QStringList& cells);

    void addRecord(const QStringList& cells) { m_bytes += record(cells); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
