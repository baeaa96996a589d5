#pragma once

#include "core/files/FileOps.h"
#include "support/SwitchableFileOps.h"

#include <QString>
#include <QStringList>

#include <mutex>
#include <unistd.h>

// The file operations of a child process that is to die at a chosen point:
// the process ends at once, as a kill would, just before or just after the
// k-th operation. With k 0 nothing stops it and the operations are only
// logged ("rename <to>"), so the parent learns how many points there are.
// Plugged into the child's SwitchableFileOps for its lifetime. The index
// writer's thread counts its steps here too, so the count is kept under a lock.
class CrashPointFileOps : public FileOps
{
public:
    enum class When
    {
        Before,
        After,
        // A write of the k-th operation puts half its bytes in, then the
        // process ends: a torn write. Any other operation is stopped before.
        Torn,
    };

    // The exit status of a process stopped at its point.
    static constexpr int kStoppedStatus = 86;

    CrashPointFileOps(SwitchableFileOps& socket, int stopAt, When when)
        : m_stopAt(stopAt)
        , m_when(when)
        , m_socket(socket)
    {
        socket.plug(this);
    }
    // The index writer's thread may still be in a step: the socket settles it first.
    ~CrashPointFileOps() override { m_socket.plug(nullptr); }
    CrashPointFileOps(const CrashPointFileOps&) = delete;
    CrashPointFileOps& operator=(const CrashPointFileOps&) = delete;

    int count = 0;
    QStringList log;

    int createNew(const QString& path, int* error) override
    {
        return around(QStringLiteral("createNew ") + path, [&] { return FileOps::createNew(path, error); });
    }
    int writeAll(int fd, const QByteArray& bytes) override
    {
        return around(
            QStringLiteral("writeAll"),
            [&] { return FileOps::writeAll(fd, bytes); },
            [&] { FileOps::writeAll(fd, bytes.first(bytes.size() / 2)); });
    }
    // A kill, unlike a power cut, leaves what was written in the system's
    // cache, so the syncs are counted as points but not made: they would only
    // make every run slow.
    int openExisting(const QString& path, int* error) override
    {
        return around(QStringLiteral("openExisting ") + path, [&] { return FileOps::openExisting(path, error); });
    }
    int writeAt(int fd, qint64 offset, const QByteArray& bytes) override
    {
        return around(
            QStringLiteral("writeAt"),
            [&] { return FileOps::writeAt(fd, offset, bytes); },
            [&] { FileOps::writeAt(fd, offset, bytes.first(bytes.size() / 2)); });
    }
    int truncate(int fd, qint64 size) override
    {
        return around(QStringLiteral("truncate"), [&] { return FileOps::truncate(fd, size); });
    }
    int sync(int) override
    {
        return around(QStringLiteral("sync"), [] { return 0; });
    }
    int close(int fd) override
    {
        return around(QStringLiteral("close"), [&] { return FileOps::close(fd); });
    }
    int rename(const QString& from, const QString& to) override
    {
        return around(QStringLiteral("rename ") + to, [&] { return FileOps::rename(from, to); });
    }
    int remove(const QString& path) override
    {
        return around(QStringLiteral("remove ") + path, [&] { return FileOps::remove(path); });
    }
    int syncFolder(const QString& folderPath) override
    {
        return around(QStringLiteral("syncFolder ") + folderPath, [] { return 0; });
    }
    int syncFileSystem(const QString& folderPath) override
    {
        return around(QStringLiteral("syncFileSystem ") + folderPath, [] { return 0; });
    }
    int removeFolder(const QString& folderPath) override
    {
        return around(QStringLiteral("removeFolder ") + folderPath, [&] { return FileOps::removeFolder(folderPath); });
    }
    int makeFolder(const QString& folderPath) override
    {
        return around(QStringLiteral("makeFolder ") + folderPath, [&] { return FileOps::makeFolder(folderPath); });
    }
    int copy(const QString& from, const QString& to) override
    {
        return around(QStringLiteral("copy ") + to, [&] { return FileOps::copy(from, to); });
    }
    int link(const QString& from, const QString& to) override
    {
        return around(QStringLiteral("link ") + to, [&] { return FileOps::link(from, to); });
    }
    int removeTree(const QString& folderPath) override
    {
        return around(QStringLiteral("removeTree ") + folderPath, [&] { return FileOps::removeTree(folderPath); });
    }
    int symlink(const QString& target, const QString& linkPath) override
    {
        return around(QStringLiteral("symlink ") + linkPath, [&] { return FileOps::symlink(target, linkPath); });
    }

private:
    template <typename Run> int around(const QString& what, Run run)
    {
        return around(what, run, [] {});
    }
    // tear: what a torn write of this operation puts in before the end.
    template <typename Run, typename Tear> int around(const QString& what, Run run, Tear tear)
    {
        int mine = 0;
        {
            std::lock_guard lock(m_mutex);
            mine = ++count;
            log.append(what);
        }
        if (m_stopAt > 0 && mine == m_stopAt && m_when == When::Torn) {
            tear();
            ::_exit(kStoppedStatus);
        }
        stopHere(mine, When::Before);
        const int result = run();
        stopHere(mine, When::After);
        return result;
    }

    void stopHere(int step, When when) const
    {
        if (m_stopAt > 0 && step == m_stopAt && m_when == when) {
            // No destructors, no flushing, no exit handlers: as a kill.
            ::_exit(kStoppedStatus);
        }
    }

    int m_stopAt;
    When m_when;
    std::mutex m_mutex;
    SwitchableFileOps& m_socket;
};
