#pragma once

#include <atomic>

// The stop request of one long job. Each job owns a fresh token, so a Cancel
// pressed during an earlier job can never stop the next one. Worker threads
// poll it; the GUI thread raises it.
class CancelToken
{
public:
    void cancel() noexcept { m_canceled.store(true, std::memory_order_release); }
    void reset() noexcept { m_canceled.store(false, std::memory_order_release); }
    bool isCanceled() const noexcept { return m_canceled.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_canceled { false };
};
