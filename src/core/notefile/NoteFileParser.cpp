/*
 * Turns the XML of a note file or of a single index entry into one NoteItem, in a single forward
 * pass. Both entry points answer empty bytes themselves, let refusedUnread() turn input away, and
 * only then start a Reader, which differs between them only in where the entry is expected. The
 * Reader pulls tokens, maps element names to fields and fills one shared item; to-do and
 * attachment lists have readers of their own. Entity decoding comes last, because it may depend on
 * a version that can stand anywhere in the entry. Any XML error, even after the entry, discards
 * the item and gives an error with a detail text instead.
 */
#include "core/notefile/NoteFileParser.h"

#include "core/text/ApostropheMarker.h"
#include "core/text/LeadingNumber.h"
#include "core/text/QuotedPrintable.h"
#include "core/text/XmlControlBytes.h"
#include "core/text/XmlTagBounds.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace {

// The fields an entry can carry. A new one needs an enumerator here, a row in kFieldNames and a
// case in setField(), and also a place in indexKeeps() if an index rebuild should leave it unread.
enum class Field
{
    Category,
    Title,
    Status,
    Note,
    Encryption,
    Path,
    TextStyleData,
    TextStyleDataOS,
    SaveCtr,
    StyleString,
    Flag,
    DisplayName,
    Kind,
    CreationDateNum,
    DisplayCDate,
    SearchString,
    Keyword,
    FileName,
    ModDateNum,
    DisplayMDate,
    EncryptionMethod,
    Version,
    AttachmentNames,
    ToDoState,
    ToDoItems,
    Attachments,
};

// One row of the name table. The name must be written in lower-case ASCII: fieldNamed() lowers
// only the element's name, so a capital letter here would never match.
struct FieldName
{
    QLatin1String name;
    Field field;
};

// clang-format off
constexpr FieldName kFieldNames[] = {
    {QLatin1String("category"), Field::Category},
    {QLatin1String("title"), Field::Title},
    {QLatin1String("status"), Field::Status},
    {QLatin1String("note"), Field::Note},
    {QLatin1String("encryption"), Field::Encryption},
    {QLatin1String("path"), Field::Path},
    {QLatin1String("textstyledata"), Field::TextStyleData},
    {QLatin1String("textstyledata_os"), Field::TextStyleDataOS},
    {QLatin1String("savectr"), Field::SaveCtr},
    {QLatin1String("stylestring"), Field::StyleString},
    {QLatin1String("flag"), Field::Flag},
    {QLatin1String("displayname"), Field::DisplayName},
    {QLatin1String("kind"), Field::Kind},
    {QLatin1String("creationdatenum"), Field::CreationDateNum},
    {QLatin1String("displaycdate"), Field::DisplayCDate},
    {QLatin1String("searchstring"), Field::SearchString},
    {QLatin1String("keyword"), Field::Keyword},
    {QLatin1String("filename"), Field::FileName},
    {QLatin1String("moddatenum"), Field::ModDateNum},
    {QLatin1String("displaymdate"), Field::DisplayMDate},
    {QLatin1String("encryption_method"), Field::EncryptionMethod},
    {QLatin1String("version"), Field::Version},
    {QLatin1String("attachmentnames"), Field::AttachmentNames},
    {QLatin1String("todostate"), Field::ToDoState},
    {QLatin1String("todoitems"), Field::ToDoItems},
    {QLatin1String("attachments"), Field::Attachments},
};
// clang-format on

char asciiLower(char16_t c)
{
    // Meant for ASCII input only, where 32 separates the two cases: 'T' (84) becomes 't' (116).
    // The cast keeps just the low byte, so U+0174 would come out as 0x74, also 't'; fieldNamed()
    // therefore checks the whole name for ASCII first.
    return char(c >= u'A' && c <= u'Z' ? c + 32 : c);
}

// The field an element name stands for, as its lower-case form names it.
// Every element of every entry passes here, so an ASCII name (all of them, in
// practice) is compared in place instead of through a lowered copy.
std::optional<Field> fieldNamed(QStringView name)
{
    // A name with other letters goes through Unicode lowering, which can change its length or even
    // yield an ASCII letter (the Kelvin sign U+212A becomes 'k'). That is why the quick length
    // test further down is used for ASCII names only.
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    const QString lowered = ascii ? QString() : name.toString().toLower();
    for (const FieldName& known : kFieldNames) {
        if (!ascii) {
            if (lowered == known.name) {
                return known.field;
            }
            continue;
        }
        if (known.name.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (qsizetype i = 0; same && i < name.size(); ++i) {
            same = asciiLower(name[i].unicode()) == known.name.data()[i];
        }
        if (same) {
            return known.field;
        }
    }
    return std::nullopt;
}

bool sameName(QStringView name, QLatin1String expected)
{
    return name.compare(expected, Qt::CaseInsensitive) == 0;
}

// Any other text counts as false, including "1", "yes" and "true" with blanks around it. Callers
// check first that there was text, so an empty element does not arrive here as false.
bool isTrue(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

class Reader
{
public:
    // The XML reader works on the copy that XmlControlBytes::removed() returns, so the line and
    // column given by fail() count in that copy and can differ from those in the original bytes.
    Reader(const QByteArray& bytes, NoteFileParser::EntityRule rule, NoteFileParser::Fields fields)
        : m_xml(XmlControlBytes::removed(bytes))
        , m_rule(rule)
        , m_fields(fields)
    {
    }

    NoteFileParser::Result run(bool entryIsDocumentElement)
    {
        NoteFileParser::Result result;
        // Failing here means that no element was ever opened, so fail() gets false and reports
        // NotWellFormed even when the bytes simply ran out, as with a lone XML declaration.
        if (!nextStartElement(0)) {
            return fail(false);
        }
        if (entryIsDocumentElement) {
            if (sameName(m_xml.name(), QLatin1String("Quillmo"))) {
                readEntry();
            } else {
                m_xml.skipCurrentElement();
            }
        } else {
            while (nextStartElement(1)) {
                if (sameName(m_xml.name(), QLatin1String("Quillmo"))) {
                    readEntry();
                } else {
                    m_xml.skipCurrentElement();
                }
            }
        }
        // Read to the end so that trailing garbage is noticed too.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            checkToken();
        }
        // Checked only once the whole document has been read. Fields already stored in m_item are
        // dropped with the Reader, so a caller never receives a half-read note as a result.
        if (m_xml.hasError()) {
            return fail(true);
        }
        finish();
        result.item = std::move(m_item);
        return result;
    }

private:
    // Moves to the next start element at the given depth below the current
    // one; false at the end of the enclosing element or on an error.
    bool nextStartElement(int level)
    {
        // Every caller must consume the element it is given up to its end tag, through
        // skipCurrentElement(), readText() or one of the list readers. Otherwise the child's end
        // tag would be taken for that of the enclosing element, and the caller's loop would stop
        // early. The level is only compared with 0, which stands for the search for the document
        // element, where no enclosing element can end.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            checkToken();
            if (m_xml.isStartElement()) {
                return true;
            }
            if (m_xml.isEndElement() && level > 0) {
                return false;
            }
        }
        return false;
    }

    // A DTD could declare entities; note files never carry one.
    void checkToken()
    {
        if (m_xml.tokenType() == QXmlStreamReader::DTD) {
            // Raising an error makes atEnd() true, so each reading loop stops by itself and run()
            // ends in fail(), with this message as part of the detail.
            m_xml.raiseError(NoteFileParser::tr("Document type declarations are not allowed."));
        }
    }

    // The element's own text; nested elements are skipped. hasText tells an
    // element without any text apart from an empty one.
    QString readText(bool* hasText)
    {
        // Text can arrive in several pieces, for instance around a comment or a nested element, so
        // it is appended rather than assigned: "a<b>x</b>c" gives "ac". The loop ends on the
        // element's own end tag, the one met at depth 0. On an XML error it returns what it has so
        // far, which does no harm because run() then discards the item.
        QString text;
        *hasText = false;
        int depth = 0;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            checkToken();
            if (m_xml.isCharacters()) {
                if (depth == 0) {
                    text += m_xml.text();
                    *hasText = true;
                }
            } else if (m_xml.isStartElement()) {
                ++depth;
            } else if (m_xml.isEndElement()) {
                if (depth == 0) {
                    break;
                }
                --depth;
            }
        }
        return text;
    }

    static QString qp(const QString& text) { return QuotedPrintable::decodeText(text); }

    static bool indexKeeps(Field field)
    {
        // These are the fields that Fields::IndexOnly promises to leave out. Skipping them spares
        // both collecting the text and decoding it; the item keeps its defaults for them.
        return field != Field::Note && field != Field::TextStyleData && field != Field::TextStyleDataOS
            && field != Field::StyleString;
    }

    void readEntry()
    {
        while (nextStartElement(1)) {
            const std::optional<Field> it = fieldNamed(m_xml.name());
            if (!it) {
                m_xml.skipCurrentElement();
                continue;
            }
            // The two lists hold child elements instead of text, so they must branch off before
            // readText(), which would skip the children and return only the blanks between them.
            if (*it == Field::ToDoItems) {
                readToDos();
                continue;
            }
            if (*it == Field::Attachments) {
                readAttachments();
                continue;
            }
            if (m_fields == NoteFileParser::Fields::IndexOnly && !indexKeeps(*it)) {
                m_xml.skipCurrentElement();
                continue;
            }
            bool has = false;
            const QString text = readText(&has);
            setField(*it, text, has);
        }
    }

    void setField(Field field, const QString& text, bool has)
    {
        // Stores one field's text. Fields passed through qp() are quoted-printable in the file;
        // the rest are taken as they stand or converted to a number or flag. When an element
        // occurs twice, the later one generally wins, but an empty Encryption, Flag or
        // EncryptionMethod does not erase an earlier value.
        NoteItem& n = m_item;
        switch (field) {
        case Field::Category:
            n.Category = qp(text);
            break;
        case Field::Title:
            n.Title = qp(text);
            break;
        case Field::Note:
            n.Note = qp(text);
            break;
        case Field::TextStyleData:
            n.TextStyleData = qp(text);
            break;
        case Field::DisplayName:
            n.DisplayName = qp(text);
            break;
        case Field::SearchString:
            n.SearchString = qp(text);
            break;
        case Field::Keyword:
            n.Keyword = qp(text);
            break;
        case Field::FileName:
            n.FileName = qp(text);
            break;
        case Field::AttachmentNames:
            n.AttachmentNames = qp(text);
            break;
        case Field::Status:
            // An element without text means 2, not the number that an empty string would give. An
            // element that is missing altogether never gets here and leaves the item's default.
            n.Status = has ? leadingSignedNumber(text) : 2;
            break;
        case Field::SaveCtr:
            n.SaveCtr = leadingSignedNumber(text);
            break;
        case Field::Version:
            n.Version = NoteItem::versionFromText(text);
            break;
        case Field::Encryption:
            if (has) {
                n.Encryption = isTrue(text);
            }
            break;
        case Field::Flag:
            if (has) {
                n.Flag = isTrue(text);
            }
            break;
        case Field::EncryptionMethod:
            if (has) {
                n.eMethod = text;
            }
            // The method is never left empty once its element has been seen: without text, and
            // with no earlier value, it becomes "1".
            if (n.eMethod.isEmpty()) {
                n.eMethod = QStringLiteral("1");
            }
            break;
        case Field::Path: {
            // The marker step comes first because normalizeStoredPath() decides by the very first
            // character of the path.
            n.Path = NoteFileParser::normalizeStoredPath(ApostropheMarker::plain(text));
            break;
        }
        case Field::TextStyleDataOS:
            n.TextStyleData_OS = text;
            break;
        case Field::StyleString:
            n.StyleString = text;
            break;
        case Field::Kind:
            n.Kind = text;
            break;
        case Field::CreationDateNum:
            n.CreationDateNum = text;
            break;
        case Field::DisplayCDate:
            n.DisplayCDate = text;
            break;
        case Field::ModDateNum:
            n.ModDateNum = text;
            break;
        case Field::DisplayMDate:
            n.DisplayMDate = text;
            break;
        case Field::ToDoState:
            n.ToDoState = text;
            break;
        case Field::ToDoItems:
        case Field::Attachments:
            break;
        }
    }

    void readToDos()
    {
        QList<ToDoObject> todos;
        bool anyChild = false;
        while (nextStartElement(1)) {
            anyChild = true;
            const QStringView name = m_xml.name();
            bool has = false;
            if (sameName(name, QLatin1String("ToDoStatus"))) {
                const QString text = readText(&has);
                ToDoObject todo;
                todo.status = text == QLatin1String("1");
                todos.append(todo);
                continue;
            }
            QString* target = nullptr;
            ToDoObject* current = todos.isEmpty() ? nullptr : &todos.last();
            const QString text = readText(&has);
            const bool known = sameName(name, QLatin1String("ToDoString"))
                || sameName(name, QLatin1String("ToDoDueDate")) || sameName(name, QLatin1String("ToDoCompDate"))
                || sameName(name, QLatin1String("ToDoICalUID")) || sameName(name, QLatin1String("ToDoPriority"))
                || sameName(name, QLatin1String("ToDoLastModDate"));
            if (!known) {
                continue;
            }
            // A to-do whose status element is missing still counts, as open.
            if (!current) {
                // The pointer is taken after the append, since appending can move the list's
                // storage.
                todos.append(ToDoObject());
                current = &todos.last();
            }
            if (sameName(name, QLatin1String("ToDoPriority"))) {
                // An empty priority is stored as "0", whereas the other fields keep their default
                // when their element has no text.
                current->priority = has ? text : QStringLiteral("0");
                continue;
            }
            if (sameName(name, QLatin1String("ToDoLastModDate"))) {
                if (has) {
                    current->lastModDate = LeadingNumber::decimal(text, LeadingNumber::Signed);
                }
                continue;
            }
            if (sameName(name, QLatin1String("ToDoString"))) {
                target = &current->todoText;
            } else if (sameName(name, QLatin1String("ToDoDueDate"))) {
                target = &current->dueDate;
            } else if (sameName(name, QLatin1String("ToDoCompDate"))) {
                target = &current->completedDate;
            } else {
                target = &current->iCalUID;
            }
            if (has) {
                *target = text;
            }
        }
        // A list element without children leaves the item's to-dos untouched; one with children
        // replaces them, even if none of the children was recognised.
        if (anyChild) {
            m_item.ToDos = todos;
        }
    }

    void readAttachments()
    {
        while (nextStartElement(1)) {
            const QStringView name = m_xml.name();
            bool has = false;
            if (sameName(name, QLatin1String("AttPath"))) {
                const QString text = readText(&has);
                if (!has) {
                    // An empty entry; what follows it belongs to no attachment.
                    m_currentAttachment = -1;
                    continue;
                }
                // AttPath opens an attachment by adding a row to all three lists at once, so that
                // they stay equally long and one index serves them all. Kind and flag elements
                // then overwrite the placeholders of that row. Path ":a", kind "1", an empty path
                // and kind "2" leave one attachment of kind "1"; the "2" is dropped.
                m_paths.append(NoteFileParser::normalizeStoredPath(text));
                m_kinds.append(QStringLiteral("0"));
                m_flags.append(QString());
                m_currentAttachment = m_paths.size() - 1;
            } else if (sameName(name, QLatin1String("AttPathKind"))) {
                const QString text = readText(&has);
                if (m_currentAttachment >= 0) {
                    m_kinds[m_currentAttachment] = text.isEmpty() ? QStringLiteral("0") : text;
                }
            } else if (sameName(name, QLatin1String("AttFlag"))) {
                const QString text = readText(&has);
                if (m_currentAttachment >= 0) {
                    m_flags[m_currentAttachment] = text;
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        m_item.AttachmentPaths = m_paths;
        m_item.AttachmentPathKinds = m_kinds;
        m_item.AttachmentFlags = m_flags;
    }

    // Must run after the last element: with EntityRule::ByVersion the decision needs the item's
    // Version, which may come after the text fields in the file.
    void finish() { NoteFileParser::decodeEntities(m_item, m_rule); }

    // started: the document element was read, so bytes that end early are
    // a note cut short rather than no note at all.
    NoteFileParser::Result fail(bool started)
    {
        NoteFileParser::Result result;
        const bool endsEarly = m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        // CutOff needs both conditions, an opened document element and input that ran out. A
        // mismatched tag in the middle of a note is NotWellFormed.
        result.error = started && endsEarly ? NoteFileParser::Error::CutOff : NoteFileParser::Error::NotWellFormed;
        if (m_xml.hasError()) {
            result.detail = NoteFileParser::tr("%1 (line %2, column %3)")
                                .arg(m_xml.errorString(),
                                     QString::number(m_xml.lineNumber()),
                                     QString::number(m_xml.columnNumber()));
        } else {
            result.detail = NoteFileParser::tr("The file holds no XML element.");
        }
        return result;
    }

    QXmlStreamReader m_xml;
    NoteFileParser::EntityRule m_rule;
    NoteFileParser::Fields m_fields;
    NoteItem m_item;
    // Three parallel lists, one row per attachment, with m_currentAttachment as the row that kind
    // and flag elements belong to, or -1 when there is none.
    QStringList m_paths;
    QStringList m_kinds;
    QStringList m_flags;
    qsizetype m_currentAttachment = -1;
};

// A start tag that no note has would hold the XML reader up for minutes.
std::optional<NoteFileParser::Result> refusedUnread(const QByteArray& bytes)
{
    QString why;
    if (XmlTagBounds::check(bytes, &why)) {
        return std::nullopt;
    }
    NoteFileParser::Result result;
    result.error = NoteFileParser::Error::NotWellFormed;
    result.detail = why;
    return result;
}

} // namespace

NoteFileParser::Result NoteFileParser::parseNoteFile(const QByteArray& bytes, EntityRule rule, Fields fields)
{
    // Answered before any XML reading, because the Reader would report empty input as
    // NotWellFormed, and NoteFileReader words the two cases differently.
    if (bytes.isEmpty()) {
        Result result;
        result.error = Error::Empty;
        result.detail = errorText(Error::Empty);
        return result;
    }
    if (std::optional<Result> refused = refusedUnread(bytes)) {
        return *refused;
    }
    return Reader(bytes, rule, fields).run(false);
}

NoteFileParser::Result NoteFileParser::parseIndexEntry(const QByteArray& bytes, EntityRule rule)
{
    if (bytes.isEmpty()) {
        Result result;
        result.error = Error::Empty;
        result.detail = errorText(Error::Empty);
        return result;
    }
    if (std::optional<Result> refused = refusedUnread(bytes)) {
        return *refused;
    }
    // An index entry is always read with all fields, and its root is the entry itself, hence the
    // true.
    return Reader(bytes, rule, Fields::All).run(true);
}

void NoteFileParser::decodeEntities(NoteItem& item, EntityRule rule)
{
    bool decode = rule == EntityRule::Decode;
    if (rule == EntityRule::ByVersion) {
        // Version 199 is decoded, 200 is not. The fields listed below are exactly those that
        // setField() passes through qp(), so a new quoted-printable field belongs in both places.
        decode = item.Version < kCurrentVersion;
    }
    if (!decode) {
        return;
    }
    for (QString* field : { &item.Category,
                            &item.Title,
                            &item.Note,
                            &item.TextStyleData,
                            &item.DisplayName,
                            &item.SearchString,
                            &item.Keyword,
                            &item.FileName,
                            &item.AttachmentNames }) {
        *field = DecodeQuotedMore(*field);
    }
}

QString NoteFileParser::normalizeStoredPath(const QString& path)
{
    // Only a leading backslash marks the old form: "\notes\a" becomes ":notes:a", while
    // "/home/x\y" stays as it is, since a backslash can be part of a file name there. A converted
    // path starts with ":", so a second call changes nothing.
    if (path.startsWith(QLatin1Char('\\'))) {
        QString converted = path;
        converted.replace(QLatin1Char('\\'), QLatin1Char(':'));
        return converted;
    }
    return path;
}

QString NoteFileParser::errorText(Error error)
{
    // There is no default case, so a compiler can warn when a new Error value has no text; the
    // return after the switch covers values outside the enumeration.
    switch (error) {
    case Error::None:
        return {};
    case Error::Empty:
        return tr("The file is empty.");
    case Error::CutOff:
        return tr("The file ends before its note does.");
    case Error::NotWellFormed:
        return tr("The file is not a readable note.");
    }
    return {};
}
