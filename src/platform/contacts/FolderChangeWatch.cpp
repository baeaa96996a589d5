/*
 * Turns kernel file notices into a single yes or no answer. watch() brings the set of watched
 * folders in line with the list it gets, and changed() empties the queue of notices without
 * looking at what they say. When there is no inotify descriptor or a folder could not be watched,
 * the answer stays yes, so callers fall back to looking for themselves.
 */
#include "platform/contacts/FolderChangeWatch.h"

#include <QFile>
#include <QSet>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#endif

FolderChangeWatch::FolderChangeWatch()
{
#ifdef Q_OS_LINUX
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#endif
}

FolderChangeWatch::~FolderChangeWatch()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        ::close(m_fd);
    }
#endif
}

void FolderChangeWatch::watch(const QStringList& folders)
{
#ifdef Q_OS_LINUX
    if (m_fd < 0) {
        return;
    }
    const QSet<QString> wanted(folders.cbegin(), folders.cend());
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        if (!wanted.contains(it.key())) {
            ::inotify_rm_watch(m_fd, it.value());
            it = m_watches.erase(it);
        } else {
            ++it;
        }
    }
    m_complete = true;
    constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
        | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    for (const QString& folder : wanted) {
        // A folder already watched keeps its descriptor and its pending notices.
        if (m_watches.contains(folder)) {
            continue;
        }
        const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kEvents);
        // This also happens when the path is no folder, because of IN_ONLYDIR.
        if (wd < 0) {
            m_complete = false;
        } else {
            m_watches.insert(folder, wd);
        }
    }
#else
    Q_UNUSED(folders)
#endif
}

bool FolderChangeWatch::changed()
{
#ifdef Q_OS_LINUX
    if (m_fd < 0) {
        return true;
    }
    bool any = false;
    alignas(inotify_event) char buffer[16384];
    // Reads until the queue is empty; the non-blocking descriptor then fails the read instead of
    // waiting.
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got > 0) {
            any = true;
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        break;
    }
    return any || !m_complete;
#else
    return true;
#endif
}
