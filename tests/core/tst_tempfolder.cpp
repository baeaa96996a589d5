/*
 * Exercises the making, clearing and replacing of the temporary folder, the recursive folder
 * listing, the bundle check and the removal of emptied note folders, on a real file system. QtTest
 * calls init() before each test and each data row, so every row begins with a new directory tree
 * that holds a home folder and its documents folder. The helpers make files and folders below that
 * home; the tests then call the function under test and look at its result, at what is left on
 * disk, or at both. Link tests also put things beside the home folder, to show that a link's
 * target is left alone.
 */
#include "core/files/FileOps.h"
#include "core/storage/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

class TestTempFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void tempFolderIsMade();
    void transferFolderIsMade();
    void missingHomeIsNotMade();
    void clearKeepsFolders();
    void clearTransfer();
    void otherModesChangeNothing_data();
    void otherModesChangeNothing();
    void clearLeavesLinkedTempFolder();
    void tempFolderIsNeverALink_data();
    void tempFolderIsNeverALink();
    void folderItems();
    void folderItemsOfNoFolder_data();
    void folderItemsOfNoFolder();
    void bundle_data();
    void bundle();
    void deleteEmptyNoteFolder_data();
    void deleteEmptyNoteFolder();
    void keepsDocumentsFolder();
    void keepsHomeFolder();

private:
    // Handed to the functions that change the disk. It is one object for the whole run: init()
    // does not renew it.
    FileOps m_files;
    void makeFile(const QString& relative);
    void makeFolder(const QString& relative);
    bool exists(const QString& relative) const;
    QStringList allItems() const;

    // Owns the tree on disk: QTemporaryDir deletes its directory when destroyed, so assigning a
    // new one in init() also removes what the row before left behind.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Absolute and without a closing slash; the helpers put the slash in themselves.
    QString m_home;
    QString m_docs;
};

void TestTempFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The home lies one level below the temporary directory, so a test can put items next to it
    // ("outside", "gone", "home-link") that are still removed with the tree.
    m_home = m_dir->filePath(QStringLiteral("Quillmar"));
    m_docs = m_home + QStringLiteral("/Quillmar Documents");
    // mkpath() makes the missing parents too, so this one call also creates the home folder.
    QVERIFY(QDir().mkpath(m_docs));
}

// Makes the parent folders as needed, then a file of one byte. A failing QVERIFY returns from this
// helper only: the failure is recorded, but the calling test runs on.
void TestTempFolder::makeFile(const QString& relative)
{
    const QString path = m_home + QLatin1Char('/') + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The write is buffered; the file is closed when it goes out of scope, so the byte is on disk
    // once the helper returns.
    QVERIFY(file.write("x") == 1);
}

void TestTempFolder::makeFolder(const QString& relative)
{
    QVERIFY(QDir().mkpath(m_home + QLatin1Char('/') + relative));
}

// Follows links: a dangling link counts as missing here. Tests that ask about the link itself use
// isSymLink() instead.
bool TestTempFolder::exists(const QString& relative) const
{
    return QFileInfo::exists(m_home + QLatin1Char('/') + relative);
}

// Starts at the temporary directory, not at the home, so a change beside the home shows up as
// well. The list holds paths only; changed file contents would not be seen.
QStringList TestTempFolder::allItems() const
{
    QStringList items;
    GetFolderItems(m_dir->path(), &items);
    return items;
}

void TestTempFolder::tempFolderIsMade()
{
    const QString folder = GetTempFolder(m_files, m_home, false);
    QCOMPARE(folder, m_home + QStringLiteral("/Temporary Items"));
    QVERIFY(QFileInfo(folder).isDir());
    // A second call, with the folder already there, has to give the same path.
    QCOMPARE(GetTempFolder(m_files, m_home, false), folder);
}

void TestTempFolder::transferFolderIsMade()
{
    // init() makes no "Temporary Items", so this call has to create both levels, the parent and
    // "xfer" in it.
    const QString folder = GetTempFolder(m_files, m_home, true);
    QCOMPARE(folder, m_home + QStringLiteral("/Temporary Items/xfer"));
    QVERIFY(QFileInfo(folder).isDir());
}

// With a missing home the path is still returned but nothing is made, so a path that is not empty
// does not prove that the folder exists. An empty home gives an empty path, not "/Temporary Items"
// at the root of the file system.
void TestTempFolder::missingHomeIsNotMade()
{
    const QString home = m_dir->filePath(QStringLiteral("gone"));
    QCOMPARE(GetTempFolder(m_files, home, true), home + QStringLiteral("/Temporary Items/xfer"));
    QVERIFY(!QFileInfo::exists(home));
    QCOMPARE(GetTempFolder(m_files, QString(), false), QString());
}

void TestTempFolder::clearKeepsFolders()
{
    makeFile(QStringLiteral("Temporary Items/a"));
    makeFile(QStringLiteral("Temporary Items/b"));
    // A dot file is hidden on Unix, and a listing without hidden entries would miss it.
    makeFile(QStringLiteral("Temporary Items/.c"));
    makeFile(QStringLiteral("Temporary Items/xfer/d"));
    makeFile(QStringLiteral("Temporary Items/Quillmar Recovery Files/e"));
    makeFile(QStringLiteral("outside"));
    // The link leads to a file outside the temporary folder. Clearing must remove the link and
    // leave that file.
    QVERIFY(QFile::link(m_home + QStringLiteral("/outside"), m_home + QStringLiteral("/Temporary Items/link")));
    ClearTempFolder(m_files, m_home, m_docs, 1, false);
    QVERIFY(!exists(QStringLiteral("Temporary Items/a")));
    QVERIFY(!exists(QStringLiteral("Temporary Items/b")));
    QVERIFY(!exists(QStringLiteral("Temporary Items/.c")));
    // isSymLink() looks at the link itself. With exists() a link left behind would pass as gone if
    // its target had been deleted.
    QVERIFY(!QFileInfo(m_home + QStringLiteral("/Temporary Items/link")).isSymLink());
    QVERIFY(exists(QStringLiteral("outside")));
    QVERIFY(exists(QStringLiteral("Temporary Items/xfer/d")));
    QVERIFY(exists(QStringLiteral("Temporary Items/Quillmar Recovery Files/e")));
}

void TestTempFolder::clearTransfer()
{
    makeFile(QStringLiteral("Temporary Items/a"));
    // There is no "xfer" yet: clearing the transfer folder also makes it, and leaves the files of
    // its parent alone.
    ClearTempFolder(m_files, m_home, m_docs, 1, true);
    // Asked before isEmpty(), which also holds for a folder that does not exist.
    QVERIFY(QFileInfo(m_home + QStringLiteral("/Temporary Items/xfer")).isDir());
    QVERIFY(QDir(m_home + QStringLiteral("/Temporary Items/xfer")).isEmpty());
    QVERIFY(exists(QStringLiteral("Temporary Items/a")));
    makeFile(QStringLiteral("Temporary Items/xfer/d"));
    ClearTempFolder(m_files, m_home, m_docs, 1, true);
    QVERIFY(!exists(QStringLiteral("Temporary Items/xfer/d")));
}

// Mode 1 is the one the clearing tests use; these rows show that 0 and 2 leave the disk as it was.
void TestTempFolder::otherModesChangeNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("transfer");
    QTest::newRow("mode 0") << 0 << false;
    QTest::newRow("mode 2") << 2 << false;
    QTest::newRow("mode 2, transfer") << 2 << true;
}

void TestTempFolder::otherModesChangeNothing()
{
    QFETCH(int, mode);
    QFETCH(bool, transfer);
    makeFile(QStringLiteral("Temporary Items/a"));
    // Taken after the file is made. As the whole tree is compared, the transfer row also proves
    // that no "xfer" folder is created, which mode 1 would do.
    const QStringList before = allItems();
    ClearTempFolder(m_files, m_home, m_docs, mode, transfer);
    QCOMPARE(allItems(), before);
}

void TestTempFolder::clearLeavesLinkedTempFolder()
{
    // A temporary folder that leads to the home folder must not empty it.
    makeFile(QStringLiteral("Preferences.xml"));
    // Through this link the home's own files appear as items of the temporary folder, so
    // Preferences.xml would be among those cleared.
    QVERIFY(QFile::link(m_home, m_home + QStringLiteral("/Temporary Items")));
    ClearTempFolder(m_files, m_home, m_docs, 1, false);
    QVERIFY(exists(QStringLiteral("Preferences.xml")));
}

// The word in "what" picks the branch that sets up the row. A word without a branch of its own
// ends in the last one, which makes a plain file.
void TestTempFolder::tempFolderIsNeverALink_data()
{
    QTest::addColumn<QString>("what"); // what stands at the folder's name
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<bool>("usable"); // a real folder is had there
    QTest::newRow("a link out of the home") << "link out" << false << true;
    QTest::newRow("a link to the home") << "link home" << false << true;
    QTest::newRow("a dangling link") << "dangling" << false << true;
    QTest::newRow("a named pipe") << "pipe" << false << true;
    QTest::newRow("xfer a link out of the home") << "link out" << true << true;
    QTest::newRow("a file") << "file" << false << false;
}

// Every save puts copies in the temporary folder: one that is a link is never
// used, wherever it leads. The link goes (not what it leads to), a real
// folder takes its place, and the caller is told once. A file stays.
void TestTempFolder::tempFolderIsNeverALink()
{
    QFETCH(QString, what);
    QFETCH(bool, transfer);
    QFETCH(bool, usable);
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    // The marker shows whether the target of the link was emptied along with it.
    QFile marker(QDir(outside).filePath(QStringLiteral("theirs.txt")));
    QVERIFY(marker.open(QIODevice::WriteOnly) && marker.write("theirs") == 6);
    marker.close();
    makeFile(QStringLiteral("Preferences.xml"));
    const QString temporary = m_home + QStringLiteral("/Temporary Items");
    const QString at = transfer ? temporary + QStringLiteral("/xfer") : temporary;
    if (transfer) {
        // The link will stand at "xfer", so its parent must be a real folder first, or the link
        // could not be created.
        makeFolder(QStringLiteral("Temporary Items"));
    }
    // mkfifo() is a system call wrapper that takes bytes, so the path is put into the file
    // system's encoding.
    const QByteArray name = QFile::encodeName(at);
    if (what == QLatin1String("link out")) {
        QVERIFY(QFile::link(outside, at));
    } else if (what == QLatin1String("link home")) {
        QVERIFY(QFile::link(m_home, at));
    } else if (what == QLatin1String("dangling")) {
        // "gone" is never created. An existence check that follows links reports nothing here, yet
        // the name is taken and a plain mkdir would fail.
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("gone")), at));
    } else if (what == QLatin1String("pipe")) {
        // A pipe is neither a file, a folder nor a link, but it is treated as a link is: replaced
        // by a real folder and reported.
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else {
        // This always makes the file at "Temporary Items", so the branch fits only rows without
        // transfer.
        makeFile(QStringLiteral("Temporary Items"));
    }

    QStringList mended;
    const QString folder = GetTempFolder(m_files, m_home, transfer, &mended);
    QCOMPARE(!folder.isEmpty(), usable);
    if (usable) {
        QCOMPARE(folder, at);
        // isDir() follows links and would accept a link to a folder, so both questions are needed.
        QVERIFY(QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink());
        QCOMPARE(mended.size(), 1);
        QVERIFY2(mended.first().contains(QDir::toNativeSeparators(at)), qPrintable(mended.first()));
        // Told once: the next call finds the real folder.
        mended.clear();
        QCOMPARE(GetTempFolder(m_files, m_home, transfer, &mended), folder);
        QVERIFY(mended.isEmpty());
    } else {
        // Nothing was replaced, so nothing is reported; the empty path alone tells the caller that
        // there is no folder.
        QVERIFY(mended.isEmpty());
        QVERIFY(QFileInfo(at).isFile());
    }
    // Fails both when the marker is gone and when something, such as a new "xfer", was put into
    // the link's target.
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "theirs.txt" });
    QVERIFY(exists(QStringLiteral("Preferences.xml")));
}

// Results are appended, so "kept" stays in front. A folder comes after its own contents ("B/g"
// before "B"), which lets a caller delete in list order, and the listed folder itself is not
// included.
void TestTempFolder::folderItems()
{
    makeFile(QStringLiteral("help/B/g"));
    makeFile(QStringLiteral("help/f"));
    QStringList items { QStringLiteral("kept") };
    GetFolderItems(m_home + QStringLiteral("/help"), &items);
    const QString help = m_home + QStringLiteral("/help/");
    QCOMPARE(items, (QStringList { QStringLiteral("kept"), help + "B/g", help + "B", help + "f" }));
}

void TestTempFolder::folderItemsOfNoFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("a file") << "file";
    QTest::newRow("missing") << "missing";
    QTest::newRow("no item") << "";
}

void TestTempFolder::folderItemsOfNoFolder()
{
    QFETCH(QString, relative);
    makeFile(QStringLiteral("file"));
    QStringList items { QStringLiteral("kept") };
    // The empty row has to pass an empty path. Joined to the home it would name the home folder,
    // which exists and has items.
    GetFolderItems(relative.isEmpty() ? QString() : m_home + QLatin1Char('/') + relative, &items);
    QCOMPARE(items, QStringList { QStringLiteral("kept") });
}

// Each false row differs from the true one in a single respect: the extension, the PkgInfo file,
// or being a folder at all.
void TestTempFolder::bundle_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("expected");
    // clang-format off
    QTest::newRow("bundle")             << "Tool.app/Contents/PkgInfo" << "Tool.app" << true;
    QTest::newRow("no extension")       << "Tool/Contents/PkgInfo"     << "Tool"     << false;
    QTest::newRow("no PkgInfo")         << "Tool.app/Contents/Info"    << "Tool.app" << false;
    QTest::newRow("a file")             << "Tool.app"                  << "Tool.app" << false;
    // clang-format on
}

void TestTempFolder::bundle()
{
    QFETCH(QString, make);
    QFETCH(QString, item);
    QFETCH(bool, expected);
    makeFile(make);
    QCOMPARE(IsBundle(m_home + QLatin1Char('/') + item), expected);
}

// Paths are relative to the home. "files" and "folders" are made first; after the call "gone" must
// be missing and "kept" must be there.
void TestTempFolder::deleteEmptyNoteFolder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");
    const QString cat = QStringLiteral("Quillmar Documents/Work");
    const QString title = cat + QStringLiteral("/Budget");
    // clang-format off
    QTest::newRow("only empty Attachments")
        << QStringList{} << QStringList{title + "/Attachments"} << true
        << QStringList{title + "/Attachments", title, cat} << QStringList{"Quillmar Documents"};
    QTest::newRow("attachments in lower case")
        << QStringList{} << QStringList{title + "/attachments"} << true
        << QStringList{title, cat} << QStringList{"Quillmar Documents"};
    // The title folder goes, but its category still holds "Other", so the removal stops there. In
    // the first row the category is left empty and goes too.
    QTest::newRow("category keeps another title")
        << QStringList{cat + "/Other/x.Quillmo"} << QStringList{title + "/Attachments"} << true
        << QStringList{title} << QStringList{cat, cat + "/Other/x.Quillmo"};
    QTest::newRow("Attachments with files")
        << QStringList{title + "/Attachments/plan.pdf"} << QStringList{} << false
        << QStringList{} << QStringList{title + "/Attachments/plan.pdf"};
    QTest::newRow("only a file")
        << QStringList{title + "/Budget.Quillmo"} << QStringList{} << false
        << QStringList{} << QStringList{title + "/Budget.Quillmo"};
    // The folder must hold exactly one item, an empty "Attachments"; one with nothing in it is
    // left in place and gives false.
    QTest::newRow("empty note folder")
        << QStringList{} << QStringList{title} << false
        << QStringList{} << QStringList{title};
    QTest::newRow("two items")
        << QStringList{title + "/Budget.Quillmo"} << QStringList{title + "/Attachments"} << false
        << QStringList{} << QStringList{title + "/Budget.Quillmo", title + "/Attachments"};
    // clang-format on
}

void TestTempFolder::deleteEmptyNoteFolder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(bool, result);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    for (const QString& file : files) {
        makeFile(file);
    }
    for (const QString& folder : folders) {
        makeFolder(folder);
    }
    // The path is fixed and has to name the same folder as "title" in the data function.
    QCOMPARE(DeleteEmptyNoteFolder(m_files, m_home, m_docs, m_docs + QStringLiteral("/Work/Budget")), result);
    for (const QString& item : gone) {
        QVERIFY2(!exists(item), qPrintable(item));
    }
    for (const QString& item : kept) {
        QVERIFY2(exists(item), qPrintable(item));
    }
}

void TestTempFolder::keepsDocumentsFolder()
{
    // The last encrypted note is gone: its folder goes, the documents folder stays.
    makeFolder(QStringLiteral("Quillmar Documents/Encrypted Notes/Attachments"));
    QVERIFY(DeleteEmptyNoteFolder(m_files, m_home, m_docs, m_docs + QStringLiteral("/Encrypted Notes")));
    QVERIFY(!exists(QStringLiteral("Quillmar Documents/Encrypted Notes")));
    QVERIFY(QFileInfo(m_docs).isDir());

    // The documents folder itself, holding only an empty "Attachments".
    makeFolder(QStringLiteral("Quillmar Documents/Attachments"));
    // True is returned although the folder stays, so the result does not tell whether the given
    // folder itself was removed.
    QVERIFY(DeleteEmptyNoteFolder(m_files, m_home, m_docs, m_docs));
    QVERIFY(QFileInfo(m_docs).isDir());
    QVERIFY(QFileInfo(m_home).isDir());
}

void TestTempFolder::keepsHomeFolder()
{
    // Reached through a link, the home folder is still the home folder.
    const QString link = m_dir->filePath(QStringLiteral("home-link"));
    QVERIFY(QFile::link(m_home, link));
    // Without this the documents folder would keep the home from being empty, and the test would
    // pass without showing that the home is spared.
    QVERIFY(QDir(m_docs).removeRecursively());
    makeFolder(QStringLiteral("Notes/Attachments"));
    // The home is given by its link and the note folder by its real path, so comparing the two as
    // text would not find that one is the parent of the other.
    QVERIFY(DeleteEmptyNoteFolder(m_files, link, m_docs, m_home + QStringLiteral("/Notes")));
    QVERIFY(!exists(QStringLiteral("Notes")));
    QVERIFY(QFileInfo(m_home).isDir());
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestTempFolder)
#include "tst_tempfolder.moc"
