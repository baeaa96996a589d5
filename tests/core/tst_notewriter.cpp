/*
 * Writes notes as XML and checks what comes out, mostly by reading it back. The round trip sends a
 * NoteItem through NoteFileWriter::document and NoteFileParser::parseNoteFile and compares it with
 * the item that expectedBack derives from the original. The remaining tests look at dropped
 * characters, element order, omitted to-dos and a device that stops accepting data. Their notes
 * start from baseNote, and a test changes only the fields it is about.
 */
#include "core/notefile/NoteFileParser.h"
#include "core/model/NoteItem.h"
#include "core/notefile/NoteFileWriter.h"

#include <QBuffer>
#include <QTest>
#include <QXmlStreamReader>

// Lets addColumn and QFETCH carry a NoteItem. The macro has to stand at global scope, before the
// first use of the type in a table.
Q_DECLARE_METATYPE(NoteItem)

namespace {

// Holds markup characters, both kinds of quotes, an emoji that takes two UTF-16 units, an umlaut
// and a final carriage return, which an XML parser turns into a line feed if it is written raw.
const QString s_hostile = QStringLiteral("<&> \"q\" 'a' 😀 Käse\r");

// Only a finished item gets a completion date. The UID takes the first three characters of the
// text, so Call Anna gives uid-Cal, and a text starting with markup puts that markup into the UID
// as well.
ToDoObject toDo(const QString& text, bool done, const QString& priority)
{
    ToDoObject item;
    item.todoText = text;
    item.status = done;
    item.priority = priority;
    item.dueDate = QStringLiteral("2026-12-24 00:00:00");
    item.completedDate = done ? QStringLiteral("2026-12-20 10:00:00") : QString();
    item.iCalUID = QStringLiteral("uid-") + text.left(3);
    return item;
}

NoteItem baseNote()
{
    NoteItem note;
    note.Category = QStringLiteral("Work");
    note.Title = QStringLiteral("Meeting notes");
    note.Status = 1;
    note.Flag = true;
    note.DisplayName = QStringLiteral("Agenda ");
    note.Kind = QStringLiteral("Quillmar");
    note.SaveCtr = 3;
    note.Path = QStringLiteral(":Work:Meeting notes:Agenda.Quillmo");
    note.FileName = QStringLiteral("Agenda.Quillmo");
    note.CreationDateNum = QStringLiteral("2026-01-02 03:04:05");
    note.DisplayCDate = QStringLiteral("Today");
    note.ModDateNum = QStringLiteral("2026-02-03 04:05:06");
    note.DisplayMDate = QStringLiteral("Today");
    note.SearchString = QStringLiteral("[6]agenda Meeting notes Work  ");
    note.Note = QStringLiteral("Agenda\rFirst point\r\rLast");
    note.Keyword = QStringLiteral("project");
    note.TextStyleData = QStringLiteral("style\tdata");
    note.TextStyleData_OS = QStringLiteral("macos");
    note.StyleString = QStringLiteral("0,6,Helvetica,12,b");
    note.ToDoState = QStringLiteral("0");
    return note;
}

// What a reader gives back for a written record: the file's version, and the
// fields the file does not carry at their defaults.
NoteItem expectedBack(NoteItem note, double stamp)
{
    note.Version = NoteFileParser::kCurrentVersion;
    note.eMethod.clear();
    note.isEncoded = false;
    note.SaveImmediate = false;
    // The note came in by value, so these changes leave the caller's item alone. The to-dos share
    // one stamp, taken from the time of writing.
    for (ToDoObject& item : note.ToDos) {
        item.iCalCalName.clear();
        item.lastModDate = stamp;
    }
    return note;
}

} // namespace

class TestNoteWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<NoteItem>("note");
        NoteItem plain = baseNote();
        QTest::newRow("plain") << plain;

        NoteItem withToDos = baseNote();
        withToDos.ToDos = { toDo(QStringLiteral("Call Anna"), false, QStringLiteral("High")),
                            toDo(QStringLiteral("Book room"), true, QStringLiteral("-")) };
        withToDos.ToDoState = QStringLiteral("1");
        QTest::newRow("to-dos") << withToDos;

        // The sealed strings have to come back exactly as they are; the writer is handed no key
        // and treats them as ordinary text.
        NoteItem encrypted = baseNote();
        encrypted.Encryption = true;
        encrypted.Category = QStringLiteral("QM1:c2VhbGVkIGNhdGVnb3J5");
        encrypted.Title = QStringLiteral("QM1:c2VhbGVkIHRpdGxl");
        encrypted.Note = QStringLiteral("QM1:bm90ZQ==");
        encrypted.SearchString = QStringLiteral("[6]QM1:d29yZHM=");
        encrypted.Path = QStringLiteral(":Encrypted Notes:Encrypted Note.Quillmo");
        QTest::newRow("encrypted as sealed") << encrypted;

        // Paths, kinds and flags are parallel lists, matched by position. The second flag is empty
        // and must keep its place, or the lists would differ in length.
        NoteItem attachments = baseNote();
        attachments.AttachmentPaths
            = { QStringLiteral(":Work:Meeting notes:Attachments:plan.pdf"), QStringLiteral("Ym9va21hcms=") };
        attachments.AttachmentPathKinds = { QStringLiteral("0"), QStringLiteral("1") };
        attachments.AttachmentFlags = { QStringLiteral("true"), QString() };
        attachments.AttachmentNames = QStringLiteral("plan.pdf : bookmark");
        QTest::newRow("attachments as held") << attachments;

        NoteItem hostile = baseNote();
        // Going through pointers to the members appends the same text to eight fields without
        // repeating the statement.
        for (QString* field : { &hostile.Category,
                                &hostile.Title,
                                &hostile.DisplayName,
                                &hostile.Note,
                                &hostile.Keyword,
                                &hostile.AttachmentNames,
                                &hostile.FileName,
                                &hostile.StyleString }) {
            *field += s_hostile;
        }
        hostile.ToDos = { toDo(s_hostile, false, QStringLiteral("Low")) };
        hostile.ToDoState = QStringLiteral("1");
        QTest::newRow("markup, emoji, non-ASCII and CR in every text") << hostile;

        // All three line end styles appear in one text, so none of them may be mapped to another
        // on the way out or back.
        NoteItem lineEnds = baseNote();
        lineEnds.Note = QStringLiteral("one\r\ntwo\rthree\n");
        QTest::newRow("CR line ends") << lineEnds;
    }
    void roundTrip()
    {
        QFETCH(NoteItem, note);
        NoteFileWriter::Options options;
        // A fixed time makes the to-do stamp predictable; expectedBack receives the same moment as
        // seconds since 1904.
        options.writtenAt = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
        const QByteArray bytes = NoteFileWriter::document(note, options);
        const NoteFileParser::Result read = NoteFileParser::parseNoteFile(bytes);
        // Has to come before the item is dereferenced, and prints the parser's own detail if there
        // is none.
        QVERIFY2(read.item, qPrintable(read.detail));
        const NoteItem expected = expectedBack(note, double(ToDoObject::secondsSince1904(options.writtenAt)));
        // Note and to-dos are compared on their own first, because QCOMPARE reports where it
        // failed more precisely than the QVERIFY on the whole item.
        QCOMPARE(read.item->Note, expected.Note);
        QCOMPARE(read.item->ToDos, expected.ToDos);
        QVERIFY(*read.item == expected);
    }

    // XML 1.0 does not allow these control characters even as character references, so the writer
    // must drop them for the document to parse at all.
    void forbiddenCharactersAreLeftOut()
    {
        NoteItem note = baseNote();
        // The letter after the escape must not be a hex digit, or the compiler would read it as
        // part of the escape.
        note.StyleString = QStringLiteral("a\x01z");
        note.Note = QStringLiteral("x\x02y");
        const NoteFileParser::Result read = NoteFileParser::parseNoteFile(NoteFileWriter::document(note, {}));
        QVERIFY(read.item);
        QCOMPARE(read.item->StyleString, QStringLiteral("az"));
        QCOMPARE(read.item->Note, QStringLiteral("xy"));
    }

    void elementsComeInOrder()
    {
        NoteItem note = baseNote();
        note.ToDos = { toDo(QStringLiteral("One"), false, QStringLiteral("Low")) };
        NoteFileWriter::Options options;
        // One minute after the start of 1904 gives a stamp of 60, which the last check looks for.
        options.writtenAt = QDateTime(QDate(1904, 1, 1), QTime(0, 1));
        QXmlStreamReader xml(NoteFileWriter::document(note, options));
        QStringList names;
        QStringList texts;
        int depth = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                ++depth;
                // The root is at depth 1 and the note at depth 2, so depth 3 holds the note's own
                // fields and skips anything nested in attachments or to-dos.
                if (depth == 3) {
                    names.append(xml.name().toString());
                }
            } else if (xml.isEndElement()) {
                --depth;
            } else if (xml.isCharacters() && depth == 3 && !xml.isWhitespace()) {
                // Text at depth 3 belongs to the field opened last, so names cannot be empty here.
                // White space used as indentation is skipped.
                texts.append(names.last() + QLatin1Char('=') + xml.text().toString());
            }
        }
        // atEnd also turns true on a parse error, so without this check a broken document would
        // look like a short one.
        QVERIFY(!xml.hasError());
        const QStringList expected = { "Category",
                                       "Title",
                                       "Flag",
                                       "Status",
                                       "DisplayName",
                                       "Encryption",
                                       "Version",
                                       "Attachments",
                                       "AttachmentNames",
                                       "Kind",
                                       "SaveCtr",
                                       "Path",
                                       "FileName",
                                       "CreationDateNum",
                                       "DisplayCDate",
                                       "ModDateNum",
                                       "DisplayMDate",
                                       "SearchString",
                                       "Note",
                                       "Keyword",
                                       "TextStyleData",
                                       "TextStyleData_OS",
                                       "StyleString",
                                       "ToDoState",
                                       "ToDoItems" };
        QCOMPARE(names, expected);
        QVERIFY(texts.contains(QStringLiteral("Version=2.0.0")));
        QVERIFY(texts.contains(QStringLiteral("Flag=true")));
        QVERIFY(texts.contains(QStringLiteral("Status=1")));
        QVERIFY(texts.contains(QStringLiteral("SaveCtr=3")));
        QVERIFY(texts.contains(QStringLiteral("Kind=Quillmar")));
        QVERIFY(texts.contains(QStringLiteral("CreationDateNum=2026-01-02 03:04:05")));
        QVERIFY(texts.contains(QStringLiteral("Path=:Work:Meeting notes:Agenda.Quillmo")));
        // This element lies deeper than the loop collects, so the raw text is searched. The
        // closing bracket keeps 600 from matching.
        QVERIFY(QString::fromUtf8(NoteFileWriter::document(note, options)).contains("<ToDoLastModDate>60<"));
    }

    // The note does hold a to-do, so the missing element is the work of the option. An empty
    // attachment list, by contrast, is still written as an empty element.
    void noToDosWhenLeftOut()
    {
        NoteItem note = baseNote();
        note.ToDos = { toDo(QStringLiteral("One"), false, QStringLiteral("Low")) };
        NoteFileWriter::Options options;
        options.withToDos = false;
        const QByteArray bytes = NoteFileWriter::document(note, options);
        QVERIFY(!bytes.contains("ToDoItems"));
        QVERIFY(bytes.contains("<Attachments/>"));
    }

    void failingDeviceIsReported()
    {
        class FailingBuffer : public QBuffer
        {
        protected:
            qint64 writeData(const char* data, qint64 size) override
            {
                // Takes 21 bytes in all, then fails. With 15 stored, a write of 10 is cut to 6,
                // and the next call finds position 21 and returns -1, so the writer meets a short
                // write or an error partway through the document.
                return pos() > 20 ? -1 : QBuffer::writeData(data, qMin<qint64>(size, 21 - pos()));
            }
        } device;
        QVERIFY(device.open(QIODevice::WriteOnly));
        QString error;
        // The failure must show in both the return value and the error text.
        QVERIFY(!NoteFileWriter::write(device, baseNote(), {}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNoteWriter)
#include "tst_notewriter.moc"
