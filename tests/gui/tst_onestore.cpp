/*
 * Saves one note in its own window, saves another in the preview and deletes a third in the
 * browser, all while the index writer is paused. After each step the operation log must hold one
 * more unfinished operation. Once the writer is released, a single index write must follow, the
 * log file must be gone, and the index must agree with one rebuilt from the notes folder.
 */
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "gui/menus/MenuBar1.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/FaultyFileOps.h"
#include "support/IndexAgreement.h"
#include "support/NoteWindowsStart.h"
#include "support/TextTyping.h"

#include <QAction>
#include <QFileInfo>
#include <QTest>

// The notes folder has one store. The preview, the browser's deletions and
// the note windows all write through it: while its writer is held, their
// operations wait side by side in the one log, and one index write then
// carries them all.
class TestOneStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWindowWritesThroughOneStore();
};

namespace {

// Counts from the log file itself rather than asking the store, so an operation shows up here once
// it has been written to the log.
int unfinishedOperations(const QString& logPath)
{
    int unfinished = 0;
    for (const OperationLog::Operation& operation : OperationLog::readFile(logPath)) {
        unfinished += operation.finished ? 0 : 1;
    }
    return unfinished;
}

} // namespace

void TestOneStore::everyWindowWritesThroughOneStore()
{
    NoteWindowsStart s;
    QVERIFY(s.start({ QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma") }));
    NoteStore& store = s.app().noteStore();
    QCOMPARE(s.main->loading().store(), &store);
    // Index writes left over from the start must be done before the counting begins, or they would
    // add to the 0 and 1 compared below.
    QVERIFY(store.waitForIndexWrites());
    const QString logPath = store.operationLog().filePath();
    const QString indexPath = store.indexFilePath();
    const QString gamma = s.pathOf(QStringLiteral("Gamma"));

    FaultyFileOps counting(*s.scratch.files);
    store.indexWriter().setPaused(true);

    // A note window's save.
    NoteWindow* window = s.edit(QStringLiteral("Beta"));
    QVERIFY(window);
    typeAtEnd(window->controls().theNotes, QStringLiteral(" from its window"));
    QVERIFY(window->handleMenuCommand(MenuCommand::FileSave));
    QCOMPARE(unfinishedOperations(logPath), 1);

    // A save from the preview.
    BrowserClicks::clickRow(s.details(), s.rowOf(QStringLiteral("Alpha")));
    typeAtEnd(s.main->controls().theNotes, QStringLiteral(" from the preview"));
    QAction* save = s.app().menuBar()->findItem(QStringLiteral("FileSave"));
    QVERIFY(save && save->isEnabled());
    save->trigger();
    QCOMPARE(unfinishedOperations(logPath), 2);

    // A deletion from the browser.
    s.dialogs->answerChoice(Answer::Yes);
    const bool deleted = s.main->browserPane()->rowCommands().deleteNotes({ gamma });
    QVERIFY2(deleted, qPrintable(s.dialogs->notices.value(0).message));
    QVERIFY(s.dialogs->allAnswersUsed());
    QCOMPARE(unfinishedOperations(logPath), 3);
    // Three operations are logged at this point and the index file has still not been written, so
    // the one write counted later has to carry all three.
    QCOMPARE(counting.indexWrites(indexPath), 0);

    store.indexWriter().setPaused(false);
    QVERIFY(store.waitForIndexWrites());
    QCOMPARE(counting.indexWrites(indexPath), 1);
    QVERIFY(!QFileInfo::exists(logPath));
    // One write could still carry the wrong entries. The index in memory is therefore compared,
    // line by line, with one built afresh from the notes folder.
    const QStringList differences = IndexAgreement::differences(
        IndexAgreement::entryLines(*s.main->loading().thisIndex()),
        IndexAgreement::entryLines(*IndexAgreement::rebuildOf(store.docsPath(), nullptr)));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    QVERIFY(dropNoteWindows());
}

QTEST_MAIN(TestOneStore)
#include "tst_onestore.moc"
