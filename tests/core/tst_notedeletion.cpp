/*
 * Deletes notes from a small set of real files and checks four things that must agree afterwards:
 * the note's folder, the index file, the index in memory and the recovery copies. Faults are
 * injected through FaultyFileOps, and where a deletion is left unfinished the tests run the next
 * start's recovery and check again. Each test and each data row starts from the same three notes
 * built by init(), which the entry counts of 2 and 3 rest on. The index file is written by a
 * separate writer, so tests that depend on the order of steps pause it and then wait for it.
 */
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/loading/StartupRecovery.h"
#include "core/storage/OperationLog.h"
#include "core/storage/InPlaceIndexWrite.h"
#include "support/DeletionFixture.h"
#include "support/FaultyFileOps.h"
#include "support/OperationPhases.h"
#include "support/NextStart.h"

#include <QTest>

#include <algorithm>

namespace {

// Two notes share a category whose name has an apostrophe, so a path has a plain and a stored
// form. The third is alone in its category, which lets a test see the empty category folder go
// too.
const QString s_ideas = QStringLiteral(":Bob's Work:Ideas:Ideas.Quillmo");
const QString s_plans = QStringLiteral(":Bob's Work:Plans:Plans.Quillmo");
const QString s_solo = QStringLiteral(":Home:Garden:Garden.Quillmo");

// The spelling used inside the index file. Tests use it both to build the index and to search its
// bytes, as the plain path need not appear there literally.
QString stored(const QString& path)
{
    return IndexFileEntryRemover::storedForm(path);
}

} // namespace

class TestNoteDeletionSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void deletes_data();
    void deletes();
    void failureRestoresNoteAndIndex_data();
    void failureRestoresNoteAndIndex();
    void failedStepRestoresNoteAndIndex_data();
    void failedStepRestoresNoteAndIndex();
    void failedIndexWriteIsFinishedAtTheNextStart_data();
    void failedIndexWriteIsFinishedAtTheNextStart();
    void traversalDeletesNothing_data();
    void traversalDeletesNothing();
    void noteMissingFromIndexIsLeftAlone();
    void indexWithoutEntryLeavesTheFile();
    void whileRebuildingIndexFileIsUntouched();
    void backslashEntryIsFound();
    void attachmentsKeepTheFolder();
    void missingNoteFileStillLeavesTheIndex();
    void entryRemoval_data();
    void entryRemoval();

private:
    // The deletion with the index writer held until it has returned, so the
    // writer's steps come after its own, and waited for (a failed write is
    // not tried again).
    NoteDeletion::Result deleteWithWriteAfter(const QString& path);

    // Holds the files and the store. m_deletion is built on its store, so the fixture has to
    // outlive it; cleanup() and the order of these two fields both see to that.
    std::unique_ptr<DeletionFixture> m_fx;
    std::unique_ptr<TestNoteDeletion> m_deletion;
};

// Qt Test calls this before every test function and every data row, so no row sees what another
// one changed.
void TestNoteDeletionSteps::init()
{
    m_fx = std::make_unique<DeletionFixture>();
    m_fx->writeNote(s_ideas);
    m_fx->writeNote(s_plans);
    m_fx->writeNote(s_solo);
    m_fx->writeIndex({ stored(s_ideas), stored(s_plans), stored(s_solo) });
    m_deletion = std::make_unique<TestNoteDeletion>(m_fx->store);
    // Memory holds plain paths, while the index file written above holds the stored form.
    m_deletion->memoryIndex = { s_ideas, s_plans, s_solo };
}

NoteDeletion::Result TestNoteDeletionSteps::deleteWithWriteAfter(const QString& path)
{
    // If the writer ran alongside, its steps could fall between those of the deletion and the step
    // numbered k would not be the same from run to run. It has to be released again before the
    // wait, or the wait would have nothing to finish.
    m_fx->store.indexWriter().setPaused(true);
    const NoteDeletion::Result result = m_deletion->DeleteNote(path, {});
    m_fx->store.indexWriter().setPaused(false);
    m_fx->store.waitForIndexWrites(false);
    return result;
}

void TestNoteDeletionSteps::cleanup()
{
    m_deletion.reset();
    m_fx.reset();
}

void TestNoteDeletionSteps::deletes_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folderLeft"); // the nearest folder that stays
    QTest::newRow("apostrophe, plain") << s_ideas << s_ideas << "/Bob's Work";
    QTest::newRow("apostrophe, stored form") << stored(s_ideas) << s_ideas << "/Bob's Work";
    // The category folder goes with its last note, so the nearest folder left is the documents
    // folder itself, hence the empty string.
    QTest::newRow("only note of its category") << s_solo << s_solo << "";
}

void TestNoteDeletionSteps::deletes()
{
    QFETCH(QString, given);
    QFETCH(QString, path);
    QFETCH(QString, folderLeft);

    const auto result = m_deletion->DeleteNote(given, {});

    QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
    QVERIFY(result.error.isEmpty());
    QVERIFY(!QFileInfo::exists(m_fx->native(path)));
    // The note's own folder goes as well, not just the file in it.
    QVERIFY(!QFileInfo::exists(QFileInfo(m_fx->native(path)).path()));
    QVERIFY(QFileInfo(m_fx->docs + folderLeft).isDir());
    QVERIFY(QFileInfo(m_fx->docs).isDir());
    const QByteArray index = m_fx->read(m_fx->index);
    QVERIFY(!index.contains(stored(path).toUtf8()));
    QCOMPARE(index.count("<Quillmo>"), 2);
    // Taking out one entry must leave the rest of the file alone: the declaration, the lastrebuild
    // value and the indentation stay as written, since this is not a rebuild.
    QVERIFY(index.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuillmarIndex lastrebuild=\"200\">\n  "));
    QVERIFY(!m_deletion->memoryIndex.contains(path));
    QCOMPARE(m_deletion->memoryIndex.size(), 2);
    QVERIFY(QDir(m_fx->copies).isEmpty());
}

void TestNoteDeletionSteps::failureRestoresNoteAndIndex_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("note file cannot be removed") << "remove note";
    QTest::newRow("no copy of the note") << "copy note";
}

void TestNoteDeletionSteps::failureRestoresNoteAndIndex()
{
    QFETCH(QString, step);
    const QByteArray noteBefore = m_fx->read(m_fx->native(s_ideas));
    const QByteArray indexBefore = m_fx->read(m_fx->index);
    const QStringList memoryBefore = m_deletion->memoryIndex;
    const QString note = m_fx->native(s_ideas);
    FaultyFileOps ops(m_fx->files);
    // Failing the removal is tied to the note's exact path, so other removals still work. For the
    // copy, both Link and CreateNew have to fail: if only the link failed, a real copy would take
    // its place and the deletion would go through.
    ops.failIf = [&](FaultyFileOps::Op op, const QString& path) {
        using Op = FaultyFileOps::Op;
        return (step == "remove note" && op == Op::Remove && path == note)
            || (step == "copy note" && (op == Op::CreateNew || op == Op::Link)
                && path.contains("/Quillmar Recovery Files/"));
    };

    const auto result = m_deletion->DeleteNote(s_ideas, {});

    QCOMPARE(result.outcome, NoteDeletion::Outcome::Failed);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(m_fx->read(m_fx->native(s_ideas)), noteBefore);
    QCOMPARE(m_fx->read(m_fx->index), indexBefore);
    QCOMPARE(m_deletion->memoryIndex, memoryBefore);
    QVERIFY(QFileInfo(QFileInfo(m_fx->native(s_ideas)).path() + "/Attachments").isDir());
    QVERIFY(QDir(m_fx->copies).isEmpty());
}

// Each file step of a deletion fails in turn (counted on a clean run first),
// or every sync fails. Before the note is gone, a fault puts it back; a
// recovery copy that cannot be a link is a real copy, and a fault in the
// log's done marks, the background index write or the finish leaves the
// deletion done, its copies waiting where its end is not on record. Either
// way the next start leaves the index without the note.
void TestNoteDeletionSteps::failedStepRestoresNoteAndIndex_data()
{
    QTest::addColumn<int>("k"); // the failing step; 0: none
    QTest::addColumn<QString>("fault"); // "step", "syncs" (every file sync)
    QTest::addColumn<bool>("deleted"); // the deletion stands despite the fault
    QTest::addColumn<bool>("indexPending"); // ... with its index write failed
    QTest::addColumn<bool>("copiesWait"); // ... and its copies wait for the next start
    // Qt Test calls the data function before init() runs for any row, so the fixture for the
    // counting run is set up here by hand and torn down again below.
    init();
    QStringList log;
    QStringList records;
    {
        FaultyFileOps ops(m_fx->files);
        QCOMPARE(deleteWithWriteAfter(s_ideas).outcome, NoteDeletion::Outcome::Deleted);
        // Copied out while ops still exists; the block ends its life before the fixture is taken
        // down.
        log = ops.log;
        records = ops.records;
    }
    const QString home = m_fx->home;
    const QString index = m_fx->index;
    cleanup();
    QVERIFY(!log.isEmpty());
    using OperationPhases::Phase;
    const QList<Phase> phases = OperationPhases::of(log, records, index);
    // Steps count from 1 because a k of 0 means that no single step fails, while the lists count
    // from 0; step 1 is therefore log.at(0) with phases.at(0).
    for (int k = 1; k <= log.size(); ++k) {
        const QString step = FaultyFileOps::rowName(log.at(k - 1), home);
        const Phase phase = phases.at(k - 1);
        // The phase of the failing step decides what to expect. A fault in the index write leaves
        // the deletion standing, its index write pending and its copies waiting; other phases get
        // their answers from OperationPhases.
        QTest::newRow(qPrintable(QStringLiteral("step %1: %2").arg(k).arg(step)))
            << k << "step" << OperationPhases::stands(phase) << (phase == Phase::IndexWrite)
            << (phase == Phase::IndexWrite || OperationPhases::copiesWait(phase));
    }
    // With every sync failing, the deletion cannot get past the point where the note is given up,
    // so it has to fail and restore everything.
    QTest::newRow("every file sync fails") << 0 << "syncs" << false << false << false;
}

void TestNoteDeletionSteps::failedStepRestoresNoteAndIndex()
{
    QFETCH(int, k);
    QFETCH(QString, fault);
    QFETCH(bool, deleted);
    QFETCH(bool, indexPending);
    QFETCH(bool, copiesWait);
    const QByteArray noteBefore = m_fx->read(m_fx->native(s_ideas));
    const QByteArray indexBefore = m_fx->read(m_fx->index);
    const QStringList memoryBefore = m_deletion->memoryIndex;
    NoteDeletion::Result result;
    {
        FaultyFileOps ops(m_fx->files);
        // The injected fault looks like a full disk.
        ops.failErrno = ENOSPC;
        // Counts steps the same way as the clean run did, so it hits the step named in the row; 0
        // fails none.
        ops.failAt = k;
        if (fault == "syncs") {
            ops.failIf = [](FaultyFileOps::Op op, const QString&) { return op == FaultyFileOps::Op::Sync; };
        }
        result = deleteWithWriteAfter(s_ideas);
    }
    bool started = false;
    // Runs twice, once after the fault and once after the next start. An index file still holding
    // the entry and copies left behind are tolerated only the first time; once started is set, a
    // deletion that stands must be complete everywhere.
    const auto check = [&] {
        if (deleted && indexPending && !started) {
            QVERIFY(!QFileInfo::exists(m_fx->native(s_ideas)));
            // The old file, or the new one when only its folder's sync failed.
            const QByteArray index = m_fx->read(m_fx->index);
            QVERIFY(index == indexBefore || !index.contains(stored(s_ideas).toUtf8()));
            QVERIFY(!m_deletion->memoryIndex.contains(s_ideas));
        } else if (deleted) {
            QVERIFY(!QFileInfo::exists(m_fx->native(s_ideas)));
            const QByteArray index = m_fx->read(m_fx->index);
            QVERIFY(!index.contains(stored(s_ideas).toUtf8()));
            QCOMPARE(index.count("<Quillmo>"), 2);
            QVERIFY(!m_deletion->memoryIndex.contains(s_ideas));
            QCOMPARE(m_deletion->memoryIndex.size(), 2);
        } else {
            // A failed deletion must look as if it had never begun, and the next start must not
            // change that.
            QCOMPARE(m_fx->read(m_fx->native(s_ideas)), noteBefore);
            QCOMPARE(m_fx->read(m_fx->index), indexBefore);
            QCOMPARE(m_deletion->memoryIndex, memoryBefore);
            QVERIFY(QFileInfo(QFileInfo(m_fx->native(s_ideas)).path() + "/Attachments").isDir());
        }
        // An end not on record keeps its copies for the next start.
        QVERIFY(started || copiesWait || QDir(m_fx->copies).isEmpty());
    };
    if (deleted) {
        QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    } else {
        QCOMPARE(result.outcome, NoteDeletion::Outcome::Failed);
        QVERIFY(!result.error.isEmpty());
    }
    check();
    // QVERIFY and QCOMPARE inside the lambda return only from the lambda, so a failure there has
    // to be picked up here to end the test.
    if (QTest::currentTestFailed()) {
        return;
    }

    // The next start finds nothing to finish or take back.
    const StartupRecovery::Result recovered = recoverAtNextStart(m_fx->docs, m_fx->home);
    QVERIFY2(recovered.problems.isEmpty(), qPrintable(recovered.problems.join('\n')));
    started = true;
    check();
    QVERIFY(QDir(m_fx->copies).isEmpty());
    // The log file goes once nothing in it is left to finish, so its absence shows that recovery
    // closed the deletion.
    QVERIFY(!QFileInfo::exists(QDir(m_fx->home).filePath(OperationLog::fileName())));
}

void TestNoteDeletionSteps::failedIndexWriteIsFinishedAtTheNextStart_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the index file cannot be renamed into place") << "rename";
    QTest::newRow("the index file gets other bytes") << "garbage";
}

// The note is gone and out of memory at once; the index file keeps its entry
// until a write succeeds, and the deletion stays unfinished until then. The
// next start takes the entry out.
void TestNoteDeletionSteps::failedIndexWriteIsFinishedAtTheNextStart()
{
    QFETCH(QString, fault);
    const QByteArray indexBefore = m_fx->read(m_fx->index);
    NoteDeletion::Result result;
    {
        FaultyFileOps ops(m_fx->files);
        const QString index = m_fx->index;
        if (fault == "garbage") {
            // The writer puts the old bytes back with a second write.
            ops.garbleIf = FaultyFileOps::firstWriteOf(index);
        } else {
            // Nor its in-place update's record, which comes first.
            ops.failIf = [index](FaultyFileOps::Op op, const QString& path) {
                return op == FaultyFileOps::Op::Rename
                    && (path == index || path == InPlaceIndexWrite::recordPath(index));
            };
        }
        result = m_deletion->DeleteNote(s_ideas, {});
        // False says that the write failed; the argument keeps it from being tried again while the
        // fault is still in place.
        QVERIFY(!m_fx->store.waitForIndexWrites(false));
    }
    QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
    QVERIFY(!QFileInfo::exists(m_fx->native(s_ideas)));
    QVERIFY(!m_deletion->memoryIndex.contains(s_ideas));
    // The file still has its old bytes in full, entry included, though the note and the memory
    // entry are gone. The pending write and the log file checked next are what let a later start
    // close that gap.
    QCOMPARE(m_fx->read(m_fx->index), indexBefore);
    QVERIFY(m_fx->store.hasPendingIndexWrites());
    QVERIFY(QFileInfo::exists(QDir(m_fx->home).filePath(OperationLog::fileName())));

    const StartupRecovery::Result recovered = recoverAtNextStart(m_fx->docs, m_fx->home);
    QVERIFY2(recovered.problems.isEmpty(), qPrintable(recovered.problems.join('\n')));
    // Exactly one unfinished deletion is carried forward to its end, not taken back: the note must
    // not reappear.
    QCOMPARE(recovered.rolledForward, 1);
    const QByteArray index = m_fx->read(m_fx->index);
    QVERIFY(!index.contains(stored(s_ideas).toUtf8()));
    QCOMPARE(index.count("<Quillmo>"), 2);
    QVERIFY(QDir(m_fx->copies).isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(m_fx->home).filePath(OperationLog::fileName())));
}

void TestNoteDeletionSteps::traversalDeletesNothing_data()
{
    QTest::addColumn<QString>("path");
    // Colons separate the parts of a path, so this would mean ../../x.
    QTest::newRow("climbs out") << "..:..:x";
    QTest::newRow("climbs out after a colon") << ":..:x";
    QTest::newRow("empty part") << ":Bob's Work::x";
}

void TestNoteDeletionSteps::traversalDeletesNothing()
{
    QFETCH(QString, path);
    // Bait files outside the documents folder, where a climbing path might land. Their contents
    // are compared afterwards, so overwriting would be noticed as well as removal.
    DeletionFixture::write(m_fx->root.filePath("x"), "outside");
    DeletionFixture::write(m_fx->home + "/x", "home");
    // The bad path is listed in the index on purpose. Otherwise the deletion could stop at
    // NotInIndex and the path itself would never be judged.
    m_fx->writeIndex({ stored(s_ideas), path });
    const QByteArray indexBefore = m_fx->read(m_fx->index);

    const auto result = m_deletion->DeleteNote(path, {});

    QCOMPARE(result.outcome, NoteDeletion::Outcome::Failed);
    QCOMPARE(m_fx->read(m_fx->root.filePath("x")), QByteArray("outside"));
    QCOMPARE(m_fx->read(m_fx->home + "/x"), QByteArray("home"));
    QCOMPARE(m_fx->read(m_fx->index), indexBefore);
    QCOMPARE(m_deletion->memoryIndex.size(), 3);
}

void TestNoteDeletionSteps::noteMissingFromIndexIsLeftAlone()
{
    // The index file no longer lists the note, though the note file and the memory entry exist.
    // The file on disk decides, and neither of the other two may be touched.
    m_fx->writeIndex({ stored(s_plans) });
    const auto result = m_deletion->DeleteNote(s_ideas, {});
    QCOMPARE(result.outcome, NoteDeletion::Outcome::NotInIndex);
    QCOMPARE(result.error, NoteDeletion::notInIndexMessage());
    QVERIFY(QFileInfo::exists(m_fx->native(s_ideas)));
    QCOMPARE(m_deletion->memoryIndex.size(), 3);
}

// What an update asks for: the index without the old entry, the file as it was.
void TestNoteDeletionSteps::indexWithoutEntryLeavesTheFile()
{
    const QByteArray indexBefore = m_fx->read(m_fx->index);
    QByteArray without;
    QString error;
    // Starts as true so that the successful call has to clear it.
    bool notInIndex = true;
    QVERIFY(IndexFileEntryRemover::fileWithoutEntry(m_fx->index, s_ideas, &without, &error, &notInIndex));
    QVERIFY(!notInIndex);
    QVERIFY(!without.contains("Ideas"));
    QCOMPARE(without.count("<Quillmo>"), 2);
    QCOMPARE(m_fx->read(m_fx->index), indexBefore);

    // An entry that is not there is told apart from a real error by the flag, and uses the same
    // message as the deletion does.
    QVERIFY(!IndexFileEntryRemover::fileWithoutEntry(m_fx->index, ":Nowhere:x.Quillmo", &without, &error, &notInIndex));
    QVERIFY(notInIndex);
    QCOMPARE(error, NoteDeletion::notInIndexMessage());
}

void TestNoteDeletionSteps::whileRebuildingIndexFileIsUntouched()
{
    // An index without the entry would normally end in NotInIndex, as
    // noteMissingFromIndexIsLeftAlone() shows. With indexRebuilding set, the deletion goes ahead
    // on the note file and memory and leaves the index file to the rebuild.
    m_fx->writeIndex({});
    const QByteArray indexBefore = m_fx->read(m_fx->index);
    NoteDeletion::Options options;
    options.indexRebuilding = true;
    const auto result = m_deletion->DeleteNote(s_ideas, options);
    QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
    QVERIFY(!QFileInfo::exists(m_fx->native(s_ideas)));
    QCOMPARE(m_fx->read(m_fx->index), indexBefore);
    QVERIFY(!m_deletion->memoryIndex.contains(s_ideas));
}

void TestNoteDeletionSteps::backslashEntryIsFound()
{
    // Turns ":Bob's Work:Ideas:Ideas.Quillmo" into the same path with backslashes between its
    // parts. An entry written that way must be found by the colon form, leaving one of the two.
    m_fx->writeIndex({ stored(s_plans), stored(s_ideas).replace(':', '\\') });
    const auto result = m_deletion->DeleteNote(s_ideas, {});
    QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
    const QByteArray index = m_fx->read(m_fx->index);
    QCOMPARE(index.count("<Quillmo>"), 1);
    QVERIFY(index.contains("Plans"));
    QVERIFY(!QFileInfo::exists(m_fx->native(s_ideas)));
}

void TestNoteDeletionSteps::attachmentsKeepTheFolder()
{
    const QString attachments = QFileInfo(m_fx->native(s_ideas)).path() + "/Attachments";
    // An empty Attachments folder goes with the note, as deletes() finds the whole folder gone.
    // One with a file in it must keep the folder and the file's content.
    DeletionFixture::write(attachments + "/plan.pdf", "pdf");
    QCOMPARE(m_deletion->DeleteNote(s_ideas, {}).outcome, NoteDeletion::Outcome::Deleted);
    QCOMPARE(m_fx->read(attachments + "/plan.pdf"), QByteArray("pdf"));
}

void TestNoteDeletionSteps::missingNoteFileStillLeavesTheIndex()
{
    // The note file is gone before the deletion starts. That is no error: the entry and the
    // leftover folder are still cleared away, so a stale entry can be removed.
    QVERIFY(QFile::remove(m_fx->native(s_ideas)));
    QCOMPARE(m_deletion->DeleteNote(s_ideas, {}).outcome, NoteDeletion::Outcome::Deleted);
    QVERIFY(!m_fx->read(m_fx->index).contains("Ideas"));
    QVERIFY(!QFileInfo::exists(QFileInfo(m_fx->native(s_ideas)).path()));
}

void TestNoteDeletionSteps::entryRemoval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected"); // or the start of the error
    const QString head = QStringLiteral("<?xml version=\"1.0\"?>\n<QuillmarIndex>");
    // The emoji is one character but two UTF-16 units and four UTF-8 bytes. A position counted in
    // another unit than the QString uses would cut this entry, or the one after it, in the wrong
    // place.
    const QString a = QStringLiteral("\n  <Quillmo><Title>\U0001F600</Title><Path>:a</Path></Quillmo>");
    const QString b = QStringLiteral("\n  <Quillmo>\n    <Path>:b</Path>\n  </Quillmo>");
    const QString tail = QStringLiteral("\n</QuillmarIndex>\n");
    // The line break and indentation before an entry go with it, so the result is exactly the text
    // without that piece and no blank line stays behind.
    QTest::newRow("first, after an emoji title") << head + a + b + tail << ":a" << true << head + b + tail;
    QTest::newRow("last") << head + a + b + tail << ":b" << true << head + a + tail;
    QTest::newRow("no such path") << head + a + tail << ":c" << false << "";
    // A path counts only inside a Quillmo element; the same text under another element is not an
    // entry.
    QTest::newRow("path of another element") << head + "<Other><Path>:c</Path></Other>" + tail << ":c" << false << "";
    QTest::newRow("empty file") << ""
                                << ":a" << false << "";
    // The Path element is never closed. Such a file must give an error and not the silent false of
    // a path that is not listed.
    QTest::newRow("damaged") << head + "<Quillmo><Path>:z</Quillmo>"
                             << ":a" << false << "The index file is damaged";
}

void TestNoteDeletionSteps::entryRemoval()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(QString, expected);
    QString result;
    QString error;
    QCOMPARE(IndexFileEntryRemover::removeEntry(text, path, &result, &error), found);
    if (found) {
        QCOMPARE(result, expected);
    } else {
        // An empty expectation means the path was simply not there, and then no error may be set.
        // Otherwise only the start of the message is compared, leaving room for details after it.
        QVERIFY2(expected.isEmpty() ? error.isEmpty() : error.startsWith(expected), qPrintable(error));
    }
}

// Builds a main() with a core application only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestNoteDeletionSteps)
#include "tst_notedeletion.moc"
