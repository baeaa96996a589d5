/*
 * Keeps a text in one word: zero when empty, a date stamp packed into the bits themselves, or else
 * the address of a counted block of ASCII, UTF-8 or raw UTF-16 units. Building tries these forms
 * in that order. Copies share a block through retain() and release(), and a negative count marks a
 * block that is never freed. Readers mostly go through utf8(), which lends the block's bytes or
 * unpacks the date into its own buffer, so its result must stay alive while a view of it is in
 * use.
 */
#include "core/index/IndexText.h"

#include "core/index/IndexSlabs.h"

#include <QDebug>
#include <QHash>
#include <QMutex>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// "yyyy-MM-dd HH:mm:ss": where its fourteen digits stand and what stands
// between them. Only this exact form is packed, so unpacking gives the text
// back byte for byte.
constexpr int kDateLength = 19;
constexpr int kDigits[] = { 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18 };
// A '0' stands for any digit; every other character must match exactly.
constexpr char kDateForm[] = "0000-00-00 00:00:00";

// Digit k goes to the bits under 64 - 4k, the first digit highest, so that
// two packed dates order as their texts do.
constexpr int shiftOf(int k)
{
    return 60 - 4 * k;
}

template <typename Char> bool packDigits(const Char* text, std::uintptr_t* bits)
{
    static_assert(sizeof(std::uintptr_t) == 8, "packed dates need 64 bits");
    // Bit 0 marks a packed date. The digits fill bits 8 to 63 and so never touch it, and a block's
    // address has it clear through alignment. "2024-01-31 09:05:00" becomes 0x2024013109050001.
    std::uintptr_t packed = 1;
    int k = 0;
    for (int i = 0; i < kDateLength; ++i) {
        const auto c = text[i];
        if (kDateForm[i] != '0') {
            if (c != Char(kDateForm[i])) {
                return false;
            }
            continue;
        }
        // Only the form counts, not the calendar: month 99 packs too, and unpacks to the same
        // text.
        if (c < Char('0') || c > Char('9')) {
            return false;
        }
        packed |= std::uintptr_t(c - Char('0')) << shiftOf(k++);
    }
    *bits = packed;
    return true;
}

bool allAscii(const char* bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Brings a comparison result down to -1, 0 or 1, so that callers may negate it.
int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

// Gives a block with a count of one, owned by the caller, who still has to fill data and set ascii
// or wide. The size is in bytes, whatever the form, and excludes the closing zero.
IndexText::Block* IndexText::allocate(qsizetype size)
{
    if (size >= qsizetype(1) << 29) {
        throw std::bad_alloc(); // more than a block's size can say
    }
    const std::size_t bytes = offsetof(Block, data) + size_t(size) + 1;
    const bool inSlab = IndexSlabs::inScope();
    void* room = inSlab ? IndexSlabs::allocate(bytes, alignof(Block)) : std::malloc(bytes);
    // Only malloc reports failure by null; the slabs throw by themselves.
    if (!room) {
        throw std::bad_alloc();
    }
    auto* block = static_cast<Block*>(room);
    new (&block->count) std::atomic<int>(1);
    block->size = std::uint32_t(size);
    block->ascii = 0;
    block->wide = 0;
    // Recorded in the block because the last release may come when the scope is over, or on
    // another thread.
    block->inSlab = inSlab ? 1 : 0;
    block->data[size] = '\0';
    return block;
}

bool IndexText::packDate(QStringView text, std::uintptr_t* bits)
{
    // The length is tested first, since packDigits() reads nineteen characters without looking for
    // an end. bits is written only on success.
    return text.size() == kDateLength && packDigits(text.utf16(), bits);
}

bool IndexText::packDate(QByteArrayView text, std::uintptr_t* bits)
{
    return text.size() == kDateLength && packDigits(text.data(), bits);
}

// Writes nineteen characters and no closing zero, so out needs room for that many.
qsizetype IndexText::unpackDate(char* out) const
{
    int k = 0;
    for (int i = 0; i < kDateLength; ++i) {
        out[i] = kDateForm[i] == '0' ? char('0' + ((m_bits >> shiftOf(k++)) & 0xF)) : kDateForm[i];
    }
    return kDateLength;
}

IndexText::IndexText(QStringView text)
{
    if (text.isEmpty() || packDate(text, &m_bits)) {
        return;
    }
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && units[i] < 0x80) {
        ++i;
    }
    if (i == size) { // the usual case: narrowed in place, no UTF-8 encoder
        Block* b = allocate(size);
        for (qsizetype j = 0; j < size; ++j) {
            b->data[j] = char(units[j]);
        }
        b->ascii = 1;
        m_bits = reinterpret_cast<std::uintptr_t>(b);
        return;
    }
    // An unpaired surrogate has no UTF-8 form and would be lost in conversion, so such text keeps
    // its UTF-16 units as they are, two bytes each.
    if (!text.isValidUtf16()) {
        Block* b = allocate(size * qsizetype(sizeof(char16_t)));
        std::memcpy(b->data, units, size_t(size) * sizeof(char16_t));
        b->wide = 1;
        m_bits = reinterpret_cast<std::uintptr_t>(b);
        return;
    }
    *this = fromUtf8(text.toUtf8());
}

IndexText::IndexText(QLatin1StringView text)
    : IndexText(QString(text))
{
}

IndexText IndexText::fromUtf8(QByteArrayView utf8)
{
    IndexText made;
    if (utf8.isEmpty() || packDate(utf8, &made.m_bits)) {
        return made;
    }
    Block* b = allocate(utf8.size());
    std::memcpy(b->data, utf8.data(), size_t(utf8.size()));
    b->ascii = allAscii(b->data, utf8.size()) ? 1 : 0;
    made.m_bits = reinterpret_cast<std::uintptr_t>(b);
    return made;
}

IndexText IndexText::lasting(QByteArrayView utf8)
{
    // One block for each value, kept here for the program's life (so it stays
    // reachable, not leaked).
    static QMutex guard;
    static auto* const held = new QHash<QByteArray, std::uintptr_t>; // never destroyed, like its blocks
    const QMutexLocker lock(&guard);
    // A copy of its own, as the key outlives the caller's bytes.
    const QByteArray key = utf8.toByteArray();
    IndexText made;
    if (const auto found = held->constFind(key); found != held->cend()) {
        made.m_bits = *found;
        return made;
    }
    {
        const IndexSlabs::Scope onHeap(false); // never let go of, so never in a slab
        made = fromUtf8(utf8);
    }
    // An empty text or a date has no block and needs no mark. For a block, -1 makes retain() and
    // release() leave the count alone, so the bits can be handed out again and again without
    // counting.
    if (made.isBlock()) {
        made.block()->count.store(-1, std::memory_order_relaxed);
    }
    held->insert(key, made.m_bits);
    return made;
}

void IndexText::retain() const
{
    // Relaxed order is enough here: the caller already holds a reference, so the block cannot go
    // away meanwhile.
    if (isBlock() && block()->count.load(std::memory_order_relaxed) >= 0) {
        block()->count.fetch_add(1, std::memory_order_relaxed);
    }
}

void IndexText::release()
{
    if (!isBlock() || block()->count.load(std::memory_order_relaxed) < 0) {
        return;
    }
    // fetch_sub gives the count before the step: 2 means another holder remains, 1 means this was
    // the last. The acquire and release order lets the freeing thread see all that the other
    // holders did with the block.
    if (block()->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Read before the block is given back, as it decides which allocator takes it.
        const bool inSlab = block()->inSlab;
        block()->count.~atomic();
        if (inSlab) {
            IndexSlabs::release(block());
        } else {
            std::free(block());
        }
    }
    m_bits = 0;
}

IndexText::Utf8 IndexText::utf8() const
{
    Utf8 bytes;
    if (isBlock() && block()->wide) {
        bytes.m_owned = toString().toUtf8();
    } else if (isBlock()) {
        // Borrowed, not copied: the bytes last only as long as the block does.
        bytes.m_data = block()->data;
        bytes.m_size = block()->size;
    } else if (m_bits != 0) {
        bytes.m_size = unpackDate(bytes.m_local);
    }
    return bytes;
}

QString IndexText::toString() const
{
    if (m_bits == 0) {
        return QString();
    }
    // This must come before the call to utf8(), which calls back here for a wide block and would
    // never return. The size is in bytes, hence the division.
    if (isBlock() && block()->wide) {
        return QString(reinterpret_cast<const QChar*>(block()->data), qsizetype(block()->size / sizeof(char16_t)));
    }
    const Utf8 bytes = utf8();
    const QByteArrayView view = bytes.view();
    if (!isBlock() || block()->ascii) {
        return QString::fromLatin1(view.data(), view.size());
    }
    return QString::fromUtf8(view);
}

// Reads the fourteen digits as one decimal number, so "2024-01-31 09:05:00" gives 20240131090500.
// For any other text number stays untouched.
bool IndexText::dateNumber(qint64* number) const
{
    if (!isPackedDate()) {
        return false;
    }
    qint64 value = 0;
    for (int k = 0; k < 14; ++k) {
        value = value * 10 + qint64((m_bits >> shiftOf(k)) & 0xF);
    }
    *number = value;
    return true;
}

QString IndexText::toCaseFolded() const
{
    QString folded;
    appendCaseFolded(&folded);
    return folded;
}

void IndexText::appendCaseFolded(QString* out) const
{
    if (!isAscii()) {
        out->append(toString().toCaseFolded());
        return;
    }
    const Utf8 bytes = utf8();
    const QByteArrayView view = bytes.view();
    // The old length is kept so that the folded text lands behind what out already holds. The
    // pointer is taken after the resize, which may move the buffer.
    const qsizetype at = out->size();
    out->resize(at + view.size());
    char16_t* units = reinterpret_cast<char16_t*>(out->data()) + at;
    for (const char c : view) {
        *units++ = char16_t(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
}

bool IndexText::startsWith(QStringView text, Qt::CaseSensitivity cs) const
{
    // ASCII bytes are also Latin-1, so the test runs on them directly and no QString is built.
    if (isAscii()) {
        const Utf8 bytes = utf8();
        return QLatin1StringView(bytes.view().data(), bytes.view().size()).startsWith(text, cs);
    }
    return toString().startsWith(text, cs);
}

bool IndexText::startsWith(QLatin1StringView text, Qt::CaseSensitivity cs) const
{
    if (isAscii()) {
        const Utf8 bytes = utf8();
        return QLatin1StringView(bytes.view().data(), bytes.view().size()).startsWith(text, cs);
    }
    return toString().startsWith(text, cs);
}

qsizetype IndexText::size() const
{
    if (m_bits == 0) {
        return 0;
    }
    if (isPackedDate()) {
        return kDateLength;
    }
    if (block()->ascii) {
        return block()->size;
    }
    if (block()->wide) {
        return block()->size / qsizetype(sizeof(char16_t));
    }
    // UTF-16 units of UTF-8: one per lead byte, two for a four-byte one.
    qsizetype units = 0;
    // A continuation byte adds nothing. A two-byte character such as C3 A9 gives 1, and the four
    // bytes F0 9F 98 80 give 1 + 1 = 2, a surrogate pair.
    for (std::uint32_t i = 0; i < block()->size; ++i) {
        const auto byte = static_cast<unsigned char>(block()->data[i]);
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units;
}

void IndexText::readInto(QString* out) const
{
    // An unshared buffer is written over in place, which spares an allocation when one string
    // reads many texts. A shared one would have to be copied first, so out is replaced instead.
    if (!isAscii() || !out->isDetached()) {
        *out = toString();
        return;
    }
    const Utf8 bytes = utf8();
    const QByteArrayView view = bytes.view();
    out->resize(view.size());
    char16_t* units = reinterpret_cast<char16_t*>(out->data());
    for (const char c : view) {
        *units++ = char16_t(static_cast<unsigned char>(c));
    }
}

QByteArray IndexText::toUtf8() const
{
    const Utf8 bytes = utf8();
    return bytes.view().toByteArray();
}

bool IndexText::equals(const IndexText& other) const
{
    // Equal bits mean both empty, the same date or the same shared block, so no bytes need
    // reading.
    if (m_bits == other.m_bits) {
        return true;
    }
    // A date stamp is always packed, so a packed text never equals a block's.
    if (!isBlock() || !other.isBlock()) {
        return false;
    }
    return block()->size == other.block()->size && std::memcmp(block()->data, other.block()->data, block()->size) == 0;
}

int IndexText::compare(QStringView other, Qt::CaseSensitivity cs) const
{
    if (m_bits == 0) {
        return other.isEmpty() ? 0 : -1;
    }
    if (!isBlock() || block()->ascii) {
        const Utf8 bytes = utf8();
        const QLatin1StringView mine(bytes.view().data(), bytes.view().size());
        // The comparison is asked from the other text's side, so its sign is turned round.
        return -sign(other.compare(mine, cs));
    }
    return sign(toString().compare(other, cs));
}

int IndexText::compare(QLatin1StringView other, Qt::CaseSensitivity cs) const
{
    if (!isBlock() || block()->ascii) {
        const Utf8 bytes = utf8();
        const QLatin1StringView mine(bytes.view().data(), bytes.view().size());
        return sign(mine.compare(other, cs));
    }
    return sign(toString().compare(other, cs));
}

int IndexText::compare(const IndexText& other, Qt::CaseSensitivity cs) const
{
    if (m_bits == other.m_bits) {
        return 0;
    }
    if (isPackedDate() && other.isPackedDate()) { // the packing keeps the order
        return m_bits < other.m_bits ? -1 : 1;
    }
    // Empty texts and dates have no block and count as ASCII.
    const bool mineAscii = !isBlock() || block()->ascii;
    const bool theirsAscii = !other.isBlock() || other.block()->ascii;
    if (mineAscii && theirsAscii) {
        const Utf8 a = utf8();
        const Utf8 b = other.utf8();
        return sign(QLatin1StringView(a.view().data(), a.view().size())
                        .compare(QLatin1StringView(b.view().data(), b.view().size()), cs));
    }
    // Decoded to UTF-16 because UTF-8 bytes order differently: a character above U+FFFF sorts
    // after U+FF01 by bytes, but before it by UTF-16 units.
    return sign(toString().compare(other.toString(), cs));
}

QDebug operator<<(QDebug debug, const IndexText& text)
{
    return debug << text.toString();
}

// Hashes the UTF-8 bytes rather than the word, so equal texts in separate blocks get the same
// hash.
size_t qHash(const IndexText& text, size_t seed)
{
    const IndexText::Utf8 bytes = text.utf8();
    return qHash(bytes.view(), seed);
}
