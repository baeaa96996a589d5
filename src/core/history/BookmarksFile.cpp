/*
 * Translates between the bookmark list and its XML text. parse checks the raw bytes first, then
 * walks the elements by depth and hands each field to applyField, and it reports ok only after the
 * whole document was read without an error. serialise writes the element names that applyField
 * looks for, so a field added to one needs its counterpart in the other. The list's order is
 * carried by the order of the elements alone.
 */
#include "core/history/BookmarksFile.h"

#include "core/text/LeadingNumber.h"
#include "core/text/XmlControlBytes.h"
#include "core/text/XmlTagBounds.h"
#include "core/text/XmlTextElement.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

bool isNamed(QStringView name, const char* field)
{
    return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}

void applyField(BookmarkObject& bookmark, QStringView name, const QString& value)
{
    // Anything but the word "true" counts as off, "1" and an empty text included.
    const auto flag = [&] { return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; };
    if (isNamed(name, "name")) {
        bookmark.name = value;
    } else if (isNamed(name, "category")) {
        bookmark.category = value;
    } else if (isNamed(name, "title")) {
        bookmark.title = value;
    } else if (isNamed(name, "searchstring")) {
        bookmark.searchstring = value;
    } else if (isNamed(name, "focusName")) {
        bookmark.focusName = value;
    } else if (isNamed(name, "path")) {
        bookmark.path = value;
    } else if (isNamed(name, "status")) {
        // Only the slider's four positions can be restored.
        const qint32 status = leadingSignedNumber(value);
        // A number out of range, such as 7 or -1, becomes 0 (Open), and the rest of the bookmark
        // is still used.
        bookmark.status = status >= 0 && status <= 3 ? status : 0;
    } else if (isNamed(name, "flagstate")) {
        bookmark.flagstate = flag();
    } else if (isNamed(name, "todostate")) {
        bookmark.todostate = flag();
    } else if (isNamed(name, "lockstate")) {
        bookmark.lockstate = flag();
    }
}

} // namespace

QString BookmarksFile::fileName()
{
    return QStringLiteral("Quillmar Bookmarks.xml");
}

QString BookmarksFile::keptAsideName()
{
    return fileName() + QStringLiteral(".bak");
}

BookmarksFile::Parsed BookmarksFile::parse(const QByteArray& bytes)
{
    Parsed parsed;
    if (QString why; !XmlTagBounds::check(bytes, &why)) {
        parsed.error = why;
        return parsed;
    }
    // XML 1.0 forbids most control characters, and the reader stops with an error at one. Taking
    // them out first keeps a single stray byte from costing the whole list.
    QXmlStreamReader xml(XmlControlBytes::removed(bytes));
    int depth = 0; // 1: the root, 2: a bookmark, 3: a field
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            parsed.error = tr("it declares a document type, which a bookmarks file never has");
            return parsed;
        }
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            sawRoot = true;
            if (depth == 2) {
                BookmarkObject bookmark;
                // The size before the append is the new bookmark's place, so orders run from 0 in
                // file order.
                bookmark.order = int(parsed.bookmarks.size());
                parsed.bookmarks.append(bookmark);
            } else if (depth == 3) {
                const QString name = xml.name().toString();
                // Text inside nested elements is skipped, so a field's value is only its own text.
                // The call reads up to and including the field's end tag, which the loop therefore
                // never sees.
                const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                // Without this step the depth would stay at 3 and the next field would count as 4
                // and be passed over.
                --depth; // readElementText consumed the end tag
                if (!xml.hasError()) {
                    // A depth of 3 is reached only through a 2, so the list holds at least the
                    // bookmark this field belongs to.
                    applyField(parsed.bookmarks.last(), name, value);
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // The loop also ends on an error. The bookmarks read up to there are dropped, so that a
    // cut-off file is not taken for a shorter list.
    if (xml.hasError()) {
        parsed.error
            = tr("line %1, column %2: %3").arg(xml.lineNumber()).arg(xml.columnNumber()).arg(xml.errorString());
        parsed.bookmarks.clear();
        return parsed;
    }
    if (!sawRoot) {
        parsed.error = tr("it holds no XML element");
        return parsed;
    }
    // The keys wait until here because fields may come in any order, and a key joins several of
    // them.
    for (BookmarkObject& bookmark : parsed.bookmarks) {
        bookmark.UpdateIndex();
    }
    parsed.ok = true;
    return parsed;
}

// An empty list still gives a document with a root element, which parse accepts as no bookmarks.
// The indentation is harmless on reading, as parse ignores text between elements.
QByteArray BookmarksFile::serialise(const QList<BookmarkObject>& bookmarks)
{
    const auto boolean = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("root"));
    for (const BookmarkObject& b : bookmarks) {
        xml.writeStartElement(QStringLiteral("bookmark"));
        writeXmlTextElement(xml, QStringLiteral("name"), b.name);
        writeXmlTextElement(xml, QStringLiteral("category"), b.category);
        writeXmlTextElement(xml, QStringLiteral("title"), b.title);
        writeXmlTextElement(xml, QStringLiteral("status"), QString::number(b.status));
        writeXmlTextElement(xml, QStringLiteral("searchstring"), b.searchstring);
        writeXmlTextElement(xml, QStringLiteral("focusName"), b.focusName);
        writeXmlTextElement(xml, QStringLiteral("flagstate"), boolean(b.flagstate));
        writeXmlTextElement(xml, QStringLiteral("lockstate"), boolean(b.lockstate));
        writeXmlTextElement(xml, QStringLiteral("todostate"), boolean(b.todostate));
        writeXmlTextElement(xml, QStringLiteral("path"), b.path);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}
