#pragma once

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
// nothing is shared or counted), and an empty list holds no block at all.
// The items are moved by their bytes when the block grows: they are numbers,
// flags or IndexTexts, whose eight bytes say all they are.
template <typename T> class IndexList
{
    static_assert(std::is_trivially_copyable_v<T> || std::is_same_v<T, IndexText>,
                  "the items must be movable by their bytes");

public:
    using value_type = T;
    using size_type = qsizetype;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    IndexList() noexcept = default;
    IndexList(std::initializer_list<T> values) { assign(values.begin(), qsizetype(values.size())); }
    // Stands where a QList stood (a QStringList for a list of texts).
    template <typename U> IndexList(const QList<U>& values) // NOLINT
    {
        reserve(values.size());
        for (const U& value : values) {
            append(T(value));
        }
    }
    IndexList(const IndexList& other) { assign(other.constData(), other.size()); }
    IndexList(IndexList&& other) noexcept
        : m_block(std::exchange(other.m_block, nullptr))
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
    void swap(IndexList& other) noexcept { std::swap(m_block, other.m_block); }

    qsizetype size() const { return m_block ? qsizetype(m_block->size) : 0; }
    qsizetype count() const { return size(); }
    qsizetype length() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    qsizetype capacity() const { return m_block ? qsizetype(m_block->capacity) : 0; }

    const T* constData() const { return m_block ? items() : nullptr; }
    const T* begin() const { return constData(); }
    const T* end() const { return constData() + size(); }
    const T* cbegin() const { return begin(); }
    const T* cend() const { return end(); }
    const T* constBegin() const { return begin(); }
    const T* constEnd() const { return end(); }
    T* begin() { return m_block ? items() : nullptr; }
    T* end() { return begin() + size(); }

    const T& at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < size());
        return items()[i];
    }
    const T& operator[](qsizetype i) const { return at(i); }
    T& operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < size());
        return items()[i];
    }
    const T& first() const { return at(0); }
    const T& last() const { return at(size() - 1); }
    T value(qsizetype i, const T& fallback = T()) const { return i >= 0 && i < size() ? items()[i] : fallback; }

    template <typename U> qsizetype indexOf(const U& value, qsizetype from = 0) const
    {
        for (qsizetype i = std::max<qsizetype>(0, from); i < size(); ++i) {
            if (items()[i] == value) {
                return i;
            }
        }
        return -1;
    }
    template <typename U> bool contains(const U& value) const { return indexOf(value) >= 0; }

    void reserve(qsizetype room)
    {
        if (room > capacity()) {
            grow(room);
        }
    }
    void append(const T& value)
    {
        if (size() == capacity()) {
            T kept(value); // value may be one of the items, which the growth moves
            grow(std::max<qsizetype>(4, 2 * size()));
            new (items() + m_block->size) T(std::move(kept));
        } else {
            new (items() + m_block->size) T(value);
        }
        ++m_block->size;
    }
    void append(T&& value)
    {
        if (size() == capacity()) {
            T kept(std::move(value));
            grow(std::max<qsizetype>(4, 2 * size()));
            new (items() + m_block->size) T(std::move(kept));
        } else {
            new (items() + m_block->size) T(std::move(value));
        }
        ++m_block->size;
    }
    void push_back(const T& value) { append(value); }
    void clear()
    {
        if (!m_block) {
            return;
        }
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (qsizetype i = 0; i < size(); ++i) {
                items()[i].~T();
            }
        }
        std::free(m_block);
        m_block = nullptr;
    }

    QList<T> toList() const { return QList<T>(begin(), end()); }

    // The heap block the items live in (null when empty), for a walk of the
    // index's memory.
    const void* heapBlock() const { return m_block; }

    friend bool operator==(const IndexList& a, const IndexList& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    template <typename U> friend bool operator==(const IndexList& a, const QList<U>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.cbegin());
    }

private:
    struct Header
    {
        quint32 size;
        quint32 capacity;
    };
    static constexpr size_t kItemsAt = (sizeof(Header) + alignof(T) - 1) / alignof(T) * alignof(T);

    T* items() const { return reinterpret_cast<T*>(reinterpret_cast<char*>(m_block) + kItemsAt); }

    void grow(qsizetype room)
    {
        void* bigger = std::realloc(m_block, kItemsAt + size_t(room) * sizeof(T));
        if (!bigger) {
            throw std::bad_alloc();
        }
        const bool fresh = !m_block;
        m_block = static_cast<Header*>(bigger);
        if (fresh) {
            m_block->size = 0;
        }
        m_block->capacity = quint32(room);
    }
    void assign(const T* values, qsizetype count)
    {
        if (count == 0) {
            return;
        }
        grow(count);
        for (qsizetype i = 0; i < count; ++i) {
            new (items() + i) T(values[i]);
        }
        m_block->size = quint32(count);
    }

    Header* m_block = nullptr;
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
