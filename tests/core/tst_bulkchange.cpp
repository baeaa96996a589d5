/*
 * Runs bulk commands over a folder of real saved notes and checks the in-memory index, the index
 * file and the note files against one another afterwards. A test asks RenameTargets or the index
 * for stored paths, builds a change with BulkChanges, and lets a BulkJob hand the paths one by one
 * to a step that rewrites the note through NoteRewrite. The notes as first saved serve as the
 * "before" picture, so they have to be saved before a job runs. The to-do test skips files and
 * jobs and applies its change directly to a record in memory.
 */
#include "core/notewin_base/BulkChanges.h"
#include "core/browser/ToDoDropTarget.h"
#include "core/notewin_base/BulkJob.h"
#include "core/notewin_base/BulkNoteChange.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/RenameTargets.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/notefile/NoteFileParser.h"
#include "core/security/EncryptedFields.h"
#include "core/security/SecurityError.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/OpenedNoteFile.h"
#include "support/IndexAgreement.h"
#include "support/SaveFixture.h"

#include <QSignalSpy>

#include <cerrno>
#include <QTest>

namespace {

// A notes folder for the bulk commands: Work with three titles, a category
// with an ampersand, one with an apostrophe, an encrypted Work note, and a
// note elsewhere that no rename touches.
struct RenameFolder
{
    // Holds the documents folder, the index, the saver and the cipher that the helpers below
    // share. It is declared before the constructor body runs, so add() can save through it at
    // once.
    SaveFixture fx { SaveFixture::Cipher::Unlocked, SaveFixture::Index::WithCipher };
    // These are snapshots from the first save and no job updates them. After a rename the Path in
    // here is the old one, and entryOf() gives the current one.
    QHash<QString, NoteItem> saved; // by display text

    // Plans holds both a plain and an encrypted note, so renaming that one title has to cover both
    // kinds.
    RenameFolder()
    {
        add(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        add(QStringLiteral("Work"), QStringLiteral("Budget"), QStringLiteral("Figures"));
        add(QStringLiteral("Work"), QStringLiteral("Staff"), QStringLiteral("Rota"));
        add(QStringLiteral("R&D"), QStringLiteral("Lab & Bench"), QStringLiteral("Samples"));
        add(QStringLiteral("Bob's"), QStringLiteral("Tom's list"), QStringLiteral("Quotes"));
        add(QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral("Seeds"));
        add(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Secret plan"), true);
    }

    // The text doubles as the key in `saved` and as the display name entryOf() looks for, so it
    // must be unique within a folder. A second note with the same text would replace the first
    // one's snapshot.
    void add(const QString& category, const QString& title, const QString& text, bool encrypted = false)
    {
        FakeNoteWindow w = FakeNoteWindow::make(category, title, text);
        w.encrypted = encrypted;
        // The keyword is derived from the text, so it differs from note to note and a rename that
        // mixed up or dropped keywords would show.
        w.keyword = text + QStringLiteral(" key");
        std::optional<NoteItem> note = w.saveNewWith(fx.saver);
        if (!note) {
            // The tests build on these notes being there, so a failed save ends the whole run
            // instead of letting later checks fail for a misleading reason.
            qFatal("RenameFolder: %s was not saved: %s", qPrintable(text), qPrintable(fx.saver.errorString()));
        }
        saved.insert(text, *note);
    }

    // One note of a job as the main window's bulk step takes it: a note a
    // window holds is passed over, any other rewritten by the note book's
    // one path, quietly.
    BulkNoteChange::Outcome step(const QString& path, const BulkNoteChange::Change& change)
    {
        // The match is on the exact stored path, and it comes first, so neither the reader nor the
        // saver touches the file of a note held by a window.
        if (openInWindow.contains(path)) {
            BulkNoteChange::Outcome passed;
            passed.why = BulkNoteChange::openInWindowReason();
            return passed;
        }
        // The reader is told it is silent because a bulk step works through many notes, and
        // trouble with one is to come back as an outcome rather than as a question to the user.
        NoteFileReader::Hooks silent;
        silent.isSilent = [] { return true; };
        NoteFileReader reader(fx.docs, fx.dialogs, silent);
        return NoteRewrite::applyQuietly({ reader, fx.saver, &fx.cipher, fx.docs }, path, change).asBulkStep();
    }

    // Runs a job to its end over the paths with one change for all.
    BulkJob::Outcome run(const QStringList& paths, const BulkNoteChange::Change& change, int cancelAt = 0)
    {
        // The job keeps its own copy of the change, while `this` is captured as a pointer, so the
        // folder has to outlive the job. It does, since the job is local to this call.
        BulkJob job(paths, [this, change](const QString& path) { return step(path, change); });
        // Zero means no cancel. Otherwise the handler runs directly inside the progress signal, as
        // sender and receiver are the same object, so with cancelAt 3 the cancel arrives while
        // position 3 is being reported.
        if (cancelAt > 0) {
            QObject::connect(&job, &BulkJob::progress, &job, [&job, cancelAt](int position, int) {
                if (position == cancelAt) {
                    job.cancel();
                }
            });
        }
        QSignalSpy finished(&job, &BulkJob::finished);
        job.start();
        // The wait runs the event loop and counts only signals that arrive during it, so the job
        // has to finish from the event loop and not inside start(). After a timeout the outcome so
        // far is still returned, which is why callers compare its counts.
        if (!finished.wait(60000)) {
            qWarning("the job did not finish");
        }
        return job.outcome();
    }

    // The note as its file at the stored path holds it, opened when encrypted.
    std::optional<NoteItem> fileNote(const QString& storedPath)
    {
        // The stored path is turned into a native one before reading. Callers test the optional
        // before using the note, as a file that cannot be opened as a note yields none.
        return openedNoteFile(fx.read(fx.native(storedPath)), fx.cipher);
    }

    // The in-memory entry of the note with this text, found by display name.
    dObjectPtr entryOf(const QString& text) const
    {
        // The first entry with a matching name wins. A text that no entry shows gives nullptr, so
        // a test that cannot be sure of the entry checks it before use.
        for (const dObjectPtr& entry : fx.index.dList()) {
            if (entry->DisplayName == text) {
                return entry;
            }
        }
        return nullptr;
    }

    // Differences between the in-memory index, the index file and a rebuild
    // of the folder; empty when all three agree.
    QStringList disagreements()
    {
        // The index file is compared once the background writer has caught up.
        if (!fx.store.waitForIndexWrites()) {
            return { QStringLiteral("the index file could not be written") };
        }
        // The rebuild is the yardstick for both comparisons: first the in-memory index is held
        // against it, then the index file. Two indexes that share the same mistake would agree
        // with each other but not with the folder.
        const QStringList rebuilt = IndexAgreement::entryLines(*IndexAgreement::rebuildOf(fx.docs, &fx.cipher));
        QStringList problems = IndexAgreement::differences(IndexAgreement::entryLines(fx.index), rebuilt);
        IndexFileReader::Contents contents;
        QString error;
        if (!IndexFileReader::readFile(fx.indexPath(), &contents, &error)) {
            return { QStringLiteral("index file unreadable: ") + error };
        }
        // The file's notes are loaded into a fresh index so that they can be listed in the same
        // form as the rebuild. Differences found here carry the prefix "file: ", which tells them
        // from those of the in-memory index.
        IndexObject fromFile(&fx.cipher);
        fromFile.Initialize();
        QStringList errors;
        fromFile.IndexNotes(contents.notes, &errors);
        for (const QString& line : IndexAgreement::differences(IndexAgreement::entryLines(fromFile), rebuilt)) {
            problems.append(QStringLiteral("file: ") + line);
        }
        return problems;
    }

    // Stored paths of notes that count as open in a window. A test fills this before the job
    // starts, and step() consults it for each path.
    QSet<QString> openInWindow;
};

} // namespace

// Each slot with a matching _data function runs once per row. The tests that need files build a
// new RenameFolder inside the slot, so a row never sees notes renamed, flagged or damaged by
// another.
class TestBulkChange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rename_data();
    void rename();
    void noMatchMessage_data();
    void noMatchMessage();
    void cancelAfterThree();
    void skippedNotes_data();
    void skippedNotes();
    void status_data();
    void status();
    void flagsInvert();
    void toDoChanges_data();
    void toDoChanges();
};

// Each row gives the old and new names along with the texts of the notes expected to move. Notes
// not listed must stay untouched, so a row also guards against renaming too much.
void TestBulkChange::rename_data()
{
    QTest::addColumn<QString>("oldCat");
    QTest::addColumn<QString>("oldTitle"); // empty: every title
    QTest::addColumn<QString>("newCat");
    QTest::addColumn<QString>("newTitle");
    QTest::addColumn<QStringList>("moved"); // texts of the notes that move

    // All four Work notes are listed, the encrypted one included, because an unlocked cipher lets
    // it be rewritten like the others.
    const QStringList work {
        QStringLiteral("Agenda"), QStringLiteral("Figures"), QStringLiteral("Rota"), QStringLiteral("Secret plan")
    };
    // clang-format off
    QTest::newRow("all titles of a category") << "Work" << "" << "Office" << "" << work;
    QTest::newRow("one title, encrypted note included")
        << "Work" << "Plans" << "Office" << "Schemes" << QStringList { "Agenda", "Secret plan" };
    // Home / Garden already holds Seeds. Figures joins it there, and Seeds, which is not listed as
    // moved, must keep its path and its save counter.
    QTest::newRow("into an existing category and title")
        << "Work" << "Budget" << "Home" << "Garden" << QStringList { "Figures" };
    QTest::newRow("ampersands") << "R&D" << "Lab & Bench" << "Q&A" << "Tools & Dies" << QStringList { "Samples" };
    // With an empty old title every title matches and each note keeps its own: Quotes goes from
    // Bob's to Ann's but stays under "Tom's list".
    QTest::newRow("apostrophes") << "Bob's" << "" << "Ann's" << "" << QStringList { "Quotes" };
    // clang-format on
}

void TestBulkChange::rename()
{
    QFETCH(QString, oldCat);
    QFETCH(QString, oldTitle);
    QFETCH(QString, newCat);
    QFETCH(QString, newTitle);
    QFETCH(QStringList, moved);
    RenameFolder folder;
    // An empty title in the row stands for all titles. The same flag goes to the search and to the
    // change, as the two must agree on whether titles are matched and replaced.
    const bool allTitles = oldTitle.isEmpty();

    const QStringList paths = RenameTargets::paths(folder.fx.index, oldCat, oldTitle, allTitles);
    // The search is checked before the job runs, so a wrong set of targets is told apart from a
    // rename that went wrong.
    QCOMPARE(paths.size(), moved.size());
    const BulkJob::Outcome outcome = folder.run(paths, BulkChanges::rename(newCat, newTitle, allTitles));
    QCOMPARE(outcome.changed.size(), moved.size());
    QVERIFY(outcome.skipped.isEmpty());
    QVERIFY(!outcome.canceled);

    // The loop goes over all saved notes, not just the moved ones, and looks each up afresh by its
    // text, because the paths of moved notes have changed by now.
    for (auto it = folder.saved.cbegin(); it != folder.saved.cend(); ++it) {
        const NoteItem& before = it.value();
        const dObjectPtr entry = folder.entryOf(it.key());
        QVERIFY2(entry, qPrintable(it.key()));
        const std::optional<NoteItem> after = folder.fileNote(entry->Path);
        QVERIFY2(after, qPrintable(it.key()));
        if (!moved.contains(it.key())) {
            QCOMPARE(entry->Path, before.Path);
            // An unchanged counter shows that the note was not even rewritten in place.
            QCOMPARE(after->SaveCtr, before.SaveCtr);
            continue;
        }
        QCOMPARE(entry->cName, newCat);
        QCOMPARE(entry->tName, allTitles ? before.Title : newTitle);
        QCOMPARE(after->Category, newCat);
        QCOMPARE(after->Title, allTitles ? before.Title : newTitle);
        QCOMPARE(after->CreationDateNum, before.CreationDateNum);
        // The counter must rise by exactly one: a rename saves the note once. A second save on the
        // way to the new folder would make it two.
        QCOMPARE(after->SaveCtr, before.SaveCtr + 1);
        QCOMPARE(after->Note, before.Note);
        QCOMPARE(after->Keyword, before.Keyword);
        QCOMPARE(after->Encryption, before.Encryption);
        // An encrypted note stays in the encrypted notes' folder; any other moves.
        QCOMPARE(entry->Path == before.Path, before.Encryption);
        // A note that moved must leave no file behind, or the folder would hold it twice.
        if (entry->Path != before.Path) {
            QVERIFY2(!QFileInfo::exists(folder.fx.native(before.Path)), qPrintable(before.Path));
        }
    }
    // Searching again for the old names must find nothing, which works because no row renames to
    // the names it started from.
    QCOMPARE(RenameTargets::paths(folder.fx.index, oldCat, oldTitle, allTitles).size(), 0);
    const QStringList problems = folder.disagreements();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestBulkChange::noMatchMessage_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("one title")
        << "Nothing" << "There are no existing notes with a category of Work and a title of Nothing.";
    // An empty title is put into the sentence as it is, which leaves "a title of ." at the end.
    QTest::newRow("all titles") << "" << "There are no existing notes with a category of Work and a title of .";
    // clang-format on
}

void TestBulkChange::noMatchMessage()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    RenameFolder folder;
    // The category exists here and only the title does not match. The next check is the other way
    // round: titles are ignored, but no note has the category.
    QVERIFY(RenameTargets::paths(folder.fx.index, QStringLiteral("Work"), QStringLiteral("Nothing"), false).isEmpty());
    QVERIFY(RenameTargets::paths(folder.fx.index, QStringLiteral("Nobody"), QString(), true).isEmpty());
    QCOMPARE(RenameTargets::noMatchMessage(QStringLiteral("Work"), title), expected);
}

void TestBulkChange::cancelAfterThree()
{
    RenameFolder folder;
    // Items 4 to 10 are saved before 1 to 3, so the order of saving differs from the order of the
    // numbers. The checks below rely only on the order in which the search returned the paths.
    for (int i = 4; i <= 10; ++i) {
        folder.add(QStringLiteral("Batch"), QStringLiteral("Run"), QStringLiteral("Item %1").arg(i));
    }
    for (int i = 1; i <= 3; ++i) {
        folder.add(QStringLiteral("Batch"), QStringLiteral("Run"), QStringLiteral("Item %1").arg(i));
    }
    const QStringList paths = RenameTargets::paths(folder.fx.index, QStringLiteral("Batch"), QString(), true);
    QCOMPARE(paths.size(), 10);
    // Cancel is pressed while the third note is being changed.
    const BulkJob::Outcome outcome = folder.run(paths, BulkChanges::rename(QStringLiteral("Done"), QString(), true), 3);
    QVERIFY(outcome.canceled);
    // The outcome lists the paths the job was given, not the new ones, so the first three of the
    // ten can be compared directly.
    QCOMPARE(outcome.changed, paths.mid(0, 3));
    QCOMPARE(RenameTargets::paths(folder.fx.index, QStringLiteral("Done"), QString(), true).size(), 3);
    // The seven notes after the cancel must still be found under Batch, with the same paths in the
    // same order.
    QCOMPARE(RenameTargets::paths(folder.fx.index, QStringLiteral("Batch"), QString(), true), paths.mid(3));
    const QStringList problems = folder.disagreements();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestBulkChange::skippedNotes_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing file") << "missing" << BulkNoteChange::missingReason();
    QTest::newRow("empty file") << "empty" << BulkNoteChange::emptyReason();
    QTest::newRow("damaged file") << "damaged" << BulkNoteChange::unreadableReason();
    QTest::newRow("open in a note window") << "window" << BulkNoteChange::openInWindowReason();
    // The expected reason is only the beginning of the message: skippedNotes() compares with
    // startsWith(), so the save error may add details after these words.
    QTest::newRow("read-only folder") << "read-only" << QStringLiteral("it could not be saved");
    QTest::newRow("failing save") << "faulty" << QStringLiteral("it could not be saved");
    QTest::newRow("encrypted while locked") << "locked" << BulkNoteChange::lockedReason();
}

// One Work note cannot be changed: it is named with its reason, its file and
// its in-memory entry stay as they were, and the other notes change.
void TestBulkChange::skippedNotes()
{
    QFETCH(QString, trouble);
    QFETCH(QString, why);
    RenameFolder folder;
    // A locked cipher stands in the way of encrypted notes only, so that case watches Secret plan.
    // The others use Rota, which is plain.
    const QString text = trouble == QLatin1String("locked") ? QStringLiteral("Secret plan") : QStringLiteral("Rota");
    const NoteItem troubled = folder.saved.value(text);
    const QString file = folder.fx.native(troubled.Path);
    // The folder the note would move into.
    const QString noteFolder = folder.fx.docs + QStringLiteral("/Office/Staff");
    if (trouble == QLatin1String("missing")) {
        QVERIFY(QFile::remove(file));
    } else if (trouble == QLatin1String("empty") || trouble == QLatin1String("damaged")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The damaged case writes a beginning without its closing tags. The empty case writes
        // nothing, and opening with Truncate has already cut the file to zero bytes.
        f.write(trouble == QLatin1String("damaged") ? QByteArray("<Quillmo><Note>") : QByteArray());
    } else if (trouble == QLatin1String("window")) {
        folder.openInWindow.insert(troubled.Path);
    } else if (trouble == QLatin1String("read-only")) {
        // The folder has to exist before its permissions can be taken away. Left to the job, it
        // would be created writable in the middle of the save.
        QVERIFY(QDir().mkpath(noteFolder));
        QVERIFY(QFile::setPermissions(noteFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (trouble == QLatin1String("locked")) {
        // The lock comes only now because the constructor has to save the encrypted note with an
        // unlocked cipher.
        folder.fx.cipher.lock();
    }
    // Read after the trouble is set up, so the job is held to leaving the file as it found it:
    // still damaged, still empty or still missing.
    const QByteArray bytesBefore = folder.fx.read(file);
    const dObjectPtr entryBefore = folder.entryOf(text);
    const QString entryLineBefore
        = entryBefore ? entryBefore->Path + entryBefore->cName + entryBefore->tName : QString();

    // The paths come from the index, not from the disk, so a note whose file was just removed is
    // still among them and gets its turn in the job.
    const QStringList paths = RenameTargets::paths(folder.fx.index, QStringLiteral("Work"), QString(), true);
    BulkJob::Outcome outcome;
    {
        // root writes into a read-only folder all the same: the seam refuses
        // what the folder's mode would.
        FaultyFileOps ops(folder.fx.files);
        // Operations picked by failIf fail with this error number, the one a system reports when
        // permission is denied.
        ops.failErrno = EACCES;
        if (trouble == QLatin1String("faulty")) {
            // Only a rename into Rota's new folder fails here, so the save gets as far as that
            // step before it has to give up. The closing slash keeps a sibling folder whose name
            // merely starts the same from matching.
            ops.failIf = [noteFolder](FaultyFileOps::Op op, const QString& path) {
                return op == FaultyFileOps::Op::Rename && path.startsWith(noteFolder + QLatin1Char('/'));
            };
        } else if (trouble == QLatin1String("read-only")) {
            // Any operation inside the folder fails, as write permission is missing. Making
            // folders is let through, because the folder is already there.
            ops.failIf = [noteFolder](FaultyFileOps::Op op, const QString& path) {
                return op != FaultyFileOps::Op::MakeFolder && path.startsWith(noteFolder + QLatin1Char('/'));
            };
        }
        outcome = folder.run(paths, BulkChanges::rename(QStringLiteral("Office"), QString(), true));
    }
    // Write permission returns before the first check can leave the function, since files in a
    // folder without it cannot be removed by an ordinary user at cleanup.
    if (QFileInfo::exists(noteFolder)) {
        QFile::setPermissions(noteFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QCOMPARE(outcome.skipped.size(), 1);
    QCOMPARE(outcome.skipped.first().path, troubled.Path);
    QVERIFY2(outcome.skipped.first().why.startsWith(why), qPrintable(outcome.skipped.first().why));
    // One bad note must not stop the job: every path but the skipped one counts as changed.
    QCOMPARE(outcome.changed.size(), paths.size() - 1);
    QVERIFY(BulkJob::skippedDetails(outcome).contains(troubled.Path));
    QCOMPARE(BulkJob::skippedMessage(outcome), QStringLiteral("One note could not be changed and was left as it was."));

    QCOMPARE(folder.fx.read(file), bytesBefore);
    // The locked case is exempt because its entry is looked up by display text, and the cipher is
    // still locked at this point.
    if (trouble != QLatin1String("locked")) {
        const dObjectPtr entryAfter = folder.entryOf(text);
        QVERIFY(entryAfter);
        QCOMPARE(entryAfter->Path + entryAfter->cName + entryAfter->tName, entryLineBefore);
    }
    // In the locked case Rota is one of the notes that must change, while in the others it is the
    // troubled one and is passed over here.
    for (const QString& other : { QStringLiteral("Agenda"), QStringLiteral("Figures"), QStringLiteral("Rota") }) {
        if (other != text) {
            QCOMPARE(folder.entryOf(other)->cName, QStringLiteral("Office"));
        }
    }
    // A file broken or removed behind the index's back is a disagreement of its own.
    if (trouble == QLatin1String("window") || trouble == QLatin1String("read-only")
        || trouble == QLatin1String("faulty")) {
        // The locked case is left out too, as the rebuild is handed a cipher that is still locked.
        const QStringList problems = folder.disagreements();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
}

void TestBulkChange::status_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("expected"); // -1: each keeps its own
    QTest::newRow("Closed") << "Closed" << 1;
    QTest::newRow("open, any case") << "oPEN" << 0;
    QTest::newRow("Other") << "Other" << 2;
    // A word that is not a known status leaves the status alone, yet the note still counts as
    // changed and still loses its flag.
    QTest::newRow("unknown word") << "Later" << -1;
}

// Every note whose status is set comes out unflagged, the encrypted one too,
// and keeps its text.
void TestBulkChange::status()
{
    QFETCH(QString, word);
    QFETCH(int, expected);
    RenameFolder folder;
    QStringList paths;
    QHash<QString, int> statusBefore;
    for (const QString& text : { QStringLiteral("Agenda"), QStringLiteral("Secret plan"), QStringLiteral("Seeds") }) {
        paths.append(folder.saved.value(text).Path);
    }
    // Flag them first, and close one, through the same runner.
    QCOMPARE(folder.run(paths, BulkChanges::setFlag(true)).changed.size(), 3);
    // Seeds, the third path, is closed so that the row with an unknown word has a status other
    // than Agenda's to keep: Seeds must stay at 1.
    QCOMPARE(folder.run(paths.mid(2), BulkChanges::setStatus(QStringLiteral("Closed"))).changed.size(), 1);
    // Agenda and Secret plan are flagged already, and setting the flag again still counts both as
    // changed. Seeds is left out, so it goes into the tested job without a flag.
    QCOMPARE(folder.run(paths.mid(0, 2), BulkChanges::setFlag(true)).changed.size(), 2);
    for (const QString& text : { QStringLiteral("Agenda"), QStringLiteral("Secret plan"), QStringLiteral("Seeds") }) {
        statusBefore.insert(text, folder.entryOf(text)->Status);
    }
    // The paths are taken from the index again instead of from the first snapshots, so the job is
    // given the places where the notes stand after three rounds of saving.
    QStringList now;
    for (const QString& text : { QStringLiteral("Agenda"), QStringLiteral("Secret plan"), QStringLiteral("Seeds") }) {
        now.append(folder.entryOf(text)->Path);
    }

    const BulkJob::Outcome outcome = folder.run(now, BulkChanges::setStatus(word));
    QCOMPARE(outcome.changed.size(), 3);
    for (const QString& text : { QStringLiteral("Agenda"), QStringLiteral("Secret plan"), QStringLiteral("Seeds") }) {
        const dObjectPtr entry = folder.entryOf(text);
        QVERIFY2(entry, qPrintable(text));
        // A negative expectation means comparing with the status recorded just before the job, not
        // with the status of the first save.
        QCOMPARE(entry->Status, expected < 0 ? statusBefore.value(text) : expected);
        QVERIFY2(!entry->Flag, qPrintable(text));
        const std::optional<NoteItem> file = folder.fileNote(entry->Path);
        QVERIFY(file);
        QCOMPARE(file->Note, text);
        QVERIFY(!file->Flag);
        QCOMPARE(file->CreationDateNum, folder.saved.value(text).CreationDateNum);
    }
    const QStringList problems = folder.disagreements();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// Rows flagged "1", "0", "1" come out "0", "1", "0".
void TestBulkChange::flagsInvert()
{
    RenameFolder folder;
    const QStringList texts { QStringLiteral("Agenda"), QStringLiteral("Figures"), QStringLiteral("Secret plan") };
    QStringList first;
    // Agenda and Secret plan are flagged and Figures is not, which gives the mixed start that
    // inverting needs.
    first << folder.saved.value(texts.at(0)).Path << folder.saved.value(texts.at(2)).Path;
    QCOMPARE(folder.run(first, BulkChanges::setFlag(true)).changed.size(), 2);

    // The target flags are fixed before the job starts and looked up by path. Each is the opposite
    // of the entry's present flag, so the result does not depend on when a step reads the index.
    QHash<QString, bool> wanted;
    QStringList paths;
    for (const QString& text : texts) {
        const dObjectPtr entry = folder.entryOf(text);
        wanted.insert(entry->Path, !entry->Flag);
        paths.append(entry->Path);
    }
    // run() applies one change to all paths, so the job is built by hand here: its step picks a
    // change for each path.
    BulkJob job(paths, [&folder, wanted](const QString& path) {
        return folder.step(path, BulkChanges::setFlag(wanted.value(path)));
    });
    QSignalSpy finished(&job, &BulkJob::finished);
    job.start();
    QVERIFY(finished.wait(60000));
    QCOMPARE(job.outcome().changed.size(), 3);
    QCOMPARE(folder.entryOf(texts.at(0))->Flag, false);
    QCOMPARE(folder.entryOf(texts.at(1))->Flag, true);
    QCOMPARE(folder.entryOf(texts.at(2))->Flag, false);
    // The note file is checked as well as the entry, as the flag has to reach the disk.
    QCOMPARE(folder.fileNote(folder.entryOf(texts.at(1))->Path)->Flag, true);
    const QStringList problems = folder.disagreements();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// The jobs need an event loop but no windows, and the guiless main provides just that. Member
// functions may follow below, as this macro and the moc include need only the class declaration.
QTEST_GUILESS_MAIN(TestBulkChange)
#include "tst_bulkchange.moc"

void TestBulkChange::toDoChanges_data()
{
    QTest::addColumn<QString>("command"); // a priority word, or "due:" and a key ("" for none)
    // A key of 9999-01-01 and an empty key both mean no due date: in the first data row one finds
    // b and the other finds c, neither of which has a date.
    QTest::addColumn<QStringList>("rows"); // text|dueKey
    QTest::addColumn<QStringList>("after"); // text|due|priority of each to-do

    // clang-format off
    QTest::newRow("High on three of one note")
        << "High" << QStringList { "a|2008-03-07", "b|9999-01-01", "c|" }
        << QStringList { "a|3/7/2008|High", "b||High", "c||High", "a||", "B||Low" };
    // The stored word is the standard "None", neither the typed "nONE" nor a blank. Only the
    // capital B changes, the small b does not.
    QTest::newRow("priority word in any case, None kept as a word")
        << "nONE" << QStringList { "B|" }
        << QStringList { "a|3/7/2008|-", "b||", "c||", "a||", "B||None" };
    // Two to-dos are called a. The row has no due date, so the first one, due 3/7/2008, is passed
    // over and the fourth gets the priority.
    QTest::newRow("same text and due: the first in stored order")
        << "Medium" << QStringList { "a|" }
        << QStringList { "a|3/7/2008|-", "b||", "c||", "a||Medium", "B||Low" };
    // No to-do is called A without a date, and 2008-03-08 is one day off the 3/7/2008 of the first
    // a, so nothing changes.
    QTest::newRow("text is case significant, due must match")
        << "Low" << QStringList { "A|", "a|2008-03-08" }
        << QStringList { "a|3/7/2008|-", "b||", "c||", "a||", "B||Low" };
    QTest::newRow("unknown word changes nothing")
        << "Urgent" << QStringList { "b|" }
        << QStringList { "a|3/7/2008|-", "b||", "c||", "a||", "B||Low" };
    // The date is stored as month, day and year without leading zeros: 2008-03-07 becomes
    // 3/7/2008. The first a already has that day and comes out the same.
    QTest::newRow("due date on two")
        << "due:2008-03-07" << QStringList { "b|", "a|2008-03-07" }
        << QStringList { "a|3/7/2008|-", "b|3/7/2008|", "c||", "a||", "B||Low" };
    QTest::newRow("no due date clears")
        << "due:9999-01-01" << QStringList { "a|2008-03-07" }
        << QStringList { "a||-", "b||", "c||", "a||", "B||Low" };
    // Rows are looked up one after another in the record as changed so far. The first "a|" moves
    // the fourth to-do to 12/25/2009, and the second then finds no undated a.
    QTest::newRow("due once moved is not found again")
        << "due:2009-12-25" << QStringList { "a|", "a|" }
        << QStringList { "a|3/7/2008|-", "b||", "c||", "a|12/25/2009|", "B||Low" };
    // clang-format on
}

// The to-dos a list's rows name are found by text and due day and changed
// in the record; the others stay.
void TestBulkChange::toDoChanges()
{
    QFETCH(QString, command);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, after);
    NoteItem note;
    const auto add = [&note](const char* text, const char* due, const char* priority) {
        ToDoObject toDo;
        toDo.todoText = QString::fromLatin1(text);
        toDo.dueDate = QString::fromLatin1(due);
        toDo.priority = QString::fromLatin1(priority);
        note.ToDos.append(toDo);
    };
    // The order of these five matters, as the expected lists follow it position by position. The
    // pairs a / a and b / B are there to test equal texts and case.
    add("a", "3/7/2008", "-");
    add("b", "", "");
    add("c", "", "");
    add("a", "", "");
    add("B", "", "Low");
    QList<BulkChanges::ToDoRow> taken;
    // Each row splits at the bar into text and due key: "c|" gives the text c and an empty key.
    for (const QString& row : std::as_const(rows)) {
        taken.append({ row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1, 1) });
    }
    // Dropping the four characters of "due:" leaves the day key, so "due:2008-03-07" passes on
    // 2008-03-07. Any other command is taken as a priority word.
    const BulkNoteChange::Change change = command.startsWith(QLatin1String("due:"))
        ? BulkChanges::setToDoDue(taken, ToDoDropTarget::dateOfKey(command.mid(4)))
        : BulkChanges::setToDoPriority(taken, command);
    change(note);
    QStringList now;
    for (const ToDoObject& toDo : std::as_const(note.ToDos)) {
        now.append(QStringList { toDo.todoText, toDo.dueDate, toDo.priority }.join(QLatin1Char('|')));
    }
    QCOMPARE(now, after);
}
