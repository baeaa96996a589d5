/*
 * Checks how one note's entry is cut out of an index file by two routes: a byte search for entries
 * laid out as IndexFileWriter writes them, and an XML parser for other layouts. Qt Test calls each
 * _data method first and then runs the matching test once per row. The first test holds the two
 * routes against each other, the second feeds input from which neither may remove anything, and
 * the third checks that the bytes around the cut come back unchanged, even where they are not
 * valid XML or UTF-8.
 */
#include "core/indexfile/IndexFileWriter.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/model/NoteItem.h"
#include "core/todos/ToDoObject.h"

#include <QTest>

namespace {

// The title also fills DisplayName and SearchString, so a single argument can plant the same text
// in three fields of the note.
NoteItem noteAt(const QString& path, const QString& title = QStringLiteral("Note"))
{
    NoteItem note;
    note.Path = path;
    note.Title = title;
    note.DisplayName = title;
    note.SearchString = title;
    return note;
}

// An index as this program writes it.
QByteArray written(const QStringList& paths)
{
    QList<NoteItem> notes;
    for (const QString& path : paths) {
        notes.append(noteAt(path));
    }
    return IndexFileWriter::document(notes, QStringLiteral("200"));
}

} // namespace

class TestIndexEntryRemoval : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byteSearchMatchesParser_data();
    void byteSearchMatchesParser();
    void otherFilesGoToTheParser_data();
    void otherFilesGoToTheParser();
    void cutKeepsEveryOtherByte_data();
    void cutKeepsEveryOtherByte();
};

// byteSearchFinds is true where removeWrittenEntry must make the cut itself, and false where it
// must decline and leave the entry to the parser. Either way the path is in the index and
// removeEntry must succeed.
void TestIndexEntryRemoval::byteSearchMatchesParser_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("byteSearchFinds");

    const QStringList three
        = { QStringLiteral(":Work:One"), QStringLiteral(":Work:Two"), QStringLiteral(":Work:Three") };
    QTest::newRow("plain path, first entry") << written(three) << three.at(0) << true;
    QTest::newRow("plain path, middle entry") << written(three) << three.at(1) << true;
    QTest::newRow("plain path, last entry") << written(three) << three.at(2) << true;
    QTest::newRow("only entry") << written({ three.at(0) }) << three.at(0) << true;

    const QString apostrophe = QStringLiteral(":Bob's Work:Ideas");
    QTest::newRow("apostrophe, plain") << written({ three.at(0), apostrophe }) << apostrophe << true;
    // Same index and same entry as the row before, but the path arrives already in its stored
    // form. Both forms must lead to the same cut.
    QTest::newRow("apostrophe, stored form")
        << written({ three.at(0), apostrophe }) << IndexFileEntryRemover::storedForm(apostrophe) << true;
    // XML text cannot hold a bare ampersand, so the bytes in the file differ from the path asked
    // for. The search has to allow for the escaping.
    QTest::newRow("ampersand") << written({ QStringLiteral(":R&D:Plans"), three.at(0) }) << ":R&D:Plans" << true;
    QTest::newRow("less than") << written({ three.at(0), QStringLiteral(":a<b:c>d") }) << ":a<b:c>d" << true;
    const QString foreign = QStringLiteral(":Notizen:Grüße \U0001F600 日本");
    QTest::newRow("non-ASCII and emoji") << written({ three.at(0), foreign, three.at(1) }) << foreign << true;
    // :A:B is also the start of :A:B C, which comes first here. Matching only the leading
    // characters would cut the wrong entry, so the end of the path has to match as well.
    QTest::newRow("prefix of another path, listed after it")
        << written({ QStringLiteral(":A:B C"), QStringLiteral(":A:B") }) << ":A:B" << true;
    QTest::newRow("prefix of another path, listed before it")
        << written({ QStringLiteral(":A:B"), QStringLiteral(":A:B C") }) << ":A:B" << true;
    QTest::newRow("longer path of the two")
        << written({ QStringLiteral(":A:B"), QStringLiteral(":A:B C") }) << ":A:B C" << true;

    // The wanted path, complete with its tags, stands in this note's title, display name, search
    // string and to-do text, and once more without tags. None of these may be taken for the Path
    // element of the second note.
    NoteItem mention = noteAt(QStringLiteral(":Work:Mention"), QStringLiteral("<Path>:Work:Two</Path>"));
    mention.ToDos.append(ToDoObject());
    mention.ToDos.last().todoText = QStringLiteral("<Path>:Work:Two</Path> and :Work:Two");
    const QByteArray mentioned = IndexFileWriter::document({ mention, noteAt(three.at(1)) }, QStringLiteral("200"));
    QTest::newRow("an earlier note's text holds the path") << mentioned << three.at(1) << true;

    const QByteArray head = "<?xml version=\"1.0\"?>\n<QuillmarIndex lastrebuild=\"100\">";
    const QByteArray tail = "\n</QuillmarIndex>\n";
    const QByteArray one = "\n    <Quillmo>\n        <Path>:Work:One</Path>\n    </Quillmo>";
    // Character reference 38 is an ampersand, so the parser reads :R&D:Plans while the bytes hold
    // another spelling. The byte search must report no match instead of guessing.
    QTest::newRow("earlier edition: character reference")
        << head + one + "\n  <Quillmo><Title>x</Title><Path>:R&#38;D:Plans</Path></Quillmo>" + tail << ":R&D:Plans"
        << false;
    QTest::newRow("earlier edition: backslashes")
        << head + "\n  <Quillmo><Path>\\Old\\Memo</Path></Quillmo>" + one + tail << ":Old:Memo" << false;
    // The first entry contains the wanted path in its bytes, but a second Path element follows and
    // overrides it. Cutting at the first byte match would lose the note :Work:Other, so the byte
    // search has to decline.
    QTest::newRow("earlier edition: second Path element decides")
        << head + "\n  <Quillmo><Path>:Work:One</Path><Path>:Work:Other</Path></Quillmo>" + one + tail << ":Work:One"
        << false;
    // The bytes of the wanted Path element occur first inside an XML comment, where they are not
    // an element at all. The entry around them belongs to :Work:Old.
    QTest::newRow("earlier edition: Path in a comment first")
        << head + "\n  <Quillmo><!-- <Path>:Work:One</Path> --><Path>:Work:Old</Path></Quillmo>" + one + tail
        << ":Work:One" << false;
    QTest::newRow("earlier edition: Path as CDATA")
        << head + "\n  <Quillmo><Path><![CDATA[:Work:Old]]></Path></Quillmo>" + one + tail << ":Work:Old" << false;
    QTest::newRow("with a byte order mark") << "\xEF\xBB\xBF" + written(three) << three.at(1) << true;
}

// Runs the removal three times per row: on decoded text through the parser, on bytes through the
// search alone, and through the byte overload of removeEntry that combines them.
void TestIndexEntryRemoval::byteSearchMatchesParser()
{
    QFETCH(QByteArray, index);
    QFETCH(QString, path);
    QFETCH(bool, byteSearchFinds);

    QString parsed;
    QString error;
    QVERIFY(IndexFileEntryRemover::removeEntry(QString::fromUtf8(index), path, &parsed, &error));
    QVERIFY(error.isEmpty());
    // Exactly one entry must go. The parser's output then serves as the reference for the byte
    // search.
    QCOMPARE(parsed.count(QStringLiteral("</Quillmo>")), index.count("</Quillmo>") - 1);

    QByteArray searched;
    // A copy is handed over because index is needed intact for the checks further down.
    QCOMPARE(IndexFileEntryRemover::removeWrittenEntry(QByteArray(index), path, &searched), byteSearchFinds);
    if (byteSearchFinds) {
        // The parser path drops a byte order mark; the byte search keeps every byte.
        const QByteArray bom = index.startsWith("\xEF\xBB\xBF") ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        QCOMPARE(searched, bom + parsed.toUtf8());
    }

    QByteArray combined;
    QVERIFY(IndexFileEntryRemover::removeEntry(index, path, &combined, &error));
    QVERIFY(error.isEmpty());
    // The combined call must return the byte search's result where there is one and fall back to
    // the parser's text otherwise.
    QCOMPARE(combined, byteSearchFinds ? searched : parsed.toUtf8());
}

void TestIndexEntryRemoval::otherFilesGoToTheParser_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error"); // the start of it; empty: simply not found

    const QByteArray head = "<?xml version=\"1.0\"?>\n<QuillmarIndex>";
    QTest::newRow("empty file") << QByteArray() << ":a" << QString();
    QTest::newRow("no such path") << written({ QStringLiteral(":a") }) << ":b" << QString();
    // A Path counts only inside a Quillmo element. Here, and in the next row, the text matches but
    // its parent is wrong, so nothing may be cut.
    QTest::newRow("path of another element") << head + "<Other><Path>:c</Path></Other></QuillmarIndex>"
                                             << ":c" << QString();
    QTest::newRow("path after an entry, outside it")
        << head + "<Quillmo><Path>:a</Path></Quillmo><Path>:c</Path></QuillmarIndex>"
        << ":c" << QString();
    QTest::newRow("damaged") << head + "<Quillmo><Path>:z</Quillmo>"
                             << ":a" << QStringLiteral("The index file is damaged");
    // This file is well-formed XML, yet a document type declaration alone must get it reported as
    // damaged.
    QTest::newRow("a document type") << QByteArray(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE QuillmarIndex [<!ATTLIST Path a CDATA \"u\">]>\n"
        "<QuillmarIndex><Quillmo><Path>:z</Path></Quillmo></QuillmarIndex>")
                                     << ":a" << QStringLiteral("The index file is damaged");
}

// A false result has two meanings, told apart by the error text: empty means the path is not
// there, anything else says why the file could not be read. Only the start of the message is
// compared.
void TestIndexEntryRemoval::otherFilesGoToTheParser()
{
    QFETCH(QByteArray, index);
    QFETCH(QString, path);
    QFETCH(QString, error);

    QByteArray result;
    QVERIFY(!IndexFileEntryRemover::removeWrittenEntry(QByteArray(index), path, &result));
    QString why;
    QVERIFY(!IndexFileEntryRemover::removeEntry(index, path, &result, &why));
    QVERIFY2(error.isEmpty() ? why.isEmpty() : why.startsWith(error), qPrintable(why));
}

// Each row splits an index into before, entry and after, and the expected result is simply before
// + after. The entry starts at its own line break, so no blank line may stay behind.
void TestIndexEntryRemoval::cutKeepsEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("entry"); // with the line break and indent that lead up to it
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("path");

    const QByteArray head = "<?xml version=\"1.0\"?>\n<QuillmarIndex lastrebuild=\"200\">";
    const QByteArray tail = "\n</QuillmarIndex>\n";
    const QByteArray other
        = "\n    <Quillmo>\n        <Title>Other</Title>\n        <Path>:Work:Other</Path>\n    </Quillmo>";
    // The character reference keeps the byte search out: these go to the parser.
    const QByteArray target = "\n    <Quillmo><Title>Gone</Title><Path>:R&#38;D:Plans</Path></Quillmo>";
    const QString targetPath = QStringLiteral(":R&D:Plans");
    // Works on a copy of other. The tags are part of the search pattern, so the word Other in the
    // path stays as it is.
    auto withTitle = [&other](const QByteArray& title) {
        return QByteArray(other).replace("<Title>Other</Title>", "<Title>" + title + "</Title>");
    };
    // clang-format off
    QTest::newRow("plain")                        << head + other << target << tail << targetPath;
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows;
    // unsplit, the b would become part of the number.
    QTest::newRow("control bytes in another entry") << head + withTitle("a\x01" "b\x1F") << target << other + tail << targetPath;
    QTest::newRow("control bytes in the entry")   << head + other << QByteArray(target).replace("Gone", "G\x02one\x0B") << tail << targetPath;
    // The stray byte touches the line break that is cut with the entry, yet belongs to the part
    // that must stay.
    QTest::newRow("control byte between entries") << head + other + "\x07" << target << tail << targetPath;
    // Decoding replaces invalid bytes with U+FFFD, which takes three bytes in UTF-8. Positions
    // found in decoded text therefore do not fit the original bytes, and writing the decoded text
    // back would change them.
    QTest::newRow("invalid UTF-8 before")         << head + withTitle("\xFF\xC3(") << target << tail << targetPath;
    QTest::newRow("invalid UTF-8 after")          << head + other << target << withTitle("\xE2\x82") + tail << targetPath;
    // \xE2 announces two more bytes, but the next one opens the end tag. The tag must still be
    // recognised and not swallowed as part of the character.
    QTest::newRow("cut sequence before a tag")    << head + withTitle("x\xE2") << target << withTitle("\xF0\x9F") + tail << targetPath;
    QTest::newRow("invalid UTF-8 in the entry")   << head + other << QByteArray(target).replace("Gone", "\xC0\xAF") << tail << targetPath;
    // The parser overload for text drops the mark, as the first test shows; the overload for bytes
    // must keep it.
    QTest::newRow("byte order mark")              << "\xEF\xBB\xBF" + head + other << target << tail << targetPath;
    // XML parsers turn CRLF into a single line feed, so parsed text is shorter than the file. The
    // cut must still start at the carriage return and leave the other CRLF pairs alone.
    QTest::newRow("CRLF line ends")               << QByteArray(head + other).replace("\n", "\r\n") << QByteArray(target).replace("\n", "\r\n")
                                                  << QByteArray(other + tail).replace("\n", "\r\n") << targetPath;
    QTest::newRow("written entry, bad bytes around") << head + withTitle("\xFE\x01") << QByteArray("\n    <Quillmo>\n        <Path>:Work:One</Path>\n    </Quillmo>")
                                                  << withTitle("\x80") + tail << ":Work:One";
    // clang-format on
}

void TestIndexEntryRemoval::cutKeepsEveryOtherByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, after);
    QFETCH(QString, path);

    QByteArray result;
    QString error;
    QVERIFY2(IndexFileEntryRemover::removeEntry(before + entry + after, path, &result, &error), qPrintable(error));
    QCOMPARE(result, before + after);
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestIndexEntryRemoval)
#include "tst_indexentryremoval.moc"
