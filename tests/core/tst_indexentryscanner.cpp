/*
 * Compares IndexEntryScanner, which reads one index entry without the XML parser, with
 * NoteFileParser on the same bytes. Three tests widen the scope step by step: hand-written
 * entries, entries produced by IndexFileWriter, and whole files read through IndexFileReader,
 * where simple and odd entries stand side by side. The parser is the reference throughout, so most
 * rows carry only the input and whether the scanner should cope with it.
 */
#include "core/indexfile/IndexEntryScanner.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/notefile/NoteFileParser.h"
#include "support/IndexTestNotes.h"

#include <QTest>

// Needed so that NoteItem can be the type of a test data column, as in writtenEntries_data.
Q_DECLARE_METATYPE(NoteItem)

using namespace IndexTestNotes;
using Rule = NoteFileParser::EntityRule;

// The quick entry reader must give exactly what the XML parser gives, or
// nothing, in which case the parser reads the entry.
class TestIndexEntryScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsParser_data();
    void sameAsParser();
    void writtenEntries_data();
    void writtenEntries();
    void filesWithOddEntries_data();
    void filesWithOddEntries();
};

// For a row with plain set to false, the test checks only that the scanner gives nothing; what the
// parser makes of such input is left to filesWithOddEntries.
void TestIndexEntryScanner::sameAsParser_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("plain"); // read without the parser
    QTest::addColumn<int>("rule");

    const int keep = int(Rule::Keep);
    const int decode = int(Rule::Decode);
    // clang-format off
    QTest::newRow("empty entry") << QByteArray("<Quillmo></Quillmo>") << true << keep;
    // The values are irregular on purpose: an upper-case boolean, a status with a trailing letter,
    // a negative counter. The row does not spell out how they are read, only that both readers
    // agree.
    QTest::newRow("fields") << QByteArray(
        "<Quillmo>\n  <Category>Work</Category>\n\t<Title>T=C3=A9a</Title><Flag>TRUE</Flag><Status>1x</Status>"
        "<SaveCtr>-3</SaveCtr><Encryption>false</Encryption><Path>:A:it!!??apos;s.Quillmo</Path>"
        "<Encryption_Method>2</Encryption_Method><Version>1.5.2</Version></Quillmo>") << true << keep;
    // Field names match in any case, but a start tag and its end tag must still be spelled alike;
    // see the row with an end tag of another case.
    QTest::newRow("names in any case") << QByteArray(
        "<Quillmo><CATEGORY>A</CATEGORY><title>B</title><todoItems><todostatus>1</todostatus></todoItems></Quillmo>")
        << true << keep;
    // Mixes named entities with decimal and hexadecimal references. 1F600 lies above FFFF and so
    // takes two QChars, and reference 13 yields a carriage return that would be refused as a raw
    // byte.
    QTest::newRow("entities and references") << QByteArray(
        "<Quillmo><SearchString>[3]a &amp; b &lt;c&gt; &quot;d&apos; &#13;\n&#x41;&#233;&#x1F600;=&#13;\nx</SearchString>"
        "</Quillmo>") << true << keep;
    // The text is escaped twice, so XML decoding still leaves an escaped entity behind. The rule
    // settles what becomes of it, and this is the one row that passes Decode.
    QTest::newRow("quoted entities decoded for old files") << QByteArray(
        "<Quillmo><Title>&amp;lt;b&amp;gt;</Title></Quillmo>") << true << decode;
    QTest::newRow("empty and self-closing fields") << QByteArray(
        "<Quillmo><Status></Status><Flag/><Encryption_Method/><Keyword></Keyword><ToDoItems/></Quillmo>")
        << true << keep;
    QTest::newRow("status without text") << QByteArray("<Quillmo><Status/></Quillmo>") << true << keep;
    QTest::newRow("blank text kept") << QByteArray("<Quillmo><Keyword>  </Keyword></Quillmo>") << true << keep;
    QTest::newRow("unknown field skipped") << QByteArray(
        "<Quillmo><Colour>red</Colour><Title>x</Title></Quillmo>") << true << keep;
    QTest::newRow("later field wins") << QByteArray(
        "<Quillmo><Title>a</Title><Title>b</Title></Quillmo>") << true << keep;
    // The list is flat: no element wraps a single to-do, so fields can be assigned only by their
    // order. The status after the first string must not slip to the second to-do, which has none.
    QTest::newRow("to-dos, one without a status") << QByteArray(
        "<Quillmo><ToDoItems><ToDoString>first</ToDoString><ToDoPriority/><ToDoStatus>1</ToDoStatus>"
        "<ToDoString>second</ToDoString><ToDoLastModDate>12.5e3</ToDoLastModDate><ToDoICalUID>u</ToDoICalUID>"
        "<ToDoCompDate>c</ToDoCompDate><ToDoDueDate>d</ToDoDueDate><Other>o</Other></ToDoItems></Quillmo>")
        << true << keep;
    QTest::newRow("to-do list with only unknown children") << QByteArray(
        "<Quillmo><ToDoItems><Other>o</Other></ToDoItems></Quillmo>") << true << keep;
    QTest::newRow("UTF-8 text") << QByteArray("<Quillmo><ToDoItems><ToDoString>caf\xc3\xa9 \xf0\x9f\x98\x80</ToDoString>"
                                              "</ToDoItems><Path>:\xe2\x82\xac:x</Path></Quillmo>") << true << keep;
    // XML allows a greater-than sign in text, even after one closing bracket. Only two brackets
    // followed by it are forbidden, which a later row covers.
    QTest::newRow("greater-than in text") << QByteArray("<Quillmo><Title>a > b ]> c</Title></Quillmo>") << true << keep;
    QTest::newRow("backslash path") << QByteArray("<Quillmo><Path>\\A\\b</Path></Quillmo>") << true << keep;

    // From here on the scanner must give nothing. Some of these entries are well-formed and merely
    // beyond it, others are broken; it need not tell which, since the parser decides.
    QTest::newRow("comment") << QByteArray("<Quillmo><!-- c --><Title>x</Title></Quillmo>") << false << keep;
    QTest::newRow("comment in text") << QByteArray("<Quillmo><Title>x<!-- c -->y</Title></Quillmo>") << false << keep;
    QTest::newRow("CDATA") << QByteArray("<Quillmo><Title><![CDATA[<b>]]></Title></Quillmo>") << false << keep;
    // XML predefines only amp, lt, gt, quot and apos, so nbsp has no meaning without a
    // declaration.
    QTest::newRow("unknown entity") << QByteArray("<Quillmo><Title>&nbsp;</Title></Quillmo>") << false << keep;
    // A parser turns CRLF into one line feed. Copying the raw bytes would give a different title,
    // so any raw carriage return sends the entry to the parser.
    QTest::newRow("bare CR") << QByteArray("<Quillmo><Title>a\r\nb</Title></Quillmo>") << false << keep;
    QTest::newRow("CR between fields") << QByteArray("<Quillmo>\r\n<Title>a</Title></Quillmo>") << false << keep;
    QTest::newRow("control byte") << QByteArray("<Quillmo><Title>a\x01" "b</Title></Quillmo>") << false << keep;
    QTest::newRow("broken UTF-8") << QByteArray("<Quillmo><Title>a\xc3(</Title></Quillmo>") << false << keep;
    // C0 AF is a two-byte spelling of the slash, which UTF-8 forbids even though the bit pattern
    // looks regular.
    QTest::newRow("overlong UTF-8") << QByteArray("<Quillmo><Title>\xc0\xaf</Title></Quillmo>") << false << keep;
    QTest::newRow("reference to NUL") << QByteArray("<Quillmo><Title>&#0;</Title></Quillmo>") << false << keep;
    QTest::newRow("attribute") << QByteArray("<Quillmo><Title lang=\"en\">x</Title></Quillmo>") << false << keep;
    QTest::newRow("blank in tag") << QByteArray("<Quillmo><Title >x</Title ></Quillmo>") << false << keep;
    QTest::newRow("nested markup") << QByteArray("<Quillmo><Title>a<b>c</b>d</Title></Quillmo>") << false << keep;
    // An unknown field holding plain text can be skipped, as in the Colour row, but one with child
    // elements cannot.
    QTest::newRow("unknown field with children") << QByteArray(
        "<Quillmo><Extra><A>1</A></Extra><Title>x</Title></Quillmo>") << false << keep;
    QTest::newRow("attachments") << QByteArray(
        "<Quillmo><Attachments><AttPath>:a</AttPath></Attachments></Quillmo>") << false << keep;
    QTest::newRow("text between fields") << QByteArray("<Quillmo>x<Title>y</Title></Quillmo>") << false << keep;
    QTest::newRow("end tag of another case") << QByteArray("<Quillmo><Title>x</title></Quillmo>") << false << keep;
    QTest::newRow("CDATA end in text") << QByteArray("<Quillmo><Title>a]]>b</Title></Quillmo>") << false << keep;
    QTest::newRow("unclosed") << QByteArray("<Quillmo><Title>x</Title>") << false << keep;
    QTest::newRow("namespace prefix") << QByteArray("<Quillmo><q:Title>x</q:Title></Quillmo>") << false << keep;
    // clang-format on
}

void TestIndexEntryScanner::sameAsParser()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, plain);
    QFETCH(int, rule);

    const std::optional<NoteItem> scanned = IndexEntryScanner::scan(entry, Rule(rule));
    // Checked in both directions: refusing a simple entry fails the test just as accepting an odd
    // one does.
    QCOMPARE(scanned.has_value(), plain);
    if (scanned) {
        const NoteFileParser::Result parsed = NoteFileParser::parseIndexEntry(entry, Rule(rule));
        QVERIFY(parsed.item);
        // These two fields are also covered by the full comparison below, but QCOMPARE shows what
        // differs, while QVERIFY reports only that something does.
        QCOMPARE(scanned->SearchString, parsed.item->SearchString);
        QCOMPARE(scanned->ToDos, parsed.item->ToDos);
        QVERIFY(*scanned == *parsed.item);
    }
}

// The notes carry text that is awkward to store, because the scanner must manage whatever the
// writer produces for them without falling back to the parser.
void TestIndexEntryScanner::writtenEntries_data()
{
    QTest::addColumn<NoteItem>("note");

    NoteItem plain = note(0, "Garden", "Seeds", ":Garden:Seeds:Grandma's list.Quillmo");
    plain.Flag = true;
    plain.SaveCtr = 7;
    // The second to-do holds a carriage return. The scanner refuses that as a raw byte, so the row
    // passes only if the writer stores it in another form.
    plain.ToDos = { toDo("buy seeds", true, "2023-03-20", "uid-1"), toDo("sow\rthen <water> & wait", false) };
    QTest::newRow("to-dos and an apostrophe") << plain;

    NoteItem markup = note(1, QString::fromUtf8("Caf\u00e9 & <Bar>"), QString::fromUtf8("\U0001F600 emoji"), ":C:x");
    // This keyword contains a literal entity as typed text. With Rule::Keep both readers must
    // treat it alike.
    markup.Keyword = QStringLiteral("a=b &lt; c");
    markup.AttachmentNames = QStringLiteral("a.pdf:b.doc");
    markup.SearchString = QStringLiteral("[12]line one\rline two\t\"quoted\" ") + QString(200, QLatin1Char('w'));
    QTest::newRow("markup, long text, line ends") << markup;

    NoteItem sealed = encryptedNote(2, "Private", "Bank", ":Private:Bank:b.Quillmo");
    sealed.eMethod = QStringLiteral("3");
    QTest::newRow("encrypted") << sealed;
}

void TestIndexEntryScanner::writtenEntries()
{
    QFETCH(NoteItem, note);

    // Trimming removes white space around the entry, so the scanner gets its bytes from the
    // opening tag on, as in the rows of sameAsParser.
    const QByteArray entry = IndexFileWriter::entryBytes(note).trimmed();
    const std::optional<NoteItem> scanned = IndexEntryScanner::scan(entry, Rule::Keep);
    QVERIFY2(scanned, entry.constData());
    const NoteFileParser::Result parsed = NoteFileParser::parseIndexEntry(entry, Rule::Keep);
    QVERIFY(parsed.item);
    QVERIFY(*scanned == *parsed.item);
    // Agreement between the readers would not reveal an error they share, so the search text and
    // the path are also compared with the note that was written.
    QCOMPARE(scanned->SearchString, note.SearchString);
    QCOMPARE(scanned->Path, note.Path);
}

// Each row starts with the same simple entry, so in the mixed rows an entry the scanner can read
// stands before one it refuses. If the file is not sound, the expected list is empty: the good
// first entry must not be handed out either.
void TestIndexEntryScanner::filesWithOddEntries_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QStringList>("titles");

    const QByteArray plain("<Quillmo><Title>one</Title></Quillmo>");
    // clang-format off
    QTest::newRow("plain") << plain << true << QStringList { "one" };
    QTest::newRow("comment in an entry") << plain + "<Quillmo><Title>t<!-- x -->wo</Title></Quillmo>" << true
                                         << QStringList { "one", "two" };
    QTest::newRow("CDATA in an entry") << plain + "<Quillmo><Title><![CDATA[t&o]]></Title></Quillmo>" << true
                                       << QStringList { "one", "t&o" };
    // The CRLF inside the title must come out as a single line feed, and the line ends between the
    // elements must do no harm.
    QTest::newRow("CR line ends") << plain + "\r\n<Quillmo>\r\n<Title>a\r\nb</Title>\r\n</Quillmo>\r\n" << true
                                  << QStringList { "one", "a\nb" };
    // Unlike the scanner, which refuses the entry, the reader as a whole drops the byte \x02 and
    // goes on, giving the title ab.
    QTest::newRow("control byte dropped") << plain + "<Quillmo><Title>a\x02" "b</Title></Quillmo>" << true
                                          << QStringList { "one", "ab" };
    QTest::newRow("unknown entity") << plain + "<Quillmo><Title>&nbsp;</Title></Quillmo>" << false
                                    << QStringList();
    QTest::newRow("broken entry") << plain + "<Quillmo><Title>x</Titel></Quillmo>" << false << QStringList();
    // clang-format on
}

void TestIndexEntryScanner::filesWithOddEntries()
{
    QFETCH(QByteArray, entries);
    QFETCH(bool, sound);
    QFETCH(QStringList, titles);

    const QByteArray file
        = "<?xml version=\"1.0\"?>\n<QuillmarIndex lastrebuild=\"200\">\n" + entries + "\n</QuillmarIndex>\n";
    IndexFileReader::Contents contents;
    QString error;
    QCOMPARE(IndexFileReader::read(file, &contents, &error), sound);
    // The error text must be set exactly when reading fails, so callers can rely on either sign.
    QCOMPARE(error.isEmpty(), sound);
    QStringList read;
    for (const NoteItem& item : contents.notes) {
        read.append(item.Title);
    }
    // Compares the order too: entries read by different routes must stay in file order.
    QCOMPARE(read, titles);
}

QTEST_GUILESS_MAIN(TestIndexEntryScanner)
#include "tst_indexentryscanner.moc"
