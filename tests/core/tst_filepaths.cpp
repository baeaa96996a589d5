/*
 * Checks the functions that take paths apart, shorten them, clean them and find free file names.
 * Two notations occur: stored paths with colons between the parts, and native paths with slashes.
 * Where a path lies under the documents folder, the shortened form begins with a colon and names
 * the parts below that folder. Functions that work on text get literal paths, while those that
 * depend on what is on disk get a temporary folder built for the row. The slots share nothing and
 * can run in any order.
 */
#include "core/app/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFilePaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileNameFromPath_data();
    void fileNameFromPath();
    void fileNameWithoutExt_data();
    void fileNameWithoutExt();
    void parentFolderPath_data();
    void parentFolderPath();
    void extension_data();
    void extension();
    void freeName_data();
    void freeName();
    void relativeFrom_data();
    void relativeFrom();
    void relPathUnderDocuments_data();
    void relPathUnderDocuments();
    void relPathThroughLink();
    void noteDocument_data();
    void noteDocument();
    void cleanFolderItem_data();
    void cleanFolderItem();
};

void TestFilePaths::fileNameFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("stored path")            << "HD:a:b"      << "b";
    // A separator at the end leaves nothing behind it, so the name is empty and not the last
    // folder's.
    QTest::newRow("stored path ends in :")  << "HD:a:"       << "";
    // Without a separator the whole text is the name.
    QTest::newRow("no separator")           << "plain"       << "plain";
    QTest::newRow("empty")                  << ""            << "";
    QTest::newRow("native path")            << "/home/a/b.x" << "b.x";
    // In a path with slashes the colon is an ordinary character. Splitting at it as well would
    // give only b.
    QTest::newRow("native name holding :")  << "/home/a:b"   << "a:b";
    // clang-format on
}

void TestFilePaths::fileNameFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(GetFileNameFromPath(path), expected);
}

void TestFilePaths::fileNameWithoutExt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("two dots")    << "a.b.c"          << "a.b";
    // The cut is made at the last dot, so Budget.Quillmo gives Budget and a.b.c keeps its first
    // dot.
    QTest::newRow("note file")   << "Budget.Quillmo" << "Budget";
    // A name without a dot gives an empty string, not the name itself. Callers that want a usable
    // name have to handle this case.
    QTest::newRow("no dot")      << "README"         << "";
    QTest::newRow("empty")       << ""               << "";
    // The only dot is the first character, so nothing stands before it.
    QTest::newRow("leading dot") << ".profile"       << "";
    // clang-format on
}

void TestFilePaths::fileNameWithoutExt()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(GetFileNameWithoutExt(name), expected);
}

void TestFilePaths::parentFolderPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("stored path")           << "HD:a:b"    << "HD:a:";
    // The result keeps its closing separator, so a path that already ends in one comes back
    // unchanged and not one level higher.
    QTest::newRow("stored path ends in :") << "HD:a:"     << "HD:a:";
    // With no separator there is no parent to cut to, and the text is returned as it is.
    QTest::newRow("no separator")          << "plain"     << "plain";
    QTest::newRow("empty")                 << ""          << "";
    QTest::newRow("native path")           << "/x/y/z.pdf" << "/x/y/";
    // The parent of a top-level item is the root itself, not an empty string.
    QTest::newRow("native top level")      << "/x"        << "/";
    // clang-format on
}

void TestFilePaths::parentFolderPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(GetParentFolderPath(path), expected);
}

void TestFilePaths::extension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("withDot");
    QTest::addColumn<QString>("withoutDot");
    // clang-format off
    QTest::newRow("last of two")     << "/d/archive.tar.gz" << ".gz"      << "gz";
    QTest::newRow("none")            << "/d/README"         << ""         << "";
    // The two forms differ here: with the dot the answer is ".", without it nothing. Only the
    // first can tell this name from one that has no dot.
    QTest::newRow("ends in a dot")   << "/d/notes."         << "."        << "";
    // GetExt takes the whole of .profile as an extension, in keeping with GetFileNameWithoutExt,
    // which finds no name before the dot.
    QTest::newRow("hidden file")     << "/d/.profile"       << ".profile" << "profile";
    // Only the last part of the path is searched; the dot in d.x must not make x/README an
    // extension.
    QTest::newRow("dot in a folder") << "/d.x/README"       << ""         << "";
    // The case is kept, so a caller comparing extensions has to ignore it itself.
    QTest::newRow("stored path")     << ":Work:plan.PDF"    << ".PDF"     << "PDF";
    QTest::newRow("no item")         << ""                  << ""         << "";
    // clang-format on
}

void TestFilePaths::extension()
{
    QFETCH(QString, path);
    QFETCH(QString, withDot);
    QFETCH(QString, withoutDot);
    QCOMPARE(GetExt(path, true), withDot);
    QCOMPARE(GetExt(path, false), withoutDot);
}

void TestFilePaths::freeName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("empty folder")      << QStringList{}                                 << "Report" << ".pdf" << "Report.pdf";
    // The plain name is tried first and then 1, 2 and so on; with the plain name and 1 taken the
    // answer is 2.
    QTest::newRow("two taken")         << QStringList{"Report.pdf", "Report 1.pdf"}     << "Report" << ".pdf" << "Report 2.pdf";
    // The lowest free number wins, not the one after the highest.
    QTest::newRow("gap is used")       << QStringList{"Report.pdf", "Report 2.pdf"}     << "Report" << ".pdf" << "Report 1.pdf";
    QTest::newRow("no extension")      << QStringList{"Report"}                         << "Report" << ""     << "Report 1";
    // report.PDF blocks Report.pdf even on a file system that would allow both.
    QTest::newRow("case ignored")      << QStringList{"report.PDF"}                     << "Report" << ".pdf" << "Report 1.pdf";
    // Only the full name counts: a longer base or another extension is no clash.
    QTest::newRow("other names")       << QStringList{"Reports.pdf", "Report.txt"}      << "Report" << ".pdf" << "Report.pdf";
    // A folder takes up a name just as a file does. The slash at the end tells the test to make a
    // folder.
    QTest::newRow("taken by a folder") << QStringList{"Budget.Quillmo/"}                << "Budget" << ".Quillmo" << "Budget 1.Quillmo";
    // clang-format on
}

void TestFilePaths::freeName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, base);
    QFETCH(QString, ext);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : existing) {
        if (name.endsWith(QLatin1Char('/'))) {
            // Removes the slash that only marks the entry as a folder.
            QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
        } else {
            QFile file(dir.filePath(name));
            // Opening for writing is enough to create the empty file, which is closed at the end
            // of the block.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    // The answer is a bare name without the folder, and the function is only asked for it here;
    // nothing is created.
    QCOMPARE(CheckFileName(dir.path(), base, ext), expected);
}

void TestFilePaths::relativeFrom_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("dropBase");
    QTest::addColumn<QString>("expected");
    const QString stored = QStringLiteral("HD:Users:me:Quillmar:Quillmar Documents:Work:Budget:Attachments:plan.pdf");
    // clang-format off
    QTest::newRow("drop base")          << stored << true  << ":Work:Budget:Attachments:plan.pdf";
    // The part that matched stays in front of the result when dropBase is false.
    QTest::newRow("keep base")          << stored << false << ":Quillmar Documents:Work:Budget:Attachments:plan.pdf";
    // The base is found whatever its case.
    QTest::newRow("base in other case") << "HD:quillmar documents:a.pdf" << true << ":a.pdf";
    QTest::newRow("already relative")   << ":Work:Budget:plan.pdf" << true << ":Work:Budget:plan.pdf";
    // The base has to match a whole part of the path. Here it is only the end of a longer name, so
    // the path comes back untouched.
    QTest::newRow("only inside a longer part") << "HD:Old Quillmar Documents:a.pdf" << true
                                               << "HD:Old Quillmar Documents:a.pdf";
    // A native path comes out with colons once the base has been found in it.
    QTest::newRow("native path")        << "/home/me/Quillmar/Quillmar Documents/Work/a.pdf" << true << ":Work:a.pdf";
    // The base folder itself becomes a single colon, which differs from the empty result of an
    // empty path.
    QTest::newRow("base is last")       << "HD:Quillmar Documents" << true << ":";
    QTest::newRow("empty path")         << "" << true << "";
    // clang-format on
}

void TestFilePaths::relativeFrom()
{
    QFETCH(QString, path);
    QFETCH(bool, dropBase);
    QFETCH(QString, expected);
    QCOMPARE(GetRelativeFrom(QString(kDocumentsFolderName), path, dropBase), expected);
    // An empty base matches nothing, so the path is returned as given, whatever dropBase says.
    QCOMPARE(GetRelativeFrom(QString(), path, dropBase), path);
}

void TestFilePaths::relPathUnderDocuments_data()
{
    QTest::addColumn<QString>("docs");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString docs = QStringLiteral("/home/me/Quillmar/Quillmar Documents");
    // clang-format off
    QTest::newRow("note file")            << docs << docs + "/Work/Budget/Budget.Quillmo" << ":Work:Budget:Budget.Quillmo";
    QTest::newRow("documents folder")     << docs << docs                                 << ":";
    // A slash after the documents folder must not change the result or swallow the first colon.
    QTest::newRow("trailing slash")       << docs + "/" << docs + "/Work"                 << ":Work";
    QTest::newRow("uncleaned path")       << docs << docs + "/Work/./Budget//b.Quillmo"   << ":Work:Budget:b.Quillmo";
    // The parent part is resolved before the path is shortened: Work/../Home leaves only Home.
    QTest::newRow("parent part")          << docs << docs + "/Work/../Home/a.Quillmo"     << ":Home:a.Quillmo";
    QTest::newRow("dot part at the end")  << docs << docs + "/Work/."                     << ":Work";
    QTest::newRow("uncleaned documents")  << docs + "/./" << docs + "/Work/a.Quillmo"     << ":Work:a.Quillmo";
    // The folder need not have its usual name; lying below the given path is enough.
    QTest::newRow("renamed documents")    << "/srv/My Notes" << "/srv/My Notes/Work/a.Quillmo" << ":Work:a.Quillmo";
    // The path is outside the given folder but contains a part with the usual name, and is
    // shortened from there.
    QTest::newRow("other documents folder") << docs << "/mnt/old/Quillmar Documents/Work/a.Quillmo" << ":Work:a.Quillmo";
    // With neither match the native path is returned with its slashes, so a result without a
    // leading colon was not shortened.
    QTest::newRow("outside")              << docs << "/tmp/a.Quillmo"                    << "/tmp/a.Quillmo";
    // The path begins with the same characters as the documents folder but lies beside it. The
    // comparison has to stop at the end of a part.
    QTest::newRow("sibling with prefix")  << docs << docs + " 2/a.Quillmo"             << docs + " 2/a.Quillmo";
    QTest::newRow("longer part only")     << "/srv/x" << "/srv/Old Quillmar Documents/a" << "/srv/Old Quillmar Documents/a";
    // clang-format on
}

void TestFilePaths::relPathUnderDocuments()
{
    QFETCH(QString, docs);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(GetRelPath(docs, path), expected);
}

void TestFilePaths::relPathThroughLink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real/Work")));
    // docs is a link to real. The two paths compared below have no common text after the temporary
    // folder, so they match only if the link is resolved.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("docs"))));
    QCOMPARE(GetRelPath(dir.filePath(QStringLiteral("docs")), dir.filePath(QStringLiteral("real/Work"))),
             QStringLiteral(":Work"));
}

void TestFilePaths::noteDocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    // clang-format off
    QTest::newRow("note file")          << "Budget.Quillmo" << true;
    // A second extension is accepted too, and case plays no part in the comparison.
    QTest::newRow("older edition caps") << "Old.BREVIX"     << true;
    QTest::newRow("lower case")         << "x.quillmo"      << true;
    QTest::newRow("index")              << "index.xml"      << false;
    QTest::newRow("no extension")       << "Budget"         << false;
    QTest::newRow("no item")            << ""               << false;
    // Has the right extension but is a folder. The text alone can't tell it from a note file, so
    // the answer depends on what is on disk.
    QTest::newRow("folder so named")    << "Folder.Quillmo/" << false;
    // clang-format on
}

void TestFilePaths::noteDocument()
{
    QFETCH(QString, name);
    QFETCH(bool, expected);
    // Joined to the temporary folder, an empty name would point at that folder itself. The row is
    // meant to test an empty path, so it is handled before anything is created.
    if (name.isEmpty()) {
        QCOMPARE(isQuillmoDoc(QString()), expected);
        return;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    if (name.endsWith(QLatin1Char('/'))) {
        path = dir.filePath(name.chopped(1));
        QVERIFY(QDir().mkdir(path));
    } else {
        path = dir.filePath(name);
        QFile file(path);
        // The file stays empty, so the answer can't come from its content.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(isQuillmoDoc(path), expected);
}

void TestFilePaths::cleanFolderItem_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("absolute")  << "/home/me/x/"      << "/home/me/x";
    QTest::newRow("cleaned")   << "/home/me/./x//y"  << "/home/me/x/y";
    // A relative path is refused with an empty result and is not completed from the current
    // folder.
    QTest::newRow("relative")  << "x/y"              << "";
    QTest::newRow("empty")     << ""                 << "";
    // clang-format on
}

void TestFilePaths::cleanFolderItem()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(GetCleanFolderItem(path), expected);
    // CleanFileName returns its text unchanged for these rows, even where GetCleanFolderItem
    // alters or refuses it: x/y stays x/y.
    QCOMPARE(CleanFileName(path), path);
}

QTEST_GUILESS_MAIN(TestFilePaths)
#include "tst_filepaths.moc"
