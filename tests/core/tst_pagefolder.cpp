/*
 * Drives PageFolder::write against real temporary folders and judges it by the bytes left on disk.
 * The tests share a pattern: one write lays down the earlier pages, a second puts the later pages
 * over them, and a snapshot of the folder is compared with the expected files. FaultyFileOps
 * stands in for plain FileOps where a test needs the log of steps, a hook before a step or a
 * failing step. The first write has to succeed, since an empty folder would leave nothing to keep,
 * replace or remove.
 */
#include "core/output/PageFolder.h"
#include "core/output/PageTree.h"
#include "core/ui/CancelToken.h"
#include "support/FaultyFileOps.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

using Op = FaultyFileOps::Op;

HTMLObject page(const QString& name, const QString& text)
{
    return { name, text };
}

// The earlier export: the index page and three content pages.
QList<HTMLObject> earlierPages()
{
    return { page(PageTree::indexPageName(), QStringLiteral("<p>index</p>")),
             page(QStringLiteral("note_1.html"), QStringLiteral("<p>one</p>")),
             page(QStringLiteral("note_2.html"), QStringLiteral("<p>two</p>")),
             page(QStringLiteral("cats_1.html"), QStringLiteral("<p>cats</p>")) };
}

// This export: the index and the first note unchanged, the second note
// changed, a third note new and the category page gone.
QList<HTMLObject> laterPages()
{
    return { page(PageTree::indexPageName(), QStringLiteral("<p>index</p>")),
             page(QStringLiteral("note_1.html"), QStringLiteral("<p>one</p>")),
             page(QStringLiteral("note_2.html"), QStringLiteral("<p>two, changed</p>")),
             page(QStringLiteral("note_3.html"), QStringLiteral("<p>three</p>")) };
}

// Every file below the folder (hidden ones too) with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // QDirIterator skips hidden entries unless asked, so without QDir::Hidden a leftover temporary
    // with a hidden name would escape the comparisons.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the folder, such as content/note_1.html, so they don't depend on
        // the temporary folder's random name. The sorted map makes the order of the walk
        // irrelevant.
        files.insert(QDir(folder).relativeFilePath(path), TestFiles::contents(path));
    }
    return files;
}

// Takes the text after the last slash of each logged rename, which is the name the page ends up
// with. The result keeps the log's order, so a comparison checks the sequence of renames as well
// as their number.
QStringList renamedNames(const FaultyFileOps& ops)
{
    QStringList names;
    for (const QString& line : ops.log.filter(QRegularExpression(QStringLiteral("^rename ")))) {
        names.append(line.mid(line.lastIndexOf(QLatin1Char('/')) + 1));
    }
    return names;
}

} // namespace

class TestPageFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void updateRewritesOnlyChangedPages();
    void stopBeforeTheRenamesKeepsTheEarlierPages_data();
    void stopBeforeTheRenamesKeepsTheEarlierPages();
    void failedRenameNamesThePage();
};

void TestPageFolder::updateRewritesOnlyChangedPages()
{
    QTemporaryDir dir;
    FaultyFileOps first;
    const PageFolder::Outcome fresh = PageFolder::write(first, dir.path(), earlierPages());
    QVERIFY2(fresh.ok, qPrintable(fresh.error));
    QCOMPARE(fresh.written, 4);
    // One flush for the lot, no sync a page.
    QCOMPARE(first.log.filter(QRegularExpression(QStringLiteral("^sync .*\\.html"))), QStringList());
    QCOMPARE(first.log.filter(QStringLiteral("syncFileSystem ")).size(), 1);

    FaultyFileOps ops;
    QList<int> progress;
    const PageFolder::Outcome update
        = PageFolder::write(ops, dir.path(), laterPages(), [&progress](int done) { progress.append(done); });
    QVERIFY2(update.ok, qPrintable(update.error));
    // The second and third notes are written, the index and the first note are left alone, and
    // cats_1.html goes because the later list lacks it.
    QCOMPARE(update.written, 2);
    QCOMPARE(update.unchanged, 2);
    QCOMPARE(update.removed, 1);
    // The callback also counts unchanged pages, so it runs up to the four pages of the list, not
    // the two written.
    QCOMPARE(progress, QList<int>({ 1, 2, 3, 4 }));
    QCOMPARE(renamedNames(ops), QStringList({ QStringLiteral("note_2.html"), QStringLiteral("note_3.html") }));
    QMap<QString, QByteArray> expected;
    expected.insert(PageTree::indexPageName(), "<p>index</p>");
    expected.insert(QStringLiteral("content/note_1.html"), "<p>one</p>");
    expected.insert(QStringLiteral("content/note_2.html"), "<p>two, changed</p>");
    expected.insert(QStringLiteral("content/note_3.html"), "<p>three</p>");
    QCOMPARE(snapshot(dir.path()), expected);
}

void TestPageFolder::stopBeforeTheRenamesKeepsTheEarlierPages_data()
{
    QTest::addColumn<int>("stopAt"); // the step during which the stop comes

    QTest::newRow("while the pages are written") << int(Op::WriteAll);
    QTest::newRow("during the flush") << int(Op::SyncFileSystem);
}

void TestPageFolder::stopBeforeTheRenamesKeepsTheEarlierPages()
{
    QFETCH(int, stopAt);

    QTemporaryDir dir;
    FileOps system;
    QVERIFY(PageFolder::write(system, dir.path(), earlierPages()).ok);
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    CancelToken stop;
    FaultyFileOps ops;
    // Cancelling from inside the hook fixes the moment of the stop without threads or timing. At
    // WriteAll the pages are still being written; at SyncFileSystem they wait on disk for their
    // renames.
    ops.beforeStep = [&stop, stopAt](Op step, const QString&) {
        if (int(step) == stopAt) {
            stop.cancel();
        }
    };
    const PageFolder::Outcome outcome = PageFolder::write(ops, dir.path(), laterPages(), {}, &stop);
    QVERIFY(outcome.stopped);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.written, 0);
    QCOMPARE(outcome.removed, 0);
    // Byte for byte as before: no temporary left, no page replaced or removed.
    QCOMPARE(snapshot(dir.path()), before);
}

void TestPageFolder::failedRenameNamesThePage()
{
    QTemporaryDir dir;
    FileOps system;
    QVERIFY(PageFolder::write(system, dir.path(), earlierPages()).ok);
    const QString third = dir.filePath(QStringLiteral("content/note_3.html"));

    FaultyFileOps ops;
    ops.failErrno = EIO;
    // Matching the target path lets the rename of note_2.html through and fails the one for
    // note_3.html, which leaves a partly finished update to inspect.
    ops.failIf = [third](Op step, const QString& path) { return step == Op::Rename && path == third; };
    const PageFolder::Outcome outcome = PageFolder::write(ops, dir.path(), laterPages());
    QVERIFY(!outcome.ok);
    // The message has to name the page's final path, with native separators, followed by the
    // system's text for the error.
    QCOMPARE(outcome.error,
             QStringLiteral("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(third), qt_error_string(EIO)));
    // The changed page before it is in place, whole; the new one is absent
    // and the earlier export's pages are not removed after a failure.
    QCOMPARE(outcome.written, 1);
    QMap<QString, QByteArray> expected;
    expected.insert(PageTree::indexPageName(), "<p>index</p>");
    expected.insert(QStringLiteral("content/note_1.html"), "<p>one</p>");
    expected.insert(QStringLiteral("content/note_2.html"), "<p>two, changed</p>");
    expected.insert(QStringLiteral("content/cats_1.html"), "<p>cats</p>");
    QCOMPARE(snapshot(dir.path()), expected);
}

QTEST_GUILESS_MAIN(TestPageFolder)
#include "tst_pagefolder.moc"
