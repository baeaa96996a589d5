/*
 * Checks the functions that decide which paths and names may be used under a documents folder:
 * resolveStoredPath for colon-separated stored paths, isValidFolderName for a single name and
 * resolveHomePath for recorded paths. The cases come from data tables, and Qt Test calls init()
 * before a row's test body, so a row starts with a fresh temporary tree of folders and links. The
 * tables are built before init() runs for their rows, which is why they hold relative paths or
 * placeholders.
 */
#include "core/app/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestPathResolver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void resolves_data();
    void resolves();
    void refuses_data();
    void refuses();
    void refusesUnknownDocumentsFolder();
    void folderName_data();
    void folderName();
    void homePath_data();
    void homePath();

private:
    // Replacing the pointer in init() deletes the previous QTemporaryDir, which removes its tree
    // from disk, so rows cannot affect one another.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_docs;
};

void TestPathResolver::init()
{
    // home/docs holds a folder Work, a link "Out" to a folder beside the
    // documents folder, a link "Back" to its own folder Work and a dangling link.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("home/docs/Work")));
    QVERIFY(root.mkpath(QStringLiteral("home/secret")));
    m_docs = m_dir->filePath(QStringLiteral("home/docs"));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("home/secret")), m_docs + QStringLiteral("/Out")));
    QVERIFY(QFile::link(m_docs + QStringLiteral("/Work"), m_docs + QStringLiteral("/Back")));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), m_docs + QStringLiteral("/Dangling")));
}

void TestPathResolver::resolves_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("relative");
    // clang-format off
    QTest::newRow("note file")              << ":Work:Budget:Budget.Quillmo" << "/Work/Budget/Budget.Quillmo";
    // A lone colon stands for the folder itself; the result has no trailing slash.
    QTest::newRow("documents folder")       << ":"                           << "";
    QTest::newRow("without leading colon")  << "Work:a.pdf"                  << "/Work/a.pdf";
    QTest::newRow("dots inside a name")     << ":Work:a..b.pdf"              << "/Work/a..b.pdf";
    QTest::newRow("hidden file")            << ":Work:.profile"              << "/Work/.profile";
    // The result keeps the link's name and is not rewritten to /Work/a.pdf.
    QTest::newRow("link that stays inside") << ":Back:a.pdf"                 << "/Back/a.pdf";
    QTest::newRow("blanks")                 << ": Work :x"                   << "/ Work /x";
    // clang-format on
}

void TestPathResolver::resolves()
{
    QFETCH(QString, stored);
    QFETCH(QString, relative);
    QString native;
    QString error;
    // Among these targets only the documents folder itself exists, so resolving has to succeed for
    // files that are yet to be made.
    QVERIFY2(resolveStoredPath(m_docs, stored, &native, &error), qPrintable(error));
    QCOMPARE(native, m_docs + relative);
    QVERIFY(error.isEmpty());
}

void TestPathResolver::refuses_data()
{
    QTest::addColumn<QString>("stored");
    // clang-format off
    QTest::newRow("parent part")            << ":..:secret";
    // Two steps up from home/docs/Work lead to home, so this names home/secret, which init()
    // creates; the refusal cannot be owed to a missing target.
    QTest::newRow("parent part deeper")     << ":Work:..:..:secret";
    QTest::newRow("current part")           << ":Work:.:a.pdf";
    QTest::newRow("empty part")             << ":Work::a.pdf";
    // A lone ":" resolves, but a colon after a name leaves an empty part behind it and is refused.
    QTest::newRow("trailing separator")     << ":Work:";
    QTest::newRow("double leading colon")   << "::Work";
    QTest::newRow("empty")                  << "";
    QTest::newRow("native absolute")        << "/etc/passwd";
    QTest::newRow("absolute part")          << ":Work:/etc/passwd";
    QTest::newRow("slash traversal")        << ":Work/../../secret";
    // Built from pieces because a plain char literal would be cut at the NUL on its way into a
    // QString.
    QTest::newRow("NUL in a part")          << QStringLiteral(":Work:a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("link leading outside")   << ":Out:plans.txt";
    QTest::newRow("link itself")            << ":Out";
    QTest::newRow("dangling link")          << ":Dangling:x";
    // clang-format on
}

void TestPathResolver::refuses()
{
    QFETCH(QString, stored);
    // A marker value: a refused path must leave the caller's output as it was, so no caller can
    // pick up half a result.
    QString native = QStringLiteral("untouched");
    QString error;
    QVERIFY(!resolveStoredPath(m_docs, stored, &native, &error));
    QCOMPARE(native, QStringLiteral("untouched"));
    QVERIFY(!error.isEmpty());
}

void TestPathResolver::refusesUnknownDocumentsFolder()
{
    QString error;
    // A null documents folder and a relative one are both refused. The second call passes null for
    // both outputs, which a refusal has to cope with.
    QVERIFY(!resolveStoredPath(QString(), QStringLiteral(":Work"), nullptr, &error));
    QVERIFY(error.contains(QStringLiteral("documents folder")));
    QVERIFY(!resolveStoredPath(QStringLiteral("relative/docs"), QStringLiteral(":Work"), nullptr, nullptr));
}

void TestPathResolver::folderName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    // clang-format off
    QTest::newRow("plain")                << "Work"                            << true;
    QTest::newRow("filtered category")    << "R-D - Sales"                     << true;
    QTest::newRow("31 kept characters")   << "abcdefghijklmnopqrstuvwxyz01234" << true;
    QTest::newRow("inner dot")            << "v1.2"                            << true;
    // Dots are refused at the start only: "Notes.." passes while ".." and ".hidden" do not.
    QTest::newRow("trailing dots")        << "Notes.."                         << true;
    QTest::newRow("non-ASCII")            << "Café ☕"                          << true;
    QTest::newRow("empty")                << ""                                << false;
    QTest::newRow("dot")                  << "."                               << false;
    QTest::newRow("dot dot")              << ".."                              << false;
    QTest::newRow("leading dot")          << ".hidden"                         << false;
    QTest::newRow("slash")                << "R&D/Sales"                       << false;
    QTest::newRow("traversal")            << "../etc"                          << false;
    QTest::newRow("stored separator")     << "a:b"                             << false;
    QTest::newRow("NUL")                  << QStringLiteral("a") + QChar(0)    << false;
    // clang-format on
}

void TestPathResolver::folderName()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QString why;
    QCOMPARE(isValidFolderName(name, &why), valid);
    QCOMPARE(why.isEmpty(), valid);
    QCOMPARE(isValidFolderName(name), valid);
}

// Paths the operation log of the home at home/docs records: relative to it,
// or absolute as earlier versions wrote them; only what stays inside counts.
void TestPathResolver::homePath_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("expected"); // below the home; "-" for refused
    QTest::newRow("relative") << QStringLiteral("Work/Plan.Quillmo") << QStringLiteral("Work/Plan.Quillmo");
    QTest::newRow("not there yet") << QStringLiteral("New/Folder/a.txt") << QStringLiteral("New/Folder/a.txt");
    QTest::newRow("absolute inside") << QStringLiteral("<home>/Work/Plan.Quillmo")
                                     << QStringLiteral("Work/Plan.Quillmo");
    QTest::newRow("a link back inside") << QStringLiteral("Back/x") << QStringLiteral("Back/x");
    // An empty record is accepted and yields an empty path, unlike "." further down, which names
    // the home and is refused.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("absolute outside") << QStringLiteral("<root>/home/secret/a") << QStringLiteral("-");
    QTest::newRow("climbing out") << QStringLiteral("../secret/a") << QStringLiteral("-");
    // Goes from Work up to docs and home, then back down to docs/Work, which lies inside. It is
    // refused all the same: climbing above the home on the way is enough.
    QTest::newRow("climbing out and back") << QStringLiteral("Work/../../docs/Work") << QStringLiteral("-");
    QTest::newRow("absolute with ..") << QStringLiteral("<home>/../docs/Work") << QStringLiteral("-");
    QTest::newRow("through a link out") << QStringLiteral("Out/a") << QStringLiteral("-");
    QTest::newRow("a link out itself") << QStringLiteral("Out") << QStringLiteral("-");
    QTest::newRow("a dangling link") << QStringLiteral("Dangling") << QStringLiteral("-");
    QTest::newRow("the home itself") << QStringLiteral(".") << QStringLiteral("-");
    QTest::newRow("the home, absolute") << QStringLiteral("<home>") << QStringLiteral("-");
    QTest::newRow("a NUL") << QStringLiteral("Work/a") + QChar(0) + QStringLiteral("b") << QStringLiteral("-");
}

void TestPathResolver::homePath()
{
    QFETCH(QString, recorded);
    QFETCH(QString, expected);
    // The real paths are known only now, after init(), so the placeholders are filled in here
    // rather than in the table.
    recorded.replace(QLatin1String("<home>"), m_docs).replace(QLatin1String("<root>"), m_dir->path());
    QString native = QStringLiteral("untouched");
    const bool resolved = resolveHomePath(m_docs, recorded, &native);
    QCOMPARE(resolved, expected != QLatin1String("-"));
    if (resolved) {
        // Relative and absolute records end in the same absolute form. The empty row must replace
        // the marker with an empty string, not with m_docs and a slash.
        QCOMPARE(native, expected.isEmpty() ? QString() : m_docs + QLatin1Char('/') + expected);
    } else {
        QCOMPARE(native, QStringLiteral("untouched"));
    }
}

// Runs under QCoreApplication, so no display is needed. The .moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPathResolver)
#include "tst_pathresolver.moc"
