/*
 * Doubles the quotes inside a cell before adding the outer pair, then joins the cells into one
 * UTF-8 record: a"b becomes "a""b".
 */
#include "core/output/CsvWriter.h"

QString CsvWriter::cell(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray CsvWriter::record(const QStringList& cells)
{
    QStringList quoted;
    quoted.reserve(cells.size());
    for (const QString& text : cells) {
        quoted.append(cell(text));
    }
    return (quoted.join(QLatin1Char(',')) + QLatin1String("\r\n")).toUtf8();
}
