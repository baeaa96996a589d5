#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

// Room for the blocks that an index entry keeps as long as it lives (its
// entry and search record, its note text, display name, path and to-do
// lists): a hundred thousand notes keep some 800,000 of them. malloc gives
// each a header and rounds it to sixteen bytes (13 MiB at 100,000 notes),
// and lays them between the blocks that a load frees again, so that what it
// frees stays resident among them. Here the blocks lie back to back in large
// mappings of their own, each thread filling its own, and a mapping goes
// back to the system as soon as its last block is let go of: the index a
// rebuild replaces leaves whole. A block's room is not used again before
// that, so blocks that come and go (texts that end up shared, work buffers)
// stay with malloc.
//
// A block is placed here only while a Scope asks for it on the allocating
// thread; each kind of block records where it lies and gives it back here or
// to malloc. Blocks may be released on any thread.
namespace IndexSlabs {

// Whether this thread's new index blocks go into its slab.
bool inScope();
// Whether the slabs are slabs at all: under AddressSanitizer each of their
// blocks is malloc's, so that its checks see every one.
bool enabled();

// Sets for this thread, while it lives, whether new index blocks go into
// its slab (true) or to malloc; the setting before comes back after it.
class Scope
{
public:
    explicit Scope(bool inSlabs);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool m_before;
};

// size bytes (size > 0) aligned to align (a power of two, at most 16) in
// this thread's slab; a block too large for a slab gets a mapping of its
// own. Throws std::bad_alloc when the system gives no room.
void* allocate(std::size_t size, std::size_t align);
// A block allocate() handed out, on any thread.
void release(const void* block) noexcept;

// What the slabs take from the system now: the mappings in bytes (their
// pages count as resident only once written), and their resident pages.
std::size_t mappedBytes();
std::size_t residentBytes();
// Whether block lies in a slab (false for malloc's blocks), for a count of
// the index's room; it takes a lock.
bool holds(const void* block);

// An allocator for std::allocate_shared whose blocks lie in the slabs; it
// holds nothing, so the shared block is as large as std::make_shared's.
template <typename T> struct Allocator
{
    using value_type = T;
    Allocator() noexcept = default;
    template <typename U> Allocator(const Allocator<U>&) noexcept // NOLINT: rebinding, as std::allocator does
    {
    }
    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= 16, "a slab aligns to sixteen bytes at most");
        return static_cast<T*>(IndexSlabs::allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { IndexSlabs::release(block); }
    template <typename U> friend bool operator==(const Allocator&, const Allocator<U>&) { return true; }
};

// A new shared T, in the slabs within a scope, else from malloc.
template <typename T, typename... Args> std::shared_ptr<T> makeShared(Args&&... args)
{
    if (inScope()) {
        return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
    }
    return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace IndexSlabs
