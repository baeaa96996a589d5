#include "core/indexfile/IndexFileWriter.h"

#include "core/files/HomeFile.h"

#include "core/app/BuildInfo.h"
#include "core/text/TextConversions.h"
#include "core/indexfile/IndexFileLayout.h"
#include "core/indexfile/IndexFileCheck.h"
#include "core/model/NoteItem.h"
#include "core/storage/NoteStore.h"
#include "core/text/ApostropheMarker.h"
#include "core/text/AsciiUnits.h"
#include "core/text/DisplayNameText.h"
#include "core/text/QuotedPrintable.h"
#include "core/text/ThreadRoom.h"
#include "core/text/XmlTextElement.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QXmlStreamWriter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <array>
#include <cstring>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(IndexFileWriter)
};

const QString kRoot = QStringLiteral("QuillmarIndex");

void textElement(QXmlStreamWriter& xml, const QString& name, const QString& text)
{
    writeXmlTextElement(xml, name, text);
}

QString flagText(bool value)
{
    return BooleanToString(value);
}

QString saveFailedMessage(const QString& path, const QString& detail)
{
    return Messages::tr("Couldn't save to index.  Copy the note and past it into a new note.  'UpdateIndex' tried "
                        "to save this note but after the write command this path can't be found: %1\n%2")
        .arg(path, detail);
}

// Whether writeXmlTextElement would put the text out unchanged but for the
// references appendXmlElementText writes too: nothing to clean, no pair.
// (A carriage return, which every quoted-printable soft break holds, goes
// as "&#13;" either way.)
bool plainXmlText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 ? (u != u'\t' && u != u'\n' && u != u'\r') : (u >= 0xD800 && (u < 0xE000 || u > 0xFFFD))) {
            return false;
        }
    }
    return true;
}

// Writes at out the reference appendXmlElementText puts for an ASCII
// character, or the character, and gives the end.
char* escapedAscii(char* out, char c)
{
    const auto put = [out](const char* reference, int length) {
        std::memcpy(out, reference, size_t(length));
        return out + length;
    };
    switch (c) {
    case '&':
        return put("&amp;", 5);
    case '<':
        return put("&lt;", 4);
    case '>':
        return put("&gt;", 4);
    case '"':
        return put("&quot;", 6);
    case '\r':
        return put("&#13;", 5);
    default:
        *out = c;
        return out + 1;
    }
}

// The longest a character's reference is.
constexpr qsizetype kLongestReference = 6;

// The bytes that quoted-printable leaves as they are (but a blank at the very
// end) and that need no reference in XML text.
constexpr auto kUnchanged = [] {
    std::array<bool, 256> unchanged {};
    for (int c = 32; c < 127; ++c) {
        unchanged[size_t(c)] = !QuotedPrintable::needsEscape(static_cast<unsigned char>(c), false) && c != '&'
            && c != '<' && c != '>' && c != '"';
    }
    return unchanged;
}();

// Where the run of bytes that kUnchanged has from from on ends, at limit at
// the latest; end is where the bytes end.
const char* unchangedRunEnd(const char* from, const char* limit, const char* end)
{
#ifdef __SSE2__
    // Sixteen at a time while they lie inside the bytes: as signed bytes, a
    // control byte and a byte of 0x80 or more are both below a blank.
    const __m128i blank = _mm_set1_epi8(0x20);
    const __m128i special[] = { _mm_set1_epi8(0x7F), _mm_set1_epi8('='), _mm_set1_epi8('&'),
                                _mm_set1_epi8('<'),  _mm_set1_epi8('>'), _mm_set1_epi8('"') };
    while (from < limit && end - from >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        __m128i changed = _mm_cmplt_epi8(x, blank);
        for (const __m128i& one : special) {
            changed = _mm_or_si128(changed, _mm_cmpeq_epi8(x, one));
        }
        if (const auto found = unsigned(_mm_movemask_epi8(changed))) {
            return std::min(limit, from + std::countr_zero(found));
        }
        from += 16;
    }
    from = std::min(from, limit);
#endif
    while (from < limit && kUnchanged[static_cast<unsigned char>(*from)]) {
        ++from;
    }
    return from;
}

// An entry written directly as UTF-8, byte for byte as the stream writer
// indents and escapes it, for the rebuild's hundred thousand entries. Any
// text that the stream writer would clean or split makes it give up (ok()
// turns false).
class DirectEntry
{
public:
    DirectEntry() = default;
    DirectEntry(const DirectEntry&) = delete;
    DirectEntry& operator=(const DirectEntry&) = delete;
    // Rooms that a huge note grew are not kept for the next entry.
    ~DirectEntry()
    {
        letGoOfHugeRoom(m_bytes);
        letGoOfHugeRoom(utf8Room());
    }

    void element(QLatin1String name, QStringView text, int depth = 2)
    {
        if (!m_ok) {
            return;
        }
        startTag(name, depth);
        // Without surrogates (plainXmlText), a unit is at most three bytes.
        char* out = room(text.size() * kLongestReference);
        const auto* in = reinterpret_cast<const char16_t*>(text.utf16());
        const char16_t* const end = in + text.size();
#ifdef __SSE2__
        // Eight units at a time while they are ASCII that needs no reference.
        const __m128i blank = _mm_set1_epi16(0x20);
        const __m128i del = _mm_set1_epi16(0x7F);
        const __m128i special[]
            = { _mm_set1_epi16('&'), _mm_set1_epi16('<'), _mm_set1_epi16('>'), _mm_set1_epi16('"') };
        while (end - in >= 8) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            __m128i referenced = _mm_or_si128(_mm_cmplt_epi16(x, blank), _mm_cmpgt_epi16(x, del));
            for (const __m128i& one : special) {
                referenced = _mm_or_si128(referenced, _mm_cmpeq_epi16(x, one));
            }
            if (_mm_movemask_epi8(referenced) != 0) {
                break;
            }
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(x, x));
            in += 8;
            out += 8;
        }
#endif
        // What was passed above is plain; an entry that gives up is not kept.
        if (!plainXmlText(QStringView(in, end))) {
            m_ok = false;
            return;
        }
        for (; in < end; ++in) {
            const char16_t u = *in;
            if (u < 0x80) {
                out = escapedAscii(out, char(u));
            } else if (u < 0x800) {
                *out++ = char(0xC0 | (u >> 6));
                *out++ = char(0x80 | (u & 0x3F));
            } else {
                *out++ = char(0xE0 | (u >> 12));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            }
        }
        filledTo(out);
        endTag(name);
    }
    // The text quoted-printable encoded (QuotedPrintable::encode) and written
    // as XML text in the same pass: ASCII, always plain. Runs of bytes that
    // neither changes are copied whole, as far as the line has room.
    void encodedElement(QLatin1String name, const QString& text)
    {
        using QuotedPrintable::kMaxLine;
        if (!m_ok) {
            return;
        }
        startTag(name, 2);
        if (!text.isEmpty()) {
            static constexpr char hex[] = "0123456789ABCDEF";
            const QByteArrayView utf8 = utf8Of(text);
            const char* in = utf8.data();
            const qsizetype size = utf8.size();
            // A byte gives at most three characters, a character at most a
            // reference; a soft break ("=&#13;\n") comes after 72 or more.
            char* out = room(size * (kLongestReference + 1) + kLongestReference + 2);
            int line = 0;
            for (qsizetype i = 0; i < size;) {
                // The last byte has a rule of its own.
                const qsizetype runEnd = std::min(size - 1, i + (kMaxLine - 1 - line));
                const qsizetype end = unchangedRunEnd(in + i, in + std::max(i, runEnd), in + size) - in;
                if (end > i) {
                    std::memcpy(out, in + i, size_t(end - i));
                    out += end - i;
                    line += int(end - i);
                    i = end;
                    continue;
                }
                const auto c = static_cast<unsigned char>(in[i]);
                const bool last = i + 1 == size;
                const bool escape = QuotedPrintable::needsEscape(c, last);
                const int width = escape ? 3 : 1;
                // Room for the "=" of a soft break unless this is the last byte.
                if (line + width > (last ? kMaxLine : kMaxLine - 1)) {
                    out = put(out, QLatin1String("=&#13;\n"));
                    line = 0;
                }
                if (escape) {
                    *out++ = '=';
                    *out++ = hex[c >> 4];
                    *out++ = hex[c & 0x0F];
                } else {
                    out = escapedAscii(out, char(c));
                }
                line += width;
                ++i;
            }
            filledTo(out);
        }
        endTag(name);
    }
    // A whole number as QString::number writes it.
    void number(QLatin1String name, qint64 value, int depth = 2)
    {
        char16_t digits[24];
        char16_t* const end = digits + std::size(digits);
        char16_t* first = end;
        quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
        do {
            *--first = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) {
            *--first = u'-';
        }
        element(name, QStringView(first, end), depth);
    }
    // A to-do's date stamp as QString::number(value, 'g', 17) writes it:
    // a whole number of fewer digits than that is written as it stands.
    void stamp(QLatin1String name, double value, int depth)
    {
        if (value >= 0 && value < 1e15 && value == std::floor(value) && !std::signbit(value)) {
            number(name, qint64(value), depth);
        } else {
            element(name, QString::number(value, 'g', 17), depth);
        }
    }
    void tag(QLatin1String tag, int depth)
    {
        newLine(depth);
        put(room(tag.size()), tag);
    }
    bool ok() const
    {
        return m_ok;
    }
    // A block exactly as long as the entry: a rebuild keeps a hundred
    // thousand of them until the file is written.
    QByteArray bytes() const
    {
        return QByteArray(m_bytes.constData(), m_size);
    }

private:
    // Room for most bytes at the end, written through the pointer given;
    // filledTo then cuts the bytes where the writing stopped.
    char* room(qsizetype most)
    {
        // The block only grows: the entry's bytes are its first m_size.
        const qsizetype at = m_size;
        if (at + most > m_bytes.size()) {
            m_bytes.resize(std::max(at + most, 2 * m_bytes.size()));
        }
        m_size = at + most;
        return m_bytes.data() + at;
    }
    void filledTo(const char* end)
    {
        m_size = end - m_bytes.constData();
    }
    char* put(char* out, QLatin1String text)
    {
        std::memcpy(out, text.data(), size_t(text.size()));
        return out + text.size();
    }
    void newLine(int depth)
    {
        char* out = room(1 + 4 * depth);
        *out++ = '\n';
        std::memset(out, ' ', size_t(4 * depth));
    }
    void startTag(QLatin1String name, int depth)
    {
        newLine(depth);
        char* out = room(name.size() + 2);
        *out++ = '<';
        out = put(out, name);
        *out = '>';
    }
    void endTag(QLatin1String name)
    {
        char* out = room(name.size() + 3);
        *out++ = '<';
        *out++ = '/';
        out = put(out, name);
        *out = '>';
    }

    // The entry as it grows, kept per thread so that no entry grows its own block.
    static QByteArray& entryRoom()
    {
        return threadRoom<struct EntryBytes, QByteArray>();
    }

    // The text as UTF-8, as QString::toUtf8 gives it, in a room kept per
    // thread: a text holding a lone surrogate, which toUtf8 replaces, is
    // converted by it.
    static QByteArray& utf8Room()
    {
        return threadRoom<struct Utf8Text, QByteArray>();
    }
    static QByteArrayView utf8Of(const QString& text)
    {
        QByteArray& room = utf8Room();
        // A unit takes at most three bytes; a pair takes four for two.
        room.resize(text.size() * 3);
        char* out = room.data();
        const auto* in = reinterpret_cast<const char16_t*>(text.utf16());
        const char16_t* const end = in + text.size();
        while (in < end) {
#ifdef __SSE2__
            // Sixteen ASCII units at a time, narrowed.
            __m128i low;
            __m128i high;
            while (end - in >= 16 && AsciiUnits::loadSixteen(in, &low, &high)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
                in += 16;
                out += 16;
            }
#endif
            // Sixteen units one by one before the next try.
            const char16_t* const stretchEnd = in + std::min<qsizetype>(16, end - in);
            while (in < stretchEnd) {
                const char16_t u = *in++;
                if (u < 0x80) {
                    *out++ = char(u);
                } else if (u < 0x800) {
                    *out++ = char(0xC0 | (u >> 6));
                    *out++ = char(0x80 | (u & 0x3F));
                } else if (!QChar::isSurrogate(u)) {
                    *out++ = char(0xE0 | (u >> 12));
                    *out++ = char(0x80 | ((u >> 6) & 0x3F));
                    *out++ = char(0x80 | (u & 0x3F));
                } else if (QChar::isHighSurrogate(u) && in < end && QChar::isLowSurrogate(*in)) {
                    const char32_t c = QChar::surrogateToUcs4(u, *in++);
                    *out++ = char(0xF0 | (c >> 18));
                    *out++ = char(0x80 | ((c >> 12) & 0x3F));
                    *out++ = char(0x80 | ((c >> 6) & 0x3F));
                    *out++ = char(0x80 | (c & 0x3F));
                } else {
                    room = text.toUtf8();
                    return room;
                }
            }
        }
        room.truncate(out - room.constData());
        return room;
    }

    QByteArray& m_bytes = entryRoom();
    qsizetype m_size = 0;
    bool m_ok = true;
};

} // namespace

QString IndexFileWriter::currentVersion()
{
    return QString::number(QUILLMAR_VERSION_MAJOR) + QString::number(QUILLMAR_VERSION_MINOR)
        + QString::number(QUILLMAR_VERSION_PATCH);
}

QString IndexFileWriter::escapePath(const QString& path)
{
    return ApostropheMarker::marked(path);
}

void IndexFileWriter::writeEntry(QXmlStreamWriter& xml, const NoteItem& note)
{
    using QuotedPrintable::encodeText;
    const QString displayName = DisplayNameText::flattened(note.DisplayName);
    xml.writeStartElement(QStringLiteral("Quillmo"));
    textElement(xml, QStringLiteral("Category"), encodeText(note.Category));
    textElement(xml, QStringLiteral("Title"), encodeText(note.Title));
    textElement(xml, QStringLiteral("Flag"), flagText(note.Flag));
    textElement(xml, QStringLiteral("Status"), QString::number(note.Status));
    textElement(xml, QStringLiteral("CreationDateNum"), note.CreationDateNum);
    textElement(xml, QStringLiteral("DisplayCDate"), note.DisplayCDate);
    textElement(xml, QStringLiteral("ModDateNum"), note.ModDateNum);
    textElement(xml, QStringLiteral("DisplayMDate"), note.DisplayMDate);
    textElement(xml, QStringLiteral("SaveCtr"), QString::number(note.SaveCtr));
    textElement(xml, QStringLiteral("DisplayName"), encodeText(displayName));
    textElement(xml, QStringLiteral("Encryption"), flagText(note.Encryption));
    textElement(xml, QStringLiteral("Path"), escapePath(note.Path));
    textElement(xml, QStringLiteral("Encryption_Method"), note.eMethod);
    textElement(xml, QStringLiteral("SearchString"), encodeText(note.SearchString));
    textElement(xml, QStringLiteral("Keyword"), encodeText(note.Keyword));
    textElement(xml, QStringLiteral("AttachmentNames"), encodeText(note.AttachmentNames));
    if (!note.ToDos.isEmpty()) {
        xml.writeStartElement(QStringLiteral("ToDoItems"));
        for (const ToDoObject& toDo : note.ToDos) {
            textElement(xml, QStringLiteral("ToDoStatus"), toDo.status ? QStringLiteral("1") : QStringLiteral("0"));
            textElement(xml, QStringLiteral("ToDoString"), toDo.todoText);
            textElement(xml, QStringLiteral("ToDoPriority"), toDo.priority);
            textElement(xml, QStringLiteral("ToDoDueDate"), toDo.dueDate);
            if (!toDo.iCalUID.isEmpty()) {
                textElement(xml, QStringLiteral("ToDoICalUID"), toDo.iCalUID);
            }
            textElement(xml, QStringLiteral("ToDoLastModDate"), QString::number(toDo.lastModDate, 'g', 17));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

QByteArray IndexFileWriter::document(const QList<NoteItem>& notes, const QString& lastRebuild)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("lastrebuild"), lastRebuild);
    for (const NoteItem& note : notes) {
        writeEntry(xml, note);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QString IndexFileWriter::chunk(const NoteItem& note)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    writeEntry(xml, note);
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

QByteArray IndexFileWriter::entryBytes(const NoteItem& note)
{
    DirectEntry direct;
    direct.tag(QLatin1String("<Quillmo>"), 1);
    direct.encodedElement(QLatin1String("Category"), note.Category);
    direct.encodedElement(QLatin1String("Title"), note.Title);
    direct.element(QLatin1String("Flag"), flagText(note.Flag));
    direct.number(QLatin1String("Status"), note.Status);
    direct.element(QLatin1String("CreationDateNum"), note.CreationDateNum);
    direct.element(QLatin1String("DisplayCDate"), note.DisplayCDate);
    direct.element(QLatin1String("ModDateNum"), note.ModDateNum);
    direct.element(QLatin1String("DisplayMDate"), note.DisplayMDate);
    direct.number(QLatin1String("SaveCtr"), note.SaveCtr);
    direct.encodedElement(QLatin1String("DisplayName"), DisplayNameText::flattened(note.DisplayName));
    direct.element(QLatin1String("Encryption"), flagText(note.Encryption));
    direct.element(QLatin1String("Path"), escapePath(note.Path));
    direct.element(QLatin1String("Encryption_Method"), note.eMethod);
    direct.encodedElement(QLatin1String("SearchString"), note.SearchString);
    direct.encodedElement(QLatin1String("Keyword"), note.Keyword);
    direct.encodedElement(QLatin1String("AttachmentNames"), note.AttachmentNames);
    if (!note.ToDos.isEmpty()) {
        direct.tag(QLatin1String("<ToDoItems>"), 2);
        for (const ToDoObject& toDo : note.ToDos) {
            direct.element(QLatin1String("ToDoStatus"), toDo.status ? u"1" : u"0", 3);
            direct.element(QLatin1String("ToDoString"), toDo.todoText, 3);
            direct.element(QLatin1String("ToDoPriority"), toDo.priority, 3);
            direct.element(QLatin1String("ToDoDueDate"), toDo.dueDate, 3);
            if (!toDo.iCalUID.isEmpty()) {
                direct.element(QLatin1String("ToDoICalUID"), toDo.iCalUID, 3);
            }
            direct.stamp(QLatin1String("ToDoLastModDate"), toDo.lastModDate, 3);
        }
        direct.tag(QLatin1String("</ToDoItems>"), 2);
    }
    direct.tag(QLatin1String("</Quillmo>\n"), 1);
    if (direct.ok()) {
        return direct.bytes();
    }

    // Inside a root of its own, so that it is indented as in a whole file.
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartElement(kRoot);
    writeEntry(xml, note);
    xml.writeEndElement();
    const qsizetype from = bytes.indexOf('>') + 1;
    return bytes.sliced(from, bytes.lastIndexOf('<') - from);
}

QByteArray IndexFileWriter::rootStartTag(const IndexFileLayout& layout)
{
    QString startTag;
    QXmlStreamWriter tagWriter(&startTag);
    tagWriter.writeStartElement(kRoot);
    // Kept, or prefixed names in the entries would lose their binding.
    for (const QXmlStreamNamespaceDeclaration& declaration : std::as_const(layout.namespaces)) {
        if (declaration.prefix().isEmpty()) {
            tagWriter.writeDefaultNamespace(declaration.namespaceUri().toString());
        } else {
            tagWriter.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
        }
    }
    bool hasVersion = false;
    for (const QXmlStreamAttribute& attribute : std::as_const(layout.attributes)) {
        QString value = attribute.value().toString();
        if (attribute.qualifiedName() == QLatin1String("lastrebuild")) {
            hasVersion = true;
            if (value.isEmpty()) {
                value = currentVersion();
            }
        }
        tagWriter.writeAttribute(attribute.qualifiedName().toString(), value);
    }
    if (!hasVersion) {
        tagWriter.writeAttribute(QStringLiteral("lastrebuild"), currentVersion());
    }
    tagWriter.writeCharacters(QString()); // closes the start tag
    return startTag.toUtf8();
}

QByteArray IndexFileWriter::appendedEntryText(const NoteItem& note)
{
    // Written inside a root of its own so that it is indented as in a whole file;
    // the writer puts white space only between tags, never into a text.
    QString wrapped;
    QXmlStreamWriter entryWriter(&wrapped);
    entryWriter.setAutoFormatting(true);
    entryWriter.writeStartElement(kRoot);
    writeEntry(entryWriter, note);
    entryWriter.writeEndElement();
    const qsizetype entryFrom = wrapped.indexOf(QLatin1Char('>')) + 1;
    return QStringView(wrapped).sliced(entryFrom, wrapped.lastIndexOf(QLatin1Char('<')) - entryFrom).toUtf8();
}

bool IndexFileWriter::appendEntry(const QByteArray& existing, const NoteItem& note, QByteArray* result, QString* error)
{
    if (QByteArrayView(existing).trimmed().isEmpty()) { // a view: no copy of a large file
        *result = document({ note }, currentVersion());
        IndexFileCheck::vouchFor(*result);
        return true;
    }
    // A file the loader would call damaged is refused here too: an entry added
    // to it would be lost with the rest at the rebuild the loader asks for.
    QString why;
    if (!IndexFileCheck::isSound(existing, &why)) {
        if (error) {
            *error = why;
        }
        return false;
    }
    // Only the root's tags are rewritten; the entries in between are kept
    // byte for byte.
    IndexFileLayout layout;
    if (!IndexFileLayout::locate(existing, &layout, &why)) {
        if (error) {
            *error = Messages::tr("The index file is damaged (%1).  Rebuild the index.").arg(why);
        }
        return false;
    }
    qsizetype contentEnd = layout.contentEnd;
    // ASCII blanks only: a byte of a UTF-8 sequence (0xA0, 0x85) is no blank.
    while (contentEnd > layout.contentStart && uchar(existing.at(contentEnd - 1)) < 0x80
           && QChar::isSpace(uchar(existing.at(contentEnd - 1)))) {
        --contentEnd;
    }
    QByteArray joined;
    const QByteArray entry = appendedEntryText(note);
    joined.reserve(existing.size() + entry.size() + 256);
    joined += QByteArrayView(existing).first(layout.rootStart);
    joined += rootStartTag(layout);
    joined += QByteArrayView(existing).sliced(layout.contentStart, contentEnd - layout.contentStart);
    joined += entry;
    joined += "</QuillmarIndex>\n";
    // A sound index with one more whole entry: the next save need not read it.
    IndexFileCheck::vouchFor(joined);
    *result = joined;
    return true;
}

bool IndexFileWriter::appendEntry(NoteStore& store, const QString& path, const NoteItem& note, QString* error)
{
    QByteArray existing;
    if (const QFileInfo item(path); item.exists() || item.isSymLink()) {
        QString why;
        if (!HomeFile::read(path, &existing, &why)) {
            if (error) {
                *error = saveFailedMessage(escapePath(note.Path), why);
            }
            return false;
        }
    }
    QByteArray bytes;
    QString why;
    if (!appendEntry(existing, note, &bytes, &why) || !store.writeFile(path, bytes, &why)) {
        if (error) {
            *error = saveFailedMessage(escapePath(note.Path), why);
        }
        return false;
    }
    QByteArray written;
    if (!HomeFile::read(path, &written, nullptr) || written != bytes) {
        if (error) {
            *error = saveFailedMessage(escapePath(note.Path), Messages::tr("the file reads back differently"));
        }
        return false;
    }
    return true;
}
