/*
 * Tests the export of notes to a folder of HTML pages, from the menu command and its questions to
 * the files on disk. The tests build a PagesStart, script the answers to the dialogs and start the
 * export. The saving runs on a worker thread, so pages, outcome and notices are looked at after
 * the job has stopped, mostly by way of finished(). Two replacement file layers, one that holds
 * the saving and one that refuses new files, are plugged in for the runs that are to be stopped or
 * to fail.
 */
#include "core/files/FileOps.h"
#include "core/output/PageTree.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/security/SecurityError.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/ui/CancelToken.h"
#include "gui/mainwin/MainWindowPages.h"
#include "gui/menus/MenuBar1.h"
#include "gui/output/PageExportJob.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"
#include "support/IndexTestNotes.h"
#include "support/ThreePageNotes.h"
#include "support/ToDoNotesStart.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The default for text serves direct calls such as the one in cSharpLinks(). It does not apply
// where the function itself is handed on, as in threeNotes().
NoteItem note(int status,
              const QString& category,
              const QString& title,
              const QString& name,
              const QString& modified,
              const QString& created,
              const QString& text = QString())
{
    NoteItem n = IndexTestNotes::note(status, category, title, QString());
    n.DisplayName = name;
    n.ModDateNum = modified;
    n.CreationDateNum = created;
    n.Note = text;
    return n;
}

QList<NoteItem> threeNotes()
{
    return threePageNotes(note, QStringLiteral("Costs & <totals>\rSecond line"));
}

// Holds the saving's first step until the job is told to stop.
class HeldFileOps : public FileOps
{
public:
    // Written by the test's thread and read by the worker, hence atomic. Null means that the token
    // has not been handed over yet, and the wait goes on. The pointer owns nothing, so the token
    // must live until the hold ends.
    std::atomic<const CancelToken*> until { nullptr }; // the job's, once it has started
    // Tells the test that the worker has really reached the saving, which a running job alone does
    // not show.
    std::atomic<bool> entered { false };

    // Looks at the token about once a millisecond, for at most 20000 rounds, which is at least 20
    // seconds. The folder is then made as usual, even after a cancel, so the hold itself does not
    // look like a failed write.
    int makeFolder(const QString& folderPath) override
    {
        entered = true;
        // Bounded, so that a broken job fails the test instead of hanging it.
        for (int i = 0; i < 20000; ++i) {
            const CancelToken* token = until.load();
            if (token && token->isCanceled()) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return FileOps::makeFolder(folderPath);
    }
};

// Fails every new file: a full or read-only disk.
class RefusingFileOps : public FileOps
{
public:
    // Nothing else is overridden, so folders can still be made and the failure comes when the
    // first file is to be created.
    int createNew(const QString&, int* error) override
    {
        *error = EACCES;
        return -1;
    }
};

// The notes stand in the index under stand-in names; their files then hold
// the notes as the test gives them.
struct PagesStart : ToDoNotesStart
{
    // Each PagesStart gets a fresh folder, which is removed with it, so a test finds no pages here
    // but those it makes itself.
    QTemporaryDir pagesDir;

    bool startWith(const QList<NoteItem>& notes)
    {
        QList<NoteItem> standIns;
        for (int i = 0; i < notes.size(); ++i) {
            standIns.append(IndexTestNotes::note(0, QStringLiteral("Stand"), standIn(i), QString()));
        }
        if (!start(standIns)) {
            return false;
        }
        for (int i = 0; i < notes.size(); ++i) {
            const QString path = nativePathOf(standIn(i));
            if (!QFile::exists(path)) {
                return false;
            }
            TestFiles::write(path, NoteFileWriter::document(notes.at(i), {}));
        }
        // Drops what the start recorded, so that the tests count choices and notices from zero.
        dialogs->clearRecords();
        return true;
    }
    static QString standIn(int i) { return QStringLiteral("n%1").arg(i); }
    QString folder() const { return pagesDir.path(); }
    QString content() const { return pagesDir.filePath(QStringLiteral("content")); }
    PageExportJob* job() const { return main->pages().job(); }

    // Export to HTML into the test's folder: the folder, then the scope.
    bool exportAll()
    {
        // The answers are scripted before the command runs, because the questions are asked and
        // answered inside handleMenuCommand().
        dialogs->answer(ScriptedDialogs::Kind::Folder, folder());
        // A folder that already holds pages brings one more question, asked before the scope. Its
        // answer is scripted for that case alone, since an unused one would make allAnswersUsed()
        // fail.
        if (PageFolder::holdsPages(folder())) {
            dialogs->answerChoice(Answer::Replace);
        }
        dialogs->answerChoice(Answer::All);
        return main->handleMenuCommand(MenuCommand::IndexExporttoHTML);
    }
    bool finished() const
    {
        // Waits up to 20 seconds and lets events be handled meanwhile. It is also true at once for
        // a job that never started, so callers check the outcome or the files as well.
        return QTest::qWaitFor([this] { return job() && !job()->isRunning(); }, 20000);
    }
    QStringList contentFiles() const
    {
        // Lists one level only, so a folder such as "sub" is a single entry. Sorting by name puts
        // upper case before lower case, as QStringList::sort() does, and the expected lists rely
        // on that.
        return QDir(content()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString page(const QString& name) const
    {
        // The index page lies in the chosen folder itself and the other pages lie in "content"
        // below it.
        const QString path
            = name == PageTree::indexPageName() ? pagesDir.filePath(name) : QDir(content()).filePath(name);
        return QString::fromUtf8(TestFiles::contents(path));
    }
};

} // namespace

class TestPageExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeNotesGiveTenFiles();
    void updateKeepsOtherFilesAndDropsGonePages();
    void cSharpLinks();
    void lockedEncryptedNoteIsLeftOut();
    void scopeQuestionCountsThePlainEncryptedNotes();
    void cancelledQuestionsStartNothing_data();
    void cancelledQuestionsStartNothing();
    void writeFailureNamesTheFile();
    void itemsDisabledWhileRunning();
    void quitDuringTheRunJoinsTheWorker();
};

void TestPageExport::threeNotesGiveTenFiles()
{
    PagesStart f;
    QVERIFY(f.startWith(threeNotes()));
    QVERIFY(f.exportAll());
    QCOMPARE(f.dialogs->folderRequests.size(), 1);
    QCOMPARE(f.dialogs->choices.size(), 1);
    QCOMPARE(f.dialogs->choices.at(0).message, PageExportJob::scopeQuestion());
    QCOMPARE(captionsOf(f.dialogs->choices.at(0)), QStringList({ "All", "Open Only", "Cancel" }));
    // The window is fetched while the job is there and used again after the end, so the job must
    // hide it when it finishes and not delete it.
    ProgressBarWindow* progress = f.job()->progressWindow();
    QVERIFY(progress);
    QCOMPARE(progress->MessageText()->text(), QStringLiteral("Building HTML index..."));
    QVERIFY(f.finished());
    QVERIFY(f.dialogs->allAnswersUsed());
    QVERIFY(f.dialogs->notices.isEmpty());
    QVERIFY(!progress->isVisible());
    QCOMPARE(f.job()->outcome().notes, 3);

    // Comparing the whole listing also catches any extra visible file or folder left beside the
    // two that belong here.
    QCOMPARE(QDir(f.folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({ "QuillmarHTMLIndex.html", "content" }));
    // The pages in the order they were built; every one is on disk.
    const QStringList order = { "QuillmarHTMLIndex.html",
                                "cats_0.html",
                                "Home_titles_0.html",
                                "Home_Garden_0.html",
                                "note_0.html",
                                "note_1.html",
                                "cats_1.html",
                                "Work_Plans_titles_1.html",
                                "Work_Plans_Plan_25_1.html",
                                "note_2.html" };
    // The index page is skipped because it lies outside "content", and the other nine are sorted
    // to match contentFiles(). Names are made from category, title and status: "Work Plans", "Plan
    // 2.5" and status 1 give Work_Plans_Plan_25_1.html, with spaces as underscores and the dot
    // dropped. The note pages are numbered straight through both statuses, 0 to 2.
    QStringList sorted = order.mid(1);
    sorted.sort();
    QCOMPARE(f.contentFiles(), sorted);
    for (const QString& name : order) {
        QVERIFY2(f.page(name).startsWith(QStringLiteral("<meta charset=\"utf-8\">\n")), qPrintable(name));
    }
    // With the charset line cut off, the whole rest of the page must match. The ampersand and
    // angle brackets of the note's text come out escaped, and its carriage return becomes a line
    // break.
    QCOMPARE(f.page("note_2.html").mid(PageTree::charsetLine().size()),
             QStringLiteral("<Title>Budget</Title>Category: Work Plans<br>Title: Plan 2.5<br>Modified: 01/10/2007"
                            "<br>Created: 12/01/2006<br>Status: Closed<br>Costs &amp; &lt;totals&gt;<br>Second line"));
    QVERIFY(
        f.page("QuillmarHTMLIndex.html").contains(QStringLiteral("<a href=\"content/cats_1.html\">Closed Notes</a>")));
}

void TestPageExport::updateKeepsOtherFilesAndDropsGonePages()
{
    PagesStart f;
    QVERIFY(f.startWith(threeNotes()));
    QVERIFY(f.exportAll());
    QVERIFY(f.finished());
    // Two files that the export did not make: one in "content" itself, and one a folder deeper
    // whose name looks like a note page. The update must leave both alone.
    TestFiles::write(QDir(f.content()).filePath("keep.txt"), "mine");
    QVERIFY(QDir(f.content()).mkpath("sub"));
    TestFiles::write(QDir(f.content()).filePath("sub/note_9.html"), "mine too");
    // Budget's file goes: its pages go with it.
    QVERIFY(QFile::remove(f.nativePathOf(PagesStart::standIn(2))));

    // The path ends in a slash here, yet the menu text must still show the bare folder name: for a
    // folder /tmp/pages/ it reads Update "pages".
    f.app().DefaultiPodPath = f.folder() + QLatin1Char('/');
    // The stored option takes the place of the scope question, which is why no answers are
    // scripted for the update.
    f.app().DefaultiPodSyncOption = QStringLiteral("All");
    QVERIFY(QTest::qWaitForWindowActive(f.main));
    MenuBar1* bar = f.app().menuBar();
    // Path and option are set before the refresh, since the item's state and text are read right
    // after it.
    bar->refreshEnabling();
    QAction* update = bar->findItem(MenuCommand::FileUpdateiPod);
    QVERIFY(update->isEnabled());
    QCOMPARE(update->text(), QStringLiteral("Update \"%1\"").arg(QFileInfo(f.folder()).fileName()));
    // The first export recorded its own scope question. Without this the check for no questions
    // would fail on it.
    f.dialogs->clearRecords();
    update->trigger();
    QVERIFY(f.job()->isRunning());
    QCOMPARE(f.job()->progressWindow()->MessageText()->text(),
             QStringLiteral("Loading \"%1\"").arg(QFileInfo(f.folder()).fileName()));
    QVERIFY(f.finished());
    // No question for the preferences' folder.
    QVERIFY(f.dialogs->choices.isEmpty());
    QVERIFY(f.dialogs->notices.isEmpty());
    QCOMPARE(f.contentFiles(),
             QStringList({ "Home_Garden_0.html",
                           "Home_titles_0.html",
                           "cats_0.html",
                           "keep.txt",
                           "note_0.html",
                           "note_1.html",
                           "sub" }));
    QCOMPARE(TestFiles::contents(QDir(f.content()).filePath("sub/note_9.html")), QByteArray("mine too"));
    // Budget was the only note with status 1, so its whole branch goes: cats_1,
    // Work_Plans_titles_1, Work_Plans_Plan_25_1 and note_2, four pages. Of the ten, five remain in
    // "content", and the index page is written without its link to cats_1.
    QCOMPARE(f.job()->outcome().saved.removed, 4);
    QVERIFY(!f.page("QuillmarHTMLIndex.html").contains(QStringLiteral("cats_1")));
}

void TestPageExport::cSharpLinks()
{
    PagesStart f;
    QVERIFY(f.startWith({ note(0,
                               QStringLiteral("C#"),
                               QStringLiteral("Tips & Tricks"),
                               QStringLiteral("Lambdas"),
                               QStringLiteral("2020-01-02 03:04:05"),
                               QStringLiteral("2020-01-02 03:04:05")) }));
    QVERIFY(f.exportAll());
    QVERIFY(f.finished());
    // In a link an unescaped # begins the fragment, so a browser would ask for a file named just
    // "C". The link therefore has %23, while the file on disk keeps the # in its name.
    const QString status = f.page("cats_0.html");
    QVERIFY2(status.contains(QStringLiteral("<a href=\"C%23_titles_0.html\">C#</a>")), qPrintable(status));
    // What the link names, decoded as a browser does, is a file that is there.
    QVERIFY(QFile::exists(QDir(f.content()).filePath(QUrl::fromPercentEncoding("C%23_titles_0.html"))));
    // The ampersand is dropped from the file name but the spaces on both sides of it stay, which
    // gives the two underscores in Tips__Tricks. The visible link text keeps the ampersand,
    // escaped.
    QVERIFY(f.page("C#_titles_0.html")
                .contains(QStringLiteral("<a href=\"C%23_Tips__Tricks_0.html\">Tips &amp; Tricks</a>")));
    QVERIFY(QFile::exists(QDir(f.content()).filePath("C#_Tips__Tricks_0.html")));
}

void TestPageExport::lockedEncryptedNoteIsLeftOut()
{
    QList<NoteItem> notes = threeNotes();
    NoteItem sealed = IndexTestNotes::encryptedNote(0, QStringLiteral("Secret"), QStringLiteral("Vault"), QString());
    notes.append(sealed);
    PagesStart f;
    QVERIFY(f.startWith(notes));
    // The test depends on the cipher being locked. Unlocked, the note would be exported in plain
    // text, as the next test shows.
    QVERIFY(!f.app().noteCipher().isUnlocked());
    QVERIFY(f.exportAll());
    QVERIFY(f.finished());
    QCOMPARE(f.job()->outcome().notes, 3);
    QCOMPARE(f.job()->outcome().encryptedLeftOut, 1);
    QCOMPARE(f.dialogs->notices.size(), 1);
    QCOMPARE(f.dialogs->notices.at(0).message, PageExportJob::lockedMessage(1));
    for (const QString& name : f.contentFiles()) {
        QVERIFY2(!f.page(name).contains(QStringLiteral("enc:")), qPrintable(name));
        QVERIFY2(!f.page(name).contains(QStringLiteral("Vault")), qPrintable(name));
    }
    // Note pages are numbered from 0, so four exported notes would reach note_3 wherever the
    // encrypted one stood. Its absence shows that the note left out took no number.
    QVERIFY(!QFile::exists(QDir(f.content()).filePath("note_3.html")));
}

// While unlocked the pages show encrypted notes in plain text: the question
// before the export says how many go out, with All and with Open Only.
void TestPageExport::scopeQuestionCountsThePlainEncryptedNotes()
{
    PagesStart f;
    QVERIFY(f.start({ IndexTestNotes::note(0, QStringLiteral("Home"), QStringLiteral("Garden"), QString()) }));
    NoteCipher& cipher = f.app().noteCipher();
    cipher.setNewSaltLimits({ 1, 8 });
    SecurityError error;
    QVERIFY(cipher.unlock(QStringLiteral("pages password"), &error));
    // The test unlocks the cipher directly, so it sets the window's own flag to match. Both are
    // switched back together before the second export.
    f.main->state().isUnlocked = true;
    // Of the statuses 0, 1 and 2 only the first counts as open, so the question must speak of 3
    // notes with All and 1 with Open Only.
    const QList<std::pair<int, QString>> secrets { { 0, QStringLiteral("Vault") },
                                                   { 1, QStringLiteral("Safe") },
                                                   { 2, QStringLiteral("Diary") } };
    for (const auto& [status, title] : secrets) {
        NoteItem secret = IndexTestNotes::note(status, QStringLiteral("Private"), title, QString());
        secret.Note = QStringLiteral("words of ") + title;
        secret.Encryption = true;
        // The fields are encoded before document() is called, so the file holds the note in its
        // encrypted form. Opening the three files brings them into the index beside the plain
        // note, hence the size of 4 below.
        QVERIFY(EncryptedFields::EncodeEncryptedFields(secret, cipher, &error));
        const QString file = f.outside.filePath(title + QStringLiteral(".Quillmo"));
        TestFiles::write(file, NoteFileWriter::document(secret, {}));
        f.app().Event_OpenDocument(file);
    }
    QCOMPARE(f.main->loading().thisIndex()->dList().size(), 4);
    f.dialogs->clearRecords();

    // The command comes from the menu item here and not from exportAll(), so the answers are
    // scripted by hand. The folder is still empty, so no answer to a replace question is needed.
    f.dialogs->answer(ScriptedDialogs::Kind::Folder, f.folder());
    f.dialogs->answerChoice(Answer::All);
    f.app().menuBar()->refreshEnabling();
    QAction* item = f.app().menuBar()->findItem(QStringLiteral("IndexExporttoHTML"));
    QVERIFY(item && item->isEnabled());
    item->trigger();
    QVERIFY(f.finished());
    QCOMPARE(f.dialogs->choices.size(), 1);
    const ChoiceRequest& asked = f.dialogs->choices.first();
    QCOMPARE(asked.message, PageExportJob::scopeQuestion());
    QCOMPARE(asked.explanation, PageExportJob::plainTextExplanation(3, 1));
    QVERIFY(asked.explanation.contains(QStringLiteral("All writes 3 encrypted notes in plain text")));
    QVERIFY(asked.explanation.contains(QStringLiteral("Open Only writes 1 of them")));
    // What it said is what it did.
    QCOMPARE(f.job()->outcome().notes, 4);
    QVERIFY(f.contentFiles().contains(QStringLiteral("Private_Vault_0.html")));
    QVERIFY(f.dialogs->notices.isEmpty());

    // Locked, the encrypted notes are left out, and the question says nothing of them.
    cipher.lock();
    f.main->state().isUnlocked = false;
    QVERIFY(f.exportAll());
    QVERIFY(f.finished());
    // The folder holds pages from the first run, so this export asks about replacing them first,
    // and the scope question is the last choice recorded. With nothing to tell, its explanation is
    // a single space and not an empty string.
    QCOMPARE(f.dialogs->choices.last().explanation, QStringLiteral(" "));
    QCOMPARE(f.job()->outcome().encryptedLeftOut, 3);
}

void TestPageExport::cancelledQuestionsStartNothing_data()
{
    // The first row gives up at the folder, before the scope is asked. The second chooses a folder
    // and then cancels at the scope.
    QTest::addColumn<bool>("cancelFolder");
    QTest::newRow("folder chooser") << true;
    QTest::newRow("scope question") << false;
}

void TestPageExport::cancelledQuestionsStartNothing()
{
    QFETCH(bool, cancelFolder);
    PagesStart f;
    QVERIFY(f.startWith(threeNotes()));
    if (cancelFolder) {
        f.dialogs->answer(ScriptedDialogs::Kind::Folder, std::nullopt);
    } else {
        f.dialogs->answer(ScriptedDialogs::Kind::Folder, f.folder());
        f.dialogs->answerChoice(Answer::Cancel);
    }
    // The command counts as handled even when the user backs out, so true does not mean that an
    // export has begun.
    QVERIFY(f.main->handleMenuCommand(MenuCommand::IndexExporttoHTML));
    QVERIFY(f.dialogs->allAnswersUsed());
    QVERIFY(!f.job()->isRunning());
    // A job that has already ended would not be running either. The flag, the missing progress
    // window and the empty folder together show that nothing was begun.
    QVERIFY(!f.job()->outcome().started);
    QVERIFY(!f.job()->progressWindow());
    QVERIFY(QDir(f.folder()).isEmpty());
}

void TestPageExport::writeFailureNamesTheFile()
{
    PagesStart f;
    QVERIFY(f.startWith(threeNotes()));
    // This one page is enough for the folder to count as holding pages, so the replace question is
    // asked. Its old text later shows that a failed export did not touch it.
    TestFiles::write(f.pagesDir.filePath("QuillmarHTMLIndex.html"), "old index");
    // Only the export's writes meet the refusal.
    f.scratch.files->settle();
    RefusingFileOps refusing;
    f.scratch.files->plug(&refusing);
    QVERIFY(f.exportAll());
    QVERIFY(f.finished());
    // The refusing object is declared after f and so is destroyed before it. It has to be
    // unplugged while it still exists.
    f.scratch.files->plug(nullptr);
    QCOMPARE(f.dialogs->choices.at(0).message, PageExportJob::replaceQuestion(f.folder()));
    QCOMPARE(f.dialogs->notices.size(), 1);
    const QString message = f.dialogs->notices.at(0).message;
    // The content pages are staged before the index page, so the first refused write is theirs.
    QVERIFY2(message.contains(QDir::toNativeSeparators(f.pagesDir.filePath("content/cats_0.html"))),
             qPrintable(message));
    // The old page is as it was.
    QCOMPARE(TestFiles::contents(f.pagesDir.filePath("QuillmarHTMLIndex.html")), QByteArray("old index"));
}

void TestPageExport::itemsDisabledWhileRunning()
{
    PagesStart f;
    QVERIFY(f.startWith(threeNotes()));
    f.app().DefaultiPodPath = f.folder();
    QVERIFY(f.main->answersMenuCommand(MenuCommand::IndexExporttoHTML));
    QVERIFY(f.main->answersMenuCommand(MenuCommand::FileUpdateiPod));
    HeldFileOps held;
    f.scratch.files->plug(&held);
    QVERIFY(f.exportAll());
    // The token is taken from the job after the start. A worker that reaches makeFolder() earlier
    // sees null and keeps waiting, so the job is still running for the checks that follow.
    held.until = f.job()->cancelToken().get();
    QVERIFY(f.job()->isRunning());
    QVERIFY(!f.main->answersMenuCommand(MenuCommand::IndexExporttoHTML));
    QVERIFY(!f.main->answersMenuCommand(MenuCommand::FileUpdateiPod));
    // Cancelling also ends the hold, since makeFolder() watches this same token. Without it the
    // worker would wait out its bound.
    f.job()->cancel();
    QVERIFY(f.finished());
    f.scratch.files->plug(nullptr);
    QVERIFY(f.main->answersMenuCommand(MenuCommand::IndexExporttoHTML));
}

void TestPageExport::quitDuringTheRunJoinsTheWorker()
{
    PagesStart f;
    QVERIFY(f.startWith(threeNotes()));
    // The quit waits for no index write.
    f.scratch.files->settle();
    HeldFileOps held;
    f.scratch.files->plug(&held);
    QVERIFY(f.exportAll());
    held.until = f.job()->cancelToken().get();
    // The worker stands in the saving when the quit comes.
    QTRY_VERIFY(held.entered);
    // The call has to cancel the job by itself, as nothing else here ends the hold before its
    // bound. The next line checks isRunning() without waiting, so the worker must have ended by
    // the time the call returns.
    QCOMPARE(f.main->stopJobsForQuit(), MainWindow::JobsStop::Stopped);
    QVERIFY(!f.job()->isRunning());
    QVERIFY(f.job()->outcome().saved.stopped);
    QVERIFY(f.dialogs->notices.isEmpty());
    f.scratch.files->plug(nullptr);
    // The stop came while the saving was making a folder, so no index page may have been put in
    // place.
    QVERIFY(!QFile::exists(f.pagesDir.filePath("QuillmarHTMLIndex.html")));
}

QTEST_MAIN(TestPageExport)
#include "tst_pageexport.moc"
