/*
 * Tests the parts that rebuild a note index from the files on disk: listing folders, reading and
 * repairing notes, writing and joining index entries, and clearing away empty folders, zero-size
 * files and orphaned attachments. Qt Test calls init before each test function and each data row,
 * so every run starts with a fresh temporary home and an empty documents folder inside it. The
 * tests write small file trees there, call one part, and compare its results and the files left on
 * disk. Several compare two routes to the same result, such as joined bytes against combined text,
 * so both routes must change together.
 */
#include "core/files/FileOps.h"
#include "core/rebuild/FolderContents.h"
#include "core/indexfile/IndexFileCombiner.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/rebuild/OrphanAttachments.h"
#include "core/rebuild/RebuildFolderHousekeeping.h"
#include "core/rebuild/RebuildNoteFiles.h"
#include "core/notefile/RebuildPathRepair.h"
#include "core/rebuild/ZeroSizeFiles.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileReader.h"
#include "core/model/NoteItem.h"
#include "core/storage/NoteStore.h"
#include "support/RebuildFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using RebuildFixture::noteFile;

class TestRebuildParts : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // One instance serves the whole run; init replaces the folders but not this object.
    FileOps m_files;
    // Parent of m_docs. Tests put things here that must lie outside the documents folder, such as
    // link targets, and the moved zero-size and orphaned files are looked for here too.
    QString m_home;
    QString m_docs;

    QString doc(const QString& relative) const { return m_docs + QLatin1Char('/') + relative; }
    QString home(const QString& relative) const { return m_home + QLatin1Char('/') + relative; }
    // QFileInfo::exists follows links and is false for a link whose target is gone. The second
    // check makes such a link count as present, so a test can't mistake a broken link for a
    // removed one.
    bool exists(const QString& path) const { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

private Q_SLOTS:
    void init()
    {
        // Assigning the new directory destroys the previous QTemporaryDir, which removes its tree.
        // Paths kept from an earlier test or data row are therefore no longer valid.
        m_dir = std::make_unique<QTemporaryDir>();
        m_home = m_dir->path() + QStringLiteral("/Quillmar");
        m_docs = m_home + QStringLiteral("/Quillmar Documents");
        // Creates both levels at once, since m_docs lies inside m_home. A failure here makes Qt
        // Test skip the test body instead of running it against missing folders.
        QVERIFY(QDir().mkpath(m_docs));
    }

    void listsFilesDepthFirst()
    {
        TestFiles::write(doc("F1"), "1");
        TestFiles::write(doc("S/F2"), "2");
        TestFiles::write(doc("S/F3"), "");
        TestFiles::write(doc("T/.hidden"), "h");
        TestFiles::write(home("Elsewhere/Inside"), "x");
        // The linked folder holds a file, yet the expected list has only the link itself. A
        // listing that went through links would add "U link/Inside" and could leave the documents
        // folder.
        QVERIFY(QFile::link(home("Elsewhere"), doc("U link")));
        TestFiles::write(doc("Z"), "4");
        QStringList list { "earlier" };
        GetFolderContents(m_docs, &list);
        // The new paths come after "earlier", so the function appends and doesn't clear the
        // caller's list. The hidden file and the empty S/F3 are listed, while the folders S and T
        // appear only through their files.
        QCOMPARE(
            list,
            QStringList({ "earlier", doc("F1"), doc("S/F2"), doc("S/F3"), doc("T/.hidden"), doc("U link"), doc("Z") }));
        // A missing folder adds nothing and leaves the list as it was, at the seven entries from
        // above.
        GetFolderContents(doc("missing"), &list);
        QCOMPARE(list.size(), 7);
    }

    void makesPathsRelative_data()
    {
        // The kind column also picks the field under test: an empty kind means the note's own
        // path, and anything else is stored as the kind of a single attachment.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        const QString docs = QStringLiteral("/home/me/Quillmar/Quillmar Documents");
        QTest::newRow("note path under the folder")
            << docs + "/Work/Budget/Budget.Quillmo" << QString() << ":Work:Budget:Budget.Quillmo";
        QTest::newRow("note path already relative")
            << ":Work:Budget:Budget.Quillmo" << QString() << ":Work:Budget:Budget.Quillmo";
        QTest::newRow("note path elsewhere") << "/srv/other/Budget.Quillmo" << QString() << "/srv/other/Budget.Quillmo";
        // Everything up to and including the folder name "Quillmar Documents" is dropped, although
        // the old path starts on a different disk from the folder passed in. What is left starts
        // with a colon, which marks a path relative to the documents folder.
        QTest::newRow("old copy") << "Disk:Users:me:Quillmar:Quillmar Documents:Work:Budget:Attachments:plan.pdf"
                                  << "0"
                                  << ":Work:Budget:Attachments:plan.pdf";
        QTest::newRow("copy without the folder") << "Disk:Users:me:plan.pdf"
                                                 << "0"
                                                 << "Disk:Users:me:plan.pdf";
        // Kinds 1 and 2 keep the full path even though it contains the folder name. Only the kind
        // 0 rows are shortened, so the kind has to be looked at before the path.
        QTest::newRow("alias keeps its path") << "Disk:Quillmar Documents:x.pdf"
                                              << "1"
                                              << "Disk:Quillmar Documents:x.pdf";
        QTest::newRow("note link keeps its path") << "Disk:Quillmar Documents:x.Quillmo"
                                                  << "2"
                                                  << "Disk:Quillmar Documents:x.Quillmo";
    }

    void makesPathsRelative()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        NoteItem note;
        if (kind.isEmpty()) {
            note.Path = path;
        } else {
            note.Path = QStringLiteral(":A:B:n.Quillmo");
            // Paths and kinds are parallel lists: the kind at an index belongs to the path at the
            // same index, so both get exactly one element here.
            note.AttachmentPaths = { path };
            note.AttachmentPathKinds = { kind };
        }
        RebuildPathRepair::MakeRelative(note, QStringLiteral("/home/me/Quillmar/Quillmar Documents"));
        QCOMPARE(kind.isEmpty() ? note.Path : note.AttachmentPaths.first(), expected);
    }

    void readerRepairsOldPaths()
    {
        TestFiles::write(doc("Home/Garden/Garden.Quillmo"),
                         noteFile("Home",
                                  "Garden",
                                  ":Home:Garden:Garden.Quillmo",
                                  "0.5.5",
                                  { "Disk:Users:me:Quillmar:Quillmar Documents:Home:Garden:Attachments:seed.txt" }));
        ScriptedDialogs dialogs;
        NoteFileReader reader(m_docs, dialogs);
        const std::optional<NoteItem> note = reader.MakeNoteItemFromXML(doc("Home/Garden/Garden.Quillmo"));
        QVERIFY(note);
        // The repair happens during the read itself: the caller gets the relative attachment path
        // without calling RebuildPathRepair.
        QCOMPARE(note->AttachmentPaths, QStringList { ":Home:Garden:Attachments:seed.txt" });
    }

    void updatesTheStoredPath()
    {
        const QString file = doc("Tom's/Plan & Co/Plan.Quillmo");
        TestFiles::write(file, noteFile("Tom's", "Plan &amp; Co", "Disk:Old:Plan.Quillmo"));
        QString error;
        NoteStore store(m_files, m_docs, m_home);
        RebuildPathRepair repair(store);
        QVERIFY(repair.UpdatePath(file, m_docs, &error));
        const QByteArray rewritten = TestFiles::contents(file);
        QVERIFY(rewritten.contains("<Path>:Tom!!??apos;s:Plan &amp; Co:Plan.Quillmo</Path>"));
        QCOMPARE(NoteFileParser::parseNoteFile(rewritten).item->Path, ":Tom's:Plan & Co:Plan.Quillmo");
        // False also means that nothing had to change. The stored path is already right on the
        // second call, and the bytes must stay identical, so repeating the repair doesn't rewrite
        // files.
        QVERIFY(!repair.UpdatePath(file, m_docs, &error));
        QCOMPARE(TestFiles::contents(file), rewritten);

        TestFiles::write(doc("empty.Quillmo"), QByteArray());
        // The string is cleared first so that the check below proves this call set no message. An
        // empty file is passed over silently, whereas text that isn't XML gives an error and
        // leaves the file untouched.
        error.clear();
        QVERIFY(!repair.UpdatePath(doc("empty.Quillmo"), m_docs, &error));
        QVERIFY(error.isEmpty());
        TestFiles::write(doc("bad.Quillmo"), "no xml");
        QVERIFY(!repair.UpdatePath(doc("bad.Quillmo"), m_docs, &error));
        QVERIFY(error.startsWith("There was a problem reading the note file:"));
        QCOMPARE(TestFiles::contents(doc("bad.Quillmo")), QByteArray("no xml"));
    }

    void combinesPiecesInOrder()
    {
        NoteItem a;
        a.Path = QStringLiteral(":A:A:a.Quillmo");
        NoteItem b;
        b.Path = QStringLiteral(":B:B:b.Quillmo");
        const QByteArray one = IndexFileCombiner::CombineTempXMLIndexes({ IndexFileWriter::chunk(a) }, "200");
        // With one piece, the result is that piece with the lastrebuild attribute added to its
        // root tag, and nothing else differs.
        QCOMPARE(QString::fromUtf8(one),
                 IndexFileWriter::chunk(a).replace("<QuillmarIndex>", "<QuillmarIndex lastrebuild=\"200\">"));
        const QByteArray both
            = IndexFileCombiner::CombineTempXMLIndexes({ IndexFileWriter::chunk(a), IndexFileWriter::chunk(b) }, "200");
        // Each chunk is a document with its own XML declaration and root. A second declaration in
        // the middle would make the combined text malformed, so just one may remain.
        QCOMPARE(both.count("<?xml"), 1);
        IndexFileReader::Contents contents;
        QString error;
        QVERIFY2(IndexFileReader::read(both, &contents, &error), qPrintable(error));
        QCOMPARE(contents.notes.size(), 2);
        QCOMPARE(contents.notes.at(0).Path, a.Path);
        QCOMPARE(contents.notes.at(1).Path, b.Path);
        // No pieces still gives a readable index that carries its rebuild stamp. Since contents
        // held two notes from the read before, the empty check also shows that read replaces old
        // results and doesn't add to them.
        QVERIFY(IndexFileReader::read(IndexFileCombiner::CombineTempXMLIndexes({}, "200"), &contents, &error));
        QVERIFY(contents.notes.isEmpty());
        QCOMPARE(contents.lastRebuild, QStringLiteral("200"));
    }

    void joinsManyEntriesAsThePiecesJoin_data()
    {
        QTest::addColumn<int>("notes");
        QTest::newRow("one") << 1;
        QTest::newRow("a few") << 5;
        // Enough bytes for the copying to be shared among threads.
        QTest::newRow("several megabytes") << 3000;
    }

    // Builds the same index in two ways, from ready-made entry bytes and from whole chunks, and
    // requires identical bytes. The combined form is the reference for the joined one, which may
    // copy on several threads, so a wrong offset or a lost entry shows up as a difference.
    void joinsManyEntriesAsThePiecesJoin()
    {
        QFETCH(int, notes);
        QList<QByteArray> entries;
        QStringList pieces;
        for (int i = 0; i < notes; ++i) {
            NoteItem note;
            note.Category = QStringLiteral("Work %1").arg(i % 7);
            note.Title = QStringLiteral("Title <%1> & \"more\"").arg(i);
            // QString::arg replaces every %1 in the string, so note 4 gets ":Work:T4:n4.Quillmo".
            // Each path is unique, which lets the last check below tell whether the final entry is
            // in its place.
            note.Path = QStringLiteral(":Work:T%1:n%1.Quillmo").arg(i);
            // Entry lengths vary so that offsets can't be right by chance. The text is 12 bytes in
            // UTF-8 and is repeated 1 to 200 times, 100.5 on average, so 3000 notes hold about 3.6
            // million bytes of search text before any encoding.
            note.SearchString = QStringLiteral("[9]words é ").repeated(1 + i % 200);
            entries.append(IndexFileWriter::entryBytes(note));
            pieces.append(IndexFileWriter::chunk(note));
        }
        const QByteArray joined = IndexFileCombiner::joinEntries(entries, QStringLiteral("200"));
        QCOMPARE(joined, IndexFileCombiner::CombineTempXMLIndexes(pieces, QStringLiteral("200")));
        IndexFileReader::Contents contents;
        QString error;
        QVERIFY2(IndexFileReader::read(joined, &contents, &error), qPrintable(error));
        QCOMPARE(contents.notes.size(), notes);
        QCOMPARE(contents.notes.last().Path, QStringLiteral(":Work:T%1:n%1.Quillmo").arg(notes - 1));
    }

    void entryIsTheChunksText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withToDos");
        QTest::newRow("plain") << QStringLiteral("Budget 2026") << false;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("escaped characters") << QStringLiteral("a<b>&\"c\" 'd'") << true;
        QTest::newRow("tabs and line feeds") << QStringLiteral("one\ttwo\nthree") << false;
        // An XML parser turns a bare carriage return into a line feed, so how it is written
        // matters. As in the other rows, the test asks only that both writers treat it alike.
        QTest::newRow("carriage return") << QStringLiteral("one\rtwo") << true;
        // XML 1.0 allows neither this control character nor, in the rows further down, a lone
        // surrogate or U+FFFE. They are here because both writers must deal with them in the same
        // way.
        QTest::newRow("control character") << QStringLiteral("bell\x07 here") << false;
        QTest::newRow("accents") << QStringLiteral("café déjà vu") << true;
        QTest::newRow("surrogate pair") << QStringLiteral("smile \U0001F600 now") << false;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << false;
        QTest::newRow("not a character") << QString(QChar(0xFFFE)) + QStringLiteral("x") << false;
        // Quoted-printable lines longer than 76 characters end in soft breaks.
        QTest::newRow("long text with soft breaks")
            << QStringLiteral("Quarterly \"plans\" = <costs> & more; ").repeated(12) << true;
        QTest::newRow("three-byte characters") << QStringLiteral("€ 中文 ☃ ‰").repeated(9) << true;
        // Quoted-printable doesn't let a line end in a bare blank, so a blank at the very end
        // needs different handling from one between words.
        QTest::newRow("last character blank") << QStringLiteral("ends in a blank ") << true;
        // Plain runs are copied whole: where a run meets the line's end.
        QTest::newRow("one full line") << QString(76, u'a') << false;
        QTest::newRow("one past a full line") << QString(77, u'a') << false;
        // After 74 letters only two of the 76 columns are free, but one escaped byte takes three
        // characters and é is two bytes in UTF-8. The break must come before an escape and never
        // inside it.
        QTest::newRow("an escape where the line fills")
            << QString(74, u'a') + QStringLiteral("é") + QString(80, u'b') << false;
        QTest::newRow("a blank ending a full line") << QString(75, u'a') + QLatin1Char(' ') << false;
        // After 73 letters the nine special characters would fill columns 74 to 82, so the limit
        // of 76 falls among them even before they grow into longer references or escapes.
        QTest::newRow("references across a soft break")
            << QString(73, u'a') + QStringLiteral("&&<<>>\"\"=") + QString(5, u'c') << false;
    }

    void entryIsTheChunksText()
    {
        QFETCH(QString, text);
        QFETCH(bool, withToDos);
        NoteItem note;
        note.Category = text;
        // The same text is used behind prefixes of different lengths, so one row reaches the line
        // limit at several offsets. A run of 76 letters fills a line exactly as the category, but
        // is six characters further along in the title and the path.
        note.Title = QStringLiteral("Title ") + text;
        note.DisplayName = text + QStringLiteral("\tname");
        note.Path = QStringLiteral(":Work:") + text + QStringLiteral(":n.Quillmo");
        note.CreationDateNum = QStringLiteral("2026-03-01 09:15:00");
        note.DisplayCDate = text;
        note.eMethod = QStringLiteral("1");
        note.SearchString = QStringLiteral("[4]") + text;
        note.Keyword = text;
        note.AttachmentNames = text;
        note.Status = 2;
        note.SaveCtr = 7;
        note.Flag = true;
        if (withToDos) {
            // The two to-dos fill different fields and leave the others at their defaults, so set
            // and unset values are both written.
            ToDoObject open;
            open.todoText = text;
            open.priority = QStringLiteral("2");
            open.lastModDate = 1234.5;
            ToDoObject done;
            done.status = true;
            done.iCalUID = QStringLiteral("uid-") + text;
            note.ToDos = { open, done };
        }
        const QString chunk = IndexFileWriter::chunk(note);
        // 15 is the length of "<QuillmarIndex>", so from points just behind the opening tag. This
        // relies on a chunk's root tag having no attributes; lastrebuild is added only when pieces
        // are combined.
        const qsizetype from = chunk.indexOf(QLatin1String("<QuillmarIndex>")) + 15;
        const qsizetype to = chunk.lastIndexOf(QLatin1String("</QuillmarIndex>"));
        QCOMPARE(QString::fromUtf8(IndexFileWriter::entryBytes(note)), chunk.mid(from, to - from));
        // Decoding can turn different malformed bytes into the same replacement character, so
        // equal strings don't prove equal bytes. The raw bytes are compared as well.
        QCOMPARE(IndexFileWriter::entryBytes(note), chunk.mid(from, to - from).toUtf8());
    }

    // Reading as the folders are listed, a large folder's notes on every
    // core: each note file is read once, and the reads come in the scan's order.
    void scanAndReadReadsEachNoteInListingOrder_data()
    {
        QTest::addColumn<int>("inLargeFolder");
        QTest::newRow("small folders only") << 3;
        QTest::newRow("a folder read on every core") << 300;
    }
    void scanAndReadReadsEachNoteInListingOrder()
    {
        QFETCH(int, inLargeFolder);
        for (int i = 0; i < inLargeFolder; ++i) {
            // Numbers are padded to three digits, n000 to n299, so name order is also number
            // order.
            TestFiles::write(doc(QStringLiteral("B/Many/n%1.Quillmo").arg(i, 3, 10, QLatin1Char('0'))), "x");
        }
        TestFiles::write(doc("A/T/a.Quillmo"), "x");
        TestFiles::write(doc("A/T/b.Quillmo"), "x");
        TestFiles::write(doc("A/T/empty.Quillmo"), "");
        TestFiles::write(doc("C/c.Quillmo"), "x");
        // The callback can run on several threads at once, so the shared counter is atomic. Apart
        // from that it writes only to the Read it was handed, which needs no lock.
        std::atomic<int> reads = 0;
        const RebuildNoteFiles::Found found = RebuildNoteFiles::scanAndRead(m_docs, [&](RebuildNoteFiles::Read& one) {
            ++reads;
            one.entry = one.filePath.toUtf8();
        });
        QCOMPARE(found.scan.noteFiles, RebuildNoteFiles::scan(m_docs).noteFiles);
        QCOMPARE(found.scan.emptyFiles, QStringList { doc("A/T/empty.Quillmo") });
        QStringList readPaths;
        // The reads come back in parts. Going through the parts in order, and through each part in
        // order, must give the same sequence as scan.noteFiles. The entry holds its own file's
        // path, so a result stored in the wrong slot is caught.
        for (const QList<RebuildNoteFiles::Read>& part : found.reads) {
            for (const RebuildNoteFiles::Read& one : part) {
                QCOMPARE(QString::fromUtf8(one.entry), one.filePath);
                readPaths.append(one.filePath);
            }
        }
        QCOMPARE(readPaths, found.scan.noteFiles);
        // The three extra reads are a, b and c; the empty file is listed but not read. The rows
        // therefore expect 6 and 303 calls, and a file read twice would raise the count.
        QCOMPARE(reads.load(), inLargeFolder + 3);
    }

    // One thread reads note files of different sizes one after another into
    // the bytes it keeps for them: each reads as it does alone, on a thread
    // of its own, and nothing of one file is left in the next.
    void readsEachFileAsIfAlone_data()
    {
        QTest::addColumn<QList<int>>("titleLengths"); // -1: the file before, cut short
        QTest::newRow("larger, then smaller") << QList<int> { 4000, 10, 0 };
        QTest::newRow("smaller, then larger") << QList<int> { 10, 4000, 200 };
        QTest::newRow("cut short after a whole one") << QList<int> { 3000, -1, 50 };
        QTest::newRow("over a megabyte, then small") << QList<int> { 1200000, 20, 1300000, -1 };
    }
    void readsEachFileAsIfAlone()
    {
        QFETCH(QList<int>, titleLengths);
        QStringList files;
        QByteArray before;
        for (qsizetype i = 0; i < titleLengths.size(); ++i) {
            const QString name = QStringLiteral("n%1.Quillmo").arg(i);
            const QByteArray bytes = titleLengths.at(i) < 0
                ? before.left(before.size() / 2)
                : noteFile("Work", QString(titleLengths.at(i), u'a') + QString::number(i), ":Work:N:" + name);
            files.append(doc("Work/N/" + name));
            TestFiles::write(files.last(), bytes);
            before = bytes;
        }
        const auto readAlone = [this](const QString& file) {
            RebuildNoteFiles::Read alone;
            // A new thread starts without any bytes kept from earlier reads, which makes its
            // result the reference. Joining before the return keeps the captured references valid
            // and completes the write to alone.
            std::thread([&] { alone = RebuildNoteFiles::read(file, m_docs, nullptr); }).join();
            return alone;
        };
        QList<RebuildNoteFiles::Read> reads;
        // All files go through one thread in order, so whatever it keeps between reads is reused.
        // The join ends the thread before reads is used below, so the list needs no lock.
        std::thread([&] {
            for (const QString& file : std::as_const(files)) {
                reads.append(RebuildNoteFiles::read(file, m_docs, nullptr));
            }
        }).join();
        for (qsizetype i = 0; i < files.size(); ++i) {
            const RebuildNoteFiles::Read alone = readAlone(files.at(i));
            QCOMPARE(reads.at(i).note.has_value(), alone.note.has_value());
            QVERIFY(reads.at(i).note == alone.note);
            QCOMPARE(reads.at(i).entry, alone.entry);
        }
        // The loop would also pass if every read failed in the same way. The first file of each
        // row is whole, so it must give a note.
        QVERIFY(readAlone(files.first()).note);
    }

    void attachmentCopies_data()
    {
        // Expects true where the folder directly holding the file is named Attachments, in any
        // case and as a whole name: "My Attachments" doesn't count. The name must belong to a
        // folder, not to the last part. The two uncleaned rows both stand for
        // /home/me/Attachments/a.Quillmo.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("copy");
        // clang-format off
        QTest::newRow("in a note's attachments") << "/home/me/Docs/Work/T/Attachments/a.Quillmo" << true;
        QTest::newRow("in any case")             << "/home/me/Docs/Work/T/attachMENTS/a.Quillmo" << true;
        QTest::newRow("a note")                  << "/home/me/Docs/Work/T/a.Quillmo"             << false;
        QTest::newRow("the folder itself")       << "/home/me/Docs/Work/T/Attachments"           << false;
        QTest::newRow("a longer folder name")    << "/home/me/Docs/My Attachments/a.Quillmo"     << false;
        QTest::newRow("at the root")             << "/a.Quillmo"                                 << false;
        QTest::newRow("below the root")          << "/Attachments/a.Quillmo"                     << true;
        QTest::newRow("an uncleaned path")       << "/home/me/Attachments/./a.Quillmo"           << true;
        QTest::newRow("a parent part")           << "/home/me/Attachments/x/../a.Quillmo"        << true;
        QTest::newRow("a relative path")         << "Attachments/a.Quillmo"                      << true;
        // clang-format on
    }
    void attachmentCopies()
    {
        QFETCH(QString, path);
        QFETCH(bool, copy);
        QCOMPARE(RebuildNoteFiles::isAttachmentCopy(path), copy);
    }

    void scanListsNotesInFolderOrder()
    {
        TestFiles::write(doc("B/T2/two.Quillmo"), "x");
        TestFiles::write(doc("B/T1/one.Quillmo"), "x");
        TestFiles::write(doc("B/T1/empty.Quillmo"), "");
        TestFiles::write(doc("B/T1/Attachments/copy.Quillmo"), "x");
        TestFiles::write(doc("A/T/a.Quillmo"), "x");
        TestFiles::write(doc("A/T/.hidden.Quillmo"), "x");
        TestFiles::write(doc("A/T/notes.txt"), "x");
        TestFiles::write(doc("top.Quillmo"), "x");
        TestFiles::write(doc("C/c.Brevix"), "x");
        // Deeper folders, names whose order depends on case, an extension in
        // capitals, a folder named like a note.
        TestFiles::write(doc("A/T/Sub/deep.Quillmo"), "x");
        TestFiles::write(doc("B/T1/Zeta.QUILLMO"), "x");
        TestFiles::write(doc("C/folder.Quillmo/inner.Quillmo"), "x");
        TestFiles::write(doc("b/lower.Quillmo"), "x");
        TestFiles::write(home("Elsewhere/linked.Quillmo"), "x");
        QVERIFY(QFile::link(home("Elsewhere"), doc("D link")));
        QVERIFY(QFile::link(home("Elsewhere/linked.Quillmo"), doc("C/link.Quillmo")));
        const RebuildNoteFiles::Scan scan = RebuildNoteFiles::scan(m_docs);
        // Files and folders are sorted together by character code, capitals first: Sub comes
        // before a.Quillmo, Zeta before one, and folder b after C. Hidden files, links, other
        // extensions and attachment copies are left out, but an extension in capitals counts. B
        // and b must be separate folders, so the list needs a case-sensitive file system.
        QCOMPARE(scan.noteFiles,
                 QStringList({ doc("A/T/Sub/deep.Quillmo"),
                               doc("A/T/a.Quillmo"),
                               doc("B/T1/Zeta.QUILLMO"),
                               doc("B/T1/one.Quillmo"),
                               doc("B/T2/two.Quillmo"),
                               doc("C/c.Brevix"),
                               doc("C/folder.Quillmo/inner.Quillmo"),
                               doc("b/lower.Quillmo"),
                               doc("top.Quillmo") }));
        QCOMPARE(scan.emptyFiles, QStringList { doc("B/T1/empty.Quillmo") });
        QVERIFY(RebuildNoteFiles::scan(doc("missing")).noteFiles.isEmpty());
    }

    void removesEmptyNoteFolders()
    {
        TestFiles::write(doc("Plain file"), "stays");
        QDir().mkpath(doc("Gone/Title/Attachments"));
        // A hidden file alone doesn't keep a folder: Gone, Kept/OnlyHidden and HiddenOnly all go,
        // together with the hidden files in them.
        TestFiles::write(doc("Gone/Title/Attachments/.DS_Store"), "h");
        TestFiles::write(doc("Kept/WithAttachment/Attachments/plan.pdf"), "p");
        TestFiles::write(doc("Kept/WithNote/n.Quillmo"), "n");
        QDir().mkpath(doc("Kept/WithNote/Attachments"));
        TestFiles::write(doc("Kept/OnlyHidden/.hidden"), "h");
        TestFiles::write(doc("Kept/Deep/Sub/Deeper/x"), "x");
        TestFiles::write(doc("Kept/loose file"), "stays");
        TestFiles::write(doc("HiddenOnly/.x"), "h");
        TestFiles::write(home("Target/keep"), "target");
        QDir().mkpath(doc("Linked"));
        QVERIFY(QFile::link(home("Target"), doc("Linked/Title")));

        RebuildFolderHousekeeping housekeeping(m_files, m_docs, m_home);
        housekeeping.KillAllEmptyFolders();
        QVERIFY(!exists(doc("Gone")));
        QVERIFY(exists(doc("Plain file")));
        QVERIFY(exists(doc("Kept/WithAttachment/Attachments/plan.pdf")));
        // This Attachments folder is empty but stays, because the note beside it keeps the whole
        // title folder.
        QVERIFY(exists(doc("Kept/WithNote/Attachments")));
        QVERIFY(!exists(doc("Kept/OnlyHidden")));
        QVERIFY(exists(doc("Kept/Deep/Sub/Deeper/x")));
        QVERIFY(exists(doc("Kept/loose file")));
        QVERIFY(!exists(doc("HiddenOnly")));
        // A link in the place of a title folder is neither removed nor followed, so its parent
        // stays as well and the target keeps its file.
        QVERIFY(exists(doc("Linked/Title")));
        QVERIFY(exists(home("Target/keep")));
        QVERIFY(exists(m_docs));
        QVERIFY(housekeeping.BadFilesToReport().isEmpty());
    }

    void reportsSlowItems()
    {
        TestFiles::write(doc("Folder/a"), "a");
        TestFiles::write(doc("Folder/b"), "b");
        // The clock steps through the stamps, then stands at the last one: every
        // call reads a stamp the test holds, however often the housekeeping asks.
        QList<qint64> stamps { 0, 5, 11 };
        RebuildFolderHousekeeping housekeeping(m_files, m_docs, m_home, [&stamps] {
            return stamps.size() > 1 ? stamps.takeFirst() : stamps.constFirst();
        });
        QCOMPARE(housekeeping.GetVisibleFileNames(doc("Folder"), false), QStringList({ "a", "b" }));
        QCOMPARE(housekeeping.BadFilesToReport(), QStringList { doc("Folder/b") });
        // A path to a file instead of a folder gives an empty list.
        QVERIFY(housekeeping.GetVisibleFileNames(doc("Folder/a"), false).isEmpty());
    }

    void movesZeroSizeFiles()
    {
        TestFiles::write(doc("A/A/Note.Quillmo"), QByteArray());
        TestFiles::write(doc("B/B/Note.Quillmo"), QByteArray());
        QDir().mkpath(doc("C/Folder.Quillmo"));
        const QDateTime day(QDate(2006, 3, 1), QTime(9, 0));
        QString error;
        NoteStore store(m_files, m_docs, m_home);
        ZeroSizeFiles zeroSize(store);
        // Both notes have the same name, so the second is stored as "Note.Quillmo 1". The folder
        // named like a note and the path that doesn't exist are passed over, and the call returns
        // the name of the run's folder.
        QCOMPARE(zeroSize.MoveZeroSizeFiles(
                     { doc("A/A/Note.Quillmo"), doc("B/B/Note.Quillmo"), doc("C/Folder.Quillmo"), doc("gone") },
                     m_home,
                     day,
                     &error),
                 QStringLiteral("2006-03-01"));
        QVERIFY(exists(home("Zero Size Files/2006-03-01/Note.Quillmo")));
        QVERIFY(exists(home("Zero Size Files/2006-03-01/Note.Quillmo 1")));
        // Each line holds the original folder with the name the file got in the move, hence
        // "B/B/Note.Quillmo 1". Lines are separated by a carriage return, with none after the
        // last.
        QCOMPARE(TestFiles::contents(home("Zero Size Files/2006-03-01/Original Paths")),
                 (doc("A/A/Note.Quillmo") + "\r" + doc("B/B/Note.Quillmo 1")).toUtf8());
        QVERIFY(exists(doc("C/Folder.Quillmo")));
        // A run's folder is never shared: even with no files to move, a later call on the same day
        // takes the next free number, so the third call returns 2.
        QCOMPARE(zeroSize.MoveZeroSizeFiles({}, m_home, day, &error), QStringLiteral("2006-03-01 1"));
        QCOMPARE(zeroSize.MoveZeroSizeFiles({}, m_home, day, &error), QStringLiteral("2006-03-01 2"));
    }

    void movesOrphanedAttachments()
    {
        TestFiles::write(doc("Work/Plans/Attachments/budget.xls"), "kept");
        TestFiles::write(doc("Work/Plans/Attachments/orphan.txt"), "o");
        TestFiles::write(doc("Work/Plans/Attachments/Sub/inner.txt"), "i");
        TestFiles::write(doc("Work/Plans/Attachments/.hidden"), "h");
        TestFiles::write(home("target.txt"), "t");
        QVERIFY(QFile::link(home("target.txt"), doc("Work/Plans/Attachments/alias.txt")));
        TestFiles::write(doc("Work/Broken/Attachments/unknown.txt"), "u");
        TestFiles::write(doc("Encrypted Notes/Attachments/sealed.txt"), "s");
        RebuildFolderHousekeeping listing(m_files, m_docs, m_home);
        const QDateTime when(QDate(2006, 3, 1), QTime(14, 5, 9));
        const OrphanAttachments::Result result
            = OrphanAttachments::MoveOrphanAttachments({ ":work:plans:attachments:Budget.xls", ":Alias:Elsewhere" },
                                                       { QDir::cleanPath(doc("Work/Broken")) },
                                                       m_docs,
                                                       m_home,
                                                       when,
                                                       listing);
        QCOMPARE(result.count, 2);
        QCOMPARE(result.runFolder, QStringLiteral("2006-03-01 14-05-09"));
        QVERIFY(result.notMoved.isEmpty());
        // The run folder repeats the path below the documents folder but leaves out the
        // Attachments level, so Work/Plans/Attachments/Sub/inner.txt becomes
        // Work/Plans/Sub/inner.txt. The time is written with dashes, as a colon is the separator
        // in stored paths.
        const QString run = home("Orphaned Attachments/2006-03-01 14-05-09/Work/Plans/");
        QVERIFY(exists(run + "orphan.txt"));
        QVERIFY(exists(run + "Sub/inner.txt"));
        QVERIFY(!exists(doc("Work/Plans/Attachments/orphan.txt")));
        for (const char* stays : { "Work/Plans/Attachments/budget.xls",
                                   "Work/Plans/Attachments/.hidden",
                                   "Work/Plans/Attachments/alias.txt",
                                   "Work/Broken/Attachments/unknown.txt",
                                   "Encrypted Notes/Attachments/sealed.txt" }) {
            QVERIFY2(exists(doc(stays)), stays);
        }
        QVERIFY(exists(home("target.txt")));

        // Nothing orphaned: no folder is made.
        QTemporaryDir other;
        RebuildFolderHousekeeping none(m_files, other.path(), other.path());
        QCOMPARE(OrphanAttachments::MoveOrphanAttachments({}, {}, other.path(), other.path(), when, none).count, 0);
        QVERIFY(!exists(other.path() + "/Orphaned Attachments"));
    }

    void orphansNamedLikeErrorsAreMoved()
    {
        // A file whose name reads like an error message must still be counted as moved and not
        // reported as a failure. "Error: x" also has a colon, which must stay part of the file
        // name. Each file contains its own name, so a mix-up between them would show.
        const QStringList names { "Error log.txt", "Error", "Error: x" };
        for (const QString& name : names) {
            TestFiles::write(doc("Work/Plans/Attachments/" + name), name.toUtf8());
        }
        RebuildFolderHousekeeping listing(m_files, m_docs, m_home);
        const OrphanAttachments::Result result = OrphanAttachments::MoveOrphanAttachments(
            {}, {}, m_docs, m_home, QDateTime(QDate(2006, 3, 1), QTime(14, 5, 9)), listing);
        QCOMPARE(result.count, 3);
        QCOMPARE(result.notMoved, QStringList());
        for (const QString& name : names) {
            QCOMPARE(TestFiles::contents(home("Orphaned Attachments/2006-03-01 14-05-09/Work/Plans/" + name)),
                     name.toUtf8());
            QVERIFY(!exists(doc("Work/Plans/Attachments/" + name)));
        }
    }
};

// Runs the tests with a QCoreApplication and no display. Q_OBJECT is used in a .cpp file here, so
// the generated moc file has to be included after the class.
QTEST_GUILESS_MAIN(TestRebuildParts)
#include "tst_rebuild_parts.moc"
