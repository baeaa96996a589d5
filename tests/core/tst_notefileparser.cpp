/*
 * Feeds the note file parser bytes held in memory and compares what comes out with expected text.
 * Tables of rows drive small test bodies: a row gives a fixture, a field and the text it should
 * yield, and the body parses, checks the error and then turns the field into text through the
 * helpers. Some bytes come from fixture files; others are XML written in place, to cover damage,
 * repeated elements, index entries and the choice of decoding entities.
 */
#include "core/notefile/NoteFileParser.h"
#include "support/TestFiles.h"

#include <QTest>

namespace {

QByteArray fixture(const QString& name)
{
    return TestFiles::fixture(QStringLiteral("notes/") + name);
}

// Flattens the list so that one comparison covers order, count and every column. An open entry
// with nothing but a text gives open|Water the roses|||||0, so adding a column here means changing
// each expected row.
QString todosText(const QList<ToDoObject>& todos)
{
    QStringList out;
    for (const ToDoObject& t : todos) {
        // The last number is printed with the f format and no decimals because the default format
        // would shorten 3856000000 to 3.856e+09 and hide changes in the lower digits.
        out.append(QStringList { t.status ? QStringLiteral("done") : QStringLiteral("open"),
                                 t.todoText,
                                 t.priority,
                                 t.dueDate,
                                 t.completedDate,
                                 t.iCalUID,
                                 QString::number(t.lastModDate, 'f', 0) }
                       .join(QLatin1Char('|')));
    }
    return out.join(QLatin1Char(';'));
}

// Every field by one name, keyed fields through GetValue.
QString fieldText(const NoteItem& item, const QString& name)
{
    if (name == u"todos") {
        return todosText(item.ToDos);
    }
    if (name == u"todostate") {
        return item.ToDoState;
    }
    if (name == u"textstyledata_os") {
        return item.TextStyleData_OS;
    }
    if (name == u"attachmentflags") {
        return item.AttachmentFlags.join(QLatin1Char('|'));
    }
    const QVariant value = item.GetValue(name);
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return value.toString();
}

} // namespace

class TestNoteFileParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fields_data();
    void fields();
    void damagedFiles_data();
    void damagedFiles();
    void controlCharactersAreDropped();
    void laterFieldsAndEntriesWin();
    void secondToDoRunReplacesFirst();
    void indexEntry_data();
    void indexEntry();
    void entityRuleDecidedAfterWholeFile();
    void storedPathNormalised_data();
    void storedPathNormalised();
};

void TestNoteFileParser::fields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // The values must be streamed in the order in which the columns were added above: file, field,
    // expected.
    const auto row = [](const char* name, const char* file, const char* field, const QString& expected) {
        QTest::newRow(name) << QString::fromLatin1(file) << QString::fromLatin1(field) << expected;
    };
    const char* plain = "plain-note.Quillmo";
    row("plain category", plain, "category", QStringLiteral("Work"));
    row("plain title", plain, "title", QStringLiteral("Plans"));
    row("plain flag", plain, "flag", QStringLiteral("true"));
    row("plain status", plain, "status", QStringLiteral("1"));
    row("plain encryption", plain, "encryption", QStringLiteral("false"));
    row("plain version", plain, "version", QStringLiteral("200"));
    row("plain kind", plain, "kind", QStringLiteral("Quillmar"));
    row("plain save counter", plain, "savectr", QStringLiteral("7"));
    row("plain path", plain, "path", QStringLiteral(":Work:Plans:Plan.Quillmo"));
    row("plain file name", plain, "filename", QStringLiteral("Plan.Quillmo"));
    // Each date is checked as sortable text and in the short day-first form: 2026-03-01 is shown
    // as 01.03.26. Day and month differ, so swapping them would fail the row.
    row("plain created", plain, "creationdatenum", QStringLiteral("2026-03-01 09:15:00"));
    row("plain created shown", plain, "displaycdate", QStringLiteral("01.03.26"));
    row("plain modified", plain, "moddatenum", QStringLiteral("2026-03-02 18:40:05"));
    row("plain modified shown", plain, "displaymdate", QStringLiteral("02.03.26"));
    row("plain display name", plain, "displayname", QStringLiteral("First line"));
    row("plain search text", plain, "searchstring", QStringLiteral("[38]first line second line café plans work"));
    // Written by this version, so "&lt;" is the user's own text.
    row("plain note keeps CR, tab and &lt;",
        plain,
        "note",
        QStringLiteral("First line\rSecond line café = &lt;tag&gt;\tend"));
    row("plain keyword", plain, "keyword", QStringLiteral("Garden"));
    row("plain style string",
        plain,
        "stylestring",
        QStringLiteral("#000000,Helvetica,12,1,0,0,0,10;#FF0000,Helvetica,12,0,0,0,10,33"));
    row("plain no attachments", plain, "attachmentpaths", QString());
    row("plain no to-dos", plain, "todos", QString());
    row("plain to-do state", plain, "todostate", QStringLiteral("0"));
    row("plain no method", plain, "emethod", QString());

    const char* lower = "lowercase-elements.Quillmo";
    row("lower category", lower, "category", QStringLiteral("Home"));
    row("lower flag TRUE", lower, "flag", QStringLiteral("true"));
    // An element that is there but empty takes a default, 2 for the status and 0 for the save
    // counter, instead of an empty string.
    row("lower empty status is Other", lower, "status", QStringLiteral("2"));
    row("lower version 1.5.2", lower, "version", QStringLiteral("152"));
    row("lower empty save counter", lower, "savectr", QStringLiteral("0"));
    // This file's version reads as 152, below 200, so its note gets the second round of entity
    // decoding that the plain note, at version 200, must not get.
    row("lower old entities decoded", lower, "note", QStringLiteral("Buy <milk>\rand bread"));
    row("lower missing display name", lower, "displayname", QString());

    const char* old = "earlier-edition.brevix";
    row("old upper-case element", old, "category", QStringLiteral("Letters"));
    row("old backslash path and apostrophe", old, "path", QStringLiteral(":Letters:Aunt May's:Reply.brevix"));
    row("old attachment path",
        old,
        "attachmentpaths",
        QStringLiteral(":Letters:Aunt May!!??apos;s:Attachments:photo.jpg"));
    row("old attachment kinds", old, "attachmentpathkinds", QStringLiteral("0"));
    row("old version", old, "version", QStringLiteral("121"));
    row("old note", old, "note", QStringLiteral("Dear May,\rThanks for the <lovely> card."));
    row("old style data kept", old, "textstyledata", QStringLiteral("old style data"));
    row("old style platform", old, "textstyledata_os", QStringLiteral("macos"));
    row("old missing flag", old, "flag", QStringLiteral("false"));

    const char* runs = "todos-attachments.Quillmo";
    // Entries are joined by a colon and may start with one. The middle value doesn't, so a single
    // colon stands before it; the third does, which gives the double colon. Splitting on colons
    // wouldn't give the three entries back.
    row("runs attachment paths",
        runs,
        "attachmentpaths",
        QStringLiteral(":Garden:Spring:Attachments:plan.pdf:QUxJQVM=3D::Garden:Spring:Attachments:list.txt"));
    row("runs attachment kinds, missing kind is a copy", runs, "attachmentpathkinds", QStringLiteral("0:1:0"));
    row("runs attachment flags", runs, "attachmentflags", QStringLiteral("true||"));
    row("runs to-dos",
        runs,
        "todos",
        QStringLiteral("done|Sow the beans|0|2026-04-01|2026-03-30|uid-1|3856000000;"
                       "open|Cut the hedge|High||||0;"
                       "open|Water the roses|||||0"));
    row("runs to-do state", runs, "todostate", QStringLiteral("1"));
    row("runs names", runs, "attachmentnames", QStringLiteral("plan.pdf:alias:list.txt"));
}

// The error and the item are checked first because a failed QCOMPARE or QVERIFY returns from the
// test, which keeps the last line from dereferencing an item that isn't there.
void TestNoteFileParser::fields()
{
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const NoteFileParser::Result result = NoteFileParser::parseNoteFile(fixture(file));
    QCOMPARE(result.error, NoteFileParser::Error::None);
    QVERIFY(result.item);
    QCOMPARE(fieldText(*result.item, field), expected);
}

// Sorts the failures into three errors. Empty is for zero bytes, while blanks already count as
// NotWellFormed. CutOff is for the file whose end is missing. Bad nesting, an undeclared entity, a
// second root element and a document type declaration all share NotWellFormed.
void TestNoteFileParser::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<NoteFileParser::Error>("error");

    QTest::newRow("empty") << QByteArray() << NoteFileParser::Error::Empty;
    QTest::newRow("broken XML") << QByteArray("<Quillmar><Quillmo><Title>A</Note></Quillmo></Quillmar>")
                                << NoteFileParser::Error::NotWellFormed;
    QTest::newRow("cut off") << fixture(QStringLiteral("broken.Quillmo")) << NoteFileParser::Error::CutOff;
    QTest::newRow("document type declaration")
        << fixture(QStringLiteral("with-dtd.Quillmo")) << NoteFileParser::Error::NotWellFormed;
    QTest::newRow("blanks only") << QByteArray("  \n ") << NoteFileParser::Error::NotWellFormed;
    QTest::newRow("not XML") << QByteArray("just some words") << NoteFileParser::Error::NotWellFormed;
    QTest::newRow("undeclared entity") << QByteArray("<Quillmar><Quillmo><Note>&nope;</Note></Quillmo></Quillmar>")
                                       << NoteFileParser::Error::NotWellFormed;
    QTest::newRow("trailing garbage") << QByteArray("<Quillmar/><Quillmar/>") << NoteFileParser::Error::NotWellFormed;
    // The length is given because the bytes contain zeros: one byte, three letters, four control
    // characters and three zeros make 11. Without it the array would stop at the first zero and
    // hold 8.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << NoteFileParser::Error::NotWellFormed;
}

void TestNoteFileParser::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(NoteFileParser::Error, error);
    const NoteFileParser::Result result = NoteFileParser::parseNoteFile(bytes);
    QCOMPARE(result.error, error);
    QVERIFY(!result.item);
    QVERIFY(!result.detail.isEmpty());
}

void TestNoteFileParser::controlCharactersAreDropped()
{
    // The literal is split because a hex escape takes in every hex digit after it, so \x0cb would
    // be one character. The form feed and the escape character, which XML 1.0 doesn't allow, must
    // vanish without failing the parse, while tab and line feed stay.
    const QByteArray bytes("<Quillmar><Quillmo><Version>2.0.0</Version>"
                           "<Note>a\x0c"
                           "b\x1b"
                           "c\td\re\nf</Note></Quillmo></Quillmar>");
    const NoteFileParser::Result result = NoteFileParser::parseNoteFile(bytes);
    QVERIFY(result.item);
    // XML turns the raw CR into a line feed; the writer keeps CRs encoded.
    QCOMPARE(result.item->Note, QStringLiteral("abc\td\ne\nf"));
}

void TestNoteFileParser::laterFieldsAndEntriesWin()
{
    // Both Quillmo elements fill the same item. Two replaces One within the first, the second adds
    // a category without clearing title or keyword, and the title inside Other is passed over.
    const QByteArray bytes("<Quillmar><Quillmo><Title>One</Title><Title>Two</Title><Keyword>k</Keyword></Quillmo>"
                           "<Other><Title>Ignored</Title></Other>"
                           "<Quillmo><Category>C</Category></Quillmo></Quillmar>");
    const NoteFileParser::Result result = NoteFileParser::parseNoteFile(bytes);
    QVERIFY(result.item);
    QCOMPARE(result.item->Title, QStringLiteral("Two"));
    QCOMPARE(result.item->Category, QStringLiteral("C"));
    QCOMPARE(result.item->Keyword, QStringLiteral("k"));
}

void TestNoteFileParser::secondToDoRunReplacesFirst()
{
    const QByteArray bytes("<Quillmar><Quillmo>"
                           "<ToDoItems><ToDoStatus>0</ToDoStatus><ToDoString>a</ToDoString></ToDoItems>"
                           "<ToDoItems><ToDoStatus>1</ToDoStatus><ToDoString>b</ToDoString></ToDoItems>"
                           "<ToDoItems/>"
                           "</Quillmo></Quillmar>");
    const NoteFileParser::Result result = NoteFileParser::parseNoteFile(bytes);
    QVERIFY(result.item);
    QCOMPARE(todosText(result.item->ToDos), QStringLiteral("done|b|||||0"));
}

void TestNoteFileParser::indexEntry_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<NoteFileParser::EntityRule>("rule");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("title");

    // Reading the XML takes off one layer, turning &amp;lt; into &lt;, and the rule decides
    // whether the next layer goes too. Both rows carry version 2.0.0, so the Decode row also shows
    // that the rule passed in outweighs the version. The empty method element is expected as 1.
    const QByteArray entry("<Quillmo><Title>a &amp;lt;b&amp;gt;</Title><Encryption_Method></Encryption_Method>"
                           "<Version>2.0.0</Version></Quillmo>");
    QTest::newRow("old index decodes") << entry << NoteFileParser::EntityRule::Decode << "1"
                                       << "a <b>";
    QTest::newRow("current index keeps") << entry << NoteFileParser::EntityRule::Keep << "1"
                                         << "a &lt;b&gt;";
    QTest::newRow("method as stored") << QByteArray("<Quillmo><Encryption_Method>-1</Encryption_Method></Quillmo>")
                                      << NoteFileParser::EntityRule::Keep << "-1"
                                      << "";
}

void TestNoteFileParser::indexEntry()
{
    QFETCH(QByteArray, entry);
    QFETCH(NoteFileParser::EntityRule, rule);
    QFETCH(QString, method);
    QFETCH(QString, title);
    const NoteFileParser::Result result = NoteFileParser::parseIndexEntry(entry, rule);
    QVERIFY(result.item);
    QCOMPARE(result.item->eMethod, method);
    QCOMPARE(result.item->Title, title);
}

void TestNoteFileParser::entityRuleDecidedAfterWholeFile()
{
    // "Version" comes last: the fields before it still follow its rule.
    const QByteArray current("<Quillmar><Quillmo><Note>&amp;lt;x&amp;gt;</Note><Version>2.0.0</Version>"
                             "</Quillmo></Quillmar>");
    // Both notes leave the XML layer as &lt;x&gt;. At 1.9.9 that is decoded once more into real
    // angle brackets, at 2.0.0 it is left alone. Decoding each field as it is met, before the
    // version is known, would get one of them wrong.
    const QByteArray older("<Quillmar><Quillmo><Note>&amp;lt;x&amp;gt;</Note><Version>1.9.9</Version>"
                           "</Quillmo></Quillmar>");
    QCOMPARE(NoteFileParser::parseNoteFile(current).item->Note, QStringLiteral("&lt;x&gt;"));
    QCOMPARE(NoteFileParser::parseNoteFile(older).item->Note, QStringLiteral("<x>"));
}

void TestNoteFileParser::storedPathNormalised_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("colon form") << ":A:B:c.Quillmo"
                                << ":A:B:c.Quillmo";
    QTest::newRow("backslash form") << "\\A\\B\\c.brevix"
                                    << ":A:B:c.brevix";
    // Only a leading backslash marks the backslash form. This text starts without one, so it is
    // returned unchanged.
    QTest::newRow("backslash later only") << "A\\B"
                                          << "A\\B";
}

void TestNoteFileParser::storedPathNormalised()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(NoteFileParser::normalizeStoredPath(path), expected);
}

QTEST_GUILESS_MAIN(TestNoteFileParser)
#include "tst_notefileparser.moc"
