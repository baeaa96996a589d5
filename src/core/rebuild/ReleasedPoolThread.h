#pragma once

#include <QThreadPool>

// Lends the calling pool thread's place back to the global pool while it
// waits on work of its own in that pool: with every place taken (one core,
// or a busy pool) the waiting thread would otherwise hold the place its work
// needs, and wait forever. Harmless on a thread outside the pool.
class ReleasedPoolThread
{
public:
    explicit ReleasedPoolThread(QThreadPool* pool = QThreadPool::globalInstance())
        : m_pool(pool)
    {
        m_pool->releaseThread();
    }
    ~ReleasedPoolThread() { m_pool->reserveThread(); }
    ReleasedPoolThread(const ReleasedPoolThread&) = delete;
    ReleasedPoolThread& operator=(const ReleasedPoolThread&) = delete;

private:
    QThreadPool* m_pool;
};
