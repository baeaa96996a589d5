#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small memory file system mounted at a folder for its lifetime, to be
// filled up for real: every write past its size fails with ENOSPC, for root
// too. Mounting needs root (or the capability); when it cannot be mounted,
// isMounted() is false and why() says why.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString& folderPath, qint64 bytes)
        : m_path(folderPath)
    {
        QDir().mkpath(folderPath);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount(
                "tmpfs", QFile::encodeName(folderPath).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
            == 0) {
            m_mounted = true;
        } else {
            m_why = QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    ~SmallFileSystem()
    {
        if (m_mounted) {
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    const QString& path() const { return m_path; }
    const QString& why() const { return m_why; }

    // Fills the file system with one file until a write fails, then gives
    // back all but `free` bytes of it (whole pages, as the file system counts).
    bool fillLeaving(qint64 free) const
    {
        const QByteArray filler = QFile::encodeName(QDir(m_path).filePath(QStringLiteral("filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) { }
        const bool full = errno == ENOSPC;
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const bool given = ::ftruncate(fd, std::max<off_t>(0, size - free)) == 0;
        ::close(fd);
        return full && given;
    }

private:
    QString m_path;
    bool m_mounted = false;
    QString m_why;
};
