#pragma once

#include <functional>

// Runs numbered blocks of work on the calling thread and on whichever of the
// pool's threads wake in time, each block exactly once, and returns when all
// are done.
namespace ParallelBlocks {

void run(int blocks, const std::function<void(int)>& block);

} // namespace ParallelBlocks
