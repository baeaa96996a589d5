#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

// Small file helpers shared by the tests: fixtures are read, never edited in
// place; files in temporary folders are written and read back whole.
namespace TestFiles {

// A fixture below tests/data, e.g. fixture("notes/plain-note.Quillmo").
inline QByteArray fixture(const QString& relativePath)
{
    QFile file(QStringLiteral(QUILLMAR_TEST_DATA "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", qPrintable(relativePath));
    }
    return file.readAll();
}

// The whole file, or "<missing>" when it cannot be read.
inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the file, making its folders. Like the program, it writes a new file
// and renames it over the old one: recovery copies may be hard links to the
// old file, and a write in place would change them too.
inline void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

} // namespace TestFiles
