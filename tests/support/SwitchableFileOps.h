#pragma once

#include "core/files/FileOps.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// The file operations a fixture hands to the store it makes: the system's,
// or, while a test's operations are plugged in (FaultyFileOps,
// CrashPointFileOps), theirs. A store keeps the operations it was made with,
// so a test that fails the disk part-way through a fixture plugs its faults
// in here instead of making a second store. The index writer's thread calls
// through too: the plug is read atomically, and settle (the fixture's: wait
// until its writers are idle) runs before a plug comes out, so no write
// starts under one set of operations and ends under another.
class SwitchableFileOps : public FileOps
{
public:
    std::function<void()> settle;

    void plug(FileOps* ops)
    {
        if (ops == nullptr && settle) {
            settle();
        }
        m_plugged = ops;
    }

    int createNew(const QString& path, int* error) override { return in().createNew(path, error); }
    int writeAll(int fd, const QByteArray& bytes) override { return in().writeAll(fd, bytes); }
    int openExisting(const QString& path, int* error) override { return in().openExisting(path, error); }
    int writeAt(int fd, qint64 offset, const QByteArray& bytes) override { return in().writeAt(fd, offset, bytes); }
    int truncate(int fd, qint64 size) override { return in().truncate(fd, size); }
    int sync(int fd) override { return in().sync(fd); }
    int startWriteBack(int fd, qint64 offset, qint64 length) override
    {
        return in().startWriteBack(fd, offset, length);
    }
    int settleWritten(int fd, qint64 offset, qint64 length) override { return in().settleWritten(fd, offset, length); }
    int close(int fd) override { return in().close(fd); }
    int rename(const QString& from, const QString& to) override { return in().rename(from, to); }
    int renameNoReplace(const QString& from, const QString& to) override { return in().renameNoReplace(from, to); }
    int remove(const QString& path) override { return in().remove(path); }
    int removeFolder(const QString& folderPath) override { return in().removeFolder(folderPath); }
    int syncFolder(const QString& folderPath) override { return in().syncFolder(folderPath); }
    int syncFileSystem(const QString& folderPath) override { return in().syncFileSystem(folderPath); }
    int makeFolder(const QString& folderPath) override { return in().makeFolder(folderPath); }
    int copy(const QString& from, const QString& to) override { return in().copy(from, to); }
    int link(const QString& from, const QString& to) override { return in().link(from, to); }
    int removeTree(const QString& folderPath) override { return in().removeTree(folderPath); }
    int symlink(const QString& target, const QString& linkPath) override { return in().symlink(target, linkPath); }
    int openLockFile(const QString& path, int* error) override { return in().openLockFile(path, error); }
    int openLockFileForReading(const QString& path, int* error) override
    {
        return in().openLockFileForReading(path, error);
    }
    int lockExclusive(int fd) override { return in().lockExclusive(fd); }

private:
    FileOps& in()
    {
        FileOps* ops = m_plugged;
        return ops ? *ops : m_system;
    }

    FileOps m_system;
    std::atomic<FileOps*> m_plugged { nullptr };
};
