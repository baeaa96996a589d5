#include "core/index/IndexSlabs.h"

#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif

// Under AddressSanitizer every block is malloc's, so that its checks see each
// one (an overrun inside a slab would go unseen) and its leak count counts them.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLMAR_SLABS_ON_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMAR_SLABS_ON_MALLOC 1
#endif
#endif

namespace {

// A slab is one mapping this large, aligned to its size, so that a block's
// slab is its address with the low bits cleared; its head lies at its start.
// Its pages become resident only as the blocks reach them, so a thread's
// slab that is half filled costs half.
constexpr std::size_t kSlabSize = std::size_t(1) << 20;
constexpr std::size_t kHeadRoom = 16;
// Larger blocks get a mapping of their own, whose head lies in its first
// slab-sized part as a slab's does (a note text of a few hundred KB).
constexpr std::size_t kLargest = kSlabSize / 8;

// How many blocks of the slab live, plus kOpen while a thread still fills it:
// the thread counts what it hands out and settles the count when it moves
// on, so that handing out a block needs no atomic step.
constexpr std::int64_t kOpen = std::int64_t(1) << 40;

struct SlabHead
{
    std::atomic<std::int64_t> live;
    std::size_t mapped; // bytes
};
static_assert(sizeof(SlabHead) <= kHeadRoom);

std::atomic<std::size_t> s_mapped { 0 };

// Every mapping's head, for holds() and residentBytes(): a count of the
// slabs' room for the benchmarks and tests, never on the way of a block.
std::mutex s_headsMutex;
std::set<std::uintptr_t>& heads()
{
    static auto* const all = new std::set<std::uintptr_t>; // outlives every thread's last block
    return *all;
}

std::size_t pageSize()
{
#ifdef Q_OS_UNIX
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
#else
    return kSlabSize;
#endif
}

// bytes (a multiple of the page size) aligned to kSlabSize.
void* mapAligned(std::size_t bytes)
{
#ifdef Q_OS_UNIX
    const std::size_t span = bytes + kSlabSize;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kSlabSize - 1) & ~std::uintptr_t(kSlabSize - 1);
    if (aligned > start) {
        munmap(raw, aligned - start);
    }
    if (const std::uintptr_t end = start + span; end > aligned + bytes) {
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    }
    void* room = reinterpret_cast<void*>(aligned);
#else
    void* room = std::aligned_alloc(kSlabSize, (bytes + kSlabSize - 1) / kSlabSize * kSlabSize);
    if (!room) {
        throw std::bad_alloc();
    }
#endif
    s_mapped.fetch_add(bytes, std::memory_order_relaxed);
    const std::lock_guard lock(s_headsMutex);
    heads().insert(reinterpret_cast<std::uintptr_t>(room));
    return room;
}

void unmap(SlabHead* head) noexcept
{
    {
        const std::lock_guard lock(s_headsMutex);
        heads().erase(reinterpret_cast<std::uintptr_t>(head));
    }
    const std::size_t bytes = head->mapped;
    head->live.~atomic();
#ifdef Q_OS_UNIX
    munmap(head, bytes);
#else
    std::free(head);
#endif
    s_mapped.fetch_sub(bytes, std::memory_order_relaxed);
}

SlabHead* newHead(std::size_t bytes, std::int64_t live)
{
    auto* head = static_cast<SlabHead*>(mapAligned(bytes));
    new (&head->live) std::atomic<std::int64_t>(live);
    head->mapped = bytes;
    return head;
}

void settle(SlabHead* head, std::int64_t gone) noexcept
{
    if (head->live.fetch_sub(gone, std::memory_order_acq_rel) == gone) {
        unmap(head);
    }
}

[[maybe_unused]] char* alignUp(char* at, std::size_t align) // unused when every block is malloc's
{
    const auto bits = reinterpret_cast<std::uintptr_t>(at);
    return reinterpret_cast<char*>((bits + align - 1) & ~std::uintptr_t(align - 1));
}

// The slab this thread fills; let go of when the thread ends.
struct Filling
{
    SlabHead* head = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::int64_t made = 0;

    ~Filling() { close(); }
    void close() noexcept
    {
        if (!head) {
            return;
        }
#ifdef Q_OS_UNIX
        // The pages past the last block were never written: they go back
        // now rather than when the slab's last block does.
        const std::size_t page = pageSize();
        const std::size_t used = std::size_t(next - reinterpret_cast<char*>(head));
        if (const std::size_t keep = (used + page - 1) / page * page; keep < head->mapped) {
            const std::lock_guard lock(s_headsMutex); // residentBytes() reads the size
            munmap(reinterpret_cast<char*>(head) + keep, head->mapped - keep);
            s_mapped.fetch_sub(head->mapped - keep, std::memory_order_relaxed);
            head->mapped = keep;
        }
#endif
        settle(head, kOpen - made);
        head = nullptr;
    }
    void open()
    {
        head = newHead(kSlabSize, kOpen);
        next = reinterpret_cast<char*>(head) + kHeadRoom;
        end = reinterpret_cast<char*>(head) + kSlabSize;
        made = 0;
    }
};

thread_local Filling t_filling;
thread_local bool t_inScope = false;

} // namespace

bool IndexSlabs::inScope()
{
    return t_inScope;
}

bool IndexSlabs::enabled()
{
#ifdef QUILLMAR_SLABS_ON_MALLOC
    return false;
#else
    return true;
#endif
}

IndexSlabs::Scope::Scope(bool inSlabs)
    : m_before(t_inScope)
{
    t_inScope = inSlabs;
}

IndexSlabs::Scope::~Scope()
{
    t_inScope = m_before;
}

void* IndexSlabs::allocate(std::size_t size, std::size_t align)
{
    Q_ASSERT(size > 0 && align > 0 && align <= 16 && (align & (align - 1)) == 0);
#ifdef QUILLMAR_SLABS_ON_MALLOC
    void* room = std::malloc(size);
    if (!room) {
        throw std::bad_alloc();
    }
    return room;
#else
    if (size > kLargest) {
        const std::size_t page = pageSize();
        SlabHead* head = newHead((kHeadRoom + size + page - 1) / page * page, 1);
        return reinterpret_cast<char*>(head) + kHeadRoom;
    }
    Filling& filling = t_filling;
    char* at = filling.head ? alignUp(filling.next, align) : nullptr;
    if (!at || at > filling.end || size > std::size_t(filling.end - at)) {
        filling.close();
        filling.open();
        at = alignUp(filling.next, align);
    }
    filling.next = at + size;
    ++filling.made;
    return at;
#endif
}

void IndexSlabs::release(const void* block) noexcept
{
#ifdef QUILLMAR_SLABS_ON_MALLOC
    std::free(const_cast<void*>(block));
#else
    const auto bits = reinterpret_cast<std::uintptr_t>(block);
    settle(reinterpret_cast<SlabHead*>(bits & ~std::uintptr_t(kSlabSize - 1)), 1);
#endif
}

std::size_t IndexSlabs::mappedBytes()
{
    return s_mapped.load(std::memory_order_relaxed);
}

std::size_t IndexSlabs::residentBytes()
{
    std::size_t resident = 0;
#ifdef Q_OS_UNIX
    const std::size_t page = pageSize();
    const std::lock_guard lock(s_headsMutex);
    std::vector<unsigned char> pages;
    for (const std::uintptr_t start : heads()) {
        const std::size_t bytes = reinterpret_cast<const SlabHead*>(start)->mapped;
        pages.resize(bytes / page);
        if (mincore(reinterpret_cast<void*>(start), bytes, pages.data()) == 0) {
            for (const unsigned char one : pages) {
                resident += (one & 1) != 0 ? page : 0;
            }
        }
    }
#endif
    return resident;
}

bool IndexSlabs::holds(const void* block)
{
#ifdef QUILLMAR_SLABS_ON_MALLOC
    Q_UNUSED(block);
    return false;
#else
    const auto bits = reinterpret_cast<std::uintptr_t>(block);
    const std::lock_guard lock(s_headsMutex);
    return heads().count(bits & ~std::uintptr_t(kSlabSize - 1)) != 0;
#endif
}
