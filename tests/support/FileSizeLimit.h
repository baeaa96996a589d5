#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of this process may grow past a few bytes, so a
// write fails even for root (who ignores folder permissions). The failure
// shows only when buffered bytes are flushed, which is what tests want to see.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes = 64)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit small = m_before;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before {};
};
