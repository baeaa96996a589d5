/*
 * Checks bookmarks at three levels: capturing one from the browser's state, turning a list into
 * XML and back, and keeping that XML on disk through a BookmarkList over a NoteStore. The disk
 * tests each build their own temporary Home and load the list before changing it, then look at the
 * returned bool, the message and what is left in the folder. A second list over the same store
 * plays the part of the next program start. FaultyFileOps makes a chosen file step fail, which
 * shows whether the old bytes survive a save that goes wrong.
 */
#include "core/files/FileOps.h"
#include "core/history/BookmarkList.h"
#include "core/history/BookmarkObject.h"
#include "core/history/BookmarksFile.h"
#include "core/history/BrowserState.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/storage/NoteStore.h"
#include "support/FaultyFileOps.h"
#include "support/PipeGuard.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

using Op = FaultyFileOps::Op;

// The state behind the capture tests. Nothing else is set, which is why writesTheTenElements() can
// expect the search, focus and path elements to be empty.
BrowserState workPlans()
{
    BrowserState state;
    state.category = QStringLiteral("Work");
    state.title = QStringLiteral("Plans");
    state.status = 1;
    state.toDo = true;
    return state;
}

// Leaves the index alone, so key() has to call UpdateIndex() itself before it compares keys.
BookmarkObject named(const QString& name)
{
    BookmarkObject bookmark;
    bookmark.name = name;
    bookmark.category = QStringLiteral("Cat");
    return bookmark;
}

// Keeps list order and duplicates, so comparing the result checks the order of the bookmarks as
// well as which ones are there.
QStringList namesOf(const QList<BookmarkObject>& bookmarks)
{
    QStringList names;
    for (const BookmarkObject& bookmark : bookmarks) {
        names.append(bookmark.name);
    }
    return names;
}

// A notes home of its own with a store over the given file operations.
struct Home
{
    // The tests declare ops before the Home because it must outlive the store. The store works on
    // that same object, so a fault set later through failIf still takes effect.
    explicit Home(FileOps& ops)
        : store(ops, dir.filePath(QStringLiteral("docs")), dir.path())
    {
    }
    // The bookmarks file lies directly in the temporary folder, not in the docs folder given to
    // the store.
    QString file() const { return dir.filePath(BookmarksFile::fileName()); }
    // Lists files only, so a docs folder would not show up here, while a leftover file from a
    // failed save would.
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Must stay declared before store: members are built in declaration order, and the store's
    // arguments already ask dir for its path. On the way out the store goes first and the folder
    // is deleted after it.
    QTemporaryDir dir;
    NoteStore store;
};

} // namespace

// A slot ending in _data() fills the table for the slot named without it, which then runs once per
// row. The class has no data members, so no test depends on what another one left behind.
class TestBookmarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void key()
    {
        // With an empty name, capture() makes one from category and title. The index is filled in
        // by the separate UpdateIndex() call.
        BookmarkObject bookmark = BookmarkObject::capture(workPlans(), QString(), std::nullopt);
        bookmark.UpdateIndex();
        QCOMPARE(bookmark.name, QStringLiteral("Work: Plans"));
        // The key reads as name "Work: Plans", category "Work", title "Plans", status "1", then
        // two states that are false and the to-do state, which is true and comes last.
        QCOMPARE(bookmark.index, QStringLiteral("Work: PlansWorkPlans1falsefalsetrue"));
        // The prompt text has a space before the colon; the default name above has none.
        QCOMPARE(BookmarkObject::promptText(workPlans()), QStringLiteral("Work : Plans"));
        // No separators: texts split differently between two fields give one key.
        BookmarkObject ab = named(QStringLiteral("AB"));
        // "AB" + "C" here and "A" + "BC" below both start the key with "ABC", and the other fields
        // are equal. The index is therefore no unique identifier, and code that needs one
        // particular bookmark cannot go by it alone.
        ab.category = QStringLiteral("C");
        BookmarkObject a = named(QStringLiteral("A"));
        a.category = QStringLiteral("BC");
        ab.UpdateIndex();
        a.UpdateIndex();
        QCOMPARE(ab.index, a.index);
    }

    // A state is stored as true only when its toggle is on and a readable note has that property.
    // Either one alone gives false.
    void capturedToggles_data()
    {
        QTest::addColumn<bool>("flagToggle");
        QTest::addColumn<bool>("lockToggle");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("noteFlagged");
        QTest::addColumn<bool>("noteEncrypted");
        QTest::addColumn<bool>("flagstate");
        QTest::addColumn<bool>("lockstate");
        // clang-format off
        QTest::newRow("flagged, encrypted note")    << true  << true  << true  << true  << true  << true  << true;
        QTest::newRow("note neither")               << true  << true  << true  << false << false << false << false;
        QTest::newRow("toggles off stay off")       << false << false << true  << true  << true  << false << false;
        // The two note columns are true but unused in this row: with readable false, capture()
        // gets no facts about the note, and both states fall back to false.
        QTest::newRow("no readable note")           << true  << true  << false << true  << true  << false << false;
        // clang-format on
    }
    void capturedToggles()
    {
        QFETCH(bool, flagToggle);
        QFETCH(bool, lockToggle);
        QFETCH(bool, readable);
        QFETCH(bool, noteFlagged);
        QFETCH(bool, noteEncrypted);
        BrowserState state = workPlans();
        state.flagged = flagToggle;
        state.lockToggle = lockToggle;
        state.rowPath = QStringLiteral(":Work:Plans:a.Quillmo");
        std::optional<BookmarkObject::NoteFacts> note;
        if (readable) {
            // The facts take encrypted first and flagged second, the other way round from the
            // table's columns.
            note = BookmarkObject::NoteFacts { noteEncrypted, noteFlagged };
        }
        const BookmarkObject bookmark = BookmarkObject::capture(state, QStringLiteral("Mine"), note);
        QTEST(bookmark.flagstate, "flagstate");
        QTEST(bookmark.lockstate, "lockstate");
        QCOMPARE(bookmark.name, QStringLiteral("Mine"));
        // The row path has to come back unchanged in the table state made from the bookmark.
        QCOMPARE(bookmark.tableState().path, state.rowPath);
    }

    void writesTheTenElements()
    {
        BookmarkObject bookmark = BookmarkObject::capture(workPlans(), QString(), std::nullopt);
        const QByteArray bytes = BookmarksFile::serialise({ bookmark });
        // The comparison is byte for byte, so it fixes element order, the four-space indent and
        // the open and close pair written for an empty text. Neither index nor order is among the
        // elements.
        const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<root>\n"
                                    "    <bookmark>\n"
                                    "        <name>Work: Plans</name>\n"
                                    "        <category>Work</category>\n"
                                    "        <title>Plans</title>\n"
                                    "        <status>1</status>\n"
                                    "        <searchstring></searchstring>\n"
                                    "        <focusName></focusName>\n"
                                    "        <flagstate>false</flagstate>\n"
                                    "        <lockstate>false</lockstate>\n"
                                    "        <todostate>true</todostate>\n"
                                    "        <path></path>\n"
                                    "    </bookmark>\n"
                                    "</root>\n";
        QCOMPARE(bytes, expected);
        // An empty list still gives a document with a root element, not zero bytes.
        QCOMPARE(BookmarksFile::serialise({}), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root/>\n"));
    }

    void roundTrip()
    {
        // An XML reader turns a bare CR LF into LF, so this name only comes back whole if the
        // writer escapes the carriage return. The two control characters at the end are not
        // allowed in XML 1.0 even when escaped.
        BookmarkObject bookmark = named(QStringLiteral("Tab\there & <there>\r\nline\x01\x0b"));
        bookmark.searchstring = QStringLiteral("\"fish\" kind:title");
        bookmark.path = QStringLiteral(":Cat:Tit:Bob's note.Quillmo");
        bookmark.status = 3;
        bookmark.flagstate = true;
        bookmark.lockstate = true;
        bookmark.focusName = QStringLiteral("DetailsTable");
        const BookmarksFile::Parsed parsed = BookmarksFile::parse(BookmarksFile::serialise({ bookmark, named("2") }));
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
        QCOMPARE(parsed.bookmarks.size(), 2);
        const BookmarkObject& read = parsed.bookmarks.first();
        // Characters XML cannot hold are left out; the rest comes back as written.
        QCOMPARE(read.name, QStringLiteral("Tab\there & <there>\r\nline"));
        QCOMPARE(read.searchstring, bookmark.searchstring);
        QCOMPARE(read.path, bookmark.path);
        QCOMPARE(read.status, 3);
        QVERIFY(read.flagstate && read.lockstate && !read.todostate);
        QCOMPARE(read.focusName, bookmark.focusName);
        // The order is not stored in the XML; it comes from the position in the file, which is 1
        // for the second bookmark.
        QCOMPARE(parsed.bookmarks.at(1).order, 1);
    }

    // Bookmarks are found by depth and fields by name: the root and bookmark elements may be
    // called anything, and field names match in any letter case.
    void tolerantRead_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("expected"); // name|flag|status|path per bookmark
        QTest::newRow("other names and letter case")
            << QByteArray("<X><Y><NAME>a</NAME><FlagState>TRUE</FlagState><status>abc</status></Y></X>")
            << QStringList { "a|true|0|" };
        // Only the word true, in any letter case, sets a flag. "yes", "1" and an empty element all
        // read as false, and none of them makes the file unreadable.
        QTest::newRow("flags other than true")
            << QByteArray("<root><b><name>n</name><flagstate>yes</flagstate></b><b><flagstate>1</flagstate></b>"
                          "<b><flagstate/></b></root>")
            << QStringList { "n|false|0|", "|false|0|", "|false|0|" };
        // "2x" reads as 2 because the leading digits count, whereas "abc" in the first row has
        // none and gives 0. Of the two paths, ":b" replaces ":a".
        QTest::newRow("leading number, later field wins, unknown ignored")
            << QByteArray("<r><b><status>2x</status><path>:a</path><path>:b</path><colour>red</colour></b></r>")
            << QStringList { "|false|2|:b" };
        // Both a number that is too large and a negative one become 0, and are not moved to the
        // nearest allowed status; roundTrip() shows that 3 is kept.
        QTest::newRow("a status the slider lacks reads 0")
            << QByteArray("<r><b><status>9</status></b><b><status>-1</status></b></r>")
            << QStringList { "|false|0|", "|false|0|" };
        // The literal is split because a hex escape takes in as many hex digits as follow: written
        // in one piece, the b would become part of the escape.
        QTest::newRow("control characters dropped") << QByteArray("<r><b><name>a\x0b"
                                                                  "b</name></b></r>")
                                                    << QStringList { "ab|false|0|" };
        // A root without children is a good, empty document, unlike the white space in
        // unreadable_data(), which is an error.
        QTest::newRow("no bookmarks") << QByteArray("<?xml version=\"1.0\"?><root/>") << QStringList();
    }
    void tolerantRead()
    {
        QFETCH(QByteArray, xml);
        const BookmarksFile::Parsed parsed = BookmarksFile::parse(xml);
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
        QStringList lines;
        for (const BookmarkObject& b : parsed.bookmarks) {
            // Fields missing from the XML show as their defaults, so "|false|0|" stands for a
            // bookmark in which nothing was set.
            lines.append(QStringLiteral("%1|%2|%3|%4")
                             .arg(b.name, b.flagstate ? QStringLiteral("true") : QStringLiteral("false"))
                             .arg(b.status)
                             .arg(b.path));
        }
        QTEST(lines, "expected");
    }

    void unreadable_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("cut off") << QByteArray("<root><bookmark><name>a</name>");
        QTest::newRow("not XML") << QByteArray("bookmarks");
        // This document is well formed, yet it must be refused because it brings a DTD with an
        // entity of its own.
        QTest::newRow("a DTD") << QByteArray("<!DOCTYPE r [<!ENTITY e \"x\">]><r><b><name>&e;</name></b></r>");
        QTest::newRow("white space only") << QByteArray("  \n");
    }
    void unreadable()
    {
        QFETCH(QByteArray, xml);
        const BookmarksFile::Parsed parsed = BookmarksFile::parse(xml);
        QVERIFY(!parsed.ok);
        QVERIFY(!parsed.error.isEmpty());
        // Reading is all or nothing: the cut-off row holds one complete name element, and still no
        // bookmark is handed on.
        QVERIFY(parsed.bookmarks.isEmpty());
    }

    void firstStartMakesAnEmptyFile()
    {
        FileOps ops;
        Home home(ops);
        BookmarkList list(home.store);
        QString message;
        // There is no file yet, and load() treats that as success and creates one.
        QVERIFY2(list.load(&message), qPrintable(message));
        QVERIFY(QFileInfo(home.file()).isFile());
        // The new file holds no XML at all, not even an empty root, so the second load() below has
        // to accept zero bytes as an empty list.
        QCOMPARE(QFileInfo(home.file()).size(), 0);
        QVERIFY(list.isEmpty());
        // An empty file reads as no bookmarks, without a message.
        QVERIFY(list.load(&message));
        QVERIFY(message.isEmpty());
    }

    void addingWritesAndTheNextStartReads()
    {
        FileOps ops;
        Home home(ops);
        QString error;
        {
            // This list is gone before the next one is built, so what that one shows can only have
            // come from the file.
            BookmarkList list(home.store);
            QVERIFY(list.load(&error));
            QVERIFY2(list.add(named("one"), &error), qPrintable(error));
            QVERIFY2(list.add(named("one"), &error), qPrintable(error));
            QVERIFY2(list.add(named("two"), &error), qPrintable(error));
            QCOMPARE(list.bookmarks().at(2).order, 2);
        }
        BookmarkList next(home.store);
        QVERIFY(next.load(&error));
        QCOMPARE(namesOf(next.bookmarks()), QStringList({ "one", "one", "two" }));
        // Equal keys: each menu entry still names its own bookmark.
        const auto entries = next.menuEntries();
        QCOMPARE(entries.size(), size_t(3));
        // Compares addresses, not contents: the first two bookmarks have the same name and key,
        // and only the address tells whether the entry led to the second.
        QCOMPARE(next.bookmarkOf(entries.at(1)), &next.bookmarks().at(1));
        QCOMPARE(next.bookmarks().at(0).index, next.bookmarks().at(1).index);
        // An entry that did not come from menuEntries() gives a null pointer, so callers have to
        // check the result.
        QVERIFY(!next.bookmarkOf(SearchMenuEntry::item(QStringLiteral("1"), QStringLiteral("history"))));
        // The positions refer to the list as it was before the call. Taking out 0 and 2 of three
        // leaves the former 1, which is then at 0 for the next call.
        QVERIFY(next.removeAt({ 0, 2 }, &error));
        QVERIFY(next.removeAt({ 0 }, &error));
        BookmarkList emptied(home.store);
        QVERIFY(emptied.load(&error));
        QVERIFY(emptied.isEmpty());
        // Removing the last bookmark writes an empty root; the file is neither deleted nor cut to
        // zero bytes.
        QVERIFY(TestFiles::contents(home.file()).contains("<root/>"));
    }

    // Each row breaks one step of a save: creating the new file, writing it, syncing it or
    // renaming it. The step travels as an int because that is the column's type.
    void failedWriteKeepsTheOldBytes_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("disk full") << int(Op::WriteAll);
        QTest::newRow("read-only folder") << int(Op::CreateNew);
        QTest::newRow("sync fails") << int(Op::Sync);
        QTest::newRow("rename fails") << int(Op::Rename);
    }
    void failedWriteKeepsTheOldBytes()
    {
        QFETCH(int, step);
        FaultyFileOps ops;
        Home home(ops);
        BookmarkList list(home.store);
        QString error;
        QVERIFY(list.load(&error));
        // This save has to work before the fault is set, so that there are old bytes which the
        // failed save could damage.
        QVERIFY(list.add(named("kept"), &error));
        const QByteArray before = TestFiles::contents(home.file());
        ops.failErrno = step == int(Op::CreateNew) ? EACCES : ENOSPC;
        // The path is ignored, so each operation of the chosen kind fails, whichever file it is
        // for.
        ops.failIf = [step](Op op, const QString&) { return op == Op(step); };
        QVERIFY(!list.add(named("lost"), &error));
        QVERIFY2(error.contains(QStringLiteral("could not be saved")), qPrintable(error));
        QCOMPARE(TestFiles::contents(home.file()), before);
        // The bookmarks file must be the only one left: a failed save also has to clear away the
        // new file it had begun.
        QCOMPARE(home.names(), QStringList { BookmarksFile::fileName() });
        // The list keeps it, and the next write that works saves it.
        ops.failIf = nullptr;
        // A save writes the whole list, not just the new bookmark, which is how "lost" reaches the
        // disk together with "later".
        QVERIFY(list.add(named("later"), &error));
        BookmarkList next(home.store);
        QVERIFY(next.load(&error));
        QCOMPARE(namesOf(next.bookmarks()), QStringList({ "kept", "lost", "later" }));
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("keptAs");
        QTest::newRow("first damage") << QStringList() << "Quillmar Bookmarks.xml.bak";
        // When the first name is taken, the number goes in front of both extensions, and the older
        // copy keeps its name.
        QTest::newRow("name taken") << QStringList { "Quillmar Bookmarks.xml.bak" } << "Quillmar Bookmarks 1.xml.bak";
    }
    void damagedFileIsKeptAside()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, keptAs);
        FileOps ops;
        Home home(ops);
        for (const QString& name : present) {
            TestFiles::write(home.dir.filePath(name), "older");
        }
        const QByteArray damaged("<root><bookmark><name>precious</name>");
        TestFiles::write(home.file(), damaged);
        BookmarkList list(home.store);
        QString message;
        // False here means that the file could not be read. The list is empty but usable, since
        // the damaged bytes now lie under another name and add() below may write a fresh file.
        QVERIFY(!list.load(&message));
        QVERIFY2(message.contains(keptAs), qPrintable(message));
        QVERIFY(list.isEmpty());
        QCOMPARE(TestFiles::contents(home.dir.filePath(keptAs)), damaged);
        QString error;
        QVERIFY2(list.add(named("new"), &error), qPrintable(error));
        // Checked a second time because the save in between must leave the copy alone too.
        QCOMPARE(TestFiles::contents(home.dir.filePath(keptAs)), damaged);
        for (const QString& name : present) {
            QCOMPARE(TestFiles::contents(home.dir.filePath(name)), QByteArray("older"));
        }
    }

    void damagedFileThatCannotMoveIsNeverOverwritten()
    {
        FaultyFileOps ops;
        Home home(ops);
        const QByteArray damaged("<root><bookmark>");
        TestFiles::write(home.file(), damaged);
        // Keeping the damaged file aside needs a rename, so this fault leaves it in its old place.
        ops.failIf = [](Op op, const QString&) { return op == Op::Rename; };
        BookmarkList list(home.store);
        QString message;
        QVERIFY(!list.load(&message));
        QVERIFY2(message.contains(QStringLiteral("could not be kept aside")), qPrintable(message));
        // Renames work again from here, so the refusal below must come from the list remembering
        // the failed load, not from the fault.
        ops.failIf = nullptr;
        QString error;
        QVERIFY(!list.add(named("new"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(TestFiles::contents(home.file()), damaged);
    }

    void fileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("a folder") << "folder";
    }
    // A bookmarks file that is a pipe or a folder is not read (a pipe would
    // hold the start until something wrote to it): the start goes on without
    // bookmarks, says why, and never writes over it.
    void fileThatIsNoFile()
    {
        QFETCH(QString, kind);
        FileOps ops;
        Home home(ops);
        // Stays null in the folder row. Being declared after home, it is destroyed before the
        // temporary folder is removed.
        std::unique_ptr<PipeGuard> guard;
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(home.file()).constData(), 0600), 0);
            guard = std::make_unique<PipeGuard>(home.file());
        } else {
            QVERIFY(QDir().mkpath(home.file()));
        }
        BookmarkList list(home.store);
        QString message;
        QVERIFY(!list.load(&message));
        // Only the pipe row has a guard to ask; it is asked right after load(), before anything
        // else touches the file.
        if (guard) {
            QVERIFY(!guard->released());
        }
        // Both rows expect the words "named pipe", so one message has to cover pipes and folders
        // alike.
        QVERIFY2(message.contains(home.file()) && message.contains(QStringLiteral("named pipe")), qPrintable(message));
        QVERIFY(list.isEmpty());
        QString error;
        QVERIFY(!list.add(named("new"), &error));
        const QFileInfo kept(home.file());
        QCOMPARE(kept.isDir(), kind == QLatin1String("folder"));
        // A save that renamed a new file over the pipe would leave a regular file here.
        QVERIFY(!kept.isFile());
    }

    // The bookmarks W, X, Y and Z start at 0 to 3. A row's entry is the old position of what it
    // now shows, and targets is the inverse: for each old position, the new one. With rows 3, 0,
    // 1, 2 the bookmark from 3 is on top, so targets has 0 at index 3, and W, X and Y move to 1, 2
    // and 3.
    void reorder_data()
    {
        QTest::addColumn<QList<int>>("rows"); // each row's recorded position, top first
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Z dragged to the top")
            << QList<int> { 3, 0, 1, 2 } << QList<int> { 1, 2, 3, 0 } << QStringList({ "Z", "W", "X", "Y" });
        // A swap is its own inverse, so rows and targets are the same here; the two drags are the
        // rows that tell them apart.
        QTest::newRow("X and Y swapped") << QList<int> { 0, 2, 1, 3 } << QList<int> { 0, 2, 1, 3 }
                                         << QStringList({ "W", "Y", "X", "Z" });
        QTest::newRow("nothing moved") << QList<int> { 0, 1, 2, 3 } << QList<int> { 0, 1, 2, 3 }
                                       << QStringList({ "W", "X", "Y", "Z" });
        QTest::newRow("W dragged to the bottom")
            << QList<int> { 1, 2, 3, 0 } << QList<int> { 3, 0, 1, 2 } << QStringList({ "X", "Y", "Z", "W" });
    }
    void reorder()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, targets);
        QCOMPARE(BookmarkList::targetPositions(rows, 4), targets);
        FileOps ops;
        Home home(ops);
        BookmarkList list(home.store);
        QString error;
        QVERIFY(list.load(&error));
        for (const char* name : { "W", "X", "Y", "Z" }) {
            QVERIFY(list.add(named(QString::fromLatin1(name)), &error));
        }
        QVERIFY2(list.reorder(rows, &error), qPrintable(error));
        QTEST(namesOf(list.bookmarks()), "expected");
        for (int i = 0; i < list.bookmarks().size(); ++i) {
            // The stored order must be renumbered after a move, so that it matches the position in
            // the list again.
            QCOMPARE(list.bookmarks().at(i).order, i);
        }
        // A fresh list shows that reorder() also saved the new order, without any further call.
        BookmarkList next(home.store);
        QVERIFY(next.load(&error));
        QTEST(namesOf(next.bookmarks()), "expected");
    }
};

// Starts the tests with a core application only, so they need no display. The moc include after it
// is needed because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
