/*
 * Turns cell texts into the bytes of one record by the format's own rules; DelimitedWriter's
 * static functions forward here, and its addRecord() collects the results.
 */
#include "core/output/DelimitedWriter.h"

QString DelimitedFormat::cell(const QString& text) const
{
    QString written = text;
    if (cells == Cells::Quoted) {
        written.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + written + QLatin1Char('"');
    }
    // Characters are replaced one for one, so a CRLF inside a cell leaves two blanks.
    for (QChar& c : written) {
        if (c == QLatin1Char(separator) || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            c = QLatin1Char(' ');
        }
    }
    return written;
}

QByteArray DelimitedFormat::record(const QStringList& cells) const
{
    QStringList written;
    written.reserve(cells.size());
    for (const QString& text : cells) {
        written.append(cell(text));
    }
    return (written.join(QLatin1Char(separator)) + QLatin1String(recordEnd)).toUtf8();
}
