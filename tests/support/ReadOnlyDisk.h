#pragma once

#include "core/files/FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cerrno>

// The file operations of a disk that takes no changes below root (a backup,
// a snapshot, a share mounted read-only), answered as the system answers
// them there: EROFS for every change, reading as ever. Tests run with every
// right, so a folder's permissions cannot stand in for one.
class ReadOnlyDiskFileOps : public FileOps
{
public:
    explicit ReadOnlyDiskFileOps(const QString& root)
        : m_root(QDir::cleanPath(root))
    {
    }

    int createNew(const QString& path, int* error) override
    {
        return below(path) ? refused(error) : FileOps::createNew(path, error);
    }
    int openExisting(const QString& path, int* error) override
    {
        return below(path) ? refused(error) : FileOps::openExisting(path, error);
    }
    int openLockFile(const QString& path, int* error) override
    {
        return below(path) ? refused(error) : FileOps::openLockFile(path, error);
    }
    int rename(const QString& from, const QString& to) override
    {
        return below(from) || below(to) ? EROFS : FileOps::rename(from, to);
    }
    int renameNoReplace(const QString& from, const QString& to) override
    {
        return below(from) || below(to) ? EROFS : FileOps::renameNoReplace(from, to);
    }
    int remove(const QString& path) override { return below(path) ? EROFS : FileOps::remove(path); }
    int removeFolder(const QString& path) override { return below(path) ? EROFS : FileOps::removeFolder(path); }
    int makeFolder(const QString& path) override
    {
        // A folder that is there is there on any disk.
        if (below(path)) {
            return QFileInfo(path).isDir() ? 0 : EROFS;
        }
        return FileOps::makeFolder(path);
    }
    int copy(const QString& from, const QString& to) override { return below(to) ? EROFS : FileOps::copy(from, to); }
    int link(const QString& from, const QString& to) override { return below(to) ? EROFS : FileOps::link(from, to); }
    int removeTree(const QString& path) override { return below(path) ? EROFS : FileOps::removeTree(path); }
    int symlink(const QString& target, const QString& linkPath) override
    {
        return below(linkPath) ? EROFS : FileOps::symlink(target, linkPath);
    }

private:
    bool below(const QString& path) const
    {
        const QString clean = QDir::cleanPath(path);
        return clean == m_root || clean.startsWith(m_root + QLatin1Char('/'));
    }
    static int refused(int* error)
    {
        *error = EROFS;
        return -1;
    }

    QString m_root;
};
