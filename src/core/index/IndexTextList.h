#pragma once

#include "core/index/IndexSlabs.h"
#include "core/index/IndexText.h"

#include <QDebug>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

// A list of the loaded index in eight bytes, where a QList takes 24 and its
// block a 16-byte header: a third of the notes keep six lists each for their
// to-dos. The items sit in one heap block behind an eight-byte count and
// room; a copy copies the items (they are built once and seldom copied, so
// nothing is shared or counted). A list of nothing but empty items (a note's
// to-dos without calendar links or due days) holds no block either: its eight
// bytes count them, until an item is written. The items are moved by their
// bytes when the block grows: they are numbers, flags or IndexTexts, whose
// eight bytes say all they are.
template <typename T> class IndexList
{
    static_assert(std::is_trivially_copyable_v<T> || std::is_same_v<T, IndexText>,
                  "the items must be movable by their bytes");
    static_assert(sizeof(T) <= sizeof(std::uintptr_t), "an empty item is all zero bytes, checked a word at a time");

public:
    using value_type = T;
    using size_type = qsizetype;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    IndexList() noexcept = default;
    IndexList(std::initializer_list<T> values)
    {
        reserve(qsizetype(values.size()));
        for (const T& value : values) {
            append(value);
        }
    }
    // Stands where a QList stood (a QStringList for a list of texts).
    template <typename U> IndexList(const QList<U>& values) // NOLINT
    {
        reserve(values.size());
        for (const U& value : values) {
            append(T(value));
        }
    }
    IndexList(const IndexList& other)
    {
        if (!other.header()) {
            m_bits = other.m_bits;
            return;
        }
        reserve(other.size());
        for (const T& value : other) {
            append(value);
        }
    }
    IndexList(IndexList&& other) noexcept
        : m_bits(std::exchange(other.m_bits, 0))
    {
    }
    IndexList& operator=(const IndexList& other)
    {
        if (this != &other) {
            IndexList(other).swap(*this);
        }
        return *this;
    }
    IndexList& operator=(IndexList&& other) noexcept
    {
        IndexList(std::move(other)).swap(*this);
        return *this;
    }
    ~IndexList() { clear(); }
    void swap(IndexList& other) noexcept { std::swap(m_bits, other.m_bits); }

    qsizetype size() const
    {
        if (const Header* h = header()) {
            return qsizetype(h->size);
        }
        return qsizetype((m_bits >> 1) & kCountMask);
    }
    qsizetype count() const { return size(); }
    qsizetype length() const { return size(); }
    bool isEmpty() const { return size() == 0; }

    const T* constData() const
    {
        if (header()) {
            return items();
        }
        return isEmpty() ? nullptr : empties();
    }
    const T* begin() const { return constData(); }
    const T* end() const { return constData() + size(); }
    const T* cbegin() const { return begin(); }
    const T* cend() const { return end(); }
    const T* constBegin() const { return begin(); }
    const T* constEnd() const { return end(); }
    // Writing gives the empty items a block of their own first.
    T* begin()
    {
        materialize();
        return header() ? items() : nullptr;
    }
    T* end() { return begin() + size(); }

    const T& at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < size());
        return constData()[i];
    }
    const T& operator[](qsizetype i) const { return at(i); }
    T& operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < size());
        return begin()[i];
    }
    const T& first() const { return at(0); }
    const T& last() const { return at(size() - 1); }
    T value(qsizetype i, const T& fallback = T()) const { return i >= 0 && i < size() ? at(i) : fallback; }

    template <typename U> qsizetype indexOf(const U& value, qsizetype from = 0) const
    {
        const T* const all = constData();
        for (qsizetype i = std::max<qsizetype>(0, from); i < size(); ++i) {
            if (all[i] == value) {
                return i;
            }
        }
        return -1;
    }
    template <typename U> bool contains(const U& value) const { return indexOf(value) >= 0; }

    void reserve(qsizetype room)
    {
        if (header()) {
            if (room > qsizetype(header()->capacity)) {
                grow(room);
            }
        } else if (room > size()) {
            m_bits = (m_bits & ((kCountMask << 1) | kCounted)) | (std::uintptr_t(room) << kRoomShift) | kCounted;
        }
    }
    void append(const T& value)
    {
        T kept(value); // value may be one of the items, which a growth moves
        append(std::move(kept));
    }
    void append(T&& value)
    {
        if (!header()) {
            if (isEmptyItem(value) && size() < kMaxCounted) {
                m_bits = (m_bits & (kRoomMask << kRoomShift)) | (std::uintptr_t(size() + 1) << 1) | kCounted;
                return;
            }
            materialize(1);
        }
        Header* h = header();
        if (h->size == h->capacity) {
            grow(std::max<qsizetype>(4, 2 * qsizetype(h->size)));
            h = header();
        }
        new (items() + h->size) T(std::move(value));
        ++h->size;
    }
    void push_back(const T& value) { append(value); }
    void clear()
    {
        if (Header* h = header()) {
            if constexpr (!std::is_trivially_destructible_v<T>) {
                for (quint32 i = 0; i < h->size; ++i) {
                    items()[i].~T();
                }
            }
            if (h->inSlab) {
                IndexSlabs::release(h);
            } else {
                std::free(h);
            }
        }
        m_bits = 0;
    }

    QList<T> toList() const { return QList<T>(begin(), end()); }

    // The heap block the items live in (null when it holds none), for a walk
    // of the index's memory.
    const void* heapBlock() const { return header(); }
    // The bytes that block was asked for (0 without one).
    std::size_t heapBlockSize() const { return header() ? kItemsAt + size_t(header()->capacity) * sizeof(T) : 0; }

    friend bool operator==(const IndexList& a, const IndexList& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    template <typename U> friend bool operator==(const IndexList& a, const QList<U>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.cbegin());
    }

private:
    // A block made in an IndexSlabs scope lies in a slab, and stays in one
    // when it grows.
    struct Header
    {
        quint32 size;
        quint32 capacity : 31;
        quint32 inSlab : 1;
    };
    static constexpr size_t kItemsAt = (sizeof(Header) + alignof(T) - 1) / alignof(T) * alignof(T);
    // Without a block: bit 0 set, the count of empty items above it and the
    // room asked for in the upper half.
    static constexpr std::uintptr_t kCounted = 1;
    static constexpr std::uintptr_t kCountMask = 0x7FFFFFFF;
    static constexpr int kRoomShift = 32;
    static constexpr std::uintptr_t kRoomMask = 0xFFFFFFFF;
    static constexpr qsizetype kMaxCounted = 64; // as many as empties() holds

    Header* header() const { return (m_bits & kCounted) ? nullptr : reinterpret_cast<Header*>(m_bits); }
    T* items() const { return reinterpret_cast<T*>(reinterpret_cast<char*>(header()) + kItemsAt); }
    qsizetype room() const { return qsizetype(m_bits >> kRoomShift); }
    static const T* empties()
    {
        static const T none[kMaxCounted] = {};
        return none;
    }
    static bool isEmptyItem(const T& value)
    {
        std::uintptr_t bytes = 0;
        std::memcpy(&bytes, static_cast<const void*>(&value), sizeof(T));
        return bytes == 0;
    }

    // A block for the counted empty items and at least extra more.
    void materialize(qsizetype extra = 0)
    {
        if (header()) {
            return;
        }
        const qsizetype count = size();
        const qsizetype wanted = std::max(room(), count + extra);
        m_bits = 0;
        if (wanted == 0) {
            return;
        }
        Header* h = grow(wanted);
        T* all = reinterpret_cast<T*>(reinterpret_cast<char*>(h) + kItemsAt);
        for (qsizetype i = 0; i < count; ++i) {
            new (all + i) T();
        }
        h->size = quint32(count);
    }
    Header* grow(qsizetype room)
    {
        if (room >= qsizetype(1) << 31) {
            throw std::bad_alloc(); // more than the header's room can say
        }
        Header* old = header();
        const bool inSlab = old ? bool(old->inSlab) : IndexSlabs::inScope();
        const size_t bytes = kItemsAt + size_t(room) * sizeof(T);
        Header* h = nullptr;
        if (inSlab) {
            h = static_cast<Header*>(IndexSlabs::allocate(bytes, std::max(alignof(T), alignof(Header))));
            if (old) {
                std::memcpy(static_cast<void*>(h), old, kItemsAt + size_t(old->size) * sizeof(T));
                IndexSlabs::release(old);
            }
        } else {
            void* bigger = std::realloc(old, bytes);
            if (!bigger) {
                throw std::bad_alloc();
            }
            h = static_cast<Header*>(bigger);
        }
        if (!old) {
            h->size = 0;
        }
        h->capacity = quint32(room);
        h->inSlab = inSlab ? 1 : 0;
        m_bits = reinterpret_cast<std::uintptr_t>(h);
        return h;
    }

    std::uintptr_t m_bits = 0; // a Header*, or the count of empty items
};

template <typename T> QDebug operator<<(QDebug debug, const IndexList<T>& list)
{
    return debug << list.toList();
}

// The index's lists of texts (a note's to-do texts, ids, priorities and due
// days), read as the QStringList they replace.
class IndexTextList : public IndexList<IndexText>
{
public:
    using IndexList::IndexList;
    IndexTextList() noexcept = default;

    QString join(QStringView separator) const;
    QString join(QChar separator) const { return join(QStringView(&separator, 1)); }
    QStringList toStringList() const { return QStringList(begin(), end()); }
};
