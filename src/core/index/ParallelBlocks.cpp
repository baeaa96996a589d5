#include "core/index/ParallelBlocks.h"

#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// What the threads share. A helper that wakes after the last block was taken
// finds none left and touches nothing else, so only this outlives the call.
struct Blocks
{
    explicit Blocks(int count, const std::function<void(int)>* work)
        : count(count)
        , work(work)
    {
    }
    const int count;
    const std::function<void(int)>* const work;
    std::atomic<int> next { 0 };
    std::atomic<int> done { 0 };

    void takeAll()
    {
        for (int block = next.fetch_add(1, std::memory_order_relaxed); block < count;
             block = next.fetch_add(1, std::memory_order_relaxed)) {
            (*work)(block);
            done.fetch_add(1, std::memory_order_release);
        }
    }
};

class Helper : public QRunnable
{
public:
    explicit Helper(std::shared_ptr<Blocks> blocks)
        : m_blocks(std::move(blocks))
    {
    }
    void run() override { m_blocks->takeAll(); }

private:
    std::shared_ptr<Blocks> m_blocks;
};

} // namespace

void ParallelBlocks::run(int blocks, const std::function<void(int)>& block)
{
    if (blocks <= 0) {
        return;
    }
    QThreadPool* pool = QThreadPool::globalInstance();
    const int helpers = std::min(blocks, std::max(1, pool->maxThreadCount())) - 1;
    const auto shared = std::make_shared<Blocks>(blocks, &block);
    // A sleeping thread can take milliseconds to be scheduled: the calling
    // thread starts on the blocks at once instead of waiting for the pool to
    // begin, and the helpers take what is left when they come.
    for (int i = 0; i < helpers; ++i) {
        pool->start(new Helper(shared));
    }
    shared->takeAll();
    // The blocks others still hold last one block's time at most: short
    // enough to wait for awake, where a sleep would add a wake-up of its own.
    while (shared->done.load(std::memory_order_acquire) < blocks) {
        std::this_thread::yield();
    }
}
