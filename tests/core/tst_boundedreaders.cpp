/*
 * Feeds XML with too many attributes, overlong tags, too many namespace declarations in scope or a
 * long document type to XmlTagBounds::check, and then to the readers of notes, index, preferences
 * and bookmarks. The helpers at the top build the odd pieces, and documentOf gives each reader a
 * small document with placeholders for them. A row of the second test names a reader, its pieces
 * and the words its refusal must hold. The test fills the placeholders once with nothing and once
 * with the pieces, and expects the first document to read and the second to be refused.
 */
#include "core/app/AppSettings.h"
#include "core/history/BookmarksFile.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/indexfile/IndexFileLayout.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileReader.h"
#include "core/prefs/PrefsReader.h"
#include "core/rebuild/RebuildNoteFiles.h"
#include "core/text/XmlTagBounds.h"

#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// " a0=\"\" a1=\"\" ...": count attributes for a start tag.
QByteArray attributes(int count)
{
    QByteArray text;
    // The longest piece takes 10 bytes: a blank, the letter, five digits, the equals sign and two
    // quotes. The largest call numbers its 100,000 attributes 0 to 99999, so the text never
    // outgrows what is reserved here.
    text.reserve(qsizetype(count) * 10);
    for (int i = 0; i < count; ++i) {
        // The number keeps the names apart. XML forbids the same attribute twice in one tag, and a
        // reader could then fail for that instead of for the count.
        text += " a" + QByteArray::number(i) + "=\"\"";
    }
    return text;
}

// " xmlns:p0=\"urn:p\" ...": count namespace declarations for a start tag.
QByteArray declarations(int count, const QByteArray& prefix = "p")
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        // Prefixes may share a namespace, but one tag may declare a prefix just once. Some rows
        // pass "q" for an inner element, so that its prefixes are new ones beside p0, p1 and so on
        // of the outer element.
        text += " xmlns:" + prefix + QByteArray::number(i) + "=\"urn:p\"";
    }
    return text;
}

// depth nested elements that each declare count namespaces, around below
// empty elements: Qt's reader looks each one up through all of them.
QByteArray nestedDeclarations(int depth, int count, int below)
{
    const QByteArray open = "<x" + declarations(count) + ">";
    QByteArray text;
    // The end tag of x and the empty element y take 4 bytes each, so this is the exact size
    // without the final line break. With a depth of 0 the result is a flat row of empty elements.
    text.reserve(depth * (open.size() + 4) + below * 4);
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    for (int i = 0; i < below; ++i) {
        text += "<y/>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</x>";
    }
    return text + "\n";
}

// A document type declaring count pairs of attribute defaults, an attribute
// and a namespace, for the element "y".
QByteArray documentType(int count)
{
    QByteArray text = "<!DOCTYPE any [";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The y elements of nestedDeclarations match this name, so each of them receives 2 * count
        // defaults. An entry with a four-digit number takes 54 bytes; 500 entries come to about
        // 26,000 bytes and 4,000 to about 214,000, and the tables expect the bound on a document
        // type to lie between the two.
        text += "<!ATTLIST y a" + n + " CDATA \"u\" xmlns:p" + n + " CDATA \"urn:p\">";
    }
    return text + "]>\n";
}

// One document of each reader's format; %ROOT% and %ENTRY% stand where the
// document element's and an inner element's attributes go, %INNER% where
// the inner element's unknown content goes, %PROLOG% where a document type
// would stand.
QByteArray documentOf(const QString& reader)
{
    // A name that matches no branch gets the index document. A misspelled reader therefore does
    // not fail here but at the last check of the test, where the explanation is still empty.
    if (reader == QLatin1String("note file") || reader == QLatin1String("rebuild")) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n%PROLOG%<Quillmar%ROOT%>\n <Quillmo%ENTRY%>\n  "
               "<Category>Work</Category>\n  <Title>Plans</Title>\n  <Version>2.0.0</Version>\n"
               "  <Path>:Work:Plans:Plan.Quillmo</Path>\n%INNER% </Quillmo>\n</Quillmar>\n";
    }
    if (reader == QLatin1String("prefs")) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n%PROLOG%<QuillmarPrefs%ROOT%>\n <StartupPrefs%ENTRY%>\n"
               "  <DefaultStatus>1</DefaultStatus>\n%INNER% </StartupPrefs>\n</QuillmarPrefs>\n";
    }
    if (reader == QLatin1String("bookmarks")) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n%PROLOG%<root%ROOT%>\n <bookmark%ENTRY%>\n  "
               "<Title>Plans</Title>\n%INNER% </bookmark>\n</root>\n";
    }
    // The index file and its entry remover.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n%PROLOG%<QuillmarIndex lastrebuild=\"200\"%ROOT%>\n "
           "<Quillmo%ENTRY%>\n"
           "  <Category>Work</Category>\n  <Title>Plans</Title>\n  <Path>:Work:Plans:Plan.Quillmo</Path>\n"
           "%INNER% </Quillmo>\n</QuillmarIndex>\n";
}

} // namespace

// Qt Test runs a test slot once for each row added by the slot of the same name with _data, so a
// table and its test must be renamed together.
class TestBoundedReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundsSeeOnlyStartTags_data();
    void boundsSeeOnlyStartTags();
    void readersRefuseTagsNoWriterMakes_data();
    void readersRefuseTagsNoWriterMakes();
};

void TestBoundedReaders::boundsSeeOnlyStartTags_data()
{
    // One above the bound and exactly the bound, both computed from XmlTagBounds, so these rows
    // follow its constants. The namespace rows below do not: they spell out a bound of 64
    // declarations in scope.
    const QByteArray many = attributes(XmlTagBounds::kMostAttributes + 1);
    const QByteArray most = attributes(XmlTagBounds::kMostAttributes);
    // Equals signs outside a tag, or inside a value, look like attributes to a scan that merely
    // counts them.
    const QByteArray equals(1000, '=');
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("within");
    // clang-format off
    QTest::newRow("the most attributes")          << "<a" + most + ">" << true;
    QTest::newRow("one more")                     << "<a" + many + ">" << false;
    QTest::newRow("one more, self-closing")       << "<r><a" + many + "/></r>" << false;
    // The XML declaration is bounded like a start tag, while any other processing instruction is
    // skipped, as the next row shows.
    QTest::newRow("in the declaration")           << "<?xml version=\"1.0\"" + many + "?><a/>" << false;
    QTest::newRow("in another instruction")       << "<?pi" + many + "?><a/>" << true;
    QTest::newRow("in a comment")                 << "<!--<a" + many + ">--><a/>" << true;
    QTest::newRow("in a CDATA section")           << "<a><![CDATA[<b" + many + ">]]></a>" << true;
    QTest::newRow("in text")                      << "<a>" + equals + "</a>" << true;
    QTest::newRow("in a value")                   << "<a b=\"" + equals + "\"/>" << true;
    // The ">" inside the quotes must not end the tag. If it did, the attributes after it would
    // pass for text and the row would come out as within bounds.
    QTest::newRow("a value holding \">\"")        << "<a b='>'" + many + ">" << false;
    QTest::newRow("in an end tag")                << "<a></a" + many + ">" << true;
    // The value alone is as long as a start tag may be, so the name and quotes around it push the
    // tag over. The next row does the same with a name, so length is bounded even where there is
    // no attribute to count.
    QTest::newRow("a long value")                 << "<a b=\"" + QByteArray(XmlTagBounds::kLongestStartTag, 'x') + "\"/>" << false;
    QTest::newRow("a long name")                  << "<" + QByteArray(XmlTagBounds::kLongestStartTag, 'x') + "/>" << false;
    QTest::newRow("a long text")                  << "<a>" + QByteArray(XmlTagBounds::kLongestStartTag * 2, 'x') + "</a>" << true;
    QTest::newRow("cut off in a tag")             << "<a" + most << true;
    QTest::newRow("cut off in a comment")         << "<a/><!--" + many << true;
    // A tag that never ends is still refused once it is too long. Other cut-off input within the
    // bounds passes here, since judging whether XML is complete is not the scan's task.
    QTest::newRow("cut off in a long tag")        << "<a b=\"" + QByteArray(XmlTagBounds::kLongestStartTag, 'x') << false;
    QTest::newRow("nothing")                      << QByteArray() << true;
    QTest::newRow("a lone \"<\"")                 << QByteArray("<") << true;
    // 32 + 32 = 64 declarations is the most allowed. The next row has 65, although neither tag
    // exceeds 33 by itself: the sum over the open elements counts, not the single tag.
    QTest::newRow("the most in scope")            << "<a" + declarations(32) + "><b" + declarations(32, "q") + "/></a>" << true;
    QTest::newRow("one more in scope")            << "<a" + declarations(32) + "><b" + declarations(33, "q") + "/></a>" << false;
    QTest::newRow("one more, deeper")             << "<a" + declarations(32) + "><b><c" + declarations(33, "q") + "></c></b></a>" << false;
    // The default namespace counts as well: 1 + 64 = 65.
    QTest::newRow("a default declaration")        << "<a xmlns=\"urn:a\"><b" + declarations(64) + "/></a>" << false;
    QTest::newRow("blanks around \"=\"")          << "<a" + QByteArray(declarations(32)).replace("=", " = ") + "><b" + declarations(33, "q") + "/></a>" << false;
    // Closing an element takes its declarations out of scope, an empty element included. The three
    // elements declare 180 in total, but never more than 60 at once.
    QTest::newRow("after closed elements")        << "<r><a" + declarations(60) + "></a><b" + declarations(60) + "/><c" + declarations(60) + "/></r>" << true;
    QTest::newRow("names that only begin so")     << "<a" + QByteArray(declarations(60)).replace("xmlns:", "xmlnsa") + "><b" + declarations(60) + "/></a>" << true;
    // The quotes inside the declarations pair up with the outer ones, so that each xmlns name
    // still falls between quotes and only the urn:p parts stand outside. The 60 of the element c
    // are all that count.
    QTest::newRow("declarations in a value")      << "<a b=\"" + declarations(60) + "\"><c" + declarations(60) + "/></a>" << true;
    QTest::newRow("in the XML declaration")       << "<?xml version=\"1.0\"" + declarations(60) + "?><a" + declarations(60) + "/>" << true;
    // End tags without a start must not lower the count below zero. Otherwise the 60 + 60 = 120
    // declarations that follow could be offset and pass.
    QTest::newRow("stray end tags")               << "</a></a><a" + declarations(60) + "><b" + declarations(60) + "/></a>" << false;
    QTest::newRow("1,600 nested, 60 each")        << nestedDeclarations(1600, 60, 0) << false;
    QTest::newRow("a short document type")        << documentType(500) + "<y/>" << true;
    QTest::newRow("a long document type")         << documentType(4000) + "<y/>" << false;
    QTest::newRow("a long external identifier")   << "<!DOCTYPE y SYSTEM \"" + QByteArray(XmlTagBounds::kLongestDocumentType, 'x') + "\"><y/>" << false;
    // mid(15) drops the opening "<!DOCTYPE any [" so that the row can supply its own. A scan that
    // took the quoted "]>" for the end would see a very short document type and let the 4,000
    // entries through; the next two rows try the same with a comment and an instruction.
    QTest::newRow("\"]>\" in an entity's value")  << "<!DOCTYPE y [<!ENTITY e \"]>\">" + documentType(4000).mid(15) + "<y/>" << false;
    QTest::newRow("\"]>\" in a comment")          << "<!DOCTYPE y [<!-- ]> -->" + documentType(4000).mid(15) + "<y/>" << false;
    QTest::newRow("\"]>\" in an instruction")     << "<!DOCTYPE y [<?pi ]> ?>" + documentType(4000).mid(15) + "<y/>" << false;
    // The apostrophe must not open a quoted value. If it did, the document type would seem to run
    // on into the blanks, which are as many as its longest allowed length.
    QTest::newRow("a quote in a comment")         << "<!DOCTYPE y [<!-- it's -->]><y/>" + QByteArray(XmlTagBounds::kLongestDocumentType, ' ') << true;
    QTest::newRow("tags after a document type")   << "<!DOCTYPE y []><y" + many + "/>" << false;
    // Chopping 3 bytes removes the closing "]>" and the line break.
    QTest::newRow("cut off in a document type")   << documentType(500).chopped(3) << true;
    // clang-format on
}

// What comments, CDATA, instructions, text and values hold is never counted.
void TestBoundedReaders::boundsSeeOnlyStartTags()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, within);
    QString why;
    QCOMPARE(XmlTagBounds::check(QByteArrayView(text), &why), within);
    // An explanation is given exactly when the text is refused, so callers can show it without a
    // further test.
    QCOMPARE(why.isEmpty(), within);
}

void TestBoundedReaders::readersRefuseTagsNoWriterMakes_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("rootAttributes");
    QTest::addColumn<QByteArray>("entryAttributes");
    QTest::addColumn<QByteArray>("inner");
    QTest::addColumn<QByteArray>("prolog");
    QTest::addColumn<QString>("words");
    // By the cost given below this is 100,000 * 100,000 / 2, or 5 billion steps for a single tag.
    const QByteArray many = attributes(100000);
    // A single attribute of 1,048,576 bytes: the count is harmless here, so that only the length
    // can cause the refusal.
    const QByteArray longValue = " a=\"" + QByteArray(1 << 20, 'x') + "\"";
    // At the innermost element 1,600 * 60 = 96,000 declarations would be in scope. The second
    // level already has 120.
    const QByteArray deep = nestedDeclarations(1600, 60, 0);
    // As deep as the preferences reader takes, with elements below.
    const QByteArray shallow = nestedDeclarations(60, 60, 20000);
    // Defaults a document type gives attributes are looked through at every
    // element; its declarations cost Qt's reader the square of their number.
    const QByteArray shortType = documentType(500);
    const QByteArray longType = documentType(4000);
    // A depth of 0 leaves just the 20,000 y elements, the ones to which documentType gives its
    // defaults.
    const QByteArray below = nestedDeclarations(0, 0, 20000);
    // Fragments of the expected explanations. They tell a refusal by the bounds from a reader that
    // fails for some other reason.
    const QString tags = QStringLiteral("start tag");
    const QString declared = QStringLiteral("namespace declarations");
    // These names must match those compared in documentOf and in the test. Six readers get eight
    // rows each, the index entry and the index layout four each, which makes 56.
    for (const QString reader : { "note file",
                                  "rebuild",
                                  "index entry",
                                  "index file",
                                  "index layout",
                                  "index entry removal",
                                  "prefs",
                                  "bookmarks" }) {
        // The parser of an entry sees no document element; the layout reads
        // nothing below it.
        const bool root = reader != QLatin1String("index entry");
        const bool inner = reader != QLatin1String("index layout");
        // Holds the bytes while addRow formats them; constData points into this array.
        const QByteArray name = reader.toUtf8();
        if (root) {
            QTest::addRow("%s, 100,000 attributes on the document element", name.constData())
                << reader << many << QByteArray() << QByteArray() << QByteArray() << tags;
            QTest::addRow("%s, a document element's tag of a megabyte", name.constData())
                << reader << longValue << QByteArray() << QByteArray() << QByteArray() << tags;
        }
        if (inner) {
            QTest::addRow("%s, 100,000 attributes on an inner element", name.constData())
                << reader << QByteArray() << many << QByteArray() << QByteArray() << tags;
            QTest::addRow("%s, an inner tag of a megabyte", name.constData())
                << reader << QByteArray() << longValue << QByteArray() << QByteArray() << tags;
            QTest::addRow("%s, 1,600 nested tags declaring 60 namespaces each", name.constData())
                << reader << QByteArray() << QByteArray() << deep << QByteArray() << declared;
            QTest::addRow("%s, 60 nested tags declaring 60 namespaces each", name.constData())
                << reader << QByteArray() << QByteArray() << shallow << QByteArray() << declared;
        }
        if (root) {
            // A reader that takes no document type says so.
            QTest::addRow("%s, a document type giving 1,000 attributes to each of 20,000 elements", name.constData())
                << reader << QByteArray() << QByteArray() << below << shortType << QStringLiteral("declar");
            QTest::addRow("%s, a document type of 4,000 declarations", name.constData())
                << reader << QByteArray() << QByteArray() << QByteArray() << longType
                << QStringLiteral("a document type declaration is longer");
        }
    }
}

// A start tag with n attributes costs Qt's reader n * n / 2 steps, and each
// element costs it a step for every namespace declaration in scope: each
// reader refuses a tag, or declarations, no file of ours holds before the XML
// reader sees them, as damaged, with its usual words, and leaves the file as
// it is. The same document with its usual tags reads. (No time is measured:
// the test's time-out guards a reader that would hang.)
void TestBoundedReaders::readersRefuseTagsNoWriterMakes()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, rootAttributes);
    QFETCH(QByteArray, entryAttributes);
    QFETCH(QByteArray, inner);
    QFETCH(QByteArray, prolog);
    QFETCH(QString, words);
    const QByteArray document = documentOf(reader);
    QByteArray usual = document;
    // The pieces contain no placeholder themselves, so the order of the replacements does not
    // matter.
    usual.replace("%ROOT%", "").replace("%ENTRY%", "").replace("%INNER%", "").replace("%PROLOG%", "");
    QByteArray odd = document;
    odd.replace("%ROOT%", rootAttributes).replace("%ENTRY%", entryAttributes).replace("%INNER%", inner);
    odd.replace("%PROLOG%", prolog);
    if (reader == QLatin1String("index entry")) {
        // The entry alone, as the index load hands it to the parser.
        const auto entryOf = [](const QByteArray& bytes) {
            // The search text does not match the document element, whose name goes on with "ma"
            // instead of "mo". The 10 added below is the length of the end tag, which belongs to
            // the entry.
            const qsizetype from = bytes.indexOf("<Quillmo");
            return bytes.mid(from, bytes.indexOf("</Quillmo>") + 10 - from);
        };
        odd = entryOf(odd);
        QVERIFY(NoteFileParser::parseIndexEntry(entryOf(usual), NoteFileParser::EntityRule::Keep).item);
        const NoteFileParser::Result parsed = NoteFileParser::parseIndexEntry(odd, NoteFileParser::EntityRule::Keep);
        QVERIFY(!parsed.item);
        QCOMPARE(parsed.error, NoteFileParser::Error::NotWellFormed);
        QVERIFY2(parsed.detail.contains(words), qPrintable(parsed.detail));
        return;
    }
    // The note readers read both documents from a documents folder.
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("docs"));
    // The usual note has the same Path element as the odd one, which names Plan.Quillmo, and is
    // expected to read under this other file name too.
    const QString usualPath = docs + QStringLiteral("/Work/Plans/Usual.Quillmo");
    const QString oddPath = docs + QStringLiteral("/Work/Plans/Plan.Quillmo");
    if (reader == QLatin1String("note file") || reader == QLatin1String("rebuild")) {
        TestFiles::write(usualPath, usual);
        TestFiles::write(oddPath, odd);
    }
    if (reader == QLatin1String("rebuild")) {
        // A note the rebuild cannot read gets no entry.
        QVERIFY(RebuildNoteFiles::read(usualPath, docs, nullptr, RebuildNoteFiles::Detail::ForIndex).note);
        // This reader is checked by its empty results and the untouched file; the words of the row
        // are not compared for it.
        const RebuildNoteFiles::Read read
            = RebuildNoteFiles::read(oddPath, docs, nullptr, RebuildNoteFiles::Detail::ForIndex);
        QVERIFY(!read.note);
        QVERIFY(read.entry.isEmpty());
        QCOMPARE(TestFiles::contents(oddPath), odd);
        return;
    }

    // Filled by whichever branch runs and compared with the row's words at the end.
    QString why;
    if (reader == QLatin1String("note file")) {
        ScriptedDialogs dialogs;
        NoteFileReader files(docs, dialogs);
        QVERIFY(files.MakeNoteItemFromXML(usualPath));
        // No notice from the usual note means that the single notice counted below comes from the
        // odd one.
        QVERIFY(dialogs.notices.isEmpty());
        QVERIFY(!files.MakeNoteItemFromXML(oddPath));
        QCOMPARE(dialogs.notices.size(), 1);
        QVERIFY(dialogs.notices.first().message.startsWith(QLatin1String("There was a problem reading the note file")));
        why = dialogs.notices.first().explanation;
        QVERIFY2(why.contains(QLatin1String("The file is not a readable note")), qPrintable(why));
        QCOMPARE(TestFiles::contents(oddPath), odd);
    } else if (reader == QLatin1String("index file")) {
        const QString path = dir.filePath(QStringLiteral("Quillmar Index.xml"));
        IndexFileReader::Contents contents;
        TestFiles::write(path, usual);
        QVERIFY2(IndexFileReader::readFile(path, &contents, &why), qPrintable(why));
        QCOMPARE(contents.notes.size(), 1);
        // The same path is written again, so the second read differs from the first in nothing but
        // the bytes.
        TestFiles::write(path, odd);
        QVERIFY(!IndexFileReader::readFile(path, &contents, &why));
        QVERIFY2(why.contains(QLatin1String("Rebuild the index")), qPrintable(why));
        QCOMPARE(TestFiles::contents(path), odd);
    } else if (reader == QLatin1String("index layout")) {
        IndexFileLayout layout;
        QVERIFY(IndexFileLayout::locate(usual, &layout, &why));
        QVERIFY(!IndexFileLayout::locate(odd, &layout, &why));
    } else if (reader == QLatin1String("index entry removal")) {
        QByteArray result;
        QVERIFY(IndexFileEntryRemover::removeEntry(usual, QStringLiteral(":Work:Plans:Plan.Quillmo"), &result, &why));
        // This path is not in the document. The words checked at the end show that the bounds made
        // the call fail, not the absent entry.
        QVERIFY(!IndexFileEntryRemover::removeEntry(odd, QStringLiteral(":Work:Plans:Other.Quillmo"), &result, &why));
    } else if (reader == QLatin1String("prefs")) {
        AppSettings settings;
        PrefsReader::Result result;
        QVERIFY2(PrefsReader::read(usual, settings, &result, &why), qPrintable(why));
        QVERIFY(!PrefsReader::read(odd, settings, &result, &why));
    } else if (reader == QLatin1String("bookmarks")) {
        QVERIFY(BookmarksFile::parse(usual).ok);
        const BookmarksFile::Parsed parsed = BookmarksFile::parse(odd);
        QVERIFY(!parsed.ok);
        // A refused file yields no partial list.
        QVERIFY(parsed.bookmarks.isEmpty());
        why = parsed.error;
    }
    QVERIFY2(why.contains(words), qPrintable(why));
}

// Runs without a GUI application, which the tests can do because ScriptedDialogs collects the
// notices. The moc file is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestBoundedReaders)
#include "tst_boundedreaders.moc"
