/*
 * Exercises exports of stored notes to RTF files or a single table file, and writeNewFile, which
 * creates a file without replacing one. store writes a note under the documents folder and returns
 * its stored path, request wraps such paths in settings, and ExportRun::run reports counts of
 * written, locked and unreadable notes. Before each test row, init makes new folders and unlocks
 * the shared cipher, which some tests lock. FaultyFileOps and the progress callback let a test
 * fail a file operation, take a name, lock or cancel at a chosen moment.
 */
#include "core/attachments/AttachmentReference.h"
#include "core/files/FileOps.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/output/ExportRun.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/storage/NewFile.h"
#include "core/ui/CancelToken.h"
#include "support/FaultyFileOps.h"
#include "support/Rfc4180Reader.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

using Op = FaultyFileOps::Op;

const QString kPassword = QStringLiteral("correct horse battery");

// Title, display name and the stem of the file name are all the same, so an RTF export of "Plans"
// in "Work" is called "Work-Plans-Plans.rtf". The text repeats the title, which lets a test search
// the output for either.
NoteItem noteNamed(const QString& category, const QString& title)
{
    NoteItem note;
    note.Category = category;
    note.Title = title;
    note.DisplayName = title;
    note.FileName = title + QStringLiteral(".Quillmo");
    note.Note = QStringLiteral("Text of ") + title;
    note.CreationDateNum = QStringLiteral("2024-05-01 10:00:00");
    note.ModDateNum = QStringLiteral("2024-05-02 11:30:00");
    note.Version = 200;
    note.SearchString = QStringLiteral("[5]words ") + title;
    return note;
}

// Hidden files are listed too, so that a leftover working file with a leading dot would break the
// exact comparisons made with this list. Entries come sorted by name.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Lets the enum travel through QVariant as a column of test data; it has to stand at global scope,
// before the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(ExportRun::Kind)

class TestExportRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void newFileNeverReplaces();
    void newFileFailureLeavesNothing_data();
    void newFileFailureLeavesNothing();
    void rtfSeriesMovesOnWhenANameIsTakenMeanwhile();
    void tablesKeepEncryptedNotesSealed_data();
    void tablesKeepEncryptedNotesSealed();
    void linksAndEmptyPrioritiesReadAsShown_data();
    void linksAndEmptyPrioritiesReadAsShown();
    void lockedNotesAreLeftOut();
    void lockDuringTheRunChangesNothingOfATable();
    void unreadableNotesAreCounted();
    void cancelLeavesThePreviousFile();
    void refusedFolderNamesTheFile();

private:
    // Writes the note under the documents folder; its stored path. sealed:
    // the record as the file holds it.
    QString store(NoteItem note, bool encrypt = false, NoteItem* sealed = nullptr);
    // The target is a folder for RTF and the output file itself for the table kinds.
    ExportRun::Request request(ExportRun::Kind kind, const QStringList& paths, const QString& target) const;

    QTemporaryDir m_dir;
    QString m_docs;
    QString m_out;
    NoteCipher m_cipher;
    // Passes operations through without injected faults; tests that need a failure or an
    // interruption make a FaultyFileOps of their own.
    FileOps m_ops;
    // Counts the calls of init, not the notes stored; it numbers the folders and some file names.
    int m_stored = 0;
};

void TestExportRun::initTestCase()
{
    // The salt path is set once for the whole run, so the later unlocks in init use the same salt
    // file.
    m_cipher.setNewSaltLimits({ 1, 8 });
    m_cipher.setSaltFilePath(m_dir.filePath(QStringLiteral("salt")));
}

// Qt Test calls this before each data row as well as before each plain test. The first call gives
// docs1 and out1, the next docs2 and out2, so the files of one row cannot reach the next within
// the shared temporary folder.
void TestExportRun::init()
{
    ++m_stored;
    m_docs = m_dir.filePath(QStringLiteral("docs%1").arg(m_stored));
    m_out = m_dir.filePath(QStringLiteral("out%1").arg(m_stored));
    QDir().mkpath(m_docs);
    QDir().mkpath(m_out);
    SecurityError error;
    // Needed even though one cipher serves all tests, because a test before this one may have left
    // it locked.
    QVERIFY2(m_cipher.unlock(kPassword, &error), qPrintable(error.message));
}

// Works on its own copy of the note, so the caller's record stays plain. A note "Plan" in "Work"
// gets the stored path ":Work:Plan.Quillmo" and the file Work/Plan.Quillmo under the documents
// folder. With encrypt set, the cipher must be unlocked, which is why the tests lock it after
// storing.
QString TestExportRun::store(NoteItem note, bool encrypt, NoteItem* sealed)
{
    const QString stored = QStringLiteral(":%1:%2").arg(note.Category, note.FileName);
    const QString file = m_docs + QLatin1Char('/') + note.Category + QLatin1Char('/') + note.FileName;
    note.Path = stored;
    if (encrypt) {
        note.Encryption = true;
        SecurityError error;
        if (!EncryptedFields::EncodeEncryptedFields(note, m_cipher, &error)) {
            // QVERIFY leaves the function with a bare return, which one returning a QString cannot
            // do, so a failure here ends the program.
            qFatal("cannot seal %s", qPrintable(error.message));
        }
    }
    TestFiles::write(file, NoteFileWriter::document(note, {}));
    if (sealed) {
        *sealed = note;
    }
    return stored;
}

ExportRun::Request TestExportRun::request(ExportRun::Kind kind, const QStringList& paths, const QString& target) const
{
    ExportRun::Request r;
    r.kind = kind;
    r.paths = paths;
    // These two fields give the "Title" and "Note" columns in the table tests; a test needing
    // others appends to or replaces the list.
    r.fields = { QStringLiteral("Title"), QStringLiteral("Note") };
    r.docsPath = m_docs;
    r.target = target;
    // An RTF run writes one file for each note and so picks the names within the folder itself.
    r.intoFolder = kind == ExportRun::Kind::Rtf;
    r.report.font = QStringLiteral("Sans");
    // The C locale keeps the output independent of the machine's regional settings.
    r.report.locale = QLocale::c();
    // One note at a time, so that a test can act between two notes.
    r.batch = 1;
    return r;
}

void TestExportRun::newFileNeverReplaces()
{
    const QString target = QDir(m_out).filePath(QStringLiteral("X.rtf"));
    TestFiles::write(target, "old");
    QString error;
    // A taken name has its own outcome, apart from Failed, so that a caller can try another name.
    QCOMPARE(writeNewFile(m_ops, target, "new", &error), NewFileOutcome::NameTaken);
    QCOMPARE(TestFiles::contents(target), QByteArray("old"));
    // The exact listing also shows that no working file stayed behind after the refusal.
    QCOMPARE(filesIn(m_out), QStringList { QStringLiteral("X.rtf") });
    const QString fresh = QDir(m_out).filePath(QStringLiteral("Y.rtf"));
    QCOMPARE(writeNewFile(m_ops, fresh, "new", &error), NewFileOutcome::Written);
    QCOMPARE(TestFiles::contents(fresh), QByteArray("new"));
}

void TestExportRun::newFileFailureLeavesNothing_data()
{
    // The operation is passed as an int, which Qt Test can store without a metatype declaration
    // for Op.
    QTest::addColumn<int>("step");
    QTest::newRow("create") << int(Op::CreateNew);
    QTest::newRow("write") << int(Op::WriteAll);
    QTest::newRow("sync") << int(Op::Sync);
    // The new file receives its final name through a rename that refuses to replace, so this is
    // the last step that can fail.
    QTest::newRow("publish") << int(Op::RenameNoReplace);
}

void TestExportRun::newFileFailureLeavesNothing()
{
    QFETCH(int, step);
    FaultyFileOps faulty;
    faulty.failErrno = ENOSPC;
    // Fails the operation chosen by the row and lets the others through; step is captured by
    // value.
    faulty.failIf = [step](Op op, const QString&) { return int(op) == step; };
    const QString target = QDir(m_out).filePath(QStringLiteral("X.rtf"));
    QString error;
    QCOMPARE(writeNewFile(faulty, target, "new", &error), NewFileOutcome::Failed);
    // The message must name the requested target, in the platform's notation, and not some working
    // file.
    QVERIFY2(error.contains(QDir::toNativeSeparators(target)), qPrintable(error));
    // Whichever step failed, neither the target nor a partly written file may remain.
    QCOMPARE(filesIn(m_out), QStringList());
}

void TestExportRun::rtfSeriesMovesOnWhenANameIsTakenMeanwhile()
{
    const QString first = store(noteNamed(QStringLiteral("Work"), QStringLiteral("Plans")));
    // Takes the plain name in advance, so the series has to start with the suffix " 1".
    TestFiles::write(QDir(m_out).filePath(QStringLiteral("Work-Plans-Plans.rtf")), "old");
    FaultyFileOps ops;
    bool taken = false;
    // Another program takes "Work-Plans-Plans 1.rtf" just before it is published.
    ops.beforeStep = [&](Op op, const QString& path) {
        // The flag limits this to the first publish; otherwise the name would be taken again at
        // each attempt and the run could not settle on one.
        if (op == Op::RenameNoReplace && !taken) {
            taken = true;
            TestFiles::write(path, "theirs");
        }
    };
    CancelToken token;
    const ExportRun::Outcome outcome
        = ExportRun::run(request(ExportRun::Kind::Rtf, { first, first }, m_out), ops, m_cipher, token, {});
    QVERIFY(outcome.error.isEmpty());
    QCOMPARE(outcome.written, 2);
    // The first export loses " 1" to the other program and moves on to " 2", the second gets " 3".
    // With "old" and "theirs" that makes four files from two written notes. A space sorts before a
    // dot, so the name without a number comes last.
    QCOMPARE(filesIn(m_out),
             QStringList({ QStringLiteral("Work-Plans-Plans 1.rtf"),
                           QStringLiteral("Work-Plans-Plans 2.rtf"),
                           QStringLiteral("Work-Plans-Plans 3.rtf"),
                           QStringLiteral("Work-Plans-Plans.rtf") }));
    QCOMPARE(TestFiles::contents(QDir(m_out).filePath(QStringLiteral("Work-Plans-Plans.rtf"))), QByteArray("old"));
    QCOMPARE(TestFiles::contents(QDir(m_out).filePath(QStringLiteral("Work-Plans-Plans 1.rtf"))), QByteArray("theirs"));
    QVERIFY(TestFiles::contents(QDir(m_out).filePath(QStringLiteral("Work-Plans-Plans 2.rtf"))).startsWith("{\\rtf1"));
}

void TestExportRun::tablesKeepEncryptedNotesSealed_data()
{
    QTest::addColumn<ExportRun::Kind>("kind");
    QTest::addColumn<bool>("locked");
    QTest::newRow("comma-separated, unlocked") << ExportRun::Kind::Csv << false;
    QTest::newRow("comma-separated, locked") << ExportRun::Kind::Csv << true;
    QTest::newRow("tab-delimited, unlocked") << ExportRun::Kind::Tab << false;
    QTest::newRow("tab-delimited, locked") << ExportRun::Kind::Tab << true;
}

// A table writes an encrypted note's protected fields as its file holds them,
// encrypted, whether or not the notes are unlocked; its "Encrypted" cell says
// so. A plain note beside it goes out as it is.
void TestExportRun::tablesKeepEncryptedNotesSealed()
{
    QFETCH(ExportRun::Kind, kind);
    QFETCH(bool, locked);
    const QString plain = store(noteNamed(QStringLiteral("Work"), QStringLiteral("Plan")));
    NoteItem sealed;
    const QString secret = store(noteNamed(QStringLiteral("Home"), QStringLiteral("Secret")), true, &sealed);
    // Checks the setup: were these values not sealed, the comparison of the records below would
    // prove nothing about encryption.
    QVERIFY(sealed.Title.startsWith(QStringLiteral("QM1.")) && sealed.Note.startsWith(QStringLiteral("QM1.")));
    if (locked) {
        // Locking comes after store, which needs the key to seal the note.
        m_cipher.lock();
    }
    const QString target = QDir(m_out).filePath(QStringLiteral("Quillmar Export.txt"));
    ExportRun::Request r = request(kind, { plain, secret }, target);
    // The field is requested as "Encryption Status", but its column is headed "Encrypted".
    r.fields.append(QStringLiteral("Encryption Status"));
    CancelToken token;
    const ExportRun::Outcome outcome = ExportRun::run(r, m_ops, m_cipher, token, {});
    QCOMPARE(outcome.written, 2);
    // Even with the cipher locked the note is not counted as locked, since a table takes the
    // sealed values straight from the record and needs no key.
    QCOMPARE(outcome.locked, 0);
    const QByteArray bytes = TestFiles::contents(target);
    // Searches the raw bytes, so that plain text would be found anywhere in the file and not just
    // in the parsed cells.
    QVERIFY(!bytes.contains("Secret") && !bytes.contains("Text of Secret"));
    QList<QStringList> records;
    // The first argument selects tabs instead of commas. It follows the kind, since both kinds
    // write to a .txt name here.
    QVERIFY(Rfc4180Reader::readTable(kind == ExportRun::Kind::Tab, bytes, &records));
    QCOMPARE(records,
             (QList<QStringList> { { "Title", "Note", "Encrypted" },
                                   { "Plan", "Text of Plan", "False" },
                                   { sealed.Title, sealed.Note, "True" } }));
}

void TestExportRun::linksAndEmptyPrioritiesReadAsShown_data()
{
    QTest::addColumn<ExportRun::Kind>("kind");
    QTest::newRow("comma-separated") << ExportRun::Kind::Csv;
    QTest::newRow("tab-delimited") << ExportRun::Kind::Tab;
}

// A linked file is written by its name, as the note's attachment list shows
// it, not as its stored reference; a to-do without a priority has an empty
// priority cell, not the reader's "0".
void TestExportRun::linksAndEmptyPrioritiesReadAsShown()
{
    QFETCH(ExportRun::Kind, kind);
    // Both rows share one temporary folder, so the number keeps the names of one row from meeting
    // those of the other.
    const QString home = m_dir.filePath(QStringLiteral("home%1").arg(m_stored));
    const QString linked = m_dir.filePath(QStringLiteral("elsewhere/Quote %1.pdf").arg(m_stored));
    TestFiles::write(linked, "pdf");
    NoteItem note = noteNamed(QStringLiteral("Work"), QStringLiteral("Offer"));
    // This file is not created, which makes the link to it a broken one.
    const QString gone = m_dir.filePath(QStringLiteral("elsewhere/Lost %1.pdf").arg(m_stored));
    note.AttachmentPaths = { AttachmentReference::make(home, linked),
                             QStringLiteral(":Work:Offer:Attachments:Plan.txt"),
                             AttachmentReference::make(home, gone) };
    // The three lists run in parallel, one entry per attachment: "1" marks the two links, "0" the
    // attachment given by its stored path.
    note.AttachmentPathKinds = { QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1") };
    note.AttachmentFlags = { QString(), QString(), QString() };
    // The priority is left unset on purpose; its cell must come out empty.
    ToDoObject plain;
    plain.todoText = QStringLiteral("Ring back");
    ToDoObject urgent;
    urgent.todoText = QStringLiteral("Sign");
    urgent.priority = QStringLiteral("High");
    note.ToDos = { plain, urgent };
    const QString path = store(note);
    QVERIFY(!AttachmentReference::displayName(home, note.AttachmentPaths.first()).contains(QLatin1Char('=')));

    ExportRun::Request r = request(kind, { path }, QDir(m_out).filePath(QStringLiteral("Quillmar Export.txt")));
    r.fields = { QStringLiteral("To-Dos"), QStringLiteral("Attachment Paths") };
    r.homePath = home + QLatin1Char('/');
    CancelToken token;
    QCOMPARE(ExportRun::run(r, m_ops, m_cipher, token, {}).written, 1);
    QList<QStringList> records;
    const QByteArray bytes = TestFiles::contents(r.target);
    QVERIFY(Rfc4180Reader::readTable(kind == ExportRun::Kind::Tab, bytes, &records));
    // One row of headings and one for the note.
    QCOMPARE(records.size(), 2);
    const QStringList& cells = records.at(1);
    // A to-do takes three cells in the order status, priority, text, so two to-dos fill cells 0 to
    // 5.
    QCOMPARE(cells.mid(0, 6), (QStringList { "Open", "", "Ring back", "Open", "High", "Sign" }));
    // Attachments start at cell 30 although the two to-dos end at cell 5: the to-do columns are
    // padded to 30 cells, which is ten groups of three. A change of that width shifts this index
    // and the two after it.
    QCOMPARE(cells.at(30), QFileInfo(linked).fileName());
    QCOMPARE(cells.at(31), QStringLiteral(":Work:Offer:Attachments:Plan.txt"));
    // A link whose file is gone says so, and names the file it led to.
    QCOMPARE(cells.at(32), QStringLiteral("Alias File Missing: ") + QFileInfo(gone).fileName());
}

void TestExportRun::lockedNotesAreLeftOut()
{
    const QString plain = store(noteNamed(QStringLiteral("Work"), QStringLiteral("Plan")));
    const QString secret = store(noteNamed(QStringLiteral("Home"), QStringLiteral("Secret")), true);
    // Both notes are already on disk; from here on the sealed one cannot be opened.
    m_cipher.lock();
    CancelToken token;
    // An RTF file shows the note as the user reads it: while locked, not at all.
    const ExportRun::Outcome outcome
        = ExportRun::run(request(ExportRun::Kind::Rtf, { secret, plain }, m_out), m_ops, m_cipher, token, {});
    // The locked note comes first in the request, so this also shows that the run goes on after
    // leaving one out.
    QCOMPARE(outcome.locked, 1);
    QCOMPARE(outcome.written, 1);
    QCOMPARE(filesIn(m_out), QStringList({ QStringLiteral("Work-Plan-Plan.rtf") }));
}

void TestExportRun::lockDuringTheRunChangesNothingOfATable()
{
    NoteItem sealed;
    const QString secret = store(noteNamed(QStringLiteral("Home"), QStringLiteral("Secret")), true, &sealed);
    const QString plain = store(noteNamed(QStringLiteral("Work"), QStringLiteral("Plan")));
    CancelToken token;
    // The user locks the notes while the second note is read: the first was
    // never opened, so nothing plain of it was there to go out.
    const auto lockAtSecond = [this](int note, int) {
        if (note == 2) {
            m_cipher.lock();
        }
    };
    const QString target = QDir(m_out).filePath(QStringLiteral("Quillmar Export.txt"));
    const ExportRun::Outcome outcome = ExportRun::run(
        request(ExportRun::Kind::Tab, { secret, plain }, target), m_ops, m_cipher, token, lockAtSecond);
    QCOMPARE(outcome.locked, 0);
    QCOMPARE(outcome.written, 2);
    // Passing both values to a single arg call replaces the placeholders in one pass, so a percent
    // sign in the first value could not be taken for a placeholder.
    QCOMPARE(TestFiles::contents(target),
             QStringLiteral("Title\tNote\n%1\t%2\nPlan\tText of Plan\n").arg(sealed.Title, sealed.Note).toUtf8());
}

void TestExportRun::unreadableNotesAreCounted()
{
    const QString plain = store(noteNamed(QStringLiteral("Work"), QStringLiteral("Plan")));
    // The markup breaks off inside the title, so the file exists but cannot be parsed.
    TestFiles::write(m_docs + QStringLiteral("/Work/Broken.Quillmo"), "<Quillmar><Quillmo><Title>cut");
    const QString target = QDir(m_out).filePath(QStringLiteral("Quillmar Export.txt"));
    CancelToken token;
    const ExportRun::Outcome outcome = ExportRun::run(
        request(ExportRun::Kind::Tab,
                { QStringLiteral(":Work:Missing.Quillmo"), QStringLiteral(":Work:Broken.Quillmo"), plain },
                target),
        m_ops,
        m_cipher,
        token,
        {});
    // The missing file and the broken one fall under the same count. Neither stops the run, and
    // neither leaves an empty row in the table.
    QCOMPARE(outcome.unreadable, 2);
    QCOMPARE(outcome.written, 1);
    QCOMPARE(TestFiles::contents(target), QByteArray("Title\tNote\nPlan\tText of Plan\n"));
}

void TestExportRun::cancelLeavesThePreviousFile()
{
    const QString plain = store(noteNamed(QStringLiteral("Work"), QStringLiteral("Plan")));
    const QString target = QDir(m_out).filePath(QStringLiteral("Quillmar Export.csv"));
    TestFiles::write(target, "previous");
    CancelToken token;
    const ExportRun::Outcome outcome = ExportRun::run(
        request(ExportRun::Kind::Csv, { plain, plain, plain }, target), m_ops, m_cipher, token, [&](int note, int) {
            // Cancels when the second of three notes is reached, so one note has already been
            // through the run.
            if (note == 2) {
                token.cancel();
            }
        });
    QVERIFY(outcome.canceled);
    // A canceled table counts nothing as written, not even the note already handled, because the
    // target is not replaced by a partial table.
    QCOMPARE(outcome.written, 0);
    QCOMPARE(TestFiles::contents(target), QByteArray("previous"));
    // The listing holds just the earlier file, so the canceled run also cleared away its working
    // file, if it had made one.
    QCOMPARE(filesIn(m_out), QStringList { QStringLiteral("Quillmar Export.csv") });
}

void TestExportRun::refusedFolderNamesTheFile()
{
    const QString plain = store(noteNamed(QStringLiteral("Work"), QStringLiteral("Plan")));
    // A read-only folder refuses new files; as root the permission bits
    // would not, so the refusal is the file operations'.
    FaultyFileOps refusing;
    refusing.failErrno = EACCES;
    // Refuses the creation of files and nothing else, so reading the notes still works and the
    // error comes from writing.
    refusing.failIf = [](Op op, const QString&) { return op == Op::CreateNew; };
    CancelToken token;
    const ExportRun::Outcome outcome
        = ExportRun::run(request(ExportRun::Kind::Rtf, { plain, plain }, m_out), refusing, m_cipher, token, {});
    QCOMPARE(outcome.written, 0);
    // The message names the file that could not be made, not just the folder, and carries the
    // system's own text for the error code.
    QVERIFY2(outcome.error.contains(QStringLiteral("Work-Plan-Plan.rtf")), qPrintable(outcome.error));
    QVERIFY2(outcome.error.contains(qt_error_string(EACCES)), qPrintable(outcome.error));
    QCOMPARE(filesIn(m_out), QStringList());
}

// The class is defined in this source file, so its moc output has to be included here for the
// build to find the slots.
QTEST_GUILESS_MAIN(TestExportRun)
#include "tst_exportrun.moc"
