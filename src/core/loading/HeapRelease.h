#pragma once

// The allocator's part in large loads. glibc keeps the memory a program frees
// for its next allocations, in one arena per thread that allocated; what lies
// free between blocks still in use is never handed back to the system by
// itself. A load builds an index of hundreds of megabytes on every core while
// it lets go of what it read, so without these the freed memory stays
// resident beside the index. Arenas are capped at two a core, more than a
// load makes (far fewer made the GUI thread wait for the loader's threads at
// every allocation): past that, threads of a later pool (a rebuild's readers)
// take up arenas that threads before them left, where each new arena would
// keep its own scattered pages resident for good.
namespace HeapRelease {

// How long a pool thread waits for work before it leaves, and how long
// after that the heap is given back again.
constexpr int kIdleThreadMs = 3000;
constexpr int kAfterLeaving = 500;

// Once, at the very start of the process, before any thread starts.
void configure();

// After a load or a rebuild has let go of what it read: the free pages of
// every arena handed back to the system, on a pool thread, at once and again
// once the idle pool threads have left; returns at once. Call it on a thread
// with an event loop.
void giveBackSoon();

// The same at once, on the calling thread: before a step that needs the
// room that the work before it freed (the old index's load after a failed
// rebuild), or between two steps of a long run that frees as it goes.
void giveBackNow();

} // namespace HeapRelease
