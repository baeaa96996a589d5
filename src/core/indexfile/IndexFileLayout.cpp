/*
 * Finds the root element of an index file by byte search and gives its offsets, attributes and
 * namespaces, without looking into the entries. The bytes up to the end of the start tag are
 * copied and parsed as a small document of their own, which proves the prolog and the tag. The end
 * is then searched for from the back, and only blanks may follow it. A caller must go by the
 * return value, since a failure can leave the layout partly filled.
 */
#include "core/indexfile/IndexFileLayout.h"

#include "core/text/XmlTagBounds.h"

#include <QObject>
#include <QXmlStreamReader>

namespace {

const QByteArray kOpen("<QuillmarIndex");
const QByteArray kClose("</QuillmarIndex>");

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

bool IndexFileLayout::locate(const QByteArray& bytes, IndexFileLayout* layout, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    *layout = {};
    qsizetype start = bytes.indexOf(kOpen);
    // A longer name, such as "<QuillmarIndexes>", is passed over. When the bytes end right after
    // the name, start stays set and the search for ">" below fails.
    while (start >= 0 && start + kOpen.size() < bytes.size()) {
        const char next = bytes.at(start + kOpen.size());
        if (next == '>' || next == '/' || isBlank(next)) {
            break;
        }
        start = bytes.indexOf(kOpen, start + 1);
    }
    if (start < 0) {
        return fail(tr("there is no \"QuillmarIndex\" element"));
    }
    const qsizetype tagEnd = bytes.indexOf('>', start);
    if (tagEnd < 0) {
        return fail(tr("the file ends inside the \"QuillmarIndex\" tag"));
    }
    layout->rootStart = start;
    layout->contentStart = tagEnd + 1;
    layout->selfClosing = bytes.at(tagEnd - 1) == '/';

    // The end tag makes the copy a complete document; without it the reader would report a
    // premature end.
    QByteArray head = bytes.left(tagEnd + 1);
    if (!layout->selfClosing) {
        head += kClose;
    }
    if (QString why; !XmlTagBounds::check(head, &why)) {
        return fail(why);
    }
    QXmlStreamReader reader(head);
    bool seenRoot = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            return fail(tr("declarations are not allowed"));
        }
        // The byte search may have matched a nested element, so the first element parsed must be
        // the root.
        if (token == QXmlStreamReader::StartElement && !seenRoot) {
            seenRoot = true;
            if (reader.name() != QLatin1String("QuillmarIndex")) {
                return fail(tr("the document element is not \"QuillmarIndex\""));
            }
            layout->attributes = reader.attributes();
            layout->namespaces = reader.namespaceDeclarations();
        }
    }
    if (reader.hasError() || !seenRoot) {
        return fail(reader.hasError() ? reader.errorString() : tr("there is no \"QuillmarIndex\" element"));
    }

    qsizetype tail = bytes.size();
    if (layout->selfClosing) {
        layout->contentEnd = layout->contentStart;
        tail = layout->contentStart;
    } else {
        // A missing end tag gives -1, which the same test catches. For
        // "<QuillmarIndex></QuillmarIndex>" both content offsets are 15 and tail is 31.
        layout->contentEnd = bytes.lastIndexOf(kClose);
        if (layout->contentEnd < layout->contentStart) {
            return fail(tr("the file ends before \"</QuillmarIndex>\""));
        }
        tail = layout->contentEnd + kClose.size();
    }
    for (qsizetype i = tail; i < bytes.size(); ++i) {
        if (!isBlank(bytes.at(i))) {
            return fail(tr("there is text after the index"));
        }
    }
    return true;
}
