/*
 * Saves notes through a fixture's saver and compares what a save leaves behind: the returned
 * record, the note file, the index file, the index in memory, the notices and the recovery copies.
 * Most tests describe a note in a fake window, save it and read the files once the background
 * index write has ended; a few hand the saver a record instead. Failure tests take a snapshot
 * after a first good save, arm a fault in the file operations, save again and compare with the
 * snapshot. The fixture is replaced before each test function and each data row, so no test builds
 * on another's notes.
 */
#include "core/indexfile/IndexFileWriter.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileWriter.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/FileSizeLimit.h"
#include "support/SaveFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Whole seconds in UTC, so the time survives being stored on a file and read back exactly.
// QDateTime compares moments, not spellings, so a time read back as local time still equals it.
const QDateTime s_longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

// The fault a test injects through the file operations: "note garbage" (the
// note file at notePath gets other bytes than it was given). A failing index
// write no longer fails a save: the background writer's tests cover it.
void injectFault(FaultyFileOps& ops, const QString& fault, const QString& notePath)
{
    // A name not listed here arms nothing. The save would then succeed and the test expecting a
    // failure would report it, so a new fault name needs its own branch.
    if (fault == QLatin1String("note garbage")) {
        ops.garbleIf = FaultyFileOps::firstWriteOf(notePath);
    }
}

// A beforeStep that looks once, just before the note at notePath is written:
// at the first step on its folder, when the stored version is already out.
std::function<void(FaultyFileOps::Op, const QString&)> beforeNoteWrite(const QString& notePath,
                                                                       std::function<void()> look)
{
    // Compared as a plain string with the path of each step, so notePath has to be the native
    // path, spelt as the saver's file operations spell it.
    const QString folder = QFileInfo(notePath).absolutePath();
    // Shared, because std::function copies its target: with a flag of its own, each copy of the
    // callback would look once. The lambda is also const, so it could not change a bool captured
    // by value.
    auto looked = std::make_shared<bool>(false);
    return [folder, looked, look](FaultyFileOps::Op op, const QString& path) {
        // The flag is set before look runs, so a step on the same folder made from inside look
        // does not call it again.
        if (!*looked && op == FaultyFileOps::Op::MakeFolder && path == folder) {
            *looked = true;
            look();
        }
    };
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data only fills the rows for
// the slot it is named after.
class TestSavePipeline : public QObject
{
    Q_OBJECT

private:
    // Owns everything the three pointers below refer to. They point into this object and are stale
    // as soon as it is replaced, so init() sets all four together.
    std::unique_ptr<SaveFixture> m_fx;
    ScriptedDialogs* m_dialogs = nullptr;
    IndexObject* m_index = nullptr;
    NoteSaver* m_saver = nullptr;

    // Turns a stored path, with colons between its parts, such as ":Work:Plans:Agenda.Quillmo",
    // into the path of that file on disk.
    QString native(const QString& stored) const { return m_fx->native(stored); }
    QString indexPath() const { return m_fx->indexPath(); }
    // Once the background index writer has ended its writes.
    QByteArray readAll(const QString& path) const { return m_fx->read(path); }

    FakeNoteWindow window(const QString& category, const QString& title, const QString& text)
    {
        return FakeNoteWindow::make(category, title, text);
    }

    // Each save here waits for its index write (not tried again when it
    // fails), so the index file can be looked at right after it.
    std::optional<NoteItem> saveNew(FakeNoteWindow& w)
    {
        const std::optional<NoteItem> saved = w.saveNewWith(*m_saver);
        // Waits after a failed save too. Otherwise a check that the index file is unchanged could
        // pass merely because a write was still on its way.
        m_fx->store.waitForIndexWrites(false);
        return saved;
    }

    // current is the record an earlier save returned; it stands for the stored version that this
    // save replaces.
    std::optional<NoteItem> update(FakeNoteWindow& w, const NoteItem& current)
    {
        const std::optional<NoteItem> saved = w.updateWith(*m_saver, current);
        m_fx->store.waitForIndexWrites(false);
        return saved;
    }

    int recoveryFileCount() const { return m_fx->recoveryFileCount(); }
    int indexEntriesFor(const QString& path) const { return m_fx->indexEntriesFor(path); }

    // A rewrite of the index file gives it a new modification time, so an
    // index file dated in the past shows whether anything wrote it.
    void backdateIndex()
    {
        // ReadWrite keeps the contents, where WriteOnly alone would empty the file, and setting
        // the time needs an open file. Call this only when the index writes have ended, or a late
        // write would give the file a new time again.
        QFile file(indexPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(s_longAgo, QFileDevice::FileModificationTime));
    }
    // A new QFileInfo for each call, as one that is kept may answer with the time it cached
    // earlier.
    QDateTime indexWrittenAt() const { return QFileInfo(indexPath()).fileTime(QFileDevice::FileModificationTime); }

private Q_SLOTS:
    // Qt Test calls this before each test function and, in tests with data, before each row.
    void init()
    {
        // The new fixture is built before the assignment destroys the old one, so two exist for a
        // moment and must not depend on the same place on disk.
        m_fx = std::make_unique<SaveFixture>();
        m_dialogs = &m_fx->dialogs;
        m_index = &m_fx->index;
        m_saver = &m_fx->saver;
    }

    void newNoteIsFiledWrittenAndIndexed()
    {
        FakeNoteWindow w = window(
            QStringLiteral("Work"), QStringLiteral("Meeting notes"), QStringLiteral("Meeting notes\nSecond, line."));
        // The three rows cover the spellings a window can hand over: done as "true" or "TRUE", and
        // priority as bullets or "-".
        w.rows = { FakeNoteWindow::row(QStringLiteral("A"), QStringLiteral("true"), QStringLiteral("•")),
                   FakeNoteWindow::row(QStringLiteral("B"), QStringLiteral("false"), QStringLiteral("•••")),
                   FakeNoteWindow::row(QStringLiteral("C"), QStringLiteral("TRUE"), QStringLiteral("-")) };
        const auto saved = saveNew(w);
        QVERIFY2(saved, qPrintable(m_saver->errorString()));
        // The path is made of the category, the title and the first line of the text. Title and
        // first line happen to be equal here; elsewhere category "Work", title "Plans" and text
        // "Agenda" give ":Work:Plans:Agenda.Quillmo".
        const QString path = QStringLiteral(":Work:Meeting notes:Meeting notes.Quillmo");
        QCOMPARE(saved->Path, path);
        QVERIFY(QFileInfo(native(path)).isFile());
        QVERIFY(QFileInfo(native(QStringLiteral(":Work:Meeting notes:Attachments"))).isDir());
        // The window's "\n" is stored as "\r".
        QCOMPARE(saved->Note, QStringLiteral("Meeting notes\rSecond, line."));
        // The display name ends in a blank that the file name does not have.
        QCOMPARE(saved->DisplayName, QStringLiteral("Meeting notes "));
        QCOMPARE(saved->SaveCtr, 1);
        QCOMPARE(saved->Version, 200);
        QCOMPARE(saved->Kind, QStringLiteral("Quillmar"));
        // A constant can be expected only because the save takes its time from a fixed source and
        // not from the real clock. On a first save both dates are the same.
        QCOMPARE(saved->CreationDateNum, QStringLiteral("2026-05-04 10:20:30"));
        QCOMPARE(saved->ModDateNum, saved->CreationDateNum);
        QCOMPARE(saved->ToDos.size(), 3);
        // Row B's three bullets have become "High".
        QCOMPARE(saved->ToDos.at(1).priority, QStringLiteral("High"));
        QCOMPARE(saved->ToDoState, QStringLiteral("1"));
        // The number is the length of the normalised text: lower case, no punctuation, the line
        // break turned into a blank, so "meeting notes second line" has 25 characters. Title,
        // category, attachment names and to-do texts follow in that order. The two blanks after
        // "Work" enclose the empty place of the attachments.
        QCOMPARE(saved->SearchString, QStringLiteral("[25]meeting notes second line Meeting notes Work  A B C"));
        QCOMPARE(w.path, path);
        QCOMPARE(w.savedCount, 1);
        QCOMPARE(indexEntriesFor(path), 1);
        QVERIFY(m_index->GetPathIndex(path) >= 0);
        QCOMPARE(recoveryFileCount(), 0);

        // The window already has a path now, yet saving it as new must not overwrite that file:
        // the taken name gets " 1" before its extension.
        const auto second = saveNew(w);
        QVERIFY(second);
        QCOMPARE(second->Path, QStringLiteral(":Work:Meeting notes:Meeting notes 1.Quillmo"));
    }

    void searchTextWithoutAttachmentsOrToDos()
    {
        FakeNoteWindow w = window(QStringLiteral("Home"), QStringLiteral("List"), QStringLiteral("Milk"));
        const auto saved = saveNew(w);
        QVERIFY(saved);
        // Both trailing blanks stay: they are the separators before the empty attachment and to-do
        // places.
        QCOMPARE(saved->SearchString, QStringLiteral("[4]milk List Home  "));
        QCOMPARE(saved->ToDoState, QStringLiteral("0"));
    }

    void updateRewritesTheSameFile()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        w.text = QStringLiteral("Agenda\nmore");
        const auto second = update(w, *first);
        QVERIFY2(second, qPrintable(m_saver->errorString()));
        // Neither category, title nor first line has changed, so the path stays and the old file
        // is written over. The index must then hold a replaced entry, not a second one, in the
        // file as well as in memory.
        QCOMPARE(second->Path, first->Path);
        QCOMPARE(second->Note, QStringLiteral("Agenda\rmore"));
        QCOMPARE(second->SaveCtr, 2);
        QCOMPARE(indexEntriesFor(first->Path), 1);
        QCOMPARE(m_index->pathsList().count(first->Path), 1);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void updateMovesToItsNewFolder()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        // Only the title changes, so only the folder part of the path does: ":Work:Plans:" becomes
        // ":Work:Done:", and the file name still comes from the first line.
        w.title = QStringLiteral("Done");
        // Without a current record in the window, the version to replace is known by its path
        // alone.
        w.current.reset();
        w.path = first->Path;
        NoteSaver::Request request;
        request.updateExisting = true;
        const auto moved = w.saveWith(*m_saver, request);
        QVERIFY2(moved, qPrintable(m_saver->errorString()));
        QCOMPARE(moved->Path, QStringLiteral(":Work:Done:Agenda.Quillmo"));
        QVERIFY(!QFileInfo::exists(native(first->Path)));
        // The old folder goes along with the old file, so no empty folder stays behind after a
        // move.
        QVERIFY(!QFileInfo::exists(native(QStringLiteral(":Work:Plans"))));
        QCOMPARE(indexEntriesFor(first->Path), 0);
        QCOMPARE(indexEntriesFor(moved->Path), 1);
        QCOMPARE(m_index->pathsList(), QStringList { moved->Path });
    }

    void earlierEditionGetsTheCurrentExtension()
    {
        NoteItem old;
        old.Category = QStringLiteral("Work");
        old.Title = QStringLiteral("Plans");
        old.DisplayName = QStringLiteral("Agenda");
        old.Note = QStringLiteral("Agenda");
        old.SearchString = QStringLiteral("[6]agenda");
        old.Path = QStringLiteral(":Work:Plans:Agenda.brevix");
        old.FileName = QStringLiteral("Agenda.brevix");
        QDir().mkpath(native(QStringLiteral(":Work:Plans")));
        // The file is written directly, since a save through the saver would already give it the
        // current extension.
        QFile file(native(old.Path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(NoteFileWriter::document(old, {}));
        file.close();
        // The old note must be known to the index file and to the index in memory; without an
        // entry to begin with, finding none after the save would prove nothing.
        QVERIFY(IndexFileWriter::appendEntry(m_fx->store, indexPath(), old, nullptr));
        QVERIFY(m_index->IndexNote(old, nullptr));

        NoteItem source = *NoteFileParser::parseNoteFile(readAll(native(old.Path))).item;
        source.Path = old.Path;
        // Set on the record only, after the file was written, so finding the flag in the result
        // shows that it is carried over from the source record.
        source.Flag = true;
        NoteSaver::Request request;
        request.sourceNote = source;
        request.updateExisting = true;
        request.previousSaveCtr = source.SaveCtr;
        const auto saved = m_saver->SaveNote(request);
        QVERIFY2(saved, qPrintable(m_saver->errorString()));
        QCOMPARE(saved->Path, QStringLiteral(":Work:Plans:Agenda.Quillmo"));
        QCOMPARE(saved->FileName, QStringLiteral("Agenda.Quillmo"));
        // The name is also kept inside the note file, so the change of extension has to reach the
        // contents and not just the name on disk.
        QVERIFY(readAll(native(saved->Path)).contains("<FileName>Agenda.Quillmo</FileName>"));
        QVERIFY(saved->Flag);
        QVERIFY(!QFileInfo::exists(native(old.Path)));
        QCOMPARE(indexEntriesFor(old.Path), 0);
        QCOMPARE(indexEntriesFor(saved->Path), 1);
    }

    void encryptedNoteIsSealedOnDiskAndPlainForTheCaller()
    {
        FakeNoteWindow w = window(QStringLiteral("Private"), QStringLiteral("Diary"), QStringLiteral("Dear diary"));
        w.encrypted = true;
        NoteItem current;
        current.Note = QStringLiteral("Dear diary");
        const QStringList attachmentPaths { QStringLiteral(":Encrypted Notes:Attachments:photo.jpg") };
        // The window lists an attachment by name and full path. The save returns the stored form
        // again, with the documents folder taken off the front.
        w.attachments = { { QStringLiteral("photo.jpg"), m_fx->docs + attachmentPaths.first() } };
        ToDoObject toDo;
        toDo.todoText = QStringLiteral("Burn it");
        current.ToDos = { toDo };
        w.current = current;
        // For the main window the to-do comes from the current record; no window rows are set
        // here.
        w.kind = NoteFields::Window::Main;
        const auto saved = saveNew(w);
        QVERIFY2(saved, qPrintable(m_saver->errorString()));
        // Category and title would give the note away in its path, so an encrypted note gets a
        // neutral folder and file name instead.
        QCOMPARE(saved->Path, QStringLiteral(":Encrypted Notes:Encrypted Note.Quillmo"));
        const QByteArray bytes = readAll(native(saved->Path));
        // Searches the raw bytes for a word from each of title, category, text, attachment name
        // and to-do, and names the word that leaked when one is found.
        for (const char* secret : { "Diary", "Private", "diary", "photo", "Burn" }) {
            QVERIFY2(!bytes.contains(secret), secret);
        }
        const NoteItem stored = *NoteFileParser::parseNoteFile(bytes).item;
        // The length stays readable in front of the sealed search text: "dear diary" has 10
        // characters.
        QVERIFY(stored.SearchString.startsWith(QStringLiteral("[10]")));
        QCOMPARE(saved->Title, QStringLiteral("Diary"));
        QCOMPARE(saved->Category, QStringLiteral("Private"));
        QCOMPARE(saved->Note, QStringLiteral("Dear diary"));
        QCOMPARE(saved->ToDos.first().todoText, QStringLiteral("Burn it"));
        QCOMPARE(saved->AttachmentNames, QStringLiteral("photo.jpg"));
        QCOMPARE(saved->AttachmentPaths, attachmentPaths);
        QCOMPARE(saved->SearchString, QStringLiteral("[10]dear diary Diary Private photo.jpg Burn it"));
        QCOMPARE(saved->eMethod, QStringLiteral("1"));
        QVERIFY(!saved->isEncoded);
        // The window's own lists were never sealed.
        QCOMPARE(w.current->ToDos.first().todoText, QStringLiteral("Burn it"));
        QCOMPARE(w.attachments.first().at(1), m_fx->docs + attachmentPaths.first());

        // Saved again from the record it returned: still sealed exactly once.
        NoteSaver::Request again;
        again.sourceNote = *saved;
        again.updateExisting = true;
        const auto resaved = m_saver->SaveNote(again);
        QVERIFY2(resaved, qPrintable(m_saver->errorString()));
        // The returned record is plain, so it can be the source of the next save, and what comes
        // back from that save must be plain again.
        QCOMPARE(resaved->AttachmentNames, QStringLiteral("photo.jpg"));
        QCOMPARE(resaved->AttachmentPaths, attachmentPaths);
        QCOMPARE(resaved->ToDos.first().todoText, QStringLiteral("Burn it"));
    }

    void lockedNotesRefuseBeforeAnythingChanges()
    {
        FakeNoteWindow w = window(QStringLiteral("Private"), QStringLiteral("Diary"), QStringLiteral("Dear diary"));
        w.encrypted = true;
        // Saved while the cipher is still open, so that there is a stored version the refused
        // update could have damaged.
        const auto first = saveNew(w);
        QVERIFY(first);
        const QByteArray fileBefore = readAll(native(first->Path));
        const QByteArray indexBefore = readAll(indexPath());
        const qsizetype hiddenBefore = m_index->eDItems().size();
        // Locked only after the snapshots are taken; from here on the one thing under test is the
        // update.
        m_fx->cipher.lock();
        const auto refused = update(w, *first);
        QVERIFY(!refused);
        QCOMPARE(m_dialogs->notices.last().message, NoteSaver::lockedMessage());
        QCOMPARE(readAll(native(first->Path)), fileBefore);
        QCOMPARE(readAll(indexPath()), indexBefore);
        QCOMPARE(m_index->eDItems().size(), hiddenBefore);
        QCOMPARE(recoveryFileCount(), 0);
    }

    // The title decides the kind of save: "Plans" keeps the path and writes over the stored file,
    // another title moves the note to a new folder.
    void failuresKeepThePreviousVersion_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("newTitle");
        QTest::addColumn<QString>("message");
        const QString failed = NoteSaver::failureMessage();
        QTest::newRow("full disk while writing the note") << "full disk"
                                                          << "Plans" << failed;
        QTest::newRow("full disk while writing a moved note") << "full disk"
                                                              << "Elsewhere" << failed;
        // This message is compared letter by letter, including the two blanks between its
        // sentences, and names the category and the title of the note being saved.
        QTest::newRow("folder's parent is a regular file")
            << "parent file"
            << "Blocked"
            << "The sub folders of \"Work\" and \"Blocked\" could not be created.  "
               "The saving of this note is being stopped.";
        QTest::newRow("written file does not read back") << "note garbage"
                                                         << "Plans" << failed;
        QTest::newRow("moved file does not read back") << "note garbage"
                                                       << "Elsewhere" << failed;
    }
    void failuresKeepThePreviousVersion()
    {
        QFETCH(QString, fault);
        QFETCH(QString, newTitle);
        QFETCH(QString, message);
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        const QByteArray fileBefore = readAll(native(first->Path));
        const QByteArray indexBefore = readAll(indexPath());
        const QStringList memoryBefore = m_index->pathsList();

        w.title = newTitle;
        w.current = first;
        // The text alone takes more than 30000 bytes, well beyond the 12000 allowed in the "full
        // disk" rows, so the note cannot be written completely.
        w.text = QStringLiteral("Agenda\r") + QString(30000, u'x');
        w.path = first->Path;
        std::unique_ptr<FileSizeLimit> limit;
        // Built after the first save, so a fault cannot strike that one. It is not handed to the
        // saver: it works through the fixture's file operations, which the saver uses.
        FaultyFileOps ops(m_fx->files);
        if (fault == QLatin1String("full disk")) {
            limit = std::make_unique<FileSizeLimit>(12000);
        } else if (fault == QLatin1String("parent file")) {
            // Creates an empty regular file where the folder for the title "Blocked" would have to
            // be; the file stays when blocker goes out of scope.
            QFile blocker(native(QStringLiteral(":Work:Blocked")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            // Aimed at the path this save will write: the stored file itself for "Plans", a new
            // one for "Elsewhere".
            injectFault(ops, fault, native(QStringLiteral(":Work:%1:Agenda.Quillmo").arg(newTitle)));
        }
        NoteSaver::Request request;
        request.updateExisting = true;
        const auto saved = w.saveWith(*m_saver, request);
        // Lifted right after the save, so the limit covers nothing but the save and cannot disturb
        // the checks.
        limit.reset();
        QVERIFY(!saved);
        QCOMPARE(readAll(native(first->Path)), fileBefore);
        QCOMPARE(readAll(indexPath()), indexBefore);
        QCOMPARE(m_index->pathsList(), memoryBefore);
        // The window must go on naming the version that still exists, also when the save was to
        // move the note.
        QCOMPARE(w.path, first->Path);
        QCOMPARE(m_dialogs->notices.last().message, message);
        // Matters for the rows that move the note: what was written at the new place has to be
        // removed again.
        QVERIFY(!QFileInfo::exists(native(QStringLiteral(":Work:Elsewhere:Agenda.Quillmo"))));
        QCOMPARE(recoveryFileCount(), 0);
    }

    void newNoteThatFailsLeavesNoFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("written file does not read back") << "note garbage";
    }
    void newNoteThatFailsLeavesNoFile()
    {
        QFETCH(QString, fault);
        FaultyFileOps ops(m_fx->files);
        // The path has to be foretold from category, title and first line, because the fault is
        // armed before the save. If it did not match, the save would succeed and the test would
        // fail.
        injectFault(ops, fault, native(QStringLiteral(":Work:Plans:Agenda.Quillmo")));
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        QVERIFY(!saveNew(w));
        QVERIFY(!QFileInfo::exists(native(QStringLiteral(":Work:Plans:Agenda.Quillmo"))));
        QVERIFY(m_index->pathsList().isEmpty());
        // A window whose note was not saved must not take on a path, or its next save would try to
        // update a file that does not exist.
        QVERIFY(w.path.isEmpty());
        QCOMPARE(w.savedCount, 0);
    }

    void newNoteLeavesTheIndexAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("written file does not read back") << "note garbage";
    }
    void newNoteLeavesTheIndexAsItWas()
    {
        QFETCH(QString, fault);
        FakeNoteWindow first = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        QVERIFY(saveNew(first));
        const QString indexPath = m_fx->indexPath();
        const QByteArray before = readAll(indexPath);
        // Guards the comparison below: two empty results would be equal without proving anything.
        QVERIFY(!before.isEmpty());

        FaultyFileOps ops(m_fx->files);
        // The fault is aimed at the second note's path, so the first one is already filed and
        // indexed when it strikes.
        injectFault(ops, fault, native(QStringLiteral(":Home:Garden:Seeds.Quillmo")));
        FakeNoteWindow second = window(QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral("Seeds"));
        QVERIFY(!saveNew(second));
        QCOMPARE(readAll(indexPath), before);
        QCOMPARE(m_index->pathsList().size(), 1);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void aCrashBeforeTheWriteLeavesTheOldFileWhole()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        const QByteArray fileBefore = readAll(native(first->Path));
        // Declared before ops, like the snapshot above, so that what the callback refers to
        // outlives the object holding the callback.
        bool looked = false;
        FaultyFileOps ops(m_fx->files);
        ops.beforeStep = beforeNoteWrite(native(first->Path), [&] {
            // The moment the program could stop: the old file is whole and
            // its copy waits for the next start; the index file needs none,
            // as the log brings it up to date.
            looked = true;
            // A failing check in here leaves only the callback, not the test: the failure is
            // recorded and the save goes on.
            QCOMPARE(readAll(native(first->Path)), fileBefore);
            QCOMPARE(m_fx->store.recovery().leftCopies(RecoveryCopies::Kind::Index).size(), 0);
            QCOMPARE(recoveryFileCount(), 1);
        });
        w.current = first;
        // Nothing really stops the program: after the look the update runs on and has to succeed.
        QVERIFY(update(w, *first));
        // Without this the test would pass even if the callback had never run and its checks with
        // it.
        QVERIFY(looked);
    }

    void updateWritesTheIndexOnce()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        // A second note in the index shows that the single rewrite keeps the entries of other
        // notes.
        FakeNoteWindow other = window(QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral("Seeds"));
        QVERIFY(saveNew(other));
        backdateIndex();
        const QByteArray indexBefore = readAll(indexPath());
        bool looked = false;
        // Built after both first saves, so the count of index writes below covers the update
        // alone.
        FaultyFileOps ops(m_fx->files);
        ops.beforeStep = beforeNoteWrite(native(first->Path), [&] {
            // The old entry is out of memory, but the file is not rewritten
            // for that: the new entry goes in with the only write.
            looked = true;
            QCOMPARE(m_index->pathsList().count(first->Path), 0);
            QCOMPARE(indexWrittenAt(), s_longAgo);
            QCOMPARE(readAll(indexPath()), indexBefore);
        });
        w.current = first;
        w.text = QStringLiteral("Agenda\nmore");
        const auto second = update(w, *first);
        QVERIFY2(second, qPrintable(m_saver->errorString()));
        QVERIFY(looked);
        QCOMPARE(ops.indexWrites(indexPath()), 1);
        QVERIFY(indexWrittenAt() != s_longAgo);
        QCOMPARE(indexEntriesFor(first->Path), 1);
        QCOMPARE(indexEntriesFor(QStringLiteral(":Home:Garden:Seeds.Quillmo")), 1);
        // "agenda more" has 6 + 1 + 4 = 11 characters, the line break counting as one blank; so
        // the entry in the file is the new one.
        QVERIFY(QString::fromUtf8(readAll(indexPath())).contains(QStringLiteral("[11]agenda more")));
        QCOMPARE(m_index->pathsList().count(first->Path), 1);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void failedUpdateNeverRewritesTheIndex_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("writesTried");
        // The note fails its check before the index file's turn comes, so no write of it is even
        // tried.
        QTest::newRow("written file does not read back") << "note garbage" << 0;
    }
    void failedUpdateNeverRewritesTheIndex()
    {
        QFETCH(QString, fault);
        QFETCH(int, writesTried);
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        const auto first = saveNew(w);
        QVERIFY(first);
        backdateIndex();
        const QByteArray indexBefore = readAll(indexPath());
        const QStringList memoryBefore = m_index->pathsList();
        FaultyFileOps ops(m_fx->files);
        injectFault(ops, fault, native(first->Path));
        w.current = first;
        w.text = QStringLiteral("Agenda\nmore");
        QVERIFY(!update(w, *first));
        QCOMPARE(ops.indexWrites(indexPath()), writesTried);
        QCOMPARE(readAll(indexPath()), indexBefore);
        // Equal bytes do not rule out a rewrite with the same contents; the old date does.
        QCOMPARE(indexWrittenAt(), s_longAgo);
        // The update takes the old entry out of memory before the note is written, so a failure
        // has to put it back.
        QCOMPARE(m_index->pathsList(), memoryBefore);
        QCOMPARE(recoveryFileCount(), 0);
    }

    void pathsOutsideTheDocumentsFolderAreRefused()
    {
        NoteItem source;
        source.Title = QStringLiteral("Escape");
        // Read with colons as folder separators, this climbs two folders up from the documents
        // folder before it names a file.
        source.Path = QStringLiteral(":..:..:outside.Quillmo");
        NoteSaver::Request request;
        request.sourceNote = source;
        request.updateExisting = true;
        QVERIFY(!m_saver->SaveNote(request));
        QVERIFY(!QFileInfo::exists(m_fx->root.filePath(QStringLiteral("outside.Quillmo"))));
        QCOMPARE(m_dialogs->notices.last().message, NoteSaver::failureMessage());
    }

    void saveAsNewFromANoteWindowKeepsTheWindow()
    {
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        // The window has a to-do, so an empty list in the result shows that it was left out of the
        // copy, not that there was none.
        w.rows = { FakeNoteWindow::row(QStringLiteral("A"), QStringLiteral("false"), QStringLiteral("-")) };
        w.path = QStringLiteral(":Work:Plans:Shown.Quillmo");
        NoteSaver::Request request;
        request.saveAsNewFromMenu = true;
        const auto saved = w.saveWith(*m_saver, request);
        QVERIFY(saved);
        QVERIFY(saved->ToDos.isEmpty());
        QCOMPARE(saved->ToDoState, QStringLiteral("0"));
        // The new note is filed, but the window stays with the one it was showing and is not told
        // of a save.
        QCOMPARE(w.path, QStringLiteral(":Work:Plans:Shown.Quillmo"));
        QCOMPARE(w.savedCount, 0);
    }

    void quietFailureShowsNothing()
    {
        // Neither a window's fields nor a record: nothing to save.
        NoteSaver::Request request;
        request.quiet = true;
        // The quiet attempt comes first, so the single notice counted at the end can only belong
        // to the second one.
        QVERIFY(!m_saver->SaveNote(request));
        QVERIFY(m_dialogs->notices.isEmpty());
        request.quiet = false;
        QVERIFY(!m_saver->SaveNote(request));
        QCOMPARE(m_dialogs->notices.size(), 1);
    }
};

// Needs no display, as the dialogs are scripted and the window is a fake. The class is declared in
// a source file, so its moc output must be included below it.
QTEST_GUILESS_MAIN(TestSavePipeline)
#include "tst_savepipeline.moc"
