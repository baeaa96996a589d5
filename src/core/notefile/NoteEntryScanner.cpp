/*
 * Reads the bytes of one stored note, either a bare entry or a whole file, into a NoteItem in a
 * single forward pass, and gives std::nullopt for any layout outside the plain one it knows.
 * scan() builds a Scanner whose run() checks the frame and calls readField() for each element;
 * that reads the start tag, looks the name up in a table, decodes the text into m_text and
 * converts it into a member, while to-dos and attachments have loops of their own. A read step
 * that returns false ends the whole scan, so m_at is not put back and no partial note gets out.
 * The text buffers are kept per thread: only one Scanner may work on a thread at a time, and
 * m_text must be used up before the next element is read.
 */
#include "core/notefile/NoteEntryScanner.h"

#include "core/text/ApostropheMarker.h"
#include "core/text/LeadingNumber.h"
#include "core/text/QuotedPrintable.h"
#include "core/text/ThreadRoom.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Picks the conversion readField() applies to an element's text. Several table rows can share one
// value and differ only in the member they fill.
enum class Field
{
    // No table row carries this value: a name missing from the table shows as a null result of
    // named().
    Unknown,
    QuotedText, // quoted-printable text
    Status,
    SaveCtr,
    Version,
    Encryption,
    Flag,
    EncryptionMethod,
    Path,
    RawText,
    ToDoItems,
    Attachments,
};

// One row of the table that ties an element name to its conversion and its target.
struct FieldName
{
    // Must be lower case, because sameNameAnyCase() lowers only the name from the file.
    std::string_view name; // lower case
    Field field;
    // Where the QuotedText and RawText conversions store their result, so it may not be null for
    // those two. indexKeeps() also compares it; a null member matches none of the left-out ones
    // and is therefore kept.
    QString NoteItem::*member;
};

// clang-format off
// In the order this program writes a note file, where named() looks first.
const FieldName kFieldNames[] = {
    {"category", Field::QuotedText, &NoteItem::Category},
    {"title", Field::QuotedText, &NoteItem::Title},
    {"flag", Field::Flag, nullptr},
    {"status", Field::Status, nullptr},
    {"displayname", Field::QuotedText, &NoteItem::DisplayName},
    {"encryption", Field::Encryption, nullptr},
    {"version", Field::Version, nullptr},
    {"attachments", Field::Attachments, nullptr},
    {"attachmentnames", Field::QuotedText, &NoteItem::AttachmentNames},
    {"kind", Field::RawText, &NoteItem::Kind},
    {"savectr", Field::SaveCtr, nullptr},
    {"path", Field::Path, &NoteItem::Path},
    {"encryption_method", Field::EncryptionMethod, &NoteItem::eMethod},
    {"filename", Field::QuotedText, &NoteItem::FileName},
    {"creationdatenum", Field::RawText, &NoteItem::CreationDateNum},
    {"displaycdate", Field::RawText, &NoteItem::DisplayCDate},
    {"moddatenum", Field::RawText, &NoteItem::ModDateNum},
    {"displaymdate", Field::RawText, &NoteItem::DisplayMDate},
    {"searchstring", Field::QuotedText, &NoteItem::SearchString},
    {"note", Field::QuotedText, &NoteItem::Note},
    {"keyword", Field::QuotedText, &NoteItem::Keyword},
    {"textstyledata", Field::QuotedText, &NoteItem::TextStyleData},
    {"textstyledata_os", Field::RawText, &NoteItem::TextStyleData_OS},
    {"stylestring", Field::RawText, &NoteItem::StyleString},
    {"todostate", Field::RawText, &NoteItem::ToDoState},
    {"todoitems", Field::ToDoItems, nullptr},
};
// clang-format on

enum class ToDoField
{
    Unknown,
    Status,
    Text,
    DueDate,
    CompDate,
    ICalUID,
    Priority,
    LastModDate,
};

// Has no member pointer as FieldName has: readToDos() chooses the target itself, since it depends
// on which to-do is current.
struct ToDoFieldName
{
    std::string_view name; // lower case
    ToDoField field;
};

// clang-format off
// In the order this program writes them.
const ToDoFieldName kToDoFieldNames[] = {
    {"todostatus", ToDoField::Status},
    {"todostring", ToDoField::Text},
    {"todopriority", ToDoField::Priority},
    {"tododuedate", ToDoField::DueDate},
    {"todocompdate", ToDoField::CompDate},
    {"todoicaluid", ToDoField::ICalUID},
    {"todolastmoddate", ToDoField::LastModDate},
};
// clang-format on

char asciiLower(char c)
{
    // Works on ASCII alone and ignores the locale: 'A' (65) becomes 97, and bytes of 0x80 or more
    // pass unchanged.
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// The second argument must already be lower case, or an upper-case letter in it would never match.
bool sameNameAnyCase(QByteArrayView name, std::string_view lower)
{
    const size_t length = lower.size();
    if (size_t(name.size()) != length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (asciiLower(name[qsizetype(i)]) != lower[i]) {
            return false;
        }
    }
    return true;
}

// The entry of the table named so, or null. The search starts after the
// entry found before (*next): fields mostly come in the same order in every
// file, so each is found at the first look.
template <typename Entry, std::size_t count>
const Entry* named(const Entry (&table)[count], QByteArrayView name, std::size_t* next)
{
    for (std::size_t looked = 0; looked < count; ++looked) {
        // The modulo wraps the search round, so a field out of order is still found, only later.
        // With 26 rows and *next at 26 after the last row, the first look is at row 0.
        const std::size_t i = (*next + looked) % count;
        if (sameNameAnyCase(name, table[i].name)) {
            *next = i + 1;
            return &table[i];
        }
    }
    // *next stays as it was, so an unknown element between two known ones does not spoil the guess
    // for the following field.
    return nullptr;
}

// Narrower than XML's own rule: no colon and nothing outside ASCII. A tag with such a name makes
// the scan give up.
bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Characters XML allows, less the two non-characters a reader may refuse.
bool isPlainXmlChar(char32_t c)
{
    if (c < 0x20) {
        // Tab, LF and CR are the only control characters XML 1.0 allows. CR matters here: it
        // passes when written as a reference, though readText() refuses it as a bare byte.
        return c == 0x9 || c == 0xA || c == 0xD;
    }
    // The gap from 0xD800 to 0xDFFF keeps surrogates out, and stopping at 0xFFFD leaves out 0xFFFE
    // and 0xFFFF.
    return (c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Expects a character isPlainXmlChar() has accepted; it checks nothing itself. For example 0xE9
// takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// Anything but "true" in some mix of cases counts as false, "1" included.
bool isTrue(QStringView text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Serves one scan: run() moves the note out at its end, so a second run() on the same object has
// nothing to work on.
class Scanner
{
public:
    // Borrows the bytes without copying them, so they must outlive the scan; the element names are
    // views into them too.
    Scanner(QByteArrayView bytes, const NoteEntryScanner::Options& options)
        : m_at(bytes.data())
        , m_end(bytes.data() + bytes.size())
        , m_options(options)
    {
    }

    // A copy would share the m_text buffer through its reference and overwrite the text of the
    // first scanner.
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;
    // Rooms that a huge field grew are not kept for the next file.
    ~Scanner()
    {
        letGoOfHugeRoom(m_text);
        letGoOfHugeRoom(decodedRoom());
        letGoOfHugeRoom(wideRoom());
    }

    // A whole file: the declaration, the "Quillmar" root and its one
    // "Quillmo", as the writer lays them out, blanks between them.
    std::optional<NoteItem> run()
    {
        if (m_options.wholeFile) {
            // The match is byte for byte, so another encoding, other quotes or a byte order mark
            // before the declaration end the scan here. Everything after may then be read as
            // UTF-8.
            if (!skipLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) {
                return std::nullopt;
            }
            skipBlanks();
            if (!skipLiteral("<Quillmar>")) {
                return std::nullopt;
            }
            skipBlanks();
        }
        if (!skipLiteral("<Quillmo>")) {
            return std::nullopt;
        }
        while (true) {
            // Blanks are skipped only between elements; readText() keeps those inside an element
            // as part of its text.
            skipBlanks();
            if (atLiteral("</Quillmo>")) {
                // Ten is the length of "</Quillmo>", which atLiteral() has just matched.
                m_at += 10;
                break;
            }
            if (!readField()) {
                return std::nullopt;
            }
        }
        if (m_options.wholeFile) {
            skipBlanks();
            if (!skipLiteral("</Quillmar>")) {
                return std::nullopt;
            }
            skipBlanks();
        }
        // Nothing may follow. A bare entry has to end exactly at its end tag, as trailing blanks
        // are skipped only for a whole file.
        if (m_at != m_end) {
            return std::nullopt;
        }
        // Comes after the last field, so that the entities are decoded once, over the completed
        // note.
        finish();
        // The explicit move is needed because m_item is a member, which a plain return would copy.
        return std::move(m_item);
    }

private:
    bool atLiteral(const char* literal) const
    {
        const size_t length = std::strlen(literal);
        // The length is compared first, so memcmp never reads past m_end.
        return size_t(m_end - m_at) >= length && std::memcmp(m_at, literal, length) == 0;
    }

    bool skipLiteral(const char* literal)
    {
        if (!atLiteral(literal)) {
            return false;
        }
        m_at += std::strlen(literal);
        return true;
    }

    // A bare CR would be turned into LF by an XML reader: that is left to it.
    void skipBlanks()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\t')) {
            ++m_at;
        }
    }

    // "<name>" or "<name/>", without attributes. selfClosing tells which.
    bool readStartTag(QByteArrayView* name, bool* selfClosing)
    {
        if (m_at >= m_end || *m_at != '<') {
            return false;
        }
        const char* const from = ++m_at;
        // This also turns away end tags, comments, CDATA sections and processing instructions,
        // whose second character is '/', '!' or '?'.
        if (m_at >= m_end || !isNameStart(*m_at)) {
            return false;
        }
        while (m_at < m_end && isNameChar(*m_at)) {
            ++m_at;
        }
        *name = QByteArrayView(from, m_at - from);
        if (m_at < m_end && *m_at == '>') {
            ++m_at;
            *selfClosing = false;
            return true;
        }
        if (m_end - m_at >= 2 && m_at[0] == '/' && m_at[1] == '>') {
            m_at += 2;
            *selfClosing = true;
            return true;
        }
        // A blank after the name lands here as well, so both "<note a=\"1\">" and "<note >" are
        // refused.
        return false;
    }

    // The name must repeat the start tag's bytes exactly, as XML is case-sensitive, although the
    // table lookup ignores case: "<Title>" closed by "</title>" fails. The 3 stands for "</" and
    // ">", so "title" needs 5 + 3 = 8 bytes.
    bool readEndTag(QByteArrayView name)
    {
        if (m_end - m_at < name.size() + 3 || m_at[0] != '<' || m_at[1] != '/'
            || std::memcmp(m_at + 2, name.data(), size_t(name.size())) != 0 || m_at[name.size() + 2] != '>') {
            return false;
        }
        m_at += name.size() + 3;
        return true;
    }

    // Whether none of the eight bytes is a control byte, a byte of 0x80 or
    // more, "<", "&" or ">": the run a text's characters mostly come in.
    static bool plainEight(const char* at)
    {
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 highs = 0x8080808080808080ULL;
        quint64 x = 0;
        // memcpy loads eight bytes from any alignment. Byte order does not matter, since the
        // answer is only whether some byte is special, not which.
        std::memcpy(&x, at, sizeof x);
        // The usual test for a zero byte in a word: 0x00 - 1 borrows and sets the top bit, which
        // ~v lets through. XOR with a repeated character turns each match into zero, so the same
        // test finds '<', '&' and '>'.
        const auto hasZero = [](quint64 v) { return (v - ones) & ~v & highs; };
        // 0x0A - 0x20 gives 0xEA with the top bit set, while 0x41 - 0x20 gives 0x21 without it. A
        // borrow can mark a neighbour wrongly, but only next to a byte that is really below 0x20,
        // so the yes or no for the eight stays right.
        const quint64 below = (x - ones * 0x20) & ~x & highs; // a byte under 0x20 (when none is 0x80 or more)
        return ((x & highs) | below | hasZero(x ^ (ones * '<')) | hasZero(x ^ (ones * '&')) | hasZero(x ^ (ones * '>')))
            == 0;
    }

    // Where the run of plain bytes (as plainEight has them) starting at at ends.
    static const char* plainRunEnd(const char* at, const char* end)
    {
#ifdef __SSE2__
        // Sixteen at a time: as signed bytes, a control byte and a byte of
        // 0x80 or more are both below a blank.
        const __m128i blank = _mm_set1_epi8(0x20);
        // '<', '&' and '>' lie above a blank, so the signed comparison misses them and each needs
        // a test for equality.
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i amp = _mm_set1_epi8('&');
        const __m128i gt = _mm_set1_epi8('>');
        while (end - at >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(x, blank), _mm_cmpeq_epi8(x, lt)),
                                                 _mm_or_si128(_mm_cmpeq_epi8(x, amp), _mm_cmpeq_epi8(x, gt)));
            // The mask has one bit per byte, lowest address first, so the count of trailing zeros
            // is the offset of the first special byte: mask 0b1000 gives at + 3.
            if (const auto found = unsigned(_mm_movemask_epi8(special))) {
                return at + std::countr_zero(found);
            }
            at += 16;
        }
#endif
        // Takes what is left below sixteen bytes, or the whole run where SSE2 is not there. When a
        // block holds a special byte, the loop below finds its exact place.
        while (end - at >= 8 && plainEight(at)) {
            at += 8;
        }
        while (at < end && static_cast<unsigned char>(*at) >= 0x20 && *at != '<' && *at != '&' && *at != '>'
               && static_cast<unsigned char>(*at) < 0x80) {
            ++at;
        }
        return at;
    }

    // The source must not lie in m_text, since the resize may move that buffer. Callers pass
    // pointers into the input.
    void appendToText(const char* from, qsizetype size)
    {
        const qsizetype at = m_text.size();
        m_text.resize(at + size);
        std::memcpy(m_text.data() + at, from, size_t(size));
    }

    // The element's text up to its end tag, decoded into m_text (when keep;
    // otherwise only read through). False on anything a plain text element
    // does not hold.
    bool readText(QByteArrayView name, bool keep = true)
    {
        // Resizing to zero keeps the allocated block for the next field.
        m_text.resize(0);
        while (true) {
            const char* run = m_at;
            m_at = plainRunEnd(m_at, m_end);
            if (keep && m_at > run) {
                // Without keep, only these plain runs are left out; the branches below still
                // append their characters. m_text then holds scraps, and the caller must not use
                // it.
                appendToText(run, m_at - run);
            }
            // The input ended before the end tag, so the element is cut short.
            if (m_at >= m_end) {
                return false;
            }
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '<') {
                // A '<' can only open this element's own end tag here. A nested element fails,
                // also inside a field whose name is unknown.
                return readEndTag(name);
            }
            if (c == '&') {
                if (!readReference()) {
                    return false;
                }
                continue;
            }
            if (c == '>') {
                // "]]>" may not stand in text; a start tag stands before any text.
                if (m_at[-1] == ']' && m_at[-2] == ']') {
                    // The look back is at the input and not at m_text, so "]]&gt;" is accepted
                    // while a literal "]]>" is not.
                    return false;
                }
                m_text.append('>');
                ++m_at;
                continue;
            }
            if (c == '\t' || c == '\n') {
                m_text.append(char(c));
                ++m_at;
                continue;
            }
            if (c >= 0x80) {
                if (!copyUtf8Sequence()) {
                    return false;
                }
                continue;
            }
            return false; // CR or another control byte
        }
    }

    bool readReference()
    {
        // The carriage return of every quoted-printable soft break.
        if (m_end - m_at >= 5 && std::memcmp(m_at, "&#13;", 5) == 0) {
            m_text.append('\r');
            m_at += 5;
            return true;
        }
        const char* const semicolon
            = static_cast<const char*>(std::memchr(m_at, ';', std::min<size_t>(m_end - m_at, 12)));
        if (!semicolon) {
            return false;
        }
        const QByteArrayView body(m_at + 1, semicolon - m_at - 1);
        m_at = semicolon + 1;
        if (body == "lt") {
            m_text.append('<');
        } else if (body == "gt") {
            m_text.append('>');
        } else if (body == "amp") {
            m_text.append('&');
        } else if (body == "quot") {
            m_text.append('"');
        } else if (body == "apos") {
            m_text.append('\'');
        } else if (body.size() >= 2 && body[0] == '#') {
            // Only a small 'x' marks hexadecimal, as in XML. With "&#X41;" the 'X' is taken for a
            // decimal digit and refused below.
            const bool hex = body[1] == 'x';
            const QByteArrayView digits = body.sliced(hex ? 2 : 1);
            // Eight digits cannot overflow 32 bits: the largest values are 0xFFFFFFFF and
            // 99999999. "&#x;" is refused for having none.
            if (digits.isEmpty() || digits.size() > 8) {
                return false;
            }
            char32_t value = 0;
            for (const char d : digits) {
                int v = -1;
                if (d >= '0' && d <= '9') {
                    v = d - '0';
                } else if (hex && d >= 'a' && d <= 'f') {
                    v = d - 'a' + 10;
                } else if (hex && d >= 'A' && d <= 'F') {
                    v = d - 'A' + 10;
                }
                if (v < 0) {
                    return false;
                }
                // "&#x41;" runs 4, then 4 * 16 + 1 = 65, which is 'A'; "&#65;" reaches the same
                // value in tens.
                value = value * (hex ? 16 : 10) + char32_t(v);
            }
            if (!isPlainXmlChar(value)) {
                return false;
            }
            appendUtf8(m_text, value);
        } else {
            return false;
        }
        return true;
    }

    // One well-formed UTF-8 sequence of a character XML allows, copied.
    bool copyUtf8Sequence()
    {
        const auto* p = reinterpret_cast<const unsigned char*>(m_at);
        const auto* const end = reinterpret_cast<const unsigned char*>(m_end);
        char32_t c = 0;
        int more = 0;
        // Lead bytes outside these three ranges are refused: 0x80 to 0xBF only continue a
        // sequence, 0xC0 and 0xC1 could only start overlong forms, and from 0xF5 on the value
        // would pass 0x10FFFF.
        if (p[0] >= 0xC2 && p[0] <= 0xDF) {
            c = p[0] & 0x1F;
            more = 1;
        } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
            c = p[0] & 0x0F;
            more = 2;
        } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
            c = p[0] & 0x07;
            more = 3;
        } else {
            return false;
        }
        // The sequence needs more + 1 bytes, so with exactly more bytes left it is cut off.
        if (end - p <= more) {
            return false;
        }
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (p[i] & 0x3F);
        }
        // The smallest value that needs this length, which catches overlong forms: E0 80 80
        // decodes to 0, below 0x800. Surrogates such as ED A0 80 (0xD800), and values above
        // 0x10FFFF, fall to isPlainXmlChar().
        const char32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
        if (c < least || !isPlainXmlChar(c)) {
            return false;
        }
        appendToText(m_at, more + 1);
        m_at += more + 1;
        return true;
    }

    QString rawText() const
    {
        return QString::fromUtf8(m_text);
    }

    // The text, for a field read as a number or a flag: a view of a room
    // kept per thread, with no QString of its own.
    QStringView textView() const
    {
        // The view returned lies in this shared buffer, so it holds only until the next textView()
        // on the thread. Use it at once and do not store it.
        QString& room = wideRoom();
        room.resize(m_text.size());
        char16_t* out = reinterpret_cast<char16_t*>(room.data());
        // as_const keeps the loop from detaching m_text: it is a reference, so the const of the
        // method does not reach what it refers to.
        for (const char c : std::as_const(m_text)) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                // A byte above ASCII cannot simply be widened, so the whole text is converted anew
                // and the half-filled buffer is replaced.
                room = rawText();
                return room;
            }
            *out++ = char16_t(c);
        }
        return room;
    }

    // A raw text, given as one of the values many notes hold alike when it
    // is one: those are shared, with no block of their own.
    QString commonOrRawText() const
    {
        static const QString common[] = {
            QStringLiteral("Quillmar"), QStringLiteral("0"),      QStringLiteral("1"),    QStringLiteral("2"),
            QStringLiteral("Low"),      QStringLiteral("Medium"), QStringLiteral("High"), QStringLiteral("-"),
        };
        for (const QString& one : common) {
            // Sizes are compared first, which settles most long texts without looking at a
            // character.
            if (m_text.size() == one.size() && QLatin1StringView(m_text) == one) {
                return one;
            }
        }
        return rawText();
    }

    QString quotedText() const
    {
        // In quoted-printable every escape and soft break starts with '=', so a text without one
        // needs no decoding pass.
        if (!m_text.contains('=')) {
            return QString::fromUtf8(m_text);
        }
        QByteArray& decoded = decodedRoom();
        QuotedPrintable::decodeInto(m_text, &decoded);
        return QString::fromUtf8(decoded);
    }

    // An element's text, or an empty one for "<name/>".
    bool readElementText(QByteArrayView name, bool selfClosing, bool keep = true)
    {
        if (selfClosing) {
            m_text.resize(0);
            return true;
        }
        return readText(name, keep);
    }

    // Reads one child of the entry and stores it. A simple field that occurs twice keeps the later
    // value, as each conversion overwrites its member.
    bool readField()
    {
        QByteArrayView name;
        bool selfClosing = false;
        if (!readStartTag(&name, &selfClosing)) {
            return false;
        }
        const FieldName* const known = named(kFieldNames, name, &m_nextField);
        if (known && known->field == Field::Attachments) {
            // When attachments are not wanted, meeting the element fails the whole scan rather
            // than dropping them, so the caller never gets a note that silently lacks them.
            return m_options.attachments && readAttachments(name, selfClosing);
        }
        if (known && known->field == Field::ToDoItems) {
            return selfClosing || readToDos(name);
        }
        // A field the index leaves out is still read through, so that the
        // file is as plain as the parser would find it, but not decoded.
        const bool keep = known && (m_options.fields != NoteFileParser::Fields::IndexOnly || indexKeeps(*known));
        if (!readElementText(name, selfClosing, keep)) {
            return false;
        }
        if (!keep) {
            return true;
        }
        const bool has = !m_text.isEmpty();
        NoteItem& n = m_item;
        switch (known->field) {
        case Field::QuotedText:
            n.*(known->member) = quotedText();
            break;
        case Field::RawText:
            n.*(known->member) = commonOrRawText();
            break;
        case Field::Path:
            n.Path = NoteFileParser::normalizeStoredPath(ApostropheMarker::plain(rawText()));
            break;
        case Field::Status:
            // An empty status element means 2. When the element is missing altogether, the
            // NoteItem keeps the value it was built with.
            n.Status = has ? leadingSignedNumber(textView()) : 2;
            break;
        case Field::SaveCtr:
            n.SaveCtr = leadingSignedNumber(textView());
            break;
        case Field::Version:
            n.Version = NoteItem::versionFromText(textView());
            break;
        case Field::Encryption:
            // An empty element leaves the flag as it stood instead of turning it to false.
            if (has) {
                n.Encryption = isTrue(textView());
            }
            break;
        case Field::Flag:
            if (has) {
                n.Flag = isTrue(textView());
            }
            break;
        case Field::EncryptionMethod:
            if (has) {
                n.eMethod = rawText();
            }
            // Runs even for an empty element, so that once the element has occurred the method is
            // never empty.
            if (n.eMethod.isEmpty()) {
                n.eMethod = QStringLiteral("1");
            }
            break;
        // Not reached: lists have returned above and no row has Unknown. The cases are named so
        // that the switch covers every value without a default, which lets a compiler warn when a
        // new one is added.
        case Field::Unknown:
        case Field::ToDoItems:
        case Field::Attachments:
            break;
        }
        return true;
    }

    // The list is flat: each status element opens a to-do, and the fields after it belong to that
    // one until the next status. Status, text, status, text thus gives two to-dos with one text
    // each.
    bool readToDos(QByteArrayView listName)
    {
        QList<ToDoObject> toDos;
        bool anyChild = false;
        while (true) {
            skipBlanks();
            // The bound makes sure two bytes can be looked at. At the end of the input this is
            // skipped and readStartTag() fails instead.
            if (m_at < m_end - 1 && m_at[0] == '<' && m_at[1] == '/') {
                if (!readEndTag(listName)) {
                    return false;
                }
                break;
            }
            QByteArrayView name;
            bool selfClosing = false;
            if (!readStartTag(&name, &selfClosing) || !readElementText(name, selfClosing)) {
                return false;
            }
            anyChild = true;
            const bool has = !m_text.isEmpty();
            const ToDoFieldName* const toDoField = named(kToDoFieldNames, name, &m_nextToDoField);
            const ToDoField field = toDoField ? toDoField->field : ToDoField::Unknown;
            if (field == ToDoField::Status) {
                ToDoObject toDo;
                // Exactly "1" sets it; any other text, an empty one included, leaves it false.
                toDo.status = m_text == "1";
                toDos.append(toDo);
                continue;
            }
            if (field == ToDoField::Unknown) {
                // An unknown child is passed over without starting a to-do, but it has already set
                // anyChild.
                continue;
            }
            // A to-do whose status element is missing still counts, as open.
            if (toDos.isEmpty()) {
                toDos.append(ToDoObject());
            }
            // The reference is taken anew for each child, because an append may move the list's
            // storage.
            ToDoObject& current = toDos.last();
            switch (field) {
            case ToDoField::Priority:
                current.priority = has ? commonOrRawText() : QStringLiteral("0");
                break;
            case ToDoField::LastModDate:
                if (has) {
                    current.lastModDate = LeadingNumber::decimal(textView(), LeadingNumber::Signed);
                }
                break;
            case ToDoField::Text:
                if (has) {
                    current.todoText = rawText();
                }
                break;
            case ToDoField::DueDate:
                if (has) {
                    current.dueDate = rawText();
                }
                break;
            case ToDoField::CompDate:
                if (has) {
                    current.completedDate = rawText();
                }
                break;
            case ToDoField::ICalUID:
                if (has) {
                    current.iCalUID = rawText();
                }
                break;
            case ToDoField::Status:
            case ToDoField::Unknown:
                break;
            }
        }
        // A list with no children at all does not replace to-dos read earlier. One with only
        // unknown children does, with an empty list.
        if (anyChild) {
            m_item.ToDos = std::move(toDos);
        }
        return true;
    }

    // Compares members and not names, so the four large text and style fields are left out
    // whatever the element is called in the table.
    static bool indexKeeps(const FieldName& known)
    {
        return known.member != &NoteItem::Note && known.member != &NoteItem::TextStyleData
            && known.member != &NoteItem::TextStyleData_OS && known.member != &NoteItem::StyleString;
    }

    // Paths, kinds and flags in runs; every "Attachments" element adds to
    // the same lists, and a run without a path belongs to no attachment.
    bool readAttachments(QByteArrayView listName, bool selfClosing)
    {
        while (!selfClosing) {
            skipBlanks();
            if (m_at < m_end - 1 && m_at[0] == '<' && m_at[1] == '/') {
                if (!readEndTag(listName)) {
                    return false;
                }
                break;
            }
            QByteArrayView name;
            bool childClosing = false;
            if (!readStartTag(&name, &childClosing) || !readElementText(name, childClosing)) {
                return false;
            }
            if (sameNameAnyCase(name, "attpath")) {
                if (m_text.isEmpty()) {
                    // The kinds and flags that follow are now ignored until a path that is not
                    // empty comes: path, kind, empty path, kind stores only the first kind.
                    m_currentAttachment = -1;
                    continue;
                }
                // The three lists grow together, so one index fits all of them; kind and flag
                // start with defaults because their elements may be missing.
                m_paths.append(NoteFileParser::normalizeStoredPath(rawText()));
                m_kinds.append(QStringLiteral("0"));
                m_flags.append(QString());
                m_currentAttachment = m_paths.size() - 1;
            } else if (sameNameAnyCase(name, "attpathkind")) {
                if (m_currentAttachment >= 0) {
                    m_kinds[m_currentAttachment] = m_text.isEmpty() ? QStringLiteral("0") : rawText();
                }
            } else if (sameNameAnyCase(name, "attflag")) {
                if (m_currentAttachment >= 0) {
                    m_flags[m_currentAttachment] = rawText();
                }
            }
        }
        // Copied and not moved, since another element of this kind may follow and add to the same
        // lists.
        m_item.AttachmentPaths = m_paths;
        m_item.AttachmentPathKinds = m_kinds;
        m_item.AttachmentFlags = m_flags;
        return true;
    }

    void finish()
    {
        NoteFileParser::decodeEntities(m_item, m_options.rule);
    }

    // Moves only forward and never beyond m_end; each reader checks how many bytes are left before
    // it looks at one.
    const char* m_at;
    const char* const m_end;
    NoteEntryScanner::Options m_options;
    NoteItem m_item;
    // Three parallel lists of equal length, one place per attachment.
    QStringList m_paths;
    QStringList m_kinds;
    QStringList m_flags;
    // Index of the attachment that kinds and flags go to, or -1 for none. It is not reset between
    // attachment elements.
    qsizetype m_currentAttachment = -1;
    std::size_t m_nextField = 0; // where the next field's name is looked for first
    // Starts the lookup of to-do fields where the last one left off, and wraps to the status row
    // when the next to-do begins.
    std::size_t m_nextToDoField = 0;
    QByteArray& m_text = textRoom();

    // One field's decoded text, kept per thread so that no note or entry allocates it.
    static QByteArray& textRoom()
    {
        return threadRoom<struct FieldText, QByteArray>();
    }
    // The same for a quoted-printable text decoded, and a number's text as UTF-16.
    static QByteArray& decodedRoom()
    {
        return threadRoom<struct DecodedText, QByteArray>();
    }
    static QString& wideRoom()
    {
        return threadRoom<struct WideText, QString>();
    }
};

} // namespace

std::optional<NoteItem> NoteEntryScanner::scan(QByteArrayView bytes, const Options& options)
{
    return Scanner(bytes, options).run();
}
