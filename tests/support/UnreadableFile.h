#pragma once

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the file at the path may not be read by the calling thread,
// for root too: its permissions are taken away, and root's power to pass over
// them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leaves this thread's effective
// capabilities. Both come back at the end. Opening it fails with the system's
// "Permission denied", as a file of another user's does.
class UnreadableFile
{
public:
    explicit UnreadableFile(const QString& path)
        : m_path(path)
        , m_permissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        m_dropped = capabilities(m_saved) && m_saved[0].effective & kPassOver;
        if (m_dropped) {
            __user_cap_data_struct lowered[2] = { m_saved[0], m_saved[1] };
            lowered[0].effective &= ~kPassOver;
            m_dropped = setCapabilities(lowered);
        }
    }
    ~UnreadableFile()
    {
        if (m_dropped) {
            setCapabilities(m_saved);
        }
        QFile::setPermissions(m_path, m_permissions);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // The file really cannot be read now.
    bool holds() const
    {
        QFile file(m_path);
        return !file.open(QIODevice::ReadOnly);
    }

private:
    static constexpr __u32 kPassOver = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

    static bool capabilities(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool setCapabilities(__user_cap_data_struct (&data)[2])
    {
        // Thread id 0: the calling thread only, as the kernel keeps them per thread.
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    QString m_path;
    QFileDevice::Permissions m_permissions;
    __user_cap_data_struct m_saved[2] {};
    bool m_dropped = false;
};
