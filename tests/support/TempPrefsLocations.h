/*
 * Gives a test a temporary directory with the preferences paths pointing into it, and small
 * helpers to write and read files there. QTemporaryDir deletes the tree when the struct goes out
 * of scope.
 */
#pragma once

#include "core/prefs/PrefsLocations.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A throwaway desktop: a home folder holding Documents, with the
// configuration folder "config/Quillmar" not made yet (as on a first start).
struct TempPrefsLocations
{
    QTemporaryDir dir;
    PrefsLocations places;

    TempPrefsLocations()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Documents"));
        places.preferencesFolder = dir.filePath(QStringLiteral("config/Quillmar"));
        places.documentsFolder = dir.filePath(QStringLiteral("Documents"));
        places.userHomeFolder = dir.path();
    }

    QString path(const QString& relative) const { return dir.filePath(relative); }
    // Only Documents exists after construction; this folder below it is not made here. The
    // trailing slash lets a relative path be appended directly.
    QString defaultHome() const { return dir.filePath(QStringLiteral("Documents/Quillmar/")); }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A short write counts as failure too.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
};
