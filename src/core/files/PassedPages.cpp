#include "core/files/PassedPages.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

void PassedPages::passTo(qsizetype offset)
{
#ifdef Q_OS_LINUX
    if (!m_base) {
        return;
    }
    if (offset < m_released) {
        // Another pass, from the front: what it passes is given back again.
        m_released = 0;
    }
    static const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
    const qsizetype end = offset / page * page;
    if (end - m_released < kAtOnce) {
        return;
    }
    madvise(const_cast<char*>(m_base) + m_released, size_t(end - m_released), MADV_DONTNEED);
    m_released = end;
#else
    Q_UNUSED(offset);
#endif
}
