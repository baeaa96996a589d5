#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// Guards a call that must not wait on a named pipe: should the call still run
// after a deadline, a thread opens the pipe for writing and closes it again,
// so that a read waiting there gets its end and the test goes on to fail,
// rather than hang. Not a measure of time: a call that returns at all before
// the deadline has not waited on the pipe.
class PipeGuard
{
public:
    explicit PipeGuard(const QString& pipePath, std::chrono::seconds deadline = std::chrono::seconds(20))
        : m_path(QFile::encodeName(pipePath))
    {
        m_thread = std::thread([this, deadline] {
            std::unique_lock lock(m_mutex);
            if (m_cv.wait_for(lock, deadline, [this] { return m_done; })) {
                return;
            }
            m_released = true;
            // Until the reader has its end: a writer that opens and closes
            // gives it one; a reader not yet there is waited for.
            while (!m_done) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                }
                m_cv.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; });
            }
        });
    }
    ~PipeGuard() { released(); }
    PipeGuard(const PipeGuard&) = delete;
    PipeGuard& operator=(const PipeGuard&) = delete;

    // The call has returned: whether the guard had to release a read that waited.
    bool released()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_released;
    }

private:
    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    bool m_released = false;
    std::thread m_thread;
};
