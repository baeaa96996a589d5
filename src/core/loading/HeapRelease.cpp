#include "core/loading/HeapRelease.h"

#include <QThreadPool>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void HeapRelease::configure()
{
#ifdef __GLIBC__
    // glibc raises the size from which a block is mapped on its own each time
    // such a block is freed (up to 32 MiB); the large arrays that a load, a
    // refill or a search replaces then stay in the arenas, free, between the
    // blocks in use. At the fixed size each goes back as it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void HeapRelease::giveBackSoon()
{
#ifdef __GLIBC__
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}
