#pragma once

#include "core/index/ParallelBlocks.h"

#include <QThreadPool>

#include <algorithm>

// Work on every entry of a batch, spread over the cores: the positions up to
// size in slices of at least `least` positions, at most one a thread, in
// order (slice s holds the positions before slice s + 1's), so that what
// the slices find can be joined as one walk would have found it.
namespace BatchSlices {

inline int count(qsizetype size, qsizetype least)
{
    return int(std::clamp<qsizetype>(qsizetype(QThreadPool::globalInstance()->maxThreadCount()), 1, size / least + 1));
}

// work(slice, from, to) for each of count(size, least) slices; one slice
// runs on the calling thread alone.
template <typename Work> void run(qsizetype size, qsizetype least, Work work)
{
    const int slices = count(size, least);
    if (slices == 1) {
        work(0, qsizetype(0), size);
        return;
    }
    ParallelBlocks::run(slices, [&](int slice) { work(slice, size * slice / slices, size * (slice + 1) / slices); });
}

} // namespace BatchSlices
