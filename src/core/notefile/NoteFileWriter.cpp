/*
 * Turns a note record into the bytes of a note file and hands them to a device. document() walks
 * the record once, from top to bottom, and sends each leaf element through FieldWriter, which
 * settles how a value becomes text. Parallel lists (attachment paths with kinds and flags, to-dos
 * with stamps) are joined by index, and the paths and the to-dos set the counts. write() touches
 * the device only after the whole document exists in memory.
 */
#include "core/notefile/NoteFileWriter.h"

#include "core/app/BuildInfo.h"
#include "core/text/TextConversions.h"
#include "core/model/NoteItem.h"
#include "core/storage/AtomicFile.h"
#include "core/text/QuotedPrintable.h"
#include "core/text/XmlTextElement.h"

#include <QXmlStreamWriter>

namespace {

class FieldWriter
{
public:
    explicit FieldWriter(QXmlStreamWriter& xml)
        : m_xml(xml)
    {
    }

    void plain(const QString& name, const QString& value) const { writeXmlTextElement(m_xml, name, value); }

    void quoted(const QString& name, const QString& value) const
    {
        // Cleaning has to come before encoding: quoted-printable would turn a control character
        // into an ordinary ASCII escape, which a later filter could no longer see.
        plain(name, QuotedPrintable::encodeText(CleanForXML(value)));
    }

    void flag(const QString& name, bool value) const { plain(name, BooleanToString(value)); }
    void number(const QString& name, qint64 value) const { plain(name, QString::number(value)); }

private:
    // Borrowed, not owned: the stream writer must outlive this object, as it does in document(),
    // where both are locals.
    QXmlStreamWriter& m_xml;
};

} // namespace

QString NoteFileWriter::versionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(QUILLMAR_VERSION_MAJOR)
        .arg(QUILLMAR_VERSION_MINOR)
        .arg(QUILLMAR_VERSION_PATCH);
}

QByteArray NoteFileWriter::document(const NoteItem& note, const Options& options)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Quillmar"));
    xml.writeStartElement(QStringLiteral("Quillmo"));
    const FieldWriter field(xml);

    field.quoted(QStringLiteral("Category"), note.Category);
    field.quoted(QStringLiteral("Title"), note.Title);
    field.flag(QStringLiteral("Flag"), note.Flag);
    field.number(QStringLiteral("Status"), note.Status);
    field.quoted(QStringLiteral("DisplayName"), note.DisplayName);
    field.flag(QStringLiteral("Encryption"), note.Encryption);
    // The running program's version, not one kept in the record, so a note read from an older file
    // takes on the current version when it is saved.
    field.plain(QStringLiteral("Version"), versionText());

    xml.writeStartElement(QStringLiteral("Attachments"));
    for (qsizetype i = 0; i < note.AttachmentPaths.size(); ++i) {
        // value(i) gives an empty string past the end of a shorter list. Three paths with the
        // single kind "1" are therefore written with kinds 1, 0 and 0.
        const QString kind = note.AttachmentPathKinds.value(i);
        field.plain(QStringLiteral("AttPath"), note.AttachmentPaths.at(i));
        field.plain(QStringLiteral("AttPathKind"), kind.isEmpty() ? QStringLiteral("0") : kind);
        field.plain(QStringLiteral("AttFlag"), note.AttachmentFlags.value(i));
    }
    xml.writeEndElement();

    field.quoted(QStringLiteral("AttachmentNames"), note.AttachmentNames);
    field.plain(QStringLiteral("Kind"), note.Kind);
    field.number(QStringLiteral("SaveCtr"), note.SaveCtr);
    field.plain(QStringLiteral("Path"), note.Path);
    field.quoted(QStringLiteral("FileName"), note.FileName);
    field.plain(QStringLiteral("CreationDateNum"), note.CreationDateNum);
    field.plain(QStringLiteral("DisplayCDate"), note.DisplayCDate);
    field.plain(QStringLiteral("ModDateNum"), note.ModDateNum);
    field.plain(QStringLiteral("DisplayMDate"), note.DisplayMDate);
    field.quoted(QStringLiteral("SearchString"), note.SearchString);
    field.quoted(QStringLiteral("Note"), note.Note);
    field.quoted(QStringLiteral("Keyword"), note.Keyword);
    field.quoted(QStringLiteral("TextStyleData"), note.TextStyleData);
    field.plain(QStringLiteral("TextStyleData_OS"), note.TextStyleData_OS);
    field.plain(QStringLiteral("StyleString"), note.StyleString);
    field.plain(QStringLiteral("ToDoState"), note.ToDoState);

    if (options.withToDos && !note.ToDos.isEmpty()) {
        // Worked out once, so that to-dos without a stamp of their own all carry the same moment.
        const QString stamp = QString::number(ToDoObject::secondsSince1904(options.writtenAt));
        xml.writeStartElement(QStringLiteral("ToDoItems"));
        for (qsizetype i = 0; i < note.ToDos.size(); ++i) {
            const ToDoObject& toDo = note.ToDos.at(i);
            const double own = options.toDoStamps.value(i);
            field.plain(QStringLiteral("ToDoStatus"), toDo.status ? QStringLiteral("1") : QStringLiteral("0"));
            field.plain(QStringLiteral("ToDoString"), toDo.todoText);
            field.plain(QStringLiteral("ToDoPriority"), toDo.priority);
            field.plain(QStringLiteral("ToDoDueDate"), toDo.dueDate);
            field.plain(QStringLiteral("ToDoCompDate"), toDo.completedDate);
            field.plain(QStringLiteral("ToDoICalUID"), toDo.iCalUID);
            // The cast drops any fraction and keeps every whole digit: 3000000000.7 becomes
            // "3000000000", while QString::number on the double itself would give "3e+09".
            field.plain(QStringLiteral("ToDoLastModDate"), own > 0 ? QString::number(qint64(own)) : stamp);
        }
        xml.writeEndElement();
    }

    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool NoteFileWriter::write(QIODevice& device, const NoteItem& note, const Options& options, QString* error)
{
    return writeAllTo(device, document(note, options), error);
}
