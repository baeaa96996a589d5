/*
 * Checks a fast reader of note files against the XML parser, using the parser's own result as the
 * expected value. The first table feeds hand-made files: each row says whether the fast reader
 * should accept the file, and an accepted one is then read by both and the two items compared. The
 * second table starts from notes in memory, has the writer turn them into files, and requires the
 * fast reader to accept each of those. Both tests run every row in the full mode and in the
 * index-only mode, so a new row covers both.
 */
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileScanner.h"
#include "core/notefile/NoteFileWriter.h"
#include "support/IndexTestNotes.h"

#include <QTest>

// Lets a NoteItem travel in a QVariant, which the "note" column of writtenNotes and its QFETCH
// rely on. The macro specialises a Qt template, so it has to stay outside any namespace.
Q_DECLARE_METATYPE(NoteItem)

using namespace IndexTestNotes;
using Fields = NoteFileParser::Fields;

namespace {

// Ends in a line feed. One row trims that off to get a file without blanks, and another cuts
// exactly this many bytes to get a file without a declaration.
const QByteArray kDeclaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

// One entry inside the root, laid out as the writer lays it out.
QByteArray noteFile(const QByteArray& fields)
{
    // The fields go in unescaped, so a row can pass broken markup or even close the entry and open
    // another. Several rows edit the result by replacing exact tag text, so a change of spelling
    // here would turn those replacements into no-ops.
    return kDeclaration + "<Quillmar>\n    <Quillmo>\n        " + fields + "\n    </Quillmo>\n</Quillmar>\n";
}

} // namespace

// The quick note reader must give exactly what the XML parser gives, or
// nothing, in which case the parser reads the file.
class TestNoteFileScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the slots by name: the one ending in _data fills the table, then its partner
    // runs once for each row.
    void sameAsParser_data();
    void sameAsParser();
    void writtenNotes_data();
    void writtenNotes();
};

void TestNoteFileScanner::sameAsParser_data()
{
    QTest::addColumn<QByteArray>("file");
    // False means the scan must return nothing in both modes. Such rows are never given to the
    // parser, so they say nothing about what it makes of the file.
    QTest::addColumn<bool>("plain"); // read without the parser

    // clang-format off
    QTest::newRow("empty entry") << noteFile("") << true;
    // No expected values are listed: how "TRUE", "1x" or "=C3=A9" is read is whatever the parser
    // reads, and the scanner has to agree.
    QTest::newRow("fields") << noteFile(
        "<Category>Work</Category>\n\t<Title>T=C3=A9a</Title><Flag>TRUE</Flag><Status>1x</Status>"
        "<SaveCtr>-3</SaveCtr><Encryption>false</Encryption><Path>:A:it!!??apos;s.Quillmo</Path>"
        "<Encryption_Method>2</Encryption_Method><Version>2.0.0</Version>") << true;
    QTest::newRow("names in any case") << noteFile(
        "<CATEGORY>A</CATEGORY><title>B</title><todoItems><todostatus>1</todostatus></todoItems>") << true;
    // A CR written as &#13; survives XML parsing, while a raw one does not, so it has to be told
    // apart from the line feed after it. &#x1F600; lies beyond U+FFFF and takes two UTF-16 units
    // in a QString.
    QTest::newRow("entities and references") << noteFile(
        "<SearchString>[3]a &amp; b &lt;c&gt; &quot;d&apos; &#13;\n&#x41;&#233;&#x1F600;=&#13;\nx</SearchString>")
        << true;
    // Unescaping the XML once turns &amp;lt;b&amp;gt; into &lt;b&gt;; a second decoding would give
    // <b>. Which one is right depends on the version, and here that stands after the texts, so it
    // is not yet known when the title is reached.
    QTest::newRow("early version decodes quoted entities") << noteFile(
        "<Title>&amp;lt;b&amp;gt;</Title><Note>&amp;lt;n&amp;gt;</Note><Version>1.5.2</Version>") << true;
    QTest::newRow("current version keeps them") << noteFile(
        "<Title>&amp;lt;b&amp;gt;</Title><Version>2.0.0</Version>") << true;
    QTest::newRow("no version decodes") << noteFile("<Keyword>&amp;lt;k&amp;gt;</Keyword>") << true;
    QTest::newRow("empty and self-closing fields") << noteFile(
        "<Status></Status><Flag/><Encryption_Method/><Keyword></Keyword><ToDoItems/><Attachments/>") << true;
    QTest::newRow("status without text") << noteFile("<Status/>") << true;
    QTest::newRow("blank text kept") << noteFile("<Keyword>  </Keyword>") << true;
    QTest::newRow("unknown field skipped") << noteFile("<Colour>red</Colour><Title>x</Title>") << true;
    QTest::newRow("later field wins") << noteFile("<Title>a</Title><Title>b</Title>") << true;
    QTest::newRow("text and styles") << noteFile(
        "<Note>line=0Done &lt;b&gt;</Note><TextStyleData>s=3D1</TextStyleData>"
        "<TextStyleData_OS>os</TextStyleData_OS><StyleString>&lt;style&gt;</StyleString>") << true;
    // The to-dos have no element of their own around them: strings, dates and states follow each
    // other flat, so where one to-do ends must be told from the order of the children. The second
    // has no status and must not take over the first one's.
    QTest::newRow("to-dos, one without a status") << noteFile(
        "<ToDoItems><ToDoString>first</ToDoString><ToDoPriority/><ToDoStatus>1</ToDoStatus>"
        "<ToDoString>second</ToDoString><ToDoLastModDate>12.5e3</ToDoLastModDate><ToDoICalUID>u</ToDoICalUID>"
        "<ToDoCompDate>c</ToDoCompDate><ToDoDueDate>d</ToDoDueDate><Other>o</Other></ToDoItems>") << true;
    // Paths, kinds and flags end up in three separate lists. The empty kind and the self-closing
    // flag of the second attachment check that the lists still match the parser's when a value is
    // blank.
    QTest::newRow("attachments") << noteFile(
        "<Attachments>\n<AttPath>:a:b.pdf</AttPath><AttPathKind>1</AttPathKind><AttFlag>x</AttFlag>"
        "<AttPath>\\c\\d</AttPath><AttPathKind></AttPathKind><AttFlag/></Attachments>") << true;
    // Here a kind comes before any path, and a flag follows an empty path, so the grouping cannot
    // simply count paths.
    QTest::newRow("attachment runs without a path") << noteFile(
        "<Attachments><AttPathKind>2</AttPathKind><AttPath>:a</AttPath><AttPath></AttPath>"
        "<AttFlag>lost</AttFlag><Other>o</Other></Attachments>") << true;
    QTest::newRow("two attachment lists add up") << noteFile(
        "<Attachments><AttPath>:a</AttPath></Attachments><Attachments><AttPathKind>3</AttPathKind>"
        "<AttPath>:b</AttPath></Attachments>") << true;
    // Covers UTF-8 sequences of two, four and three bytes: é, an emoji and the euro sign.
    QTest::newRow("UTF-8 text") << noteFile("<ToDoItems><ToDoString>caf\xc3\xa9 \xf0\x9f\x98\x80</ToDoString>"
                                            "</ToDoItems><Path>:\xe2\x82\xac:x</Path>") << true;
    // XML allows a bare > in text and forbids only the full sequence ]]>, so "]>" must not cause a
    // refusal.
    QTest::newRow("greater-than in text") << noteFile("<Title>a > b ]> c</Title>") << true;
    QTest::newRow("no blanks at all") << QByteArray(kDeclaration.trimmed() + "<Quillmar><Quillmo><Title>x</Title>"
                                                    "</Quillmo></Quillmar>") << true;

    // Long texts are passed eight bytes at a time: what stops a text may
    // stand at any byte of such a run.
    QTest::newRow("long plain texts") << noteFile(
        "<Title>A title long enough for several runs</Title><Note>" + QByteArray("0123456789abcdef").repeated(9)
        + "</Note><SearchString>[20]" + QByteArray("words and more words ").repeated(5) + "</SearchString>") << true;
    // Counted from the start of each text, the first & stands at offset 12 in the title, in the
    // middle of the second run of eight, and at offset 18 in the note, early in the third.
    QTest::newRow("references deep in long texts") << noteFile(
        "<Title>twelve bytes&amp;then &lt;more&gt;</Title><Note>seventeen bytes.. &quot;q&quot; "
        "caf\xc3\xa9 after nineteen\tand a tab</Note>") << true;
    // The sequence ]]> starts at offset 15, the last byte of the second run, and ends in the
    // third. Looking at each run on its own would miss it.
    QTest::newRow("greater-than deep in a long text") << noteFile("<Note>fifteen bytes. ]]> here</Note>")
                                                      << false;

    QTest::newRow("control byte deep in a long note") << noteFile("<Note>thirteen byte\x02s and more</Note>")
                                                      << false;
    // An XML parser turns a raw CR, or CR and LF together, into one line feed. Text copied byte
    // for byte would therefore differ from the parser's, so a raw CR has to be refused.
    QTest::newRow("CR deep in a long title") << noteFile("<Title>a longer title\rwith a CR</Title>") << false;
    QTest::newRow("unknown entity deep in a long note") << noteFile("<Note>a long note with &nbsp; in it</Note>")
                                                        << false;
    // The byte C3 announces a two-byte sequence, but "(" is not a continuation byte.
    QTest::newRow("broken UTF-8 deep in a long note") << noteFile("<Note>a long note, then \xc3( broken</Note>")
                                                      << false;
    QTest::newRow("comment") << noteFile("<!-- c --><Title>x</Title>") << false;
    QTest::newRow("comment in the note") << noteFile("<Note>x<!-- c -->y</Note>") << false;
    QTest::newRow("CDATA") << noteFile("<Title><![CDATA[<b>]]></Title>") << false;
    QTest::newRow("unknown entity") << noteFile("<Title>&nbsp;</Title>") << false;
    QTest::newRow("unknown entity in the note") << noteFile("<Note>&nbsp;</Note>") << false;
    QTest::newRow("bare CR") << noteFile("<Title>a\r\nb</Title>") << false;
    QTest::newRow("CR line ends") << QByteArray(noteFile("<Title>x</Title>")).replace("\n", "\r\n") << false;
    // The literal is split because a hex escape takes as many hex digits as follow: "\x01b" would
    // be the single character 1B.
    QTest::newRow("control byte") << noteFile("<Title>a\x01" "b</Title>") << false;
    QTest::newRow("broken UTF-8") << noteFile("<Title>a\xc3(</Title>") << false;
    QTest::newRow("broken UTF-8 in the note") << noteFile("<Note>a\xff</Note>") << false;
    QTest::newRow("attribute") << noteFile("<Title lang=\"en\">x</Title>") << false;
    QTest::newRow("attribute on the root") << QByteArray(noteFile("<Title>x</Title>")).replace(
        "<Quillmar>", "<Quillmar v=\"1\">") << false;
    QTest::newRow("nested markup") << noteFile("<Title>a<b>c</b>d</Title>") << false;
    QTest::newRow("nested markup in the note") << noteFile("<Note>a<b>c</b>d</Note>") << false;
    QTest::newRow("unknown field with children") << noteFile("<Extra><A>1</A></Extra><Title>x</Title>") << false;
    QTest::newRow("attachment child with children") << noteFile(
        "<Attachments><AttPath>:a</AttPath><More><A>1</A></More></Attachments>") << false;
    QTest::newRow("text between fields") << noteFile("x<Title>y</Title>") << false;
    // Field names are accepted in any case, but XML still wants a start tag and its end tag
    // spelled alike.
    QTest::newRow("end tag of another case") << noteFile("<Title>x</title>") << false;
    QTest::newRow("unclosed") << noteFile("<Title>x</Title>").replace("</Quillmo>", "") << false;
    QTest::newRow("namespace prefix") << noteFile("<q:Title>x</q:Title>") << false;
    // The text closes the first entry and opens a second, which noteFile then closes, so the file
    // is well formed but holds two entries.
    QTest::newRow("second entry") << noteFile("<Title>a</Title></Quillmo><Quillmo><Title>b</Title>") << false;
    // Both the start and the end tag are renamed, so the XML stays well formed and only the root's
    // name can be the reason for refusal.
    QTest::newRow("other root") << QByteArray(noteFile("<Title>x</Title>")).replace("Quillmar", "Notes") << false;
    QTest::newRow("root in lower case") << QByteArray(noteFile("<Title>x</Title>")).replace("Quillmar", "quillmar")
                                        << false;
    QTest::newRow("no declaration") << noteFile("<Title>x</Title>").mid(kDeclaration.size()) << false;
    // The only double quotes in this file are those of the declaration, so the result is still
    // valid XML, merely not the form the scanner takes.
    QTest::newRow("declaration in single quotes") << QByteArray(noteFile("<Title>x</Title>")).replace('"', '\'')
                                                  << false;
    QTest::newRow("byte order mark") << "\xef\xbb\xbf" + noteFile("<Title>x</Title>") << false;
    // The entity e can be resolved only from the document type, which the scanner leaves to the
    // parser.
    QTest::newRow("document type") << QByteArray(noteFile("<Title>&e;</Title>")).replace(
        "<Quillmar>", "<!DOCTYPE Quillmar [<!ENTITY e \"x\">]><Quillmar>") << false;
    QTest::newRow("processing instruction") << noteFile("<?pi x?><Title>x</Title>") << false;
    QTest::newRow("trailing garbage") << noteFile("<Title>x</Title>") + "junk" << false;
    // The last line is "</Quillmar>" and a line feed, 12 bytes; dropping 8 leaves "</Qu", so the
    // file ends inside the root's end tag.
    QTest::newRow("cut short") << noteFile("<Title>x</Title>").chopped(8) << false;
    QTest::newRow("nothing") << QByteArray() << false;
    // clang-format on
}

void TestNoteFileScanner::sameAsParser()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, plain);

    // The expected outcome is the same for both modes. A bad byte in the note must therefore cause
    // a refusal even with IndexOnly, where the note's text is not kept.
    for (const Fields fields : { Fields::All, Fields::IndexOnly }) {
        const std::optional<NoteItem> scanned = NoteFileScanner::scan(file, fields);
        QCOMPARE(scanned.has_value(), plain);
        if (scanned) {
            const NoteFileParser::Result parsed
                = NoteFileParser::parseNoteFile(file, NoteFileParser::EntityRule::ByVersion, fields);
            // QVERIFY leaves the function when it fails, so the comparisons below never
            // dereference an empty item.
            QVERIFY(parsed.item);
            QCOMPARE(scanned->Title, parsed.item->Title);
            QCOMPARE(scanned->Note, parsed.item->Note);
            QCOMPARE(scanned->AttachmentPaths, parsed.item->AttachmentPaths);
            QCOMPARE(scanned->AttachmentPathKinds, parsed.item->AttachmentPathKinds);
            QCOMPARE(scanned->AttachmentFlags, parsed.item->AttachmentFlags);
            QCOMPARE(scanned->ToDos, parsed.item->ToDos);
            // The fields above are compared one at a time so that a failure names the field and
            // shows both values; this catches a difference elsewhere in the item.
            QVERIFY(*scanned == *parsed.item);
        }
    }
}

void TestNoteFileScanner::writtenNotes_data()
{
    QTest::addColumn<NoteItem>("note");

    NoteItem plain = note(0, "Garden", "Seeds", ":Garden:Seeds:Grandma's list.Quillmo");
    plain.Flag = true;
    plain.SaveCtr = 7;
    // With Fields::All this text must come back character for character, including the CR, the
    // markup, the literal "=20" and the tab at the end.
    plain.Note = QStringLiteral("Buy seeds\rthen <water> & wait =20 \t");
    plain.ToDos = { toDo("buy seeds", true, "2023-03-20", "uid-1"), toDo("sow\rthen <water> & wait", false) };
    QTest::newRow("to-dos and an apostrophe") << plain;

    NoteItem attached = note(1, "Work", "Report", ":Work:Report:r.Quillmo");
    attached.AttachmentPaths = { QStringLiteral(":Work:Attachments:a.pdf"), QStringLiteral("/home/u/b & c.doc") };
    // The second attachment has no kind and no flag, but empty strings hold its place so the three
    // lists stay equally long.
    attached.AttachmentPathKinds = { QStringLiteral("1"), QString() };
    attached.AttachmentFlags = { QStringLiteral("f"), QString() };
    attached.AttachmentNames = QStringLiteral("a.pdf:b & c.doc");
    QTest::newRow("attachments") << attached;

    NoteItem styled = note(1, QString::fromUtf8("Caf\u00e9 & <Bar>"), QString::fromUtf8("\U0001F600 emoji"), ":C:x");
    styled.Keyword = QStringLiteral("a=b &lt; c");
    // Two CRs in a row must stay two, and the 300 letters after them make the text long enough for
    // many eight-byte runs.
    styled.Note = QString::fromUtf8("Gr\u00fc\u00dfe\r\r") + QString(300, QLatin1Char('n'));
    styled.TextStyleData = QStringLiteral("<style bold=\"1\"/>");
    styled.TextStyleData_OS = QStringLiteral("os & <data>");
    styled.StyleString = QStringLiteral("b 0 5;i 6 2");
    styled.ToDoState = QStringLiteral("1");
    styled.Kind = QStringLiteral("Quillmar");
    styled.SearchString = QStringLiteral("[12]line one\rline two\t\"quoted\" ") + QString(200, QLatin1Char('w'));
    QTest::newRow("styles, markup, long text, line ends") << styled;

    NoteItem sealed = encryptedNote(2, "Private", "Bank", ":Private:Bank:b.Quillmo");
    sealed.eMethod = QStringLiteral("3");
    // The expected note is the sealed text itself: scanning does not decrypt.
    sealed.Note = seal(QStringLiteral("account 123"));
    QTest::newRow("encrypted") << sealed;

    NoteItem controls = note(0, "Odd", "Bytes", ":Odd:Bytes:x.Quillmo");
    // XML 1.0 cannot hold these two characters, not even as references, so the title cannot come
    // back whole. The test compares it only between scanner and parser, never with the original
    // note.
    controls.Title = QStringLiteral("bell\x07 and nul") + QChar(0) + QStringLiteral("end");
    QTest::newRow("characters XML cannot hold") << controls;
}

void TestNoteFileScanner::writtenNotes()
{
    QFETCH(NoteItem, note);

    NoteFileWriter::Options options;
    // A fixed time keeps the written file independent of the clock.
    options.writtenAt = QDateTime(QDate(2024, 6, 1), QTime(12, 0));
    const QByteArray file = NoteFileWriter::document(note, options);
    for (const Fields fields : { Fields::All, Fields::IndexOnly }) {
        const std::optional<NoteItem> scanned = NoteFileScanner::scan(file, fields);
        // Stricter than the other test: a refusal is a failure here, since files from the
        // program's own writer must not need the parser. The file's content is printed on failure.
        QVERIFY2(scanned, file.constData());
        const NoteFileParser::Result parsed
            = NoteFileParser::parseNoteFile(file, NoteFileParser::EntityRule::ByVersion, fields);
        QVERIFY(parsed.item);
        QVERIFY(*scanned == *parsed.item);
        QCOMPARE(scanned->Path, note.Path);
        QCOMPARE(scanned->AttachmentPaths, note.AttachmentPaths);
        QCOMPARE(scanned->ToDos.size(), note.ToDos.size());
        // IndexOnly leaves the note text out. QString treats null and empty as equal, so either
        // passes.
        QCOMPARE(scanned->Note, fields == Fields::All ? note.Note : QString());
    }
}

// Runs with a QCoreApplication only, without a display. The moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestNoteFileScanner)
#include "tst_notefilescanner.moc"
