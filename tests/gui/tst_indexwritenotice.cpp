/*
 * Makes renames of the index file fail while notes are deleted, and checks that the user gets one
 * notice, not one per failure. Two notes are opened into a real window's store and index, then
 * deleted through that same store, whose index writer reports the failure. Earlier writes must be
 * done before the fault is set, and the fault must be gone before the last wait can succeed.
 */
#include "core/deletion/IndexedNoteDeletion.h"
#include "core/index/IndexObject.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "support/FaultyFileOps.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

// The main window tells the user once when a background write of the index
// file fails, whatever queued it: here a deletion, before any save.
class TestIndexWriteNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedDeletionWriteIsTold_data()
    {
        QTest::addColumn<int>("deletions");
        QTest::newRow("one deletion") << 1;
        QTest::newRow("two deletions, the same trouble") << 2;
    }

    void failedDeletionWriteIsTold()
    {
        QFETCH(int, deletions);
        MainWindowStart s;
        QVERIFY(s.openWindow());
        QVERIFY(QTest::qWaitFor([&s] { return s.main->state().MainWindowOpen && !s.main->loading().isLoading(); }));
        QTemporaryDir outside;
        for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
            QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
            bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
            const QString path = outside.filePath(title + QStringLiteral(".Quillmo"));
            TestFiles::write(path, bytes);
            s.app().Event_OpenDocument(path);
        }
        NoteStore* windowStore = s.main->loading().store();
        QVERIFY(windowStore);
        // Writes queued by opening the notes must finish before the fault is set, or one of them
        // could fail and give the notice too early.
        QVERIFY(windowStore->waitForIndexWrites());
        IndexObject* index = s.main->loading().thisIndex();
        QVERIFY(index);
        // A copy of the list, so the second path is still at hand after the first deletion.
        const QStringList paths = index->pathsList();
        QCOMPARE(paths.size(), 2);
        QVERIFY(s.scratch.dialogs->notices.isEmpty());

        {
            // Deletions go through the folder's one store, as the preview's do.
            FaultyFileOps faults(*s.scratch.files);
            // Only renames for the index file fail; the note files must still be handled normally,
            // since each deletion is expected to report Deleted.
            faults.failIf = [indexPath = windowStore->indexFilePath()](FaultyFileOps::Op op, const QString& path) {
                return op == FaultyFileOps::Op::Rename && FaultyFileOps::concernsIndexWrite(path, indexPath);
            };
            for (int i = 0; i < deletions; ++i) {
                IndexedNoteDeletion deletion(*windowStore, index);
                QCOMPARE(deletion.DeleteNote(paths.at(i), {}).outcome, NoteDeletion::Outcome::Deleted);
                // The write runs in the background, so its failure is polled for, not read at
                // once.
                QTRY_VERIFY(windowStore->indexWriter().hasFailed());
            }
            QTRY_COMPARE(s.scratch.dialogs->notices.size(), 1);
            QCOMPARE(s.scratch.dialogs->notices.first().message, IndexWriter::failureMessage());
        }
        // The disk works again: the kept edits go in, and nothing more is said.
        QVERIFY(windowStore->waitForIndexWrites());
        // Recovery adds no notice of its own: the count stays at 1 in both rows.
        QCOMPARE(s.scratch.dialogs->notices.size(), 1);
    }
};

QTEST_MAIN(TestIndexWriteNotice)
#include "tst_indexwritenotice.moc"
