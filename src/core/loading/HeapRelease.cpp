#include "core/loading/HeapRelease.h"

#include <QThread>
#include <QThreadPool>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

void trimOnPool()
{
#ifdef __GLIBC__
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

} // namespace

void HeapRelease::configure()
{
#ifdef __GLIBC__
    // glibc raises the size from which a block is mapped on its own each time
    // such a block is freed (up to 32 MiB); the large arrays that a load, a
    // refill or a search replaces then stay in the arenas, free, between the
    // blocks in use. At the fixed size each goes back as it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2 * QThread::idealThreadCount() + 2);
#endif
    // An idle pool thread keeps glibc's cache of the small blocks it freed,
    // and the pages those pin, until it leaves: the loader's threads would
    // hold megabytes for Qt's 30 seconds.
    QThreadPool::globalInstance()->setExpiryTimeout(kIdleThreadMs);
}

void HeapRelease::giveBackSoon()
{
    trimOnPool();
    // Once the threads of the work just done have left, what their caches
    // held lies free in the arenas too.
    QTimer::singleShot(kIdleThreadMs + kAfterLeaving, [] { trimOnPool(); });
}

void HeapRelease::giveBackNow()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
