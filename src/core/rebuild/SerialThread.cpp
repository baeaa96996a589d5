/*
 * Runs posted tasks one by one on a single thread: one mutex guards the queue and both flags, and
 * one condition variable wakes the runner and the idle waiters alike, hence notify_all throughout.
 */
#include "core/rebuild/SerialThread.h"

SerialThread::SerialThread()
    : m_thread([this] { run(); })
{
}

SerialThread::~SerialThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SerialThread::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
}

void SerialThread::waitForIdle()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

void SerialThread::dropQueued()
{
    // Declared outside the locked block, so the dropped tasks are destroyed only after the mutex
    // is released.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_tasks);
    }
    m_wake.notify_all();
}

void SerialThread::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
        if (m_tasks.empty()) {
            return; // stopped with nothing left
        }
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_busy = true;
        lock.unlock();
        task();
        // Frees what the task captured while unlocked, and before idle is reported.
        task = nullptr;
        lock.lock();
        m_busy = false;
        m_wake.notify_all();
    }
}
