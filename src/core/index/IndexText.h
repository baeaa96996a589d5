#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <atomic>
#include <cstddef>
#include <cstdint>

class QDebug;

// A text of the loaded index in eight bytes, where a QString takes 24 and
// holds its text as UTF-16: a hundred thousand entries keep some twenty texts
// each. The text is UTF-8 in one immutable block that copies share, or, for
// the index's date stamps ("2022-09-25 08:12:48"), packed into the eight bytes
// themselves. It reads and compares like the QString it replaces; what it
// returns as a QString is made on each call, so a loop over every entry reads
// the bytes (utf8()) or compares in place instead.
class IndexText
{
public:
    IndexText() noexcept = default;
    IndexText(const QString& text) // NOLINT: stands where a QString stood
        : IndexText(QStringView(text))
    {
    }
    IndexText(QStringView text); // NOLINT
    IndexText(QLatin1StringView text); // NOLINT
    IndexText(const char* utf8) // NOLINT: as QString takes a literal
        : IndexText(fromUtf8(QByteArrayView(utf8)))
    {
    }
    static IndexText fromUtf8(QByteArrayView utf8);
    // A text that lives as long as the program and is shared without counting,
    // for the few values every entry holds alike ("true", "false"): equal
    // values give one block. It takes a lock, so keep it in a static.
    static IndexText lasting(QByteArrayView utf8);

    IndexText(const IndexText& other) noexcept
        : m_bits(other.m_bits)
    {
        retain();
    }
    IndexText(IndexText&& other) noexcept
        : m_bits(other.m_bits)
    {
        other.m_bits = 0;
    }
    IndexText& operator=(const IndexText& other) noexcept
    {
        IndexText(other).swap(*this);
        return *this;
    }
    IndexText& operator=(IndexText&& other) noexcept
    {
        IndexText(std::move(other)).swap(*this);
        return *this;
    }
    IndexText& operator=(const QString& text)
    {
        IndexText(text).swap(*this);
        return *this;
    }
    ~IndexText() { release(); }
    void swap(IndexText& other) noexcept { std::swap(m_bits, other.m_bits); }

    bool isEmpty() const { return m_bits == 0; }
    bool isNull() const { return m_bits == 0; }
    // Whether every byte is ASCII (a packed date always is): then the UTF-8
    // bytes are also the Latin-1 characters and the UTF-16 units, one each.
    bool isAscii() const { return !isBlock() || block()->ascii; }
    // Whether the text is a date stamp packed in place.
    bool isPackedDate() const { return (m_bits & kPacked) != 0; }
    // A packed date stamp as the number yyyyMMddHHmmss, which orders as the
    // text does; false for any other text (no other text has that shape).
    bool dateNumber(qint64* number) const;
    void clear() { IndexText().swap(*this); }

    QString toString() const;
    // The text into *out, reusing its room when it holds no other's: a loop
    // that needs a QString of every entry's text keeps one and allocates
    // only when a text outgrows it.
    void readInto(QString* out) const;
    operator QString() const { return toString(); } // NOLINT: read where a QString was read
    QByteArray toUtf8() const;

    // The UTF-8 bytes, which live as long as this text does; a packed text's
    // are written into the Utf8's own room, so keep the Utf8 while reading.
    class Utf8
    {
    public:
        QByteArrayView view() const
        {
            return m_data ? QByteArrayView(m_data, m_size)
                          : (m_owned.isEmpty() ? QByteArrayView(m_local, m_size) : QByteArrayView(m_owned));
        }
        operator QByteArrayView() const { return view(); } // NOLINT

    private:
        friend class IndexText;
        const char* m_data = nullptr;
        qsizetype m_size = 0;
        char m_local[24] = {};
        QByteArray m_owned; // a text that UTF-8 cannot hold exactly, converted
    };
    Utf8 utf8() const;
    // The bytes' address when they are in a block of their own (null when
    // empty or packed): the same for every copy, which tests of sharing
    // compare, and what a loop may prefetch.
    const char* constData() const { return isBlock() ? block()->data : nullptr; }
    // A block's UTF-8 bytes where they lie, with no Utf8 between, for a scan
    // over every entry. Empty for a packed date and for a text that UTF-8
    // cannot hold, whose bytes are not so kept: utf8() reads every text.
    QByteArrayView blockBytes() const
    {
        return isBlock() && !block()->wide ? QByteArrayView(block()->data, block()->size) : QByteArrayView();
    }
    // The heap block itself (null when empty or packed), for a count of the
    // room the texts take.
    const void* heapBlock() const { return isBlock() ? block() : nullptr; }
    // The bytes that block was asked for (0 without one).
    std::size_t heapBlockSize() const { return isBlock() ? offsetof(Block, data) + block()->size + 1 : 0; }
    // Copies of one text share one block; equal texts made apart do not.
    bool sharesWith(const IndexText& other) const { return m_bits == other.m_bits; }

    // -1, 0 or 1 as QString::compare gives them for the same texts.
    int compare(const IndexText& other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    int compare(QStringView other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    int compare(const QString& other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return compare(QStringView(other), cs);
    }
    int compare(QLatin1StringView other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    // Convenience where a QString's own call was used; each makes the QString.
    // An ASCII text is folded from its bytes, with no QString between.
    QString toCaseFolded() const;
    // Appends the text case-folded to *out, as toCaseFolded() gives it: a
    // loop that folds every entry's text keeps one QString for them all.
    void appendCaseFolded(QString* out) const;
    QString toLower() const { return isAscii() ? toCaseFolded() : toString().toLower(); }
    QString toUpper() const { return toString().toUpper(); }
    QString left(qsizetype n) const { return toString().left(n); }
    QString mid(qsizetype from, qsizetype n = -1) const { return toString().mid(from, n); }
    QString section(QChar sep, qsizetype start, qsizetype end = -1) const
    {
        return toString().section(sep, start, end);
    }
    bool startsWith(QStringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    bool startsWith(QLatin1StringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    bool endsWith(QStringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return toString().endsWith(text, cs);
    }
    bool contains(QStringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return toString().contains(text, cs);
    }
    bool contains(QChar c, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return toString().contains(c, cs); }
    // Length in UTF-16 units, as QString::size gives it.
    qsizetype size() const;
    qsizetype length() const { return size(); }

    friend bool operator==(const IndexText& a, const IndexText& b) { return a.equals(b); }
    friend bool operator!=(const IndexText& a, const IndexText& b) { return !a.equals(b); }
    friend bool operator==(const IndexText& a, const QString& b) { return a.compare(QStringView(b)) == 0; }
    friend bool operator!=(const IndexText& a, const QString& b) { return !(a == b); }
    friend bool operator==(const QString& a, const IndexText& b) { return b == a; }
    friend bool operator!=(const QString& a, const IndexText& b) { return !(b == a); }
    friend bool operator==(const IndexText& a, QLatin1StringView b) { return a.compare(b) == 0; }
    friend bool operator!=(const IndexText& a, QLatin1StringView b) { return !(a == b); }
    friend bool operator==(const IndexText& a, const char* b) { return a.utf8().view() == QByteArrayView(b); }
    friend bool operator!=(const IndexText& a, const char* b) { return !(a == b); }
    friend bool operator<(const IndexText& a, const IndexText& b) { return a.compare(b) < 0; }

private:
    // A block's text is NUL-terminated; count -1 marks a lasting block. Whether
    // the text is all ASCII is kept, so comparing it with a QString needs no
    // QString of its own. A text with a lone surrogate, which UTF-8 cannot
    // hold, keeps its UTF-16 units instead (wide), so it too comes back exactly.
    // A block made in an IndexSlabs scope lies in a slab (inSlab).
    struct Block
    {
        std::atomic<int> count;
        std::uint32_t size : 29; // bytes
        std::uint32_t ascii : 1;
        std::uint32_t wide : 1;
        std::uint32_t inSlab : 1;
        char data[1];
    };
    static constexpr std::uintptr_t kPacked = 1;

    bool isBlock() const { return m_bits != 0 && (m_bits & kPacked) == 0; }
    Block* block() const { return reinterpret_cast<Block*>(m_bits); }
    static Block* allocate(qsizetype size);
    void retain() const;
    void release();
    bool equals(const IndexText& other) const;
    static bool packDate(QStringView text, std::uintptr_t* bits);
    static bool packDate(QByteArrayView text, std::uintptr_t* bits);
    qsizetype unpackDate(char* out) const;

    std::uintptr_t m_bits = 0;
};

QDebug operator<<(QDebug debug, const IndexText& text);
size_t qHash(const IndexText& text, size_t seed = 0);
