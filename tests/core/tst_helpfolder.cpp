/*
 * Checks how the help pages held by a HelpStore are written out as files in a folder below a given
 * home. The tests fill a store, mostly from the built-in source, hand it to a HelpFolderWriter
 * with a real or a failing set of file operations, and read the folder back. They pin what is
 * written, what is replaced or removed, and what must survive, such as the user's own files and
 * the targets of links. Each test has a temporary home of its own.
 */
#include "core/files/FileOps.h"
#include "core/help/HelpFolderWriter.h"
#include "core/help/HelpStore.h"
#include "core/storage/AtomicFile.h"
#include "support/FaultyFileOps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that is missing or can't be opened reads as empty, so a caller that has to tell the two
// apart needs a check of its own.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Prepares a file as it might lie there before the writer runs. The parent folders are made first,
// since the write needs an existing folder. A failure is recorded, but the calling test continues.
void put(const QString& path, const QByteArray& bytes)
{
    FileOps system;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(writeAtomically(system, path, bytes, nullptr));
}

} // namespace

class TestHelpFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesOneLinePerPage();
    void removesOnlyItsOwnNames();
    void linksAreNotFollowed();
    void unwritableFolderIsReported();
    void laterPageOfTheSameNameWins();
};

void TestHelpFolder::writesOneLinePerPage()
{
    QTemporaryDir home;
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    FileOps system;
    HelpFolderWriter writer(system, home.path());
    QString error;
    QVERIFY2(writer.SaveDocsToHardDrive(store, &error), qPrintable(error));
    QCOMPARE(writer.HelpFolder(), QDir(home.path()).filePath(QStringLiteral("Quillmar Help")));
    const QStringList files = QDir(writer.HelpFolder()).entryList(QDir::Files);
    // The built-in source has 50 pages, so this fails if a page is skipped, if two share a name,
    // or if an extra visible file is left behind.
    QCOMPARE(files.size(), 50);
    for (const HelpPageObj& page : std::as_const(store.HelpPages)) {
        const QByteArray bytes = readAll(writer.pagePath(page.filename));
        QVERIFY2(!bytes.isEmpty(), qPrintable(page.filename));
        // Page sources may hold vertical tabs, but the written file must have none, nor a line
        // break of either kind.
        QVERIFY(!bytes.contains('\v'));
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(!bytes.contains('\r'));
        QCOMPARE(QString::fromUtf8(bytes), HelpStore::fileText(page));
    }
}

// The folder may hold files of the user. Neither the .html ending nor a place in the folder is
// reason enough to delete: only names that belong to the help are touched.
void TestHelpFolder::removesOnlyItsOwnNames()
{
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath(QStringLiteral("Quillmar Help"));
    put(folder + QStringLiteral("/notes.txt"), "mine");
    put(folder + QStringLiteral("/mine.html"), "my page");
    put(folder + QStringLiteral("/sub/deep.html"), "deeper");
    // No search has run, so the store has no results page to write. The old one must simply go,
    // and in spite of its capitals.
    put(folder + QStringLiteral("/SEARCH_RESULTS.HTML"), "old results");
    put(folder + QStringLiteral("/att_fldr.html"), "old page");

    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    FileOps system;
    HelpFolderWriter writer(system, home.path());
    QVERIFY(writer.SaveDocsToHardDrive(store, nullptr));
    QCOMPARE(readAll(folder + QStringLiteral("/notes.txt")), QByteArray("mine"));
    QCOMPARE(readAll(folder + QStringLiteral("/mine.html")), QByteArray("my page"));
    QCOMPARE(readAll(folder + QStringLiteral("/sub/deep.html")), QByteArray("deeper"));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/SEARCH_RESULTS.HTML")));
    QCOMPARE(QString::fromUtf8(readAll(folder + QStringLiteral("/att_fldr.html"))),
             store.fileText(QStringLiteral("att_fldr.html")));
}

void TestHelpFolder::linksAreNotFollowed()
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("precious.html"));
    put(target, "keep me");
    const QString folder = QDir(home.path()).filePath(QStringLiteral("Quillmar Help"));
    QVERIFY(QDir().mkpath(folder));
    // The link bears the name of a real help page, so writing through it would overwrite the file
    // in the other folder.
    QVERIFY(QFile::link(target, folder + QStringLiteral("/acc_ab.html")));
    // A link to a folder, under a name that isn't the help's: it must stay, and cleaning must not
    // reach through it to precious.html.
    QVERIFY(QFile::link(elsewhere.path(), folder + QStringLiteral("/linked")));

    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    FileOps system;
    HelpFolderWriter writer(system, home.path());
    QVERIFY(writer.SaveDocsToHardDrive(store, nullptr));
    QCOMPARE(readAll(target), QByteArray("keep me"));
    // The writer must put an ordinary file in place of the link; the foreign file keeps its
    // content.
    QVERIFY(!QFileInfo(folder + QStringLiteral("/acc_ab.html")).isSymLink());
    QVERIFY(QFileInfo(folder + QStringLiteral("/linked")).isSymLink());
}

void TestHelpFolder::unwritableFolderIsReported()
{
    QTemporaryDir home;
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    FaultyFileOps ops;
    // failIf picks the operations that fail. Here the folder can be made but no new file created,
    // so the error must name a page.
    ops.failIf = [](FaultyFileOps::Op op, const QString&) { return op == FaultyFileOps::Op::CreateNew; };
    HelpFolderWriter writer(ops, home.path());
    QString error;
    QVERIFY(!writer.SaveDocsToHardDrive(store, &error));
    QVERIFY(error.contains(QLatin1String("what_is_Quillmar.html")));

    FaultyFileOps noFolder;
    noFolder.failIf = [](FaultyFileOps::Op op, const QString&) { return op == FaultyFileOps::Op::MakeFolder; };
    HelpFolderWriter nowhere(noFolder, home.path());
    // Emptied so that text from the first failure can't satisfy the next check, which expects the
    // folder's name.
    error.clear();
    QVERIFY(!nowhere.SaveDocsToHardDrive(store, &error));
    QVERIFY(error.contains(QLatin1String("Quillmar Help")));
}

void TestHelpFolder::laterPageOfTheSameNameWins()
{
    QTemporaryDir home;
    HelpStore store;
    HelpPageObj first;
    first.filename = QStringLiteral("twice.html");
    first.html_source = QStringLiteral("first\vpage");
    // The copy keeps the file name, so both records aim at the same file and the list order
    // decides which content remains.
    HelpPageObj second = first;
    second.html_source = QStringLiteral("second");
    store.HelpPages = { first, second };
    FileOps system;
    HelpFolderWriter writer(system, home.path());
    QVERIFY(writer.SaveDocsToHardDrive(store, nullptr));
    QCOMPARE(readAll(writer.pagePath(QStringLiteral("twice.html"))), QByteArray("second"));
}

QTEST_GUILESS_MAIN(TestHelpFolder)
#include "tst_helpfolder.moc"
