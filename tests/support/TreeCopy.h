#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A folder copied with everything below it, hidden files too, as a crash or a
// backup leaves a notes home.
inline void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + info.filePath().mid(from.size());
        if (info.isDir()) {
            QDir().mkpath(target);
        } else {
            QFile::copy(info.filePath(), target);
        }
    }
}
