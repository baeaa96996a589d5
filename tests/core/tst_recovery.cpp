/*
 * Drives the recovery copies of notes and index through real files in a temporary folder. The
 * tests take copies under an operation id, either directly or through a store's writes, moves and
 * deletions, then check which of them outlive the operation. Copies under an id the current run
 * did not begin stand for a run that stopped half-way, and the offer asks about those: Yes puts a
 * copy back or sets it aside, No discards it, Cancel leaves it for the next time. The dialogs are
 * scripted, so an answer has to be set before the offer is checked.
 */
#include "core/files/FileOps.h"
#include "core/storage/NoteStore.h"
#include "core/storage/RecoveryCopies.h"
#include "core/loading/RecoveryOffer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the smallest note file these tests need. The stored path inside it, with colons between
// its parts, is what lets a lone copy be put back where it came from. Neither argument is escaped,
// so both must be free of XML special characters.
QByteArray noteAt(const QString& storedPath, const QByteArray& text)
{
    return "<Quillmar><Quillmo><Path>" + storedPath.toUtf8() + "</Path><Note>" + text
        + "</Note><Version>2.0.0</Version></Quillmo></Quillmar>";
}

using TestFiles::contents;
using TestFiles::write;

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // the files of another.
    void init();
    // Two operations copy the same note at different moments; each must keep its own state of it,
    // and discarding one must not touch the other.
    void copyIsVerifiedAndOwnedByItsOperation();
    void noFileMakesNothing();
    void interruptedOperationIsOffered_data();
    void interruptedOperationIsOffered();
    void cancelKeepsCopies();
    void noDiscardsLeftCopiesOnly();
    void indexCopiesAloneAreNotOffered();
    void restore_data();
    void restore();
    void keptAsideCopyIsAskedAboutOnce_data();
    void keptAsideCopyIsAskedAboutOnce();
    void storeWritesAndRewrites();
    void keptCopySurvivesLaterSaves();
    void storeDeletes();
    void storeMovesANote();
    void failedWriteKeepsOldFile();
    void noCopyNoDeletion();
    void pathsOutsideTheDocumentsFolderAreRefused();
    void storeFoldersAndIndex();

private:
    // One instance serves all the tests; only the folder below is made anew for each.
    FileOps m_files;
    // One level below the temporary folder, so a path that climbs out of the documents folder
    // still lands inside what gets cleaned up.
    QString home() const { return m_dir->filePath(QStringLiteral("Quillmar")); }
    QString docs() const { return QDir(home()).filePath(QStringLiteral("Quillmar Documents")); }
    QString doc(const QString& relative) const { return QDir(docs()).filePath(relative); }
    // Gives bare file names without their folders, depth first and by name within a folder. A
    // folder that does not exist gives an empty list, so an empty result means no files are left,
    // not that the folder is gone.
    QStringList filesBelow(const QString& folder) const;

    // Held by pointer so that init() can replace it; letting go of the old one deletes that folder
    // with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Makes the home folder as well, since it is the parent. If this fails, Qt Test skips the test
    // function.
    QVERIFY(QDir().mkpath(docs()));
}

QStringList TestRecovery::filesBelow(const QString& folder) const
{
    QStringList files;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (info.isDir()) {
            files += filesBelow(info.filePath());
        } else {
            files.append(info.fileName());
        }
    }
    return files;
}

void TestRecovery::copyIsVerifiedAndOwnedByItsOperation()
{
    const QString note = doc(QStringLiteral("A/A.Quillmo"));
    write(note, "first");
    NoteStore store(m_files, docs(), home());
    RecoveryCopies& copies = store.recovery();
    const QString one = copies.beginOperation();
    const QString two = copies.beginOperation();
    // The id is all that tells the operations apart: with equal ids the second copy below would be
    // taken for a repeat of the first.
    QVERIFY(one != two);
    QString copyOne;
    QString copyTwo;
    QVERIFY(copies.SaveRecoveryFile(one, RecoveryCopies::Kind::Note, note, &copyOne, nullptr));
    // The file changes between the two copies, so the bytes show which moment each one holds.
    write(note, "second");
    QVERIFY(copies.SaveRecoveryFile(two, RecoveryCopies::Kind::Note, note, &copyTwo, nullptr));
    // A copy keeps the note's file name, so copies of one note by two operations can only lie in
    // separate folders.
    QCOMPARE(QFileInfo(copyOne).fileName(), QStringLiteral("A.Quillmo"));
    QCOMPARE(contents(copyOne), QByteArray("first"));
    QCOMPARE(contents(copyTwo), QByteArray("second"));

    // Within one operation the first copy is the state to go back to.
    write(note, "third");
    QString again;
    QVERIFY(copies.SaveRecoveryFile(one, RecoveryCopies::Kind::Note, note, &again, nullptr));
    // The repeated call succeeds and hands back the earlier path, with "first" still in it
    // although the note now reads "third".
    QCOMPARE(again, copyOne);
    QCOMPARE(contents(copyOne), QByteArray("first"));

    QVERIFY(copies.discard(one, nullptr));
    QVERIFY(!QFileInfo::exists(copyOne));
    QCOMPARE(contents(copyTwo), QByteArray("second"));
}

void TestRecovery::noFileMakesNothing()
{
    NoteStore store(m_files, docs(), home());
    RecoveryCopies& copies = store.recovery();
    const QString op = copies.beginOperation();
    // An empty source path makes the call return false, for a note and for the index alike.
    QVERIFY(!copies.SaveRecoveryFile(op, RecoveryCopies::Kind::Note, QString(), nullptr, nullptr));
    QVERIFY(!copies.SaveRecoveryFile(op, RecoveryCopies::Kind::Index, QString(), nullptr, nullptr));
    // The folders appear only when there is something to copy, so a refused call leaves no empty
    // ones behind.
    QVERIFY(!QFileInfo::exists(copies.noteFolder()));
    QVERIFY(!QFileInfo::exists(copies.indexFolder()));
    // Discarding an operation that holds no copies counts as success, so a caller need not track
    // whether one was taken.
    QVERIFY(copies.discard(op, nullptr));
}

// The two rows differ in number: one copy asks about "file" and "it", two ask about "files" and
// "them", with one name to a line.
void TestRecovery::interruptedOperationIsOffered_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("question");
    QTest::newRow("one") << QStringList { "A.Quillmo" }
                         << "The following file was found in the recovery folder.  Do you want to recover it?\n"
                            "A.Quillmo";
    QTest::newRow("two") << QStringList { "A.Quillmo", "B.Quillmo" }
                         << "The following files were found in the recovery folder.  Do you want to recover "
                            "them?\nA.Quillmo\nB.Quillmo";
}

void TestRecovery::interruptedOperationIsOffered()
{
    QFETCH(QStringList, names);
    QFETCH(QString, question);
    {
        // A run that stops half-way: copies taken, never discarded.
        RecoveryCopies earlier(m_files, home());
        // The id comes from an object that is gone before the store below exists, so that store
        // has not begun it and takes its copies as left over.
        const QString op = earlier.beginOperation();
        for (const QString& name : names) {
            write(doc(name), noteAt(QStringLiteral(":") + name, "x"));
            QVERIFY(earlier.SaveRecoveryFile(op, RecoveryCopies::Kind::Note, doc(name), nullptr, nullptr));
        }
    }
    NoteStore store(m_files, docs(), home());
    RecoveryCopies& copies = store.recovery();
    RecoveryOffer offer(store);
    ScriptedDialogs dialogs;
    dialogs.answerChoice(Answer::No);
    // The returned list names files put back, so it is empty after No; the copies themselves are
    // discarded.
    QVERIFY(offer.CheckForRecoveredFiles(dialogs).isEmpty());
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].message, question);
    QVERIFY(copies.leftCopies(RecoveryCopies::Kind::Note).isEmpty());
}

void TestRecovery::cancelKeepsCopies()
{
    write(doc(QStringLiteral("A.Quillmo")), "a");
    NoteStore store(m_files, docs(), home());
    RecoveryCopies& copies = store.recovery();
    // The id is made up rather than taken from beginOperation(), so the copy counts as left over
    // even though this same store made it.
    QVERIFY(copies.SaveRecoveryFile(QStringLiteral("20260101-000000-000-left"),
                                    RecoveryCopies::Kind::Note,
                                    doc(QStringLiteral("A.Quillmo")),
                                    nullptr,
                                    nullptr));
    RecoveryOffer offer(store);
    // Cancel decides nothing: the second round must ask again and find the same copy.
    for (int round = 0; round < 2; ++round) {
        ScriptedDialogs dialogs;
        dialogs.answerChoice(Answer::Cancel);
        QVERIFY(offer.CheckForRecoveredFiles(dialogs).isEmpty());
        QCOMPARE(dialogs.asked.size(), 1);
    }
    QCOMPARE(copies.leftCopies(RecoveryCopies::Kind::Note).size(), 1);
}

void TestRecovery::noDiscardsLeftCopiesOnly()
{
    write(doc(QStringLiteral("A.Quillmo")), "a");
    // This index lies in the documents folder, not at the store's own index path; SaveRecoveryFile
    // copies whichever file it is given.
    write(doc(QStringLiteral("Quillmar Index.xml")), "<index/>");
    NoteStore store(m_files, docs(), home());
    RecoveryCopies& copies = store.recovery();
    QVERIFY(copies.SaveRecoveryFile(
        QStringLiteral("old"), RecoveryCopies::Kind::Note, doc(QStringLiteral("A.Quillmo")), nullptr, nullptr));
    // Same operation as the note copy above. The index is not something the user is asked about,
    // but the answer No clears its copy too.
    QVERIFY(copies.SaveRecoveryFile(QStringLiteral("old"),
                                    RecoveryCopies::Kind::Index,
                                    doc(QStringLiteral("Quillmar Index.xml")),
                                    nullptr,
                                    nullptr));
    // An operation of this run, still going on, is neither offered nor discarded.
    const QString running = copies.beginOperation();
    QString runningCopy;
    QVERIFY(copies.SaveRecoveryFile(
        running, RecoveryCopies::Kind::Note, doc(QStringLiteral("A.Quillmo")), &runningCopy, nullptr));
    // A folder of someone else's inside the recovery folder stays too.
    write(QDir(copies.noteFolder()).filePath(QStringLiteral("kept/deeper/x.txt")), "x");

    RecoveryOffer offer(store);
    ScriptedDialogs dialogs;
    dialogs.answerChoice(Answer::No);
    offer.CheckForRecoveredFiles(dialogs);
    QCOMPARE(dialogs.asked.size(), 1);
    // A.Quillmo has been copied twice, under "old" and under the running operation. A count of 1
    // shows that only the left one is named.
    QCOMPARE(dialogs.asked[0].message.count(QStringLiteral("A.Quillmo")), 1);
    QVERIFY(copies.leftCopies(RecoveryCopies::Kind::Index).isEmpty());
    QVERIFY(QFileInfo::exists(runningCopy));
    QVERIFY(QFileInfo::exists(QDir(copies.noteFolder()).filePath(QStringLiteral("kept/deeper/x.txt"))));
}

void TestRecovery::indexCopiesAloneAreNotOffered()
{
    write(doc(QStringLiteral("Quillmar Index.xml")), "<index/>");
    NoteStore store(m_files, docs(), home());
    RecoveryCopies& copies = store.recovery();
    QVERIFY(copies.SaveRecoveryFile(QStringLiteral("old"),
                                    RecoveryCopies::Kind::Index,
                                    doc(QStringLiteral("Quillmar Index.xml")),
                                    nullptr,
                                    nullptr));
    RecoveryOffer offer(store);
    ScriptedDialogs dialogs;
    // No answer is scripted, because no question may come: an index copy is not offered without a
    // note copy beside it.
    QVERIFY(offer.CheckForRecoveredFiles(dialogs).isEmpty());
    QVERIFY(dialogs.asked.isEmpty());
}

// What stands in the note's place decides the outcome: a missing or empty file gives way to the
// copy, one with content does not.
void TestRecovery::restore_data()
{
    QTest::addColumn<QByteArray>("inPlace"); // "<missing>" when there is no file
    QTest::addColumn<bool>("restored");
    QTest::newRow("place missing") << QByteArray("<missing>") << true;
    QTest::newRow("place empty") << QByteArray() << true;
    QTest::newRow("newer file there") << QByteArray("newer") << false;
}

void TestRecovery::restore()
{
    QFETCH(QByteArray, inPlace);
    QFETCH(bool, restored);
    const QString place = doc(QStringLiteral("Work/Plan/Plan.Quillmo"));
    const QByteArray saved = noteAt(QStringLiteral(":Work:Plan:Plan.Quillmo"), "kept text");
    write(place, saved);
    NoteStore store(m_files, docs(), home());
    RecoveryCopies& copies = store.recovery();
    QString copy;
    // The copy has to be taken while the saved note is still in place; the steps after it then set
    // up the row's state.
    QVERIFY(copies.SaveRecoveryFile(QStringLiteral("old"), RecoveryCopies::Kind::Note, place, &copy, nullptr));
    QFile::remove(place);
    // The marker is needed because an empty array is a row of its own: it stands for a file of no
    // bytes, not for an absent one.
    if (inPlace != "<missing>") {
        write(place, inPlace);
    }

    RecoveryOffer offer(store);
    ScriptedDialogs dialogs;
    dialogs.answerChoice(Answer::Yes);
    const QStringList opened = offer.CheckForRecoveredFiles(dialogs);
    if (restored) {
        // The offer returns file system paths rather than the colon form stored in the note.
        QCOMPARE(opened, QStringList { place });
        QCOMPARE(contents(place), saved);
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(dialogs.notices.isEmpty());
    } else {
        QVERIFY(opened.isEmpty());
        QCOMPARE(contents(place), inPlace);
        // Kept out of the recovery folder, where the message says.
        QVERIFY(!QFileInfo::exists(copy));
        // Nothing was kept aside earlier, so the copy gets its plain name;
        // keptAsideCopyIsAskedAboutOnce() covers a name already taken.
        const QString kept = QDir(copies.keptAsideFolder()).filePath(QStringLiteral("Plan.Quillmo"));
        QCOMPARE(contents(kept), saved);
        QCOMPARE(dialogs.notices.size(), 1);
        QVERIFY(dialogs.notices[0].explanation.contains(QStringLiteral("both were kept")));
        QVERIFY2(dialogs.notices[0].explanation.contains(QDir::toNativeSeparators(kept)),
                 qPrintable(dialogs.notices[0].explanation));
    }
}

void TestRecovery::keptAsideCopyIsAskedAboutOnce_data()
{
    QTest::addColumn<QByteArray>("copied"); // the note file copied aside
    QTest::addColumn<QString>("why"); // what the message says of it
    QTest::newRow("newer file in its place")
        << noteAt(QStringLiteral(":Work:Plan:Plan.Quillmo"), "kept text") << QStringLiteral("both were kept");
    // The note holds no stored path, so there is nowhere to put it back, whatever stands at the
    // place it was copied from.
    QTest::newRow("no place named") << QByteArray("<Quillmar><Quillmo><Note>x</Note></Quillmo></Quillmar>")
                                    << QStringLiteral("could not be put back");
}

// A copy that "Yes" cannot put back leaves the recovery folder: the next
// start asks nothing, and the copy is where the message said, beside an
// earlier kept copy of the same name.
void TestRecovery::keptAsideCopyIsAskedAboutOnce()
{
    QFETCH(QByteArray, copied);
    QFETCH(QString, why);
    const QString place = doc(QStringLiteral("Work/Plan/Plan.Quillmo"));
    write(place, copied);
    QString keptBefore;
    QString copy;
    {
        NoteStore store(m_files, docs(), home());
        keptBefore = QDir(store.recovery().keptAsideFolder()).filePath(QStringLiteral("Plan.Quillmo"));
        // Takes the plain name beforehand, so the copy set aside later has to find another one.
        write(keptBefore, "kept at an earlier start");
        QVERIFY(store.recovery().SaveRecoveryFile(
            QStringLiteral("20260101-000000-000-left"), RecoveryCopies::Kind::Note, place, &copy, nullptr));
        // Written after the copy was taken. In the first row this is what blocks the restore; in
        // both rows it must still be there at the end.
        write(place, "newer");
    }
    QString told;
    {
        NoteStore store(m_files, docs(), home());
        RecoveryOffer offer(store);
        ScriptedDialogs dialogs;
        dialogs.answerChoice(Answer::Yes);
        QVERIFY(offer.CheckForRecoveredFiles(dialogs).isEmpty());
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.notices.size(), 1);
        told = dialogs.notices[0].explanation;
        QVERIFY2(told.contains(why), qPrintable(told));
    }
    // "Plan.Quillmo" is already taken in that folder, so a number goes before the ending: "Plan
    // 1.Quillmo".
    const QString kept = QDir(QFileInfo(keptBefore).absolutePath()).filePath(QStringLiteral("Plan 1.Quillmo"));
    // The closing quote and full stop are part of the match, so the message must give this exact
    // path and not merely one that begins like it.
    QVERIFY2(told.contains(QStringLiteral("\"%1\".").arg(QDir::toNativeSeparators(kept))), qPrintable(told));
    QCOMPARE(contents(kept), copied);
    QCOMPARE(contents(keptBefore), QByteArray("kept at an earlier start"));
    QVERIFY(!QFileInfo::exists(copy));
    // The folder that held the copy goes as well, not just the file in it.
    QVERIFY(!QFileInfo::exists(QFileInfo(copy).absolutePath()));

    // The next start: nothing to ask about, and nothing moved.
    NoteStore store(m_files, docs(), home());
    RecoveryOffer offer(store);
    ScriptedDialogs dialogs;
    QVERIFY(offer.CheckForRecoveredFiles(dialogs).isEmpty());
    QVERIFY(dialogs.asked.isEmpty());
    QVERIFY(dialogs.notices.isEmpty());
    QCOMPARE(contents(kept), copied);
    QCOMPARE(contents(place), QByteArray("newer"));
}

void TestRecovery::storeWritesAndRewrites()
{
    NoteStore store(m_files, docs(), home());
    QString error;
    QVERIFY2(store.writeNote(QStringLiteral(":Work:Plan:Plan.Quillmo"), "one", &error), qPrintable(error));
    // The first write makes the folders and the file; this one meets an existing note, the case in
    // which a recovery copy is needed.
    QVERIFY2(store.writeNote(QStringLiteral(":Work:Plan:Plan.Quillmo"), "two", &error), qPrintable(error));
    QCOMPARE(contents(doc(QStringLiteral("Work/Plan/Plan.Quillmo"))), QByteArray("two"));
    // Outside a grouped operation a write clears its own copy once it has succeeded.
    QVERIFY(filesBelow(store.recovery().noteFolder()).isEmpty());
}

void TestRecovery::keptCopySurvivesLaterSaves()
{
    const QString place = doc(QStringLiteral("A/A.Quillmo"));
    write(place, "before the crash");
    NoteStore store(m_files, docs(), home());
    QString kept;
    QVERIFY(store.recovery().SaveRecoveryFile(
        QStringLiteral("left-by-crash"), RecoveryCopies::Kind::Note, place, &kept, nullptr));
    // The write and the deletion each take and discard copies of this same note, but only under
    // their own operation, so the one left by the crash stays.
    QVERIFY(store.writeNote(QStringLiteral(":A:A.Quillmo"), "after", nullptr));
    QVERIFY(store.deleteNote(QStringLiteral(":A:A.Quillmo"), nullptr));
    QCOMPARE(contents(kept), QByteArray("before the crash"));
}

void TestRecovery::storeDeletes()
{
    write(doc(QStringLiteral("A/A.Quillmo")), "a");
    NoteStore store(m_files, docs(), home());
    QVERIFY(store.deleteNote(QStringLiteral(":A:A.Quillmo"), nullptr));
    QVERIFY(!QFileInfo::exists(doc(QStringLiteral("A/A.Quillmo"))));
    QVERIFY(filesBelow(store.recovery().noteFolder()).isEmpty());
    QString error;
    // Deleting a note that is already gone is an error and not a silent success.
    QVERIFY(!store.deleteNote(QStringLiteral(":A:A.Quillmo"), &error));
    QCOMPARE(error, QStringLiteral("File not found."));
}

void TestRecovery::storeMovesANote()
{
    write(doc(QStringLiteral("Old/Old.Quillmo")), "old");
    NoteStore store(m_files, docs(), home());
    // Grouped: the copies stay until the whole operation is over.
    store.beginOperation();
    // Writes the note at its new place and removes the old file, making the new folder on the way.
    QVERIFY(store.replaceNote(QStringLiteral(":Old:Old.Quillmo"), QStringLiteral(":New:New.Quillmo"), "new", nullptr));
    // Only the old file is listed: nothing stood at the new place, so there was nothing there to
    // copy.
    QCOMPARE(filesBelow(store.recovery().noteFolder()), QStringList { "Old.Quillmo" });
    // Ending the group is what discards the copy; until then the old text could still be brought
    // back.
    QVERIFY(store.endOperation(nullptr));
    QVERIFY(!QFileInfo::exists(doc(QStringLiteral("Old/Old.Quillmo"))));
    QCOMPARE(contents(doc(QStringLiteral("New/New.Quillmo"))), QByteArray("new"));
    QVERIFY(filesBelow(store.recovery().noteFolder()).isEmpty());
}

void TestRecovery::failedWriteKeepsOldFile()
{
    write(doc(QStringLiteral("A/A.Quillmo")), "old");
    // The new place's folder cannot be made: a regular file stands in its way.
    write(doc(QStringLiteral("Blocked")), "a file, not a folder");
    NoteStore store(m_files, docs(), home());
    QString error;
    // The new file cannot be written, so the old one must not be removed: a move that fails
    // half-way may not cost the note.
    QVERIFY(!store.replaceNote(QStringLiteral(":A:A.Quillmo"), QStringLiteral(":Blocked:A.Quillmo"), "new", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(contents(doc(QStringLiteral("A/A.Quillmo"))), QByteArray("old"));
    // The old note is intact, so the failed operation leaves no copy for the next start to ask
    // about.
    QVERIFY(filesBelow(store.recovery().noteFolder()).isEmpty());
}

void TestRecovery::noCopyNoDeletion()
{
    write(doc(QStringLiteral("A/A.Quillmo")), "precious");
    NoteStore store(m_files, docs(), home());
    // No recovery copy can be made: the recovery folder's place is a file.
    write(store.recovery().noteFolder(), "in the way");
    QString error;
    // The copy is a precondition: if it cannot be made, the deletion is refused before the note is
    // touched.
    QVERIFY(!store.deleteNote(QStringLiteral(":A:A.Quillmo"), &error));
    QVERIFY(error.contains(QStringLiteral("left unchanged")));
    // Overwriting follows the same rule, since it would destroy the old text just as a deletion
    // does.
    QVERIFY(!store.writeNote(QStringLiteral(":A:A.Quillmo"), "new", &error));
    QCOMPARE(contents(doc(QStringLiteral("A/A.Quillmo"))), QByteArray("precious"));
}

void TestRecovery::pathsOutsideTheDocumentsFolderAreRefused()
{
    NoteStore store(m_files, docs(), home());
    QString error;
    // With colons read as folder separators, this path would climb from the documents folder to
    // the home folder, where the check below looks for the file.
    QVERIFY(!store.writeNote(QStringLiteral(":..:Escaped.Quillmo"), "x", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(home()).filePath(QStringLiteral("Escaped.Quillmo"))));
    // Two colons in a row leave an empty part in the path, which is refused too. Only the result
    // is checked, as the error may still hold the text of the call before.
    QVERIFY(!store.deleteNote(QStringLiteral("::A.Quillmo"), &error));
}

void TestRecovery::storeFoldersAndIndex()
{
    NoteStore store(m_files, docs(), home());
    QString error;
    // Makes all three levels in one call; neither Work nor Plans exists yet.
    QVERIFY2(store.makeFolder(QStringLiteral(":Work:Plans:Attachments"), &error), qPrintable(error));
    QVERIFY(QFileInfo(doc(QStringLiteral("Work/Plans/Attachments"))).isDir());
    QVERIFY(!store.makeFolder(QStringLiteral(":..:Outside"), &error));
    QVERIFY(!QFileInfo::exists(QDir(home()).filePath(QStringLiteral("Outside"))));

    // A folder with nothing but an empty "Attachments" goes, and so does its
    // parent once it is empty; the documents folder stays.
    store.removeEmptiedFolders(QStringLiteral(":Work:Plans"));
    // Attachments, Plans and Work have gone in turn, from the inside out. The climb must stop at
    // the documents folder, even though that is empty now as well.
    QVERIFY(!QFileInfo::exists(doc(QStringLiteral("Work"))));
    QVERIFY(QFileInfo(docs()).isDir());

    // The index belongs beside the documents folder, in the home folder, and not among the notes.
    QCOMPARE(store.indexFilePath(), QDir(home()).filePath(QStringLiteral("Quillmar Index.xml")));
    QVERIFY2(store.writeIndex("<QuillmarIndex/>", &error), qPrintable(error));
    QByteArray bytes;
    QVERIFY(!store.readNote(QStringLiteral(":missing.Quillmo"), &bytes, &error));
    // A path with a single part puts the note directly in the documents folder.
    QVERIFY(store.writeNote(QStringLiteral(":a.Quillmo"), "note", &error));
    QVERIFY(store.readNote(QStringLiteral(":a.Quillmo"), &bytes, &error));
    QCOMPARE(bytes, QByteArray("note"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
