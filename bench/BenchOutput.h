#pragma once

#include <QStringList>
#include <QTextStream>

// What every benchmark prints to and reads its options from.
namespace BenchOutput {

// The Markdown tables go to standard output.
inline QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The value of "--name=N" among args; fallback when it is not given.
inline int option(const QStringList& args, const QString& name, int fallback)
{
    for (const QString& arg : args) {
        if (arg.startsWith(QStringLiteral("--") + name + QLatin1Char('='))) {
            return arg.section(QLatin1Char('='), 1).toInt();
        }
    }
    return fallback;
}

} // namespace BenchOutput
