#pragma once

#include "core/index/IndexText.h"

#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <cstddef>
#include <shared_mutex>
#include <unordered_set>

// The texts that many entries of one load or rebuild hold alike (category,
// title, the folded names, a to-do's priority and due day), each made once
// while the entries are built on many threads: a text equal to one made
// before takes that one's block and makes none of its own. Without it every
// entry made its own copies, which the arrays let go of again when they
// filed it, and the blocks the arrays kept lay scattered among the freed
// ones, so that malloc could hand back hardly a page of them (about 20 MiB
// at 100,000 notes). The blocks made here lie in the builders' slabs. The
// pool is let go of once the entries are filed; the arrays share the texts
// from there.
class EntryTextPool
{
public:
    // The pooled text equal to text (text itself when it is empty, a packed
    // date or not UTF-16 that UTF-8 can hold). Safe on many threads at once.
    IndexText share(QStringView text);
    IndexText shareUtf8(QByteArrayView utf8);

    // How many texts are pooled.
    std::size_t size() const;

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(QByteArrayView bytes) const;
        std::size_t operator()(const IndexText& text) const { return (*this)(text.blockBytes()); }
    };
    struct Equal
    {
        using is_transparent = void;
        bool operator()(const IndexText& a, const IndexText& b) const { return a.blockBytes() == b.blockBytes(); }
        bool operator()(const IndexText& a, QByteArrayView b) const { return a.blockBytes() == b; }
        bool operator()(QByteArrayView a, const IndexText& b) const { return a == b.blockBytes(); }
    };
    // Parts by hash, each with a lock of its own: the lookups, most of them
    // of texts pooled before, read side by side.
    struct Part
    {
        mutable std::shared_mutex mutex;
        std::unordered_set<IndexText, Hash, Equal> texts;
    };
    static constexpr int kParts = 64;
    std::array<Part, kParts> m_parts;
};
