/*
 * Takes notes through the index file and back: IndexFileWriter turns them into bytes,
 * IndexFileReader parses those, and the results are compared field by field or through an
 * IndexObject built from them. Damaged input has to be refused alike by loading and by appending,
 * and IndexFileCheck remembers which contents are already known to be sound. Further tests hand
 * entries to a callback and a sink while a file is being read, and save through a NoteStore into a
 * temporary folder. The knowledge of sound contents outlives a single test, so tests that start
 * from unknown bytes put the current time into them.
 */
#include "core/files/FileOps.h"
#include "core/indexfile/IndexFileCheck.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/index/IndexObject.h"
#include "core/storage/IndexFilePatch.h"
#include "core/storage/NoteStore.h"
#include "support/IndexTestNotes.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>

using namespace IndexTestNotes;

namespace {

// The fields an index entry carries, one line each, for readable comparisons.
QStringList carried(const NoteItem& n)
{
    // Flattening a note into strings lets QCOMPARE name the first position that differs instead of
    // only saying that two notes are unequal.
    QStringList lines { n.Category,
                        n.Title,
                        n.Flag ? "flag" : "-",
                        QString::number(n.Status),
                        n.CreationDateNum,
                        n.DisplayCDate,
                        n.ModDateNum,
                        n.DisplayMDate,
                        QString::number(n.SaveCtr),
                        n.DisplayName,
                        n.Encryption ? "enc" : "plain",
                        n.Path,
                        n.eMethod,
                        n.SearchString,
                        n.Keyword,
                        n.AttachmentNames };
    for (const ToDoObject& t : n.ToDos) {
        // Seventeen significant digits tell any two different doubles apart, so a change date that
        // lost its half second would show up.
        lines.append(QStringLiteral("todo %1|%2|%3|%4|%5|%6")
                         .arg(t.status)
                         .arg(t.todoText, t.priority, t.dueDate, t.iCalUID)
                         .arg(t.lastModDate, 0, 'g', 17));
    }
    return lines;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that can't be opened gives the same empty array as an empty file, so callers should
    // compare against content that isn't empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<NoteItem> sampleNotes()
{
    // Between them the three notes hold what a text format easily spoils: an apostrophe in a path,
    // a carriage return and markup in a to-do, accents, an emoji, a tab, and an encrypted note
    // without a method.
    NoteItem apostrophe = note(0, "Garden", "Seeds", ":Garden:Seeds:Grandma's list.Quillmo");
    apostrophe.Flag = true;
    apostrophe.SaveCtr = 7;
    apostrophe.ToDos = { toDo("buy seeds", true, "2023-03-20", "uid-1"), toDo("sow\rthen <water> & wait", false) };
    NoteItem markup
        = note(1, QString::fromUtf8("Caf\u00e9 & <Bar>"), QString::fromUtf8("\U0001F600 emoji"), ":Cafe:x.Quillmo");
    // The keyword already contains "&lt;". Its ampersand has to be escaped as well, or the text
    // would come back as "<".
    markup.Keyword = QStringLiteral("a=b &lt; c");
    markup.AttachmentNames = QStringLiteral("a.pdf:b.doc");
    markup.SearchString = QStringLiteral("[3]x=y\ttab");
    NoteItem secret = encryptedNote(2, "Work", "Plans", ":Encrypted Notes:s.Quillmo");
    secret.eMethod = QString();
    return { apostrophe, markup, secret };
}

} // namespace

class TestIndexFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsFixture();
    void roundTrip();
    void roundTripGivesEqualIndex();
    void displayNameLosesLineBreaks();
    void forbiddenCharactersDropped();
    void damaged_data();
    void damaged();
    void emptyIsNoEntries();
    void aLoadedFileNeedsNoSecondReading();
    void aPatchVouchesForWhatItMakes_data();
    void aPatchVouchesForWhatItMakes();
    void commentsBetweenEntries();
    void sinkTakesEveryEntryOnce_data();
    void sinkTakesEveryEntryOnce();
    void append_data();
    void append();
    void appendRefusesDamagedFile();
    void appendNoticesDamageAfterASave();
    void updateIndexWritesFile();
    void updateIndexFailureStillIndexes();
};

void TestIndexFile::readsFixture()
{
    IndexFileReader::Contents contents;
    QString error;
    // QUILLMAR_TEST_DATA is joined to the path as a string literal at compile time, so the build
    // has to define it as a quoted string.
    QVERIFY2(IndexFileReader::readFile(QStringLiteral(QUILLMAR_TEST_DATA "/index/index-small.xml"), &contents, &error),
             qPrintable(error));
    QCOMPARE(contents.lastRebuild, QStringLiteral("200"));
    QCOMPARE(contents.notes.size(), 2);
    const NoteItem& garden = contents.notes.at(0);
    QCOMPARE(garden.Path, QStringLiteral(":Garden:Seeds:Grandma's list.Quillmo"));
    QCOMPARE(garden.eMethod, QStringLiteral("1")); // an empty method reads as "1"
    QVERIFY(garden.Flag);
    QCOMPARE(garden.ToDos.size(), 2);
    QCOMPARE(garden.ToDos.at(0).iCalUID, QStringLiteral("garden-uid-1"));
    QVERIFY(garden.ToDos.at(0).status);
    // The date carries a fraction, which reading it as a whole number would drop.
    QCOMPARE(garden.ToDos.at(1).lastModDate, 3761827201.5);
    const NoteItem& cafe = contents.notes.at(1);
    QCOMPARE(cafe.Category, QString::fromUtf8("Caf\u00e9"));
    QCOMPARE(cafe.Status, 1);

    IndexObject index;
    index.IndexNotes(contents.notes, nullptr);
    // GetCount gives the last position and not the number of entries, so two notes make 1.
    QCOMPARE(index.GetCount(), 1);
    QCOMPARE(index.sList().first()->noteLen, 18);
    // Code "1" asks for the open to-dos. Garden's first one is ticked and left out, which leaves a
    // single row.
    const QList<dObjectPtr> open = IndexObject::BuildToDoArray(index.dList(), QStringLiteral("1"));
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first()->asToDoEntry()->toDoDisplayName, QStringLiteral("sow"));
}

void TestIndexFile::roundTrip()
{
    const QList<NoteItem> notes = sampleNotes();
    const QByteArray bytes = IndexFileWriter::document(notes, IndexFileWriter::currentVersion());
    QVERIFY(bytes.contains("!!??apos;"));
    QVERIFY(!bytes.contains("Grandma's"));
    IndexFileReader::Contents contents;
    QString error;
    QVERIFY2(IndexFileReader::read(bytes, &contents, &error), qPrintable(error));
    QCOMPARE(contents.lastRebuild, QStringLiteral("200"));
    QCOMPARE(contents.notes.size(), notes.size());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        // The samples include a note without an encryption method, which the reader fills in. The
        // expected copy gets the same value, and every other field must come back unchanged.
        NoteItem expected = notes.at(i);
        if (expected.eMethod.isEmpty()) {
            expected.eMethod = QStringLiteral("1");
        }
        QCOMPARE(carried(contents.notes.at(i)), carried(expected));
    }
    // A to-do without an identifier has the element left out altogether, not written empty.
    QVERIFY(!bytes.contains("<ToDoICalUID></ToDoICalUID>"));
    QCOMPARE(bytes.count("<ToDoICalUID>"), 1); // only the to-do that has one
    QCOMPARE(bytes.count("<ToDoItems>"), 1); // only the note that has to-dos
}

void TestIndexFile::roundTripGivesEqualIndex()
{
    const QList<NoteItem> notes = sampleNotes();
    IndexObject original;
    original.IndexNotes(notes, nullptr);
    IndexFileReader::Contents contents;
    QVERIFY(IndexFileReader::read(IndexFileWriter::document(notes, QStringLiteral("200")), &contents, nullptr));
    IndexObject reread;
    reread.IndexNotes(contents.notes, nullptr);
    // The paths are compared first: they prove that both indexes show the same notes in the same
    // order, so the loop below can use one position for both.
    QCOMPARE(reread.pathsList(), original.pathsList());
    QCOMPARE(reread.GetFamily(NameFamilies::AllCategories, {}), original.GetFamily(NameFamilies::AllCategories, {}));
    QCOMPARE(reread.keywordList(), original.keywordList());
    // Only the number of hidden entries is compared; the loop covers the shown ones.
    QCOMPARE(reread.eDItems().size(), original.eDItems().size());
    for (int i = 0; i < original.dList().size(); ++i) {
        QCOMPARE(reread.sList().at(i)->SearchString, original.sList().at(i)->SearchString);
        QCOMPARE(reread.dList().at(i)->toDoStrings(), original.dList().at(i)->toDoStrings());
    }
}

void TestIndexFile::displayNameLosesLineBreaks()
{
    NoteItem item = note(0, "Work", "Plans", ":a");
    // Carriage return, line feed and tab each become one blank, so the name fits on a single line.
    item.DisplayName = QStringLiteral("one\rtwo\nthree\tfour");
    IndexFileReader::Contents contents;
    QVERIFY(IndexFileReader::read(IndexFileWriter::document({ item }, QStringLiteral("200")), &contents, nullptr));
    QCOMPARE(contents.notes.first().DisplayName, QStringLiteral("one two three four"));
}

void TestIndexFile::forbiddenCharactersDropped()
{
    // XML 1.0 allows no 0x01, even as a character reference, so the writer has to drop it to make
    // a readable file. The literal is split because \x takes every hex digit that follows: "\x01b"
    // would be the single character 0x1b.
    NoteItem item = note(0,
                         "Work",
                         "Plans",
                         QStringLiteral(":a\x01"
                                        "b"));
    // The same goes for the text of a to-do. Nothing takes the place of the dropped character, so
    // "ring" and "bell" end up joined.
    item.ToDos = { toDo(QStringLiteral("ring\x07"
                                       "bell"),
                        false) };
    IndexFileReader::Contents contents;
    QString error;
    QVERIFY2(IndexFileReader::read(IndexFileWriter::document({ item }, QStringLiteral("200")), &contents, &error),
             qPrintable(error));
    QCOMPARE(contents.notes.first().Path, QStringLiteral(":ab"));
    QCOMPARE(contents.notes.first().ToDos.first().todoText, QStringLiteral("ringbell"));
}

void TestIndexFile::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // clang-format off
    QTest::newRow("broken xml")      << QByteArray("<QuillmarIndex><Quillmo><Title>x</Quillmo>");
    // The entry itself is complete, but the root never ends. What was read up to there must not
    // pass for a whole index.
    QTest::newRow("truncated")       << QByteArray("<QuillmarIndex lastrebuild=\"200\"><Quillmo><Title>x</Title>");
    QTest::newRow("wrong root")      << QByteArray("<Notes><Quillmo><Title>x</Title></Quillmo></Notes>");
    // This is well-formed XML with a declared entity, and it has to be refused all the same rather
    // than give a title of "boom". The next row does so for an entity that points to a file.
    QTest::newRow("dtd entity")      << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE QuillmarIndex [<!ENTITY big \"boom\">]>"
                                                   "<QuillmarIndex><Quillmo><Title>&big;</Title></Quillmo></QuillmarIndex>");
    QTest::newRow("external entity") << QByteArray("<!DOCTYPE QuillmarIndex [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                                   "<QuillmarIndex><Quillmo><Title>&x;</Title></Quillmo></QuillmarIndex>");
    QTest::newRow("garbage")         << QByteArray("\x01\x02 not xml at all");
    // A second element after the root breaks the rule of one root, even though the root itself is
    // empty and closed.
    QTest::newRow("text after root") << QByteArray("<QuillmarIndex></QuillmarIndex><Quillmo/>");
    // The root's tags are sound; the damage is in the body between them.
    QTest::newRow("body: entry not closed")   << QByteArray("<QuillmarIndex lastrebuild=\"200\"><Quillmo><Title>x</Quillmo></QuillmarIndex>");
    QTest::newRow("body: unknown entity")     << QByteArray("<QuillmarIndex lastrebuild=\"200\"><Quillmo><Title>&bogus;</Title></Quillmo></QuillmarIndex>");
    // The three bytes are valid UTF-8 for U+FFFE, which XML does not allow, so checking the
    // encoding alone would let them through.
    QTest::newRow("body: forbidden char")     << QByteArray("<QuillmarIndex lastrebuild=\"200\"><Quillmo><Title>\xEF\xBF\xBE</Title></Quillmo></QuillmarIndex>");
    // A complete entry follows the stray end tag. A reader that only searched for the next entry
    // start would find it and miss the damage.
    QTest::newRow("body: stray end tag")      << QByteArray("<QuillmarIndex lastrebuild=\"200\"></Quillmo><Quillmo><Title>x</Title></Quillmo></QuillmarIndex>");
    QTest::newRow("body: cut in a tag")       << QByteArray("<QuillmarIndex lastrebuild=\"200\"><Quillmo><Tit</QuillmarIndex>");
    // clang-format on
}

void TestIndexFile::damaged()
{
    QFETCH(QByteArray, bytes);
    IndexFileReader::Contents contents;
    // A note put in beforehand shows that a failed read empties the list and doesn't leave old
    // entries for the caller to mistake for new ones.
    contents.notes.append(NoteItem());
    QString error;
    QVERIFY(!IndexFileReader::read(bytes, &contents, &error));
    QVERIFY2(error.contains(QStringLiteral("Rebuild the index")), qPrintable(error));
    QVERIFY(contents.notes.isEmpty());

    // An append refuses what the load refuses, with the same words.
    QByteArray appended;
    // The second message has its own variable, because it is compared with the one from the load.
    QString appendError;
    QVERIFY(!IndexFileWriter::appendEntry(bytes, note(0, "A", "B", ":a"), &appended, &appendError));
    QCOMPARE(appendError, error);

    // Nor does a load of such a file vouch for it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // QFile buffers what is written, so the file has to be closed before the reader opens the same
    // path.
    file.close();
    QVERIFY(!IndexFileReader::readFile(path, &contents, nullptr));
    QVERIFY(!IndexFileCheck::isKnownSound(bytes));
}

// A save's edit trusts what the load has just read, without parsing it again.
void TestIndexFile::aLoadedFileNeedsNoSecondReading()
{
    QList<NoteItem> notes = sampleNotes();
    // The time in the title makes contents that nothing has vouched for yet; with fixed text, the
    // check for unknown bytes below could meet knowledge left by earlier work.
    notes.first().Title = QStringLiteral("Read once %1").arg(QDateTime::currentMSecsSinceEpoch());
    const QByteArray bytes = IndexFileWriter::document(notes, QStringLiteral("200"));
    // Making a document does not vouch for it. Without this check the last line would prove
    // nothing about the load.
    QVERIFY(!IndexFileCheck::isKnownSound(bytes));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    IndexFileReader::Contents contents;
    QVERIFY(IndexFileReader::readFile(path, &contents, nullptr));

    // The question is put with the bytes in memory, not with the path: what counts is the content
    // that was read.
    QVERIFY(IndexFileCheck::isKnownSound(bytes));
}

void TestIndexFile::aPatchVouchesForWhatItMakes_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QList<qint64>>("blanks"); // offset, length, ...
    QTest::addColumn<qint64>("tailOffset");
    QTest::addColumn<qsizetype>("tailSize");
    QTest::newRow("a small file") << qsizetype(1000) << QList<qint64> { 5, 10 } << qint64(900) << qsizetype(3);
    // The blank starts at 65530 and ends before 65550, so it crosses 65536, where one part ends
    // and the next begins. The tail offset of -1 goes with an empty tail: this row has none.
    QTest::newRow("a blank across two parts")
        << qsizetype(200000) << QList<qint64> { 65530, 20 } << qint64(-1) << qsizetype(0);
    // The tail ends at 100000 + 170000 = 270000, so the file grows beyond its old 200000 bytes and
    // gains parts that the old content never had.
    QTest::newRow("blanks in two parts, the file growing")
        << qsizetype(200000) << QList<qint64> { 10, 5, 70000, 100 } << qint64(100000) << qsizetype(170000);
    // The new end is 150000 + 10 = 150010, so almost 50000 old bytes fall away. The blank ends at
    // 149000, just before the tail.
    QTest::newRow("the file cut shorter")
        << qsizetype(200000) << QList<qint64> { 140000, 9000 } << qint64(150000) << qsizetype(10);
    // 131072 is twice 65536: the tail begins exactly where a part begins, and no old bytes remain
    // in that part.
    QTest::newRow("the tail from a part's start")
        << qsizetype(200000) << QList<qint64>() << qint64(131072) << qsizetype(5);
}

// A file changed in place is never made in memory: what the change makes of
// its bytes is known sound all the same, part by part.
void TestIndexFile::aPatchVouchesForWhatItMakes()
{
    QFETCH(qsizetype, size);
    QFETCH(QList<qint64>, blanks);
    QFETCH(qint64, tailOffset);
    QFETCH(qsizetype, tailSize);
    // The time and the row's name make each row's content new, so isKnownSound can't already know
    // it.
    const QByteArray stamp = QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + QTest::currentDataTag();
    QByteArray bytes;
    while (bytes.size() < size) {
        // Each line ends in its own offset, so no two stretches of the content are alike and parts
        // that were mixed up could not pass for each other.
        bytes += stamp + QByteArray::number(bytes.size()) + '\n';
    }
    bytes.truncate(size);
    IndexFilePatch patch;
    patch.oldSize = size;
    // The column is a flat list in which offset and length alternate. The condition asks for both
    // numbers, so an empty list adds no blanks.
    for (qsizetype i = 0; i + 1 < blanks.size(); i += 2) {
        patch.blanks.append({ blanks.at(i), blanks.at(i + 1) });
    }
    patch.tailOffset = tailOffset;
    patch.tail = QByteArray(tailSize, 't') + stamp;
    patch.tail.truncate(tailSize);
    QVERIFY(patch.fits(size));
    // The full result is built here only to have something to ask about. vouchForPatched sees just
    // the old bytes and the patch.
    QByteArray made = bytes;
    patch.applyTo(made);
    QVERIFY(!IndexFileCheck::isKnownSound(made));

    IndexFileCheck::vouchForPatched(bytes, patch);
    QVERIFY(IndexFileCheck::isKnownSound(made));
    // Only the outcome becomes known. The old bytes were handed in as a base and must not count as
    // checked because of that.
    QVERIFY(!IndexFileCheck::isKnownSound(bytes));
}

void TestIndexFile::emptyIsNoEntries()
{
    IndexFileReader::Contents contents;
    // No bytes, blanks alone and a missing file all mean an index without entries, and all of them
    // succeed. Only content that is present and unreadable is an error.
    QVERIFY(IndexFileReader::read(QByteArray(), &contents, nullptr));
    QVERIFY(IndexFileReader::read(QByteArray(" \n"), &contents, nullptr));
    QVERIFY(contents.notes.isEmpty());
    QTemporaryDir dir;
    QVERIFY(IndexFileReader::readFile(dir.filePath(QStringLiteral("missing.xml")), &contents, nullptr));
    QVERIFY(contents.notes.isEmpty());
}

void TestIndexFile::commentsBetweenEntries()
{
    QByteArray bytes = IndexFileWriter::document(sampleNotes(), QStringLiteral("200"));
    // With a comment behind each entry, the entries no longer follow one another directly. None
    // may be lost or read twice because of it.
    bytes.replace("</Quillmo>", "</Quillmo><!-- kept by hand -->");
    IndexFileReader::Contents contents;
    QString error;
    QVERIFY2(IndexFileReader::read(bytes, &contents, &error), qPrintable(error));
    QCOMPARE(contents.notes.size(), sampleNotes().size());
    QCOMPARE(contents.notes.first().Path, sampleNotes().first().Path);
}

namespace {

// Notes each entry where it lands, from whichever thread parsed it.
class RecordingSink : public IndexFileReader::EntrySink
{
public:
    QStringList paths; // by position
    // Counts the calls of expect, not the entries; one read should make exactly one.
    int expected = 0;
    int taken = 0;
    bool twice = false;

    void expect(qsizetype count) override
    {
        // This runs without the lock, which holds only while it comes before the first take. It
        // also makes the room: take writes into existing places and never lengthens the list.
        ++expected;
        paths = QStringList(count);
    }
    void take(qsizetype position, NoteItem note) override
    {
        // Several parsing threads may arrive at once, and the counter, the flag and the shared
        // list have to change together.
        const std::lock_guard lock(m_mutex);
        ++taken;
        // An empty place means not taken yet, so the old value is looked at before it is
        // overwritten. This relies on every path in the test having some text.
        twice = twice || !paths.at(position).isEmpty();
        paths[position] = note.Path;
    }

private:
    std::mutex m_mutex;
};

} // namespace

void TestIndexFile::sinkTakesEveryEntryOnce_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("firstCount");
    QTest::addColumn<bool>("commented"); // read the sure way
    QTest::addColumn<int>("handedFirst");

    QTest::newRow("no first entries") << 3 << 0 << false << 0;
    // Four entries are asked for and only three exist: nothing is handed out ahead, and the sink
    // gets all three.
    QTest::newRow("too small to split") << 3 << 4 << false << 0;
    // Four entries go to the callback and the other six to the sink.
    QTest::newRow("first entries ahead") << 10 << 4 << false << 4;
    QTest::newRow("read the sure way") << 10 << 4 << true << 0;
    // 100 entries go ahead and 8900 remain, enough to be parsed in several runs that may finish
    // out of order; the positions still have to put each one in its place.
    QTest::newRow("several runs after the first") << 9000 << 100 << false << 100;
}

void TestIndexFile::sinkTakesEveryEntryOnce()
{
    QFETCH(int, entries);
    QFETCH(int, firstCount);
    QFETCH(bool, commented);
    QFETCH(int, handedFirst);
    QList<NoteItem> notes;
    QStringList paths;
    for (int i = 0; i < entries; ++i) {
        paths.append(QStringLiteral(":Work:Plans:n%1.Quillmo").arg(i));
        notes.append(note(i % 3, QStringLiteral("Work"), QStringLiteral("Plans"), paths.last()));
    }
    QByteArray bytes = IndexFileWriter::document(notes, QStringLiteral("200"));
    if (commented) {
        // The comments make the reader take its other way, on which no entries are handed out
        // early and the sink receives them all.
        bytes.replace("</Quillmo>", "</Quillmo><!-- kept by hand -->");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    QStringList first;
    const IndexFileReader::FirstEntries handed = [&](const QString&, QList<NoteItem> early, qsizetype total) {
        // The total counts the whole file, not just the early entries: 10 where only four are
        // handed over. A failing check leaves only this lambda, so the read goes on, but the test
        // is still marked as failed.
        QCOMPARE(total, qsizetype(entries));
        for (const NoteItem& each : early) {
            first.append(each.Path);
        }
    };
    RecordingSink sink;
    IndexFileReader::Contents contents;
    QString error;
    QVERIFY2(IndexFileReader::readFile(path, &contents, &error, firstCount, handed, &sink), qPrintable(error));
    // With a sink given, the entries go there and the list in contents stays empty; the attributes
    // of the root are still filled in.
    QVERIFY(contents.notes.isEmpty());
    QCOMPARE(contents.lastRebuild, QStringLiteral("200"));
    QCOMPARE(first, paths.mid(0, handedFirst));
    QCOMPARE(sink.expected, 1);
    QVERIFY(!sink.twice);
    QCOMPARE(sink.taken, entries - handedFirst);
    // Positions in the sink start after the entries handed out ahead. With four of ten gone, n4
    // lands at position 0 and n9 at position 5.
    QCOMPARE(sink.paths, paths.mid(handedFirst));
}

void TestIndexFile::append_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QString>("lastRebuild");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QByteArray>("kept"); // old bytes the append must keep as they were

    // The mark is 150 where a new file gets 200, so an append that wrote its own mark over the old
    // one would be caught.
    const QByteArray one = IndexFileWriter::document({ note(0, "Old", "One", ":old") }, QStringLiteral("150"));
    // "</Quillmo>" is ten characters long, so adding 10 to where it starts makes the cut include
    // the end tag.
    const QByteArray oldEntry
        = one.mid(one.indexOf("<Quillmo>"), one.indexOf("</Quillmo>") + 10 - one.indexOf("<Quillmo>"));
    QByteArray control = one;
    control.replace("<Title>One",
                    "<Title>O\x01n\x1F"
                    "e");
    const QByteArray trailingText
        = "<QuillmarIndex lastrebuild=\"200\"><Quillmo><Path>:a</Path></Quillmo>x\xC2\xA0</QuillmarIndex>";
    // clang-format off
    QTest::newRow("empty file")            << QByteArray()  << "200" << 1 << QByteArray();
    QTest::newRow("keeps lastrebuild")     << one           << "150" << 2 << oldEntry;
    QTest::newRow("no attribute")          << QByteArray("<QuillmarIndex>\n</QuillmarIndex>\n") << "200" << 1 << QByteArray();
    // An empty mark is treated like a missing one and becomes 200, while the declaration in front
    // of the root stays as it was.
    QTest::newRow("empty attribute")       << QByteArray("<?xml version=\"1.0\"?>\n<QuillmarIndex lastrebuild=\"\"></QuillmarIndex>") << "200" << 1 << QByteArray("<?xml version=\"1.0\"?>\n");
    // A self-closing root has no inside to append to, so it has to be opened into a start and an
    // end tag without losing its 180.
    QTest::newRow("self-closing root")     << QByteArray("<QuillmarIndex lastrebuild=\"180\"/>") << "180" << 1 << QByteArray();
    // The loader reads past control bytes, so they are no damage, and stay.
    QTest::newRow("control bytes in an entry") << control << "150" << 2 << QByteArray("<Title>O\x01n\x1F" "e</Title>");
    // 0xA0 ends a UTF-8 sequence here; it is not a blank to trim.
    QTest::newRow("no-break space before the end") << trailingText << "200" << 2 << QByteArray("</Quillmo>x\xC2\xA0");
    // The foreign element is kept but is no entry, so one old note and the new one make 2.
    QTest::newRow("namespace declarations") << QByteArray("<QuillmarIndex xmlns:a=\"urn:a\" lastrebuild=\"200\"><a:extra/><Quillmo><Path>:x</Path></Quillmo></QuillmarIndex>") << "200" << 2 << QByteArray("<a:extra/>");
    // The declaration puts every element into that namespace. It has to stay, and the reader must
    // still find the entry added under it.
    QTest::newRow("default namespace")      << QByteArray("<QuillmarIndex xmlns=\"urn:q\" lastrebuild=\"200\"></QuillmarIndex>") << "200" << 1 << QByteArray("xmlns=\"urn:q\"");
    // clang-format on
}

void TestIndexFile::append()
{
    QFETCH(QByteArray, existing);
    QFETCH(QString, lastRebuild);
    QFETCH(int, entries);
    QFETCH(QByteArray, kept);
    QByteArray result;
    QString error;
    QVERIFY2(IndexFileWriter::appendEntry(existing, note(2, "New", "Entry", ":new'one"), &result, &error),
             qPrintable(error));
    IndexFileReader::Contents contents;
    // The result is judged by reading it back, and it is added to the message so that a failure
    // shows the bytes that were refused.
    QVERIFY2(IndexFileReader::read(result, &contents, &error), qPrintable(error + "\n" + result));
    QCOMPARE(contents.lastRebuild, lastRebuild);
    QCOMPARE(contents.notes.size(), entries);
    QCOMPARE(contents.notes.last().Path, QStringLiteral(":new'one")); // appended at the end
    QCOMPARE(contents.notes.last().Status, 2);
    // Rows with nothing to keep pass an empty array, which contains finds in any content, so they
    // pass here.
    QVERIFY2(result.contains(kept), result.constData());
}

void TestIndexFile::appendRefusesDamagedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quillmar Index.xml"));
    const QByteArray broken("<QuillmarIndex><Quillmo>");
    {
        // The file closes at the end of this block, which puts its bytes on the disk before the
        // append reads them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    QString error;
    FileOps files;
    NoteStore store(files, dir.filePath(QStringLiteral("docs")), dir.path());
    QVERIFY(!IndexFileWriter::appendEntry(store, path, note(0, "A", "B", ":a"), &error));
    QVERIFY(error.startsWith(QStringLiteral("Couldn't save to index.")));
    // A refusal has to come before anything is written: the damaged file must still be there byte
    // for byte.
    QCOMPARE(readAll(path), broken);
}

void TestIndexFile::appendNoticesDamageAfterASave()
{
    // A save remembers the index it wrote as sound; a file changed since then
    // is read again, and refused when the loader would refuse it.
    QByteArray saved;
    QString error;
    QVERIFY(IndexFileWriter::appendEntry(QByteArray(), note(0, "A", "B", ":a"), &saved, &error));
    QByteArray again;
    QVERIFY2(IndexFileWriter::appendEntry(saved, note(0, "A", "C", ":c"), &again, &error), qPrintable(error));
    QByteArray damaged = again;
    // Every title now has an end tag that doesn't match its start. The content differs from what
    // the last append made, so that append's good standing must not cover it.
    damaged.replace("</Title>", "</Titel>");
    QVERIFY(!IndexFileWriter::appendEntry(damaged, note(0, "A", "D", ":d"), &again, &error));
    QVERIFY2(error.contains(QStringLiteral("Rebuild the index")), qPrintable(error));
}

void TestIndexFile::updateIndexWritesFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quillmar Index.xml"));
    IndexObject index;
    NoteItem first = note(0, "Work", "Plans", ":Work:Plans:Bob's.Quillmo");
    NoteItem second = note(1, "Home", "List", ":Home:List:l.Quillmo");
    QString error;
    FileOps files;
    NoteStore store(files, dir.filePath(QStringLiteral("docs")), dir.path());
    // There is no index file yet, so the first save has to create it; the second then appends to
    // it.
    QVERIFY2(index.UpdateIndex(first, &store, &error), qPrintable(error));
    QVERIFY2(index.UpdateIndex(second, &store, &error), qPrintable(error));
    // With a store, the entry goes straight to the file and no chunk is kept in memory for later.
    QVERIFY(index.TempXMLIndex().isEmpty());
    QCOMPARE(index.GetCount(), 1);
    IndexFileReader::Contents contents;
    QVERIFY(IndexFileReader::readFile(path, &contents, &error));
    QCOMPARE(contents.lastRebuild, QStringLiteral("200"));
    QCOMPARE(contents.notes.size(), 2);
    // The file keeps the order in which the notes were saved.
    QCOMPARE(contents.notes.at(0).Path, QStringLiteral(":Work:Plans:Bob's.Quillmo"));
    QCOMPARE(contents.notes.at(1).Path, QStringLiteral(":Home:List:l.Quillmo"));
}

void TestIndexFile::updateIndexFailureStillIndexes()
{
    QTemporaryDir dir;
    // A plain file stands where the index's folder is expected. Nothing can be created below it,
    // so the save fails without any need for special file rights.
    const QString blocker = dir.filePath(QStringLiteral("plain-file"));
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    IndexObject index;
    NoteItem item = note(0, "Work", "Plans", ":a");
    QString error;
    FileOps files;
    NoteStore store(files, dir.filePath(QStringLiteral("docs")), blocker);
    QVERIFY(!index.UpdateIndex(item, &store, &error));
    QVERIFY(error.startsWith(QStringLiteral("Couldn't save to index.")));
    // The message names the note, so the user can tell which one is missing from the file.
    QVERIFY(error.contains(QStringLiteral(":a")));
    QCOMPARE(index.GetCount(), 0); // memory has the note; a rebuild mends the file
    QCOMPARE(readAll(blocker), QByteArray("x"));
}

QTEST_GUILESS_MAIN(TestIndexFile)
#include "tst_index_file.moc"
