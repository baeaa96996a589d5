#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A thread of its own that runs the tasks handed to it one after another,
// in the order given: work that goes on beside the pool's workers (which a
// rebuild keeps busy) and must not wait for a place there.
class SerialThread
{
public:
    SerialThread();
    // Runs what is queued, then joins.
    ~SerialThread();
    SerialThread(const SerialThread&) = delete;
    SerialThread& operator=(const SerialThread&) = delete;

    void post(std::function<void()> task);
    // Blocks until every task posted so far has run.
    void waitForIdle();
    // Drops the tasks not yet begun; the running one finishes.
    void dropQueued();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
