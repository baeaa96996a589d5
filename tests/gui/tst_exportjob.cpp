/*
 * Runs File > Export from the menu item to the written files, with scripted answers standing in
 * for the export window, the choosers and the notices. A test starts an Exporting fixture, selects
 * rows and queues its answers, then triggers the item and waits for the job to end. The answers
 * have to be queued before the trigger, because the command asks for them as it runs. Some tests
 * wrap the file operations to hold the job at a chosen step or to refuse a file. Those hooks run
 * on the job's worker thread, so the one that reads and clicks widgets goes back to the main
 * thread for it.
 */
#include "core/browser/DetailsColumn.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/output/RtfFileName.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/security/SecurityError.h"
#include "gui/browser/DetailsRows.h"
#include "core/ui/CancelToken.h"
#include "gui/mainwin/MainWindowExport.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/output/ExportJob.h"
#include "gui/output/ExportWindow.h"
#include "gui/ui/dialogs/CancelProgress.h"
#include "support/FaultyFileOps.h"
#include "support/IndexTestNotes.h"
#include "support/NoteWindowsStart.h"
#include "support/Rfc4180Reader.h"
#include "support/RowSelection.h"
#include "support/ToDoNotesStart.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeView>

#include <cerrno>

namespace {

using Op = FaultyFileOps::Op;
using Kind = ScriptedDialogs::Kind;

// The notes built here share one path, so tests find a note again by its title, through stored()
// or nativePathOf(), and not by the path set here.
NoteItem noteWith(const QString& title, const QString& text)
{
    NoteItem note = IndexTestNotes::note(0, QStringLiteral("Work"), title, QStringLiteral(":Work:x.Quillmo"));
    note.Note = text;
    return note;
}

// Adds a temporary output folder that is separate from the notes, so a listing of it shows what
// the export wrote and what the test itself put there. The folder goes away with the fixture.
struct Exporting : ToDoNotesStart
{
    QTemporaryDir out;

    ScriptedExport& window() const { return *scratch.exporting; }
    // An empty list clears the selection and leaves the current index alone, which is how a test
    // gets to "nothing selected".
    void selectRows(const QList<int>& rows) const
    {
        selectRowsOf(details(), rows);
        // The command looks at the current row's note, as a click sets it.
        if (!rows.isEmpty()) {
            // NoUpdate moves the current index without touching the selection made above: after {
            // 0, 1, 2 } all three rows stay selected and row 0 is current. A selecting flag here
            // could drop the other rows.
            details()->selectionModel()->setCurrentIndex(details()->model()->index(rows.first(), 0),
                                                         QItemSelectionModel::NoUpdate);
        }
    }
    QAction* exportItem() const
    {
        // The item's state is worked out on refresh, so it is refreshed before each look;
        // otherwise isEnabled() could still answer for an earlier selection.
        app().menuBar()->refreshEnabling();
        return app().menuBar()->findItem(QStringLiteral("FileExport"));
    }
    // File > Export as the user chooses it; false when the item is disabled.
    bool chooseExport() const
    {
        QAction* item = exportItem();
        if (!item || !item->isEnabled()) {
            return false;
        }
        item->trigger();
        return true;
    }
    // The job stays reachable after it has ended, which is why tests can read outcome() from it
    // after waitUntilDone().
    ExportJob* job() const { return main->exportCommands().job(); }
    bool waitUntilDone() const
    {
        // Waits up to ten seconds while events keep running. A plain sleep would not do: the
        // cancel test has the worker wait for a call on this thread, and that call needs the event
        // loop.
        return QTest::qWaitFor([this] { return job() && !job()->isRunning(); }, 10000);
    }
    // Reads the title from the table as displayed, so tests need not assume how the rows are
    // sorted.
    QString titleAt(int row) const
    {
        return main->browserPane()->detailsRows().cellText(row, int(DetailsColumn::Title));
    }
    QStringList rtfFiles() const { return QDir(out.path()).entryList({ QStringLiteral("*.rtf") }, QDir::Files); }
    // Hidden files are listed too, so comparing this count with rtfFiles() also shows a temporary
    // file left behind under a dotted name.
    QStringList allFiles() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

// Each slot builds its own Exporting, so no notes, answers or output files carry over from one
// test to the next.
class TestExportJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvOfTheSelectedNotes();
    void cancelAfterTwoOfThreeLeavesTwoFiles();
    void refusedFolderNamesTheFile();
    void oneRtfNoteThroughTheSaveChooser();
    void lockedEncryptedNoteIsLeftOut();
    void tableKeepsAnEncryptedNoteSealed_data();
    void tableKeepsAnEncryptedNoteSealed();
    void quitStopsAndJoinsTheWorker();
    void cancelledWindowExportsNothing();
    void noteWindowsLeaveExportDisabled();
};

void TestExportJob::csvOfTheSelectedNotes()
{
    Exporting f;
    // Quotes, a comma and a carriage return are what a CSV field has to be quoted for. The file is
    // read back with a parser, so the test fixes that the text survives and not how the bytes are
    // escaped.
    QVERIFY(f.start({ noteWith("Plan", "Buy milk"), noteWith("Trip", "Pack \"boots\", maps\rand food") }));
    f.selectRows({ 0, 1 });
    const QString file = f.out.filePath(QStringLiteral("Quillmar Export.csv"));
    f.window().choose(ExportWindow::csvEntry(), { "Title", "Note Status", "Note" });
    f.dialogs->answer(Kind::SaveFile, file);
    QVERIFY(f.chooseExport());
    QVERIFY(f.waitUntilDone());
    QVERIFY(f.window().allAnswersUsed());
    QVERIFY(f.dialogs->allAnswersUsed());
    const FileRequest& asked = f.dialogs->saveRequests.last();
    QCOMPARE(asked.caption, QStringLiteral("Export Quillmar"));
    QCOMPARE(asked.prompt, QStringLiteral("Please enter a file name"));
    QCOMPARE(asked.suggestedName, QStringLiteral("Quillmar Export.csv"));
    QCOMPARE(asked.nameFilters, QStringList { QStringLiteral("CSV (*.csv)") });
    QCOMPARE(f.dialogs->notices.size(), 0);

    QList<QStringList> records;
    QVERIFY(Rfc4180Reader::read(TestFiles::contents(file), &records));
    // One header record and two notes. A carriage return taken for the end of a record would give
    // more.
    QCOMPARE(records.size(), 3);
    // The fields were chosen as Title, Note Status, Note, yet the header reads Title, Note, Note
    // Status: the columns have an order of their own, neither that of the choice nor the alphabet.
    QCOMPARE(records.at(0), QStringList({ "Title", "Note", "Note Status" }));
    // The rows in the table's order, the text as the note holds it.
    for (int row = 0; row < 2; ++row) {
        const QString title = f.titleAt(row);
        const QString text = title == QLatin1String("Plan") ? QStringLiteral("Buy milk")
                                                            : QStringLiteral("Pack \"boots\", maps\rand food");
        QCOMPARE(records.at(row + 1), QStringList({ title, text, "Open" }));
    }
    // Once the job has ended, the item is offered again (the progress window
    // took the focus; here no window manager gives it back).
    QTRY_VERIFY(!f.job()->progressWindow());
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main));
    QVERIFY(f.exportItem()->isEnabled());
}

// Cancelling must let the file in hand be finished and begin no further one, and it must not be
// reported as an error.
void TestExportJob::cancelAfterTwoOfThreeLeavesTwoFiles()
{
    Exporting f;
    QVERIFY(f.start({ noteWith("A", "a"), noteWith("B", "b"), noteWith("C", "c") }));
    f.selectRows({ 0, 1, 2 });
    f.window().choose(ExportWindow::rtfEntry());
    f.dialogs->answer(Kind::Folder, f.out.path());
    QVariantMap seen;
    // Built on the fixture's file operations and handed to nobody: constructing it is what puts it
    // in the job's way. It is declared after the fixture, so it is destroyed first.
    FaultyFileOps ops(*f.scratch.files);
    int published = 0;
    // The user presses Cancel while the second file is being written.
    ops.beforeStep = [&](Op op, const QString&) {
        // The counter rises on renames alone, because || stops at the first test for other
        // operations. The first rename makes it 1 and returns, the second makes it 2 and goes on
        // to press Cancel, and a third would return again.
        if (op != Op::RenameNoReplace || ++published != 2) {
            return;
        }
        // The hook is on the worker thread, and widgets may be used on the main thread only. The
        // blocking connection holds the worker until the click has been handled, so the cancel is
        // in place before the second rename goes ahead. It also keeps the captured references
        // valid for the whole call.
        QMetaObject::invokeMethod(
            f.main,
            [&] {
                CancelProgress* progress = f.job()->progressWindow();
                seen["message"] = progress->msgText()->text();
                seen["bar"]
                    = QStringLiteral("%1 of %2").arg(progress->pBar()->value()).arg(progress->pBar()->maximum());
                // Read while the job is running: a second export must not be offered until the
                // first has ended.
                seen["item enabled"] = f.exportItem()->isEnabled();
                progress->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            },
            Qt::BlockingQueuedConnection);
    };
    QVERIFY(f.chooseExport());
    QVERIFY(f.waitUntilDone());
    const FileRequest& asked = f.dialogs->folderRequests.last();
    QCOMPARE(asked.caption, QStringLiteral("Select a Folder"));
    QCOMPARE(asked.prompt, QStringLiteral("Select a folder to save your files..."));
    QCOMPARE(asked.acceptCaption, QStringLiteral("Select"));
    // The second file has not yet been given its final name, and the bar already stands at 2 of 3:
    // it counts the note being worked on, not the notes finished.
    QCOMPARE(
        seen,
        (QVariantMap { { "message", "Exporting note 2 of 3..." }, { "bar", "2 of 3" }, { "item enabled", false } }));
    QVERIFY(f.job()->outcome().canceled);
    QCOMPARE(f.rtfFiles().size(), 2);
    // The same count as the RTF files, so the cancelled job left no partial or temporary file for
    // the third note.
    QCOMPARE(f.allFiles().size(), 2);
    QTRY_VERIFY(!f.job()->progressWindow());
    QCOMPARE(f.dialogs->notices.size(), 0);
}

void TestExportJob::refusedFolderNamesTheFile()
{
    Exporting f;
    QVERIFY(f.start({ noteWith("A", "a"), noteWith("B", "b") }));
    f.selectRows({ 0, 1 });
    f.window().choose(ExportWindow::rtfEntry());
    f.dialogs->answer(Kind::Folder, f.out.path());
    // A read-only folder refuses new files; as root the permission bits would
    // not, so the refusal comes from the file operations.
    FaultyFileOps refusing(*f.scratch.files);
    refusing.failErrno = EACCES;
    const QString folder = f.out.path();
    // Refuses the creation of files below the output folder and nothing else, so the application's
    // own reads and writes go on working.
    refusing.failIf = [folder](Op op, const QString& path) { return op == Op::CreateNew && path.startsWith(folder); };
    QVERIFY(f.chooseExport());
    QVERIFY(f.waitUntilDone());
    // The message is expected to name the file of the first row in the table, whichever of the two
    // notes that is.
    const std::optional<NoteItem> first = f.stored(f.titleAt(0));
    QVERIFY(first);
    // Two notes were selected but there is one notice: the refusal is not repeated for the second
    // note.
    QCOMPARE(f.dialogs->notices.size(), 1);
    const QString message = f.dialogs->notices.first().message;
    QVERIFY2(message.contains(QDir(folder).filePath(RtfFileName::suggested(*first))), qPrintable(message));
    QVERIFY2(message.contains(qt_error_string(EACCES)), qPrintable(message));
    QCOMPARE(f.allFiles(), QStringList());
}

// A single note as RTF asks for a file name with the save chooser, where several notes ask for a
// folder.
void TestExportJob::oneRtfNoteThroughTheSaveChooser()
{
    Exporting f;
    QVERIFY(f.start({ noteWith("Plans", "Buy {milk}") }));
    f.selectRows({ 0 });
    const std::optional<NoteItem> note = f.stored(QStringLiteral("Plans"));
    QVERIFY(note);
    const QString file = f.out.filePath(QStringLiteral("mine.rtf"));
    // Old content at the chosen path, so the checks below fail if the export leaves an existing
    // file alone.
    TestFiles::write(file, "old");
    f.window().choose(ExportWindow::rtfEntry());
    f.dialogs->answer(Kind::SaveFile, file);
    QVERIFY(f.chooseExport());
    QVERIFY(f.waitUntilDone());
    const FileRequest& asked = f.dialogs->saveRequests.last();
    QCOMPARE(asked.caption, QStringLiteral("Export Quillmar"));
    QCOMPARE(asked.prompt, QStringLiteral("Please enter a file name"));
    QCOMPARE(asked.suggestedName, RtfFileName::suggested(*note));
    QVERIFY(asked.suggestedName.startsWith(QStringLiteral("Work-Plans-")));
    QVERIFY(!f.job()->progressWindow());
    // The chooser confirmed the replacement: the file is the note's report now.
    const QByteArray rtf = TestFiles::contents(file);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\deff0"));
    // Braces open and close groups in RTF, so those in a note's text have to be escaped or they
    // would break the document's structure.
    QVERIFY(rtf.contains("Buy \\{milk\\}"));
    QVERIFY(rtf.contains("Category: Work"));
    QCOMPARE(f.allFiles(), QStringList { QStringLiteral("mine.rtf") });
}

void TestExportJob::lockedEncryptedNoteIsLeftOut()
{
    Exporting f;
    QVERIFY(f.start({ noteWith("Open", "plain"), noteWith("Secret", "hidden") }));
    // The second note's file becomes an encrypted one, its fields sealed, while the notes are locked.
    std::optional<NoteItem> secret = f.stored(QStringLiteral("Secret"));
    QVERIFY(secret);
    secret->Encryption = true;
    secret->Note = QStringLiteral("sealed:QUJD");
    // Overwritten straight on disk, so the export has to learn from the note's file that the note
    // is now encrypted.
    TestFiles::write(f.nativePathOf(QStringLiteral("Secret")), NoteFileWriter::document(*secret, {}));
    f.selectRows({ 0, 1 });
    // An RTF file shows a note as the user reads it, which a locked note cannot be.
    f.window().choose(ExportWindow::rtfEntry());
    f.dialogs->answer(Kind::Folder, f.out.path());
    QVERIFY(f.chooseExport());
    QVERIFY(f.waitUntilDone());
    QCOMPARE(f.rtfFiles().size(), 1);
    QVERIFY(f.rtfFiles().first().contains(QStringLiteral("Open")));
    QCOMPARE(f.dialogs->notices.size(), 1);
    // Two notes selected and one file written leaves one to report, which is the count given to
    // the message.
    QCOMPARE(f.dialogs->notices.first().message, ExportJob::lockedMessage(1));
}

void TestExportJob::tableKeepsAnEncryptedNoteSealed_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("comma-separated") << ExportWindow::csvEntry();
    QTest::newRow("tab-delimited") << ExportWindow::tabEntry();
}

// While the notes are unlocked, a comma-separated or tab-delimited export
// writes an encrypted note's text fields as its file holds them, encrypted,
// beside its "Encrypted" True; nothing of its plain text goes out.
void TestExportJob::tableKeepsAnEncryptedNoteSealed()
{
    QFETCH(QString, entry);
    Exporting f;
    QVERIFY(f.start({ noteWith("Plain", "open text") }));
    NoteCipher& cipher = f.app().noteCipher();
    cipher.setNewSaltLimits({ 1, 8 });
    SecurityError error;
    QVERIFY(cipher.unlock(QStringLiteral("export password"), &error));
    // The cipher was unlocked directly and not through the window, so the window's own flag has to
    // be set by hand to match.
    f.main->state().isUnlocked = true;
    NoteItem secret = noteWith("Hidden", "private words");
    secret.Encryption = true;
    // Seals the fields of secret in place. The document written below therefore holds the sealed
    // text, and the plain words remain only in this test's literals.
    QVERIFY(EncryptedFields::EncodeEncryptedFields(secret, cipher, &error));
    const QString brought = f.outside.filePath(QStringLiteral("Hidden.Quillmo"));
    TestFiles::write(brought, NoteFileWriter::document(secret, {}));
    f.app().Event_OpenDocument(brought);
    // Unlocked, the note is found by its readable title, but the fields of the item returned are
    // still sealed. They serve below as the expected cell values.
    const std::optional<NoteItem> sealed = f.stored(QStringLiteral("Hidden"));
    QVERIFY(sealed && sealed->Encryption);
    QVERIFY(sealed->Note.startsWith(QStringLiteral("QM1.")));
    BrowserTableState all;
    all.status = 3;
    f.main->browser().SetTableState(all);
    // Both notes must be listed before rows 0 and 1 can be selected.
    QCOMPARE(f.details()->model()->rowCount(), 2);

    f.selectRows({ 0, 1 });
    // Both data rows write to the same .txt name: the chosen entry decides the delimiter, not the
    // file's extension.
    const QString file = f.out.filePath(QStringLiteral("Quillmar Export.txt"));
    f.window().choose(entry, { "Title", "Note", "Encryption Status" });
    f.dialogs->answer(Kind::SaveFile, file);
    QVERIFY(f.chooseExport());
    QVERIFY(f.waitUntilDone());
    QVERIFY(f.dialogs->notices.isEmpty());
    const QByteArray bytes = TestFiles::contents(file);
    QVERIFY(!bytes.contains("private words"));
    QVERIFY(!bytes.contains("Hidden"));
    QList<QStringList> records;
    QVERIFY(Rfc4180Reader::readTable(entry == ExportWindow::tabEntry(), bytes, &records));
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.at(0), QStringList({ "Title", "Note", "Encrypted" }));
    // Looked up with contains() and not by position, so the test does not depend on which note
    // comes first.
    QVERIFY(records.contains(QStringList({ "Plain", "open text", "False" })));
    QVERIFY(records.contains(QStringList({ sealed->Title, sealed->Note, "True" })));
}

void TestExportJob::quitStopsAndJoinsTheWorker()
{
    Exporting f;
    QVERIFY(f.start({ noteWith("A", "a"), noteWith("B", "b"), noteWith("C", "c") }));
    f.selectRows({ 0, 1, 2 });
    f.window().choose(ExportWindow::rtfEntry());
    f.dialogs->answer(Kind::Folder, f.out.path());
    FaultyFileOps ops(*f.scratch.files);
    QSemaphore reached;
    // The first file is being published when the user quits.
    ops.beforeStep = [&](Op op, const QString&) {
        // The semaphore tells the main thread that the first rename has been reached; a count
        // still waiting there keeps the hook from signalling twice.
        if (op != Op::RenameNoReplace || reached.available() > 0) {
            return;
        }
        reached.release();
        // Holds the worker in the first rename until the quit has cancelled the job. Without this
        // the job might write all three files before the quit arrives.
        while (!f.job()->cancelToken()->isCanceled()) {
            QThread::yieldCurrentThread();
        }
    };
    QVERIFY(f.chooseExport());
    // Blocks the main thread without running events, so the worker has to get as far as the first
    // rename without any help from it.
    reached.acquire();
    // This call has to cancel before it joins: the worker spins until the token is set, so joining
    // first would hang.
    f.main->stopJobsForQuit();
    // Joined: the file being written is whole, and no other was begun.
    QCOMPARE(f.allFiles().size(), 1);
    QCOMPARE(f.rtfFiles().size(), 1);
    QVERIFY(f.waitUntilDone());
    QVERIFY(f.job()->outcome().canceled);
}

void TestExportJob::cancelledWindowExportsNothing()
{
    Exporting f;
    QVERIFY(f.start({ noteWith("A", "a") }));
    f.selectRows({ 0 });
    // Returning false stands for the user cancelling the window; allAnswersUsed() below proves
    // that the window was really asked for.
    f.window().window([](ExportWindow&) { return false; });
    QVERIFY(f.chooseExport());
    QVERIFY(f.window().allAnswersUsed());
    QCOMPARE(f.dialogs->saveRequests.size(), 0);
    QCOMPARE(f.dialogs->folderRequests.size(), 0);
    QCOMPARE(f.dialogs->notices.size(), 0);
    QVERIFY(f.exportItem()->isEnabled());
    // Nothing selected: the item is disabled.
    f.selectRows({});
    QVERIFY(!f.exportItem()->isEnabled());
}

void TestExportJob::noteWindowsLeaveExportDisabled()
{
    Exporting f;
    QVERIFY(f.start({ noteWith("A", "a") }));
    f.selectRows({ 0 });
    const std::optional<NoteItem> stored = f.stored(QStringLiteral("A"));
    QVERIFY(stored);
    f.main->noteWindows().EditNote(*stored, QString(), true);
    QTRY_COMPARE(openNoteWindows().size(), 1);
    // The same command is refused by the note window and answered by the main window, so it is the
    // kind of window that decides, not the selected row.
    QVERIFY(!openNoteWindows().first()->answersMenuCommand(MenuCommand::FileExport));
    QVERIFY(f.main->answersMenuCommand(MenuCommand::FileExport));
}

QTEST_MAIN(TestExportJob)
#include "tst_exportjob.moc"
