#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <unistd.h>

// Everything at or under a path, to compare before and after: each file's
// bytes, "->target" for a link (as written), "/" for a folder, keyed by the
// path below the top ("" for the top itself when it is a file or link).
// Empty when nothing is there.
inline QMap<QString, QByteArray> treeSnapshot(const QString& top)
{
    QMap<QString, QByteArray> items;
    const QFileInfo info(top);
    if (info.isSymLink()) {
        char target[4096] = {};
        const ssize_t size = ::readlink(QFile::encodeName(top).constData(), target, sizeof target - 1);
        items.insert(QString(), "->" + QByteArray(target, size < 0 ? 0 : int(size)));
        return items;
    }
    if (info.isFile()) {
        QFile file(top);
        items.insert(QString(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        return items;
    }
    const QFileInfoList entries
        = QDir(top).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            items.insert(entry.fileName() + QLatin1Char('/'), "/");
        }
        const QMap<QString, QByteArray> below = treeSnapshot(entry.filePath());
        for (auto it = below.cbegin(); it != below.cend(); ++it) {
            items.insert(entry.fileName() + QLatin1Char('/') + it.key(), it.value());
        }
    }
    return items;
}
