/*
 * Turns rows of cells into UTF-8 lines; record blanks separators through cell before joining, so
 * the tabs and line feed it adds are the only ones.
 */
#include "core/output/TabWriter.h"

QString TabWriter::cell(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            c = QLatin1Char(' ');
        }
    }
    return clean;
}

QByteArray TabWriter::record(const QStringList& cells)
{
    QStringList clean;
    clean.reserve(cells.size());
    for (const QString& text : cells) {
        clean.append(cell(text));
    }
    return (clean.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8();
}
