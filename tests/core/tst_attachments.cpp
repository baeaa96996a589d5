/*
 * Checks what becomes of a note's attachments when the note is saved, refiled or fails to save, by
 * running the store and the saver on a throwaway folder tree and then looking at the disk. A test
 * builds attachment rows or a bare record, saves, and compares the returned record with the note
 * file parsed again, the rows left in the window and the notices recorded. Some tests call the
 * store directly to watch a single transfer. Failures are injected by laying a FaultyFileOps over
 * the shared file operations for one block; once it ends the same store works normally again,
 * which the retry checks rely on. init() builds the whole setup anew, so no test leans on what
 * another left behind.
 */
#include "core/storage/TempFolder.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentReference.h"
#include "core/index/IndexObject.h"
#include "core/loading/StartupRecovery.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/storage/NoteStore.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TreeSnapshot.h"
#include "support/NextStart.h"
#include "support/SwitchableFileOps.h"
#include "core/storage/IndexWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace AttachmentColumns;

// The members are declared in the order they depend on each other. The store is given m_files, and
// the saver is given the store, the dialogs and the index, so destruction in reverse order takes
// the saver down before what it uses. Keep that order when adding a member.
class TestAttachments : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
    QString m_docs;
    QString m_outside; // the user's own files
    // Stays the same object through a test while faults are laid over it and lifted again, so a
    // store built on it in init() meets the faults without being rebuilt.
    SwitchableFileOps m_files;
    std::unique_ptr<NoteStore> m_store;
    // Stands in for the user: notices are collected in a list, so a test can count them as well as
    // read them. The counts matter, because a failure has to be told once and not once per layer.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<IndexObject> m_index;
    std::unique_ptr<NoteSaver> m_saver;

    // Turns a stored path into one the file system knows: ":Work:Plan" becomes m_docs +
    // "/Work/Plan". Since the colon separates folders here, a stored name cannot contain one,
    // which is why the tests expect "Q1: plan.pdf" to be stored as "Q1- plan.pdf". The argument is
    // copied first because replace() changes the string in place.
    QString native(const QString& stored) const
    {
        return m_docs + QString(stored).replace(QLatin1Char(':'), QLatin1Char('/'));
    }

    // The name is used as it is, colons included, so the source side can hold names that the notes
    // folder has to change. The file lies beside the notes home and not in it.
    QString userFile(const QString& name, const QByteArray& bytes = "user bytes")
    {
        const QString path = m_outside + QLatin1Char('/') + name;
        TestFiles::write(path, bytes);
        return path;
    }

    // Builds the row of a file that is picked but not yet stored. State "-1" is what makes the
    // saver bring the file in; after a successful save the state is empty and Path names the
    // stored copy. A moveIn of "1" takes the original away, while "" and "0" leave it in place.
    static QStringList newCopy(const QString& path, const QString& moveIn = QString())
    {
        QStringList row(Count);
        row[Name] = QFileInfo(path).fileName();
        row[Path] = path;
        row[State] = QStringLiteral("-1");
        row[Kind] = QStringLiteral("0");
        row[MoveIn] = moveIn;
        return row;
    }

    // Builds the row of an attachment that points elsewhere and brings no file in. Name is a
    // placeholder on purpose: the tests expect the saved name to be worked out from the reference,
    // so "[link alias]" turning up in a record would show that the row's text was taken instead.
    static QStringList link(const QString& reference, const QString& kind = QStringLiteral("1"))
    {
        QStringList row(Count);
        row[Name] = QStringLiteral("[link alias]");
        row[Path] = reference;
        row[State] = QStringLiteral("0");
        row[Kind] = kind;
        return row;
    }

    FakeNoteWindow window(const QString& category, const QString& title)
    {
        return FakeNoteWindow::make(category, title, title);
    }

    // The window is taken by reference because a save writes back to it: the rows, the path and
    // savedCount change, and the tests read them afterwards.
    std::optional<NoteItem> save(FakeNoteWindow& w) { return w.saveNewWith(*m_saver); }

    // Saves the same window again. Pass the record that the previous save returned, as it tells
    // the saver which stored note is being replaced and where its attachments lie now.
    std::optional<NoteItem> update(FakeNoteWindow& w, const NoteItem& current)
    {
        return w.updateWith(*m_saver, current);
    }

    // Saves with no window behind it, so the attachment lists in the record are the sole source.
    // The record's own SaveCtr goes back as the previous one, so an update should start from what
    // the last save returned.
    std::optional<NoteItem> saveRecord(const NoteItem& note, bool updateExisting)
    {
        NoteSaver::Request request;
        request.sourceNote = note;
        request.updateExisting = updateExisting;
        request.previousSaveCtr = note.SaveCtr;
        return m_saver->SaveNote(request);
    }

    // The attachment runs as the note file holds them.
    NoteItem onDisk(const QString& storedPath) const
    {
        // Call this with the path of a note that was just saved: the parsed item is dereferenced
        // without a check, so a path that gives no item has no result to return.
        return *NoteFileParser::parseNoteFile(TestFiles::contents(native(storedPath))).item;
    }

private Q_SLOTS:
    // Qt Test calls this by name before each test function and again before each data row.
    // faultAtEveryStepOfAStore() also calls it by hand to get a fresh tree per round, so
    // everything a test may change has to be replaced here.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_home = m_dir->filePath(QStringLiteral("home"));
        m_docs = m_home + QStringLiteral("/Quillmar Documents");
        m_outside = m_dir->filePath(QStringLiteral("user"));
        QVERIFY(QDir().mkpath(m_docs));
        QVERIFY(QDir().mkpath(m_outside));
        m_store = std::make_unique<NoteStore>(m_files, m_docs, m_home);
        // Gives m_files a way to wait for this store's index writer, which may still be using the
        // current file operations when they are switched. The lambda holds a plain pointer, so it
        // has to be set again whenever m_store is replaced, as happens here.
        m_files.settle = [store = m_store.get()] { store->indexWriter().waitForWrites(false); };
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_index = std::make_unique<IndexObject>();
        m_saver = std::make_unique<NoteSaver>(*m_store, *m_dialogs, nullptr, m_index.get());
        // A fixed clock makes the times in saved notes the same on each run. Two saves in one test
        // therefore happen at the same instant, so nothing here can tell them apart by time.
        m_saver->setClock([] { return QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30)); });
    }

    // On a clash the number goes before the extension, or at the end when there is none. The colon
    // is replaced before the clash is looked for: "a:b.txt" becomes "a-b.txt", that name is taken,
    // and the result is "a-b 1.txt"; "Error: x" ends as "Error- x 1". The rows named "Error" are
    // there because the store's failure texts also begin with that word, and a stored name must
    // not be mistaken for one.
    void newCopies_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("moveIn");
        QTest::addColumn<QString>("alreadyStored"); // a file of that name in "Attachments"
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<bool>("sourceKept");
        // clang-format off
        QTest::newRow("copied")              << "Report.pdf" << ""  << ""           << "Report.pdf"   << true;
        QTest::newRow("moved on request")    << "Report.pdf" << "1" << ""           << "Report.pdf"   << false;
        QTest::newRow("other text copies")   << "Report.pdf" << "0" << ""           << "Report.pdf"   << true;
        QTest::newRow("name clash")          << "Report.pdf" << ""  << "Report.pdf" << "Report 1.pdf" << true;
        QTest::newRow("colon in the name")   << "Q1: plan.pdf" << "" << ""          << "Q1- plan.pdf" << true;
        QTest::newRow("colon and a clash")   << "a:b.txt"    << "1" << "a-b.txt"    << "a-b 1.txt"    << false;
        QTest::newRow("Error log copied")    << "Error log.txt" << "" << ""         << "Error log.txt" << true;
        QTest::newRow("Error log moved")     << "Error log.txt" << "1" << ""        << "Error log.txt" << false;
        QTest::newRow("Error log clash")     << "Error log.txt" << "1" << "Error log.txt" << "Error log 1.txt" << false;
        QTest::newRow("named Error")         << "Error"      << "1" << ""           << "Error"        << false;
        QTest::newRow("named Error copied")  << "Error"      << ""  << ""           << "Error"        << true;
        QTest::newRow("named Error: x")      << "Error: x"   << ""  << ""           << "Error- x"     << true;
        QTest::newRow("Error: x moved")      << "Error: x"   << "1" << "Error- x"   << "Error- x 1"   << false;
        // clang-format on
    }

    void newCopies()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, moveIn);
        QFETCH(QString, alreadyStored);
        QFETCH(QString, storedName);
        QFETCH(bool, sourceKept);
        const QString attachments = QStringLiteral(":Work:Plan:Attachments");
        // The file already there holds other bytes than the new one, so the content check further
        // down also shows that the new attachment went to its own name.
        if (!alreadyStored.isEmpty()) {
            TestFiles::write(native(attachments + QLatin1Char(':') + alreadyStored), "older");
        }
        const QString source = userFile(sourceName, "the report");
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plan"));
        w.attachments = { newCopy(source, moveIn) };
        const auto saved = save(w);
        QVERIFY2(saved, qPrintable(m_saver->errorString()));

        // The stored name has to agree in the path list, the name list and the search text. The
        // note file is then parsed again, since a correct returned record does not prove that the
        // same paths were written.
        const QString stored = attachments + QLatin1Char(':') + storedName;
        QCOMPARE(saved->AttachmentPaths, QStringList { stored });
        QCOMPARE(saved->AttachmentPathKinds, QStringList { QStringLiteral("0") });
        QCOMPARE(saved->AttachmentNames, storedName);
        QVERIFY(saved->SearchString.contains(storedName));
        QCOMPARE(TestFiles::contents(native(stored)), QByteArray("the report"));
        QCOMPARE(QFileInfo::exists(source), sourceKept);
        QCOMPARE(onDisk(saved->Path).AttachmentPaths, QStringList { stored });
        // The row now shows the stored copy.
        QCOMPARE(cell(w.attachments.first(), Name), storedName);
        QCOMPARE(cell(w.attachments.first(), Path), native(stored));
        // An empty state means there is nothing left to do for the row, so another save would not
        // bring the file in a second time.
        QCOMPARE(cell(w.attachments.first(), State), QString());
        QCOMPARE(w.savedCount, 1);
        QVERIFY(m_dialogs->notices.isEmpty());
    }

    void copyAlreadyInAttachmentsFolderStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain name") << "Sheet.ods";
        QTest::newRow("named like an error") << "Error log.txt";
    }

    // The picked file already lies where its copy would go. Handled like any other new copy it
    // would clash with itself and end up as "Sheet 1.ods", so the folder listing must still show
    // exactly the one name.
    void copyAlreadyInAttachmentsFolderStays()
    {
        QFETCH(QString, name);
        const QString stored = QStringLiteral(":Work:Plan:Attachments:") + name;
        const QString inPlace = native(stored);
        TestFiles::write(inPlace, "sheet");
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Plan"));
        w.attachments = { newCopy(inPlace) };
        const auto saved = save(w);
        QVERIFY(saved);
        QCOMPARE(saved->AttachmentPaths, QStringList { stored });
        QCOMPARE(saved->AttachmentNames, name);
        QCOMPARE(QDir(QFileInfo(inPlace).absolutePath()).entryList(QDir::Files), QStringList { name });
        QCOMPARE(w.savedCount, 1);
        QVERIFY(m_dialogs->notices.isEmpty());
    }

    // The kind comes from the row and has to be saved as given, "2" for the encrypted note and "1"
    // for the others. When the target cannot be found the saved name is the fixed text "Alias File
    // Missing", while the reference itself is kept, so the link is not lost.
    void linksAreWrittenUnchanged_data()
    {
        QTest::addColumn<QString>("target"); // what the link leads to
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("file")               << "file"      << "1" << "Budget.ods";
        QTest::newRow("folder")             << "folder"    << "1" << "Projects";
        QTest::newRow("plain note")         << "note"      << "1" << "Other.Quillmo";
        QTest::newRow("encrypted note")     << "encrypted" << "2" << "Encrypted Note.Quillmo";
        QTest::newRow("missing item")       << "missing"   << "1" << "Alias File Missing";
        QTest::newRow("old platform alias") << "old"       << "1" << "Alias File Missing";
        // clang-format on
    }

    // A link is saved exactly as it came in; what the save works out is the display name. The
    // reference is compared in the returned record, in the note file and in the row, because a
    // rewrite in one of them would make them disagree.
    void linksAreWrittenUnchanged()
    {
        QFETCH(QString, target);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QString reference;
        if (target == QLatin1String("file")) {
            reference = AttachmentReference::make(m_home, userFile(QStringLiteral("Budget.ods")));
        } else if (target == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(m_outside + QStringLiteral("/Projects")));
            reference = AttachmentReference::make(m_home, m_outside + QStringLiteral("/Projects"));
        } else if (target == QLatin1String("note")) {
            TestFiles::write(native(QStringLiteral(":A:B:Other.Quillmo")), "<Quillmar/>");
            reference = AttachmentReference::make(m_home, native(QStringLiteral(":A:B:Other.Quillmo")));
        } else if (target == QLatin1String("encrypted")) {
            const QString note = native(QStringLiteral(":Encrypted Notes:Encrypted Note.Quillmo"));
            TestFiles::write(note, "<Quillmar/>");
            reference = AttachmentReference::make(m_home, note);
        } else if (target == QLatin1String("missing")) {
            reference = AttachmentReference::make(m_home, m_outside + QStringLiteral("/gone.pdf"));
        } else {
            // This reference is a literal and not a product of make(). It must come through the
            // save character for character, and its name comes out like that of a missing item.
            reference = QStringLiteral("=00=00=00=00=01=12=00=02=00=00Macintosh HD");
        }
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Links"));
        w.attachments = { link(reference, kind) };
        const auto saved = save(w);
        QVERIFY(saved);
        QCOMPARE(saved->AttachmentPaths, QStringList { reference });
        QCOMPARE(saved->AttachmentPathKinds, QStringList { kind });
        QCOMPARE(saved->AttachmentNames, name);
        const NoteItem file = onDisk(saved->Path);
        QCOMPARE(file.AttachmentPaths, QStringList { reference });
        QCOMPARE(cell(w.attachments.first(), State), QString());
        QCOMPARE(cell(w.attachments.first(), Path), reference);
    }

    // A link to something inside the notes home has to survive moving the whole home, so its
    // reference cannot hang on the old absolute path alone. The note is saved under one home, the
    // home is renamed, and the link must then resolve to the file below the new one.
    void linkResolvesAfterNotesHomeMoves()
    {
        TestFiles::write(native(QStringLiteral(":A:B:Other.Quillmo")), "<Quillmar/>");
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Links"));
        w.attachments = { link(AttachmentReference::make(m_home, native(QStringLiteral(":A:B:Other.Quillmo")))) };
        const auto saved = save(w);
        QVERIFY(saved);
        const QString movedHome = m_dir->filePath(QStringLiteral("moved"));
        QVERIFY(QDir().rename(m_home, movedHome));
        const QString movedDocs = movedHome + QStringLiteral("/Quillmar Documents");
        NoteStore store(m_files, movedDocs, movedHome);
        // A second store and saver are needed because those from init() were built with the old
        // paths. With the names cleared below, the new saver has to resolve the link to name it:
        // "Other.Quillmo" proves that it found the file, where a failure would give "Alias File
        // Missing".
        NoteSaver saver(store, *m_dialogs, nullptr, nullptr);
        NoteItem record = *saved;
        record.AttachmentNames.clear(); // as a file that lacked the element
        NoteSaver::Request request;
        request.sourceNote = record;
        request.updateExisting = true;
        const auto resaved = saver.SaveNote(request);
        QVERIFY2(resaved, qPrintable(saver.errorString()));
        QCOMPARE(resaved->AttachmentNames, QStringLiteral("Other.Quillmo"));
        QCOMPARE(AttachmentReference::resolve(movedHome, resaved->AttachmentPaths.first()),
                 movedDocs + QStringLiteral("/A/B/Other.Quillmo"));
    }

    // The lists in a record run in parallel: index 0 is the same attachment in paths, kinds and
    // flags, so a flag on the first row must give "true", "", "" and not a shorter list. The names
    // are one string joined with " : ", and the search text ends with that string and a space.
    void mixedSaveWritesRunsAndNames()
    {
        QVERIFY(QDir().mkpath(m_outside + QStringLiteral("/Projects")));
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Mixed"));
        QStringList flagged = newCopy(userFile(QStringLiteral("Report.pdf")));
        flagged[Flag] = QStringLiteral("true");
        w.attachments = { flagged,
                          link(AttachmentReference::make(m_home, m_outside + QStringLiteral("/Projects"))),
                          link(QStringLiteral("=00old")) };
        const auto saved = save(w);
        QVERIFY(saved);
        const NoteItem file = onDisk(saved->Path);
        QCOMPARE(file.AttachmentPathKinds, (QStringList { "0", "1", "1" }));
        QCOMPARE(file.AttachmentFlags, (QStringList { "true", "", "" }));
        QCOMPARE(file.AttachmentPaths.at(0), QStringLiteral(":Work:Mixed:Attachments:Report.pdf"));
        QCOMPARE(file.AttachmentPaths.at(2), QStringLiteral("=00old"));
        QCOMPARE(file.AttachmentNames, QStringLiteral("Report.pdf : Projects : Alias File Missing"));
        QVERIFY(saved->SearchString.endsWith(QStringLiteral("Report.pdf : Projects : Alias File Missing ")));
    }

    // One attachment that cannot be read must not cost the user the note or the other attachments.
    // The save succeeds without it, but the window is not marked as saved.
    void vanishedSourceKeepsNoteDirty()
    {
        QVERIFY(QDir().mkpath(m_outside + QStringLiteral("/Projects")));
        const QString vanished = userFile(QStringLiteral("Vanished.doc"));
        QVERIFY(QFile::remove(vanished));
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Dirty"));
        w.attachments = { newCopy(vanished),
                          link(AttachmentReference::make(m_home, m_outside + QStringLiteral("/Projects"))),
                          newCopy(userFile(QStringLiteral("Kept.txt"))) };
        const auto saved = save(w);
        QVERIFY2(saved, qPrintable(m_saver->errorString()));
        // The other attachments and their names are whole; the failed one is
        // left out of the file only.
        QCOMPARE(saved->AttachmentPaths.size(), 2);
        // The kinds close up along with the paths. Rows 1 and 2 of the window are entries 0 and 1
        // of the record, so while a row is failing, row numbers and record indexes differ.
        QCOMPARE(saved->AttachmentPathKinds, (QStringList { "1", "0" }));
        QCOMPARE(saved->AttachmentNames, QStringLiteral("Projects : Kept.txt"));
        QCOMPARE(w.savedCount, 0); // still dirty
        // The window already knows its note file although it is still dirty. Keeping the row at
        // "-1" with its source path is what lets the next save try the file again.
        QCOMPARE(w.path, saved->Path);
        QCOMPARE(w.attachments.size(), 3);
        QCOMPARE(cell(w.attachments.first(), State), QStringLiteral("-1"));
        QCOMPARE(cell(w.attachments.first(), Path), vanished);
        QCOMPARE(m_saver->attachmentProblems().size(), 1);
        QVERIFY(m_saver->attachmentProblems().first().contains(QStringLiteral("Vanished.doc")));
        QCOMPARE(m_dialogs->notices.size(), 1);
        QVERIFY(m_dialogs->notices.first().message.contains(QStringLiteral("Vanished.doc")));
        QVERIFY(m_dialogs->notices.first().explanation.startsWith(QStringLiteral("The attachment was not saved.")));

        // Once the file is back, the next save stores it and the note is clean.
        TestFiles::write(vanished, "back");
        // At this save one row is still waiting and the two others are stored already. The names
        // follow the order of the rows, so the late file comes first again and is not added at the
        // end.
        const auto again = update(w, *saved);
        QVERIFY(again);
        QCOMPARE(again->AttachmentPaths.size(), 3);
        QCOMPARE(again->AttachmentNames, QStringLiteral("Vanished.doc : Projects : Kept.txt"));
        QCOMPARE(w.savedCount, 1);
    }

    void copyThatCannotBeWrittenIsReported()
    {
        const QString big = userFile(QStringLiteral("Big.bin"), QByteArray(4096, 'x'));
        // The folder is made beforehand so that the failure below comes from writing the file and
        // not from a folder that does not exist.
        QVERIFY(m_store->makeFolder(QStringLiteral(":Work:Big:Attachments"), nullptr));
        FileResult result;
        {
            // The source has 4096 bytes against a limit of 1024, so the copy breaks off partway
            // and leaves a partial file to clear up. The limit has its own block so that it is
            // lifted before the checks run and write their output.
            FileSizeLimit limit(1024);
            result = m_store->storeAttachment(big, QStringLiteral(":Work:Big:Attachments"), false);
        }
        QVERIFY(!result.ok);
        QVERIFY2(result.error.startsWith(QLatin1String("Error")), qPrintable(result.error));
        QCOMPARE(TestFiles::contents(big), QByteArray(4096, 'x'));
        QVERIFY(QDir(native(QStringLiteral(":Work:Big:Attachments"))).isEmpty());
    }

    void failedTransferOfErrorNamedFileIsReportedOnce_data()
    {
        QTest::addColumn<QString>("moveIn");
        QTest::newRow("move") << "1";
        QTest::newRow("copy") << "";
    }

    // Follows one failure through the store, the saver and the window. The file is called "Error
    // log.txt" so that its name resembles a failure text, and "Kept.txt" is there to show that the
    // save carries on past the failed row.
    void failedTransferOfErrorNamedFileIsReportedOnce()
    {
        QFETCH(QString, moveIn);
        const QByteArray bytes(64 * 1024, 'e');
        const QString source = userFile(QStringLiteral("Error log.txt"), bytes);
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Logs"));
        w.attachments = { newCopy(source, moveIn), newCopy(userFile(QStringLiteral("Kept.txt"))) };
        std::optional<NoteItem> saved;
        {
            // The user's file lies on another disk (it cannot be renamed into
            // place), and the disk is full for its copy but not for the note.
            // What the fault reads outlives the faults: the index writer may
            // still ask it while they settle.
            const QString errorLog = native(QStringLiteral(":Work:Logs:Attachments:Error log.txt"));
            const QString transfers = GetTempFolder(m_files, m_home, true);
            FaultyFileOps ops(m_files);
            ops.failErrno = ENOSPC;
            // For a rename the path tested is the destination. A move first meets the refused
            // rename, falls back to a copy by way of the temp folder and fails there; a plain copy
            // fails at that write straight away. "Kept.txt" matches neither condition, and neither
            // does the note file.
            ops.failIf = [&](FaultyFileOps::Op op, const QString& path) {
                return (op == FaultyFileOps::Op::Rename && path == errorLog)
                    || (op == FaultyFileOps::Op::WriteAll && path.startsWith(transfers)
                        && path.endsWith(QLatin1String("Error log.txt")));
            };
            saved = save(w);
        }
        QVERIFY2(saved, qPrintable(m_saver->errorString()));

        // The file is where it was, whole, and no copy of it is left behind.
        QCOMPARE(TestFiles::contents(source), bytes);
        QCOMPARE(QDir(native(QStringLiteral(":Work:Logs:Attachments"))).entryList(QDir::Files),
                 QStringList { "Kept.txt" });
        QVERIFY(QDir(GetTempFolder(m_files, m_home, true)).isEmpty());
        QCOMPARE(saved->AttachmentPaths, QStringList { QStringLiteral(":Work:Logs:Attachments:Kept.txt") });
        QCOMPARE(saved->AttachmentNames, QStringLiteral("Kept.txt"));
        QCOMPARE(onDisk(saved->Path).AttachmentPaths, saved->AttachmentPaths);
        // Reported once; the row waits for the next save.
        QCOMPARE(m_saver->attachmentProblems().size(), 1);
        QVERIFY(m_saver->attachmentProblems().first().contains(QStringLiteral("\"Error log.txt\" was not stored")));
        QVERIFY(m_saver->attachmentProblems().first().contains(QStringLiteral("No space left on device")));
        QCOMPARE(m_dialogs->notices.size(), 1);
        QVERIFY(m_dialogs->notices.first().message.contains(QStringLiteral("Error log.txt")));
        QCOMPARE(cell(w.attachments.first(), State), QStringLiteral("-1"));
        QCOMPARE(cell(w.attachments.first(), Path), source);
        QCOMPARE(w.savedCount, 0);

        // Once the fault is gone the next save stores it like any other file.
        const auto again = update(w, *saved);
        QVERIFY2(again, qPrintable(m_saver->errorString()));
        QCOMPARE(again->AttachmentNames, QStringLiteral("Error log.txt : Kept.txt"));
        QCOMPARE(TestFiles::contents(native(QStringLiteral(":Work:Logs:Attachments:Error log.txt"))), bytes);
        QCOMPARE(QFileInfo::exists(source), moveIn.isEmpty());
        QCOMPARE(w.savedCount, 1);
        QCOMPARE(m_dialogs->notices.size(), 1);
    }

    // A move within one disk copies no bytes, so for it the folder's sync is the step that can
    // fail. A copy, or a move between disks, also has to sync the new file, which is what the
    // "copy" rows make fail.
    void failedSyncOfACopyIsAFailure_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("unsynced"); // "copy": the copied file; "folder": the attachments folder
        // clang-format off
        QTest::newRow("copied file")                      << false << "copy";
        QTest::newRow("attachments folder after a copy")  << false << "folder";
        QTest::newRow("attachments folder after a move")  << true  << "folder";
        QTest::newRow("copied file of a move, other disk") << true << "copy";
        // clang-format on
    }

    // A sync that fails is a store that failed, with the system's reason;
    // the user's file stays where it was and the notes folder holds nothing of it.
    void failedSyncOfACopyIsAFailure()
    {
        QFETCH(bool, move);
        QFETCH(QString, unsynced);
        const QString folder = QStringLiteral(":Work:Sync:Attachments");
        QVERIFY(m_store->makeFolder(folder, nullptr));
        const QString source = userFile(QStringLiteral("Error: x.txt"), "the user's bytes");
        FileResult result;
        {
            FaultyFileOps ops(m_files);
            ops.failErrno = ENOSPC;
            // In the "copy" rows each file sync fails, along with renames into the attachments
            // folder, so that the move has to take the copying path. In the "folder" rows the file
            // arrives normally and just the sync of its new folder fails, so the store has to undo
            // a transfer that looked finished.
            ops.failIf = [&](FaultyFileOps::Op op, const QString& path) {
                using Op = FaultyFileOps::Op;
                if (unsynced == QLatin1String("copy")) {
                    // The rename out of the user's folder fails too, as between two disks.
                    return op == Op::Sync || (op == Op::Rename && path.startsWith(native(folder)));
                }
                return op == Op::SyncFolder && path == native(folder);
            };
            result = m_store->storeAttachment(source, folder, move);
        }
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QLatin1String("No space left on device")), qPrintable(result.error));
        // For the move whose folder sync failed, this means that the file was brought back to
        // where the user had it. Both the attachments folder and the temp folder must be empty, so
        // no half-finished copy can turn up later.
        QCOMPARE(TestFiles::contents(source), QByteArray("the user's bytes"));
        QVERIFY(treeSnapshot(native(folder)).isEmpty());
        QVERIFY(treeSnapshot(GetTempFolder(m_files, m_home, true)).isEmpty());
    }

    void faultAtEveryStepOfAStore_data()
    {
        QTest::addColumn<QString>("item"); // "Docs" is a folder
        QTest::addColumn<QString>("moveIn");
        // clang-format off
        QTest::newRow("file copied")          << "Report.pdf"    << "";
        QTest::newRow("file moved")           << "Report.pdf"    << "1";
        QTest::newRow("Error log moved")      << "Error log.txt" << "1";
        QTest::newRow("colon in name copied") << "Q1: plan.pdf"  << "";
        QTest::newRow("folder copied")        << "Docs"          << "";
        QTest::newRow("folder moved")         << "Docs"          << "1";
        // clang-format on
    }

    // Whichever file operation of a save with a new attachment fails, the
    // user's item is either stored whole (and, when moved, gone from where it
    // was) or still where it was, whole, with nothing of it in the notes
    // folder; a failure gives one message.
    void faultAtEveryStepOfAStore()
    {
        QFETCH(QString, item);
        QFETCH(QString, moveIn);
        const bool move = moveIn == QLatin1String("1");
        int k = 1;
        // Round k makes the k-th file operation fail. If a save needs n operations, rounds 1 to n
        // each meet a fault and round n + 1 runs without one, which ends the loop. No step count
        // is written down, so the test follows along when the store gains or loses a step.
        for (;; ++k) {
            // Each round needs an untouched tree, a new store and an empty list of notices;
            // leftovers of the last round would change both the steps and the counts.
            init();
            QString source;
            if (item == QLatin1String("Docs")) {
                source = m_outside + QStringLiteral("/Docs");
                TestFiles::write(source + QStringLiteral("/a.txt"), "a");
                TestFiles::write(source + QStringLiteral("/sub/b.txt"), "b");
            } else {
                source = userFile(item, "the user's bytes");
            }
            // The snapshot is compared below with one taken at the stored path, so it describes
            // content relative to its root. That works for a single file whose name was changed as
            // well as for the "Docs" folder.
            const QMap<QString, QByteArray> before = treeSnapshot(source);
            FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Faults"));
            w.attachments = { newCopy(source, moveIn) };
            std::optional<NoteItem> saved;
            int steps = 0;
            QString failed;
            {
                FaultyFileOps ops(m_files);
                ops.failAt = k;
                ops.failErrno = ENOSPC;
                saved = save(w);
                // Both values are read while ops still exists. k counts from 1 and the log from 0,
                // hence k - 1; value() gives an empty string when the fault was never reached.
                steps = ops.count;
                failed = ops.log.value(k - 1);
            }
            const QString at = QStringLiteral("fault at step %1").arg(k);
            const QString attachments = native(QStringLiteral(":Work:Faults:Attachments"));
            // Two outcomes count as not stored: the note itself failed and nothing was returned,
            // or the note was saved without its attachment. The user's item has to be intact in
            // both, so they share the else branch.
            const bool stored = saved && saved->AttachmentPaths.size() == 1;
            QVERIFY2(treeSnapshot(GetTempFolder(m_files, m_home, true)).isEmpty(), qPrintable(at));
            if (stored) {
                const QString name = QString(QFileInfo(source).fileName()).replace(QLatin1Char(':'), QLatin1Char('-'));
                QCOMPARE(saved->AttachmentPaths.first(), QStringLiteral(":Work:Faults:Attachments:") + name);
                QVERIFY2(treeSnapshot(attachments + QLatin1Char('/') + name) == before, qPrintable(at));
                // A moved item is copied in first and its original removed
                // last; when that removal fails, both stay and the save says
                // so once. The next start acts only inside the notes home:
                // the original stays where it is, whole, beside its copy.
                const bool originalLeft = move && QFileInfo::exists(source);
                if (originalLeft) {
                    const QString removal
                        = (item == QLatin1String("Docs") ? QStringLiteral("removeTree ") : QStringLiteral("remove "))
                        + source;
                    // An original beside its copy is accepted after one particular fault, the
                    // removal of that original. With any other failed step it would mean that the
                    // move stopped halfway unnoticed.
                    QVERIFY2(failed == removal, qPrintable(at + QStringLiteral(": ") + failed));
                    QVERIFY2(treeSnapshot(source) == before, qPrintable(at));
                    QVERIFY2(m_dialogs->notices.size() == 1, qPrintable(at));
                    QVERIFY2(m_dialogs->notices.first().message.startsWith(
                                 QLatin1String("The attachment was stored, but its original")),
                             qPrintable(m_dialogs->notices.first().message));
                    // Plays the next program start on the same folders. It must report no problem
                    // and change neither the copy nor the original.
                    const StartupRecovery::Result recovered = recoverAtNextStart(m_docs, m_home);
                    QVERIFY2(recovered.problems.isEmpty(), qPrintable(recovered.problems.join(QLatin1Char('\n'))));
                    QVERIFY2(treeSnapshot(attachments + QLatin1Char('/') + name) == before, qPrintable(at));
                    QVERIFY2(treeSnapshot(source) == before, qPrintable(at));
                } else {
                    // For a copy, move is false and the source must exist; for a move it must be
                    // gone. A single comparison covers both.
                    QVERIFY2(QFileInfo::exists(source) != move, qPrintable(at));
                }
            } else {
                QVERIFY2(treeSnapshot(source) == before, qPrintable(at));
                QVERIFY2(treeSnapshot(attachments).isEmpty(), qPrintable(at));
                QVERIFY2(m_dialogs->notices.size() == 1,
                         qPrintable(at + QStringLiteral(": %1 messages").arg(m_dialogs->notices.size())));
            }
            // A fault that is reached makes the count at least k, so a smaller count proves that
            // this round met none. It then has to be a plain success with no notice.
            if (steps < k) {
                // The fault came after the last step: this save went through untouched.
                QVERIFY(stored);
                QVERIFY(m_dialogs->notices.isEmpty());
                break;
            }
        }
        // Guards against a loop that tests nothing. If no operations were counted, the first round
        // would already pass as the clean one; ending above 5 means that at least five rounds had
        // a fault.
        QVERIFY(k > 5); // every step had its fault
    }

    void takeBackFromAnotherDisk_data()
    {
        QTest::addColumn<QString>("item"); // "Docs" is a folder
        QTest::newRow("file") << "Error log.txt";
        QTest::newRow("folder") << "Docs";
    }

    // A moved attachment goes back to a folder on another disk by a synced,
    // verified copy, and only then leaves the notes folder.
    void takeBackFromAnotherDisk()
    {
        QFETCH(QString, item);
        const QString source = m_outside + QLatin1Char('/') + item;
        if (item == QLatin1String("Docs")) {
            TestFiles::write(source + QStringLiteral("/a.txt"), "a");
            TestFiles::write(source + QStringLiteral("/sub/b.txt"), "b");
        } else {
            TestFiles::write(source, "the user's bytes");
        }
        const QMap<QString, QByteArray> before = treeSnapshot(source);
        const QString folder = QStringLiteral(":Work:Back:Attachments");
        QVERIFY(m_store->makeFolder(folder, nullptr));
        // The item is moved in before any fault is set, so it gets there the ordinary way and just
        // the way back is put to the test.
        const FileResult result = m_store->storeAttachment(source, folder, true);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(!QFileInfo::exists(source));

        FaultyFileOps ops(m_files);
        ops.failErrno = EXDEV;
        // The path is ignored, so each rename fails while ops lives, as it would between two
        // disks. Taking the item back therefore has to manage without a rename at any point.
        ops.failIf = [](FaultyFileOps::Op op, const QString&) { return op == FaultyFileOps::Op::Rename; };
        QString why;
        // The name comes from the result and not from item, because the store may change a name
        // when it takes a file in.
        QVERIFY2(m_store->takeBackAttachment(folder + QLatin1Char(':') + result.name, source, true, &why),
                 qPrintable(why));
        QCOMPARE(treeSnapshot(source), before);
        QVERIFY(treeSnapshot(native(folder)).isEmpty());
        // Log entries are the operation's name, a space and the path. This check ensures that the
        // copy was synced and not merely written; ops stays alive to the end of the test so that
        // its log can still be read here.
        QVERIFY(!ops.log.filter(QStringLiteral("sync ")).isEmpty());
    }

    // ":Work:Plain" is a file, so no folder can exist below it. The store has to return an error
    // instead of a result, and the user's file must still be where it was.
    void storeIntoFolderBehindAFile()
    {
        TestFiles::write(native(QStringLiteral(":Work:Plain")), "a file where a folder should be");
        const FileResult result = m_store->storeAttachment(
            userFile(QStringLiteral("x.txt")), QStringLiteral(":Work:Plain:Attachments"), false);
        QVERIFY(!result.ok);
        QVERIFY(result.error.startsWith(QLatin1String("Error")));
        QVERIFY(QFileInfo::exists(m_outside + QStringLiteral("/x.txt")));
    }

    void movingNoteKeepsCopiesReachable_data()
    {
        QTest::addColumn<bool>("recordBased");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("window, own copy moves")        << false << false << "x.pdf";
        QTest::newRow("window, shared copy is copied") << false << true  << "x.pdf";
        QTest::newRow("record, own copy moves")        << true  << false << "x.pdf";
        QTest::newRow("record, shared copy is copied") << true  << true  << "x.pdf";
        QTest::newRow("window, own Error log moves")   << false << false << "Error log.txt";
        QTest::newRow("window, shared Error copied")   << false << true  << "Error";
        QTest::newRow("record, own Error log moves")   << true  << false << "Error log.txt";
        QTest::newRow("record, shared Error copied")   << true  << true  << "Error";
        // clang-format on
    }

    // Moving a note from category A to B changes its attachments folder, so its stored copies have
    // to follow. A copy that another note also uses must stay for that note and be duplicated;
    // otherwise it is moved. Both outcomes must come about with a window and with a bare record.
    void movingNoteKeepsCopiesReachable()
    {
        QFETCH(bool, recordBased);
        QFETCH(bool, shared);
        QFETCH(QString, name);
        FakeNoteWindow w = window(QStringLiteral("A"), QStringLiteral("T"));
        w.attachments = { newCopy(userFile(name, "shared bytes")) };
        const auto first = save(w);
        QVERIFY(first);
        const QString oldCopy = QStringLiteral(":A:T:Attachments:") + name;
        QCOMPARE(first->AttachmentPaths, QStringList { oldCopy });
        if (shared) {
            NoteItem other;
            other.Category = QStringLiteral("A");
            other.Title = QStringLiteral("T");
            other.Note = QStringLiteral("Other note");
            other.DisplayName = other.Note;
            // The second note names the first note's stored file instead of bringing its own. That
            // reference is what should keep the file in place when the first note leaves.
            other.AttachmentPaths = { oldCopy };
            other.AttachmentPathKinds = { QStringLiteral("0") };
            QVERIFY(saveRecord(other, false));
        }

        std::optional<NoteItem> moved;
        if (recordBased) {
            NoteItem record = *first;
            // Just the category is changed; the attachment paths still point below ":A". Rewriting
            // them is left to the saver.
            record.Category = QStringLiteral("B");
            moved = saveRecord(record, true);
        } else {
            w.category = QStringLiteral("B");
            moved = update(w, *first);
        }
        QVERIFY2(moved, qPrintable(m_saver->errorString()));
        // From here on newCopy is this path and hides the helper of the same name that built the
        // row above.
        const QString newCopy = QStringLiteral(":B:T:Attachments:") + name;
        QCOMPARE(moved->AttachmentPaths, QStringList { newCopy });
        QCOMPARE(TestFiles::contents(native(newCopy)), QByteArray("shared bytes"));
        QCOMPARE(QFileInfo::exists(native(oldCopy)), shared);
        // Without another note the old folders are gone with the copy.
        QCOMPARE(QFileInfo::exists(native(QStringLiteral(":A"))), shared);
        if (!recordBased) {
            QCOMPARE(cell(w.attachments.first(), State), QString());
            QCOMPARE(cell(w.attachments.first(), Path), native(newCopy));
        }
        QVERIFY(m_dialogs->notices.isEmpty());
    }

    // Deleting the stored copy behind the saver's back makes it impossible to carry over. A new
    // file that fails is left out of the note, but an entry the note already had is kept with its
    // old path, so the record of it is not lost.
    void storedCopyThatCannotFollowKeepsItsPath()
    {
        FakeNoteWindow w = window(QStringLiteral("A"), QStringLiteral("T"));
        w.attachments = { newCopy(userFile(QStringLiteral("x.pdf"))) };
        const auto first = save(w);
        QVERIFY(first);
        QVERIFY(QFile::remove(native(QStringLiteral(":A:T:Attachments:x.pdf"))));
        w.category = QStringLiteral("B");
        const auto moved = update(w, *first);
        QVERIFY(moved);
        // Nothing is dropped: the entry keeps its old path until it can follow.
        QCOMPARE(moved->AttachmentPaths, QStringList { QStringLiteral(":A:T:Attachments:x.pdf") });
        QCOMPARE(moved->AttachmentNames, QStringLiteral("x.pdf"));
        // "-2" marks an entry that is stored but still has to follow the note, as opposed to "-1"
        // for a file not yet brought in. It also keeps the window dirty, so savedCount does not
        // move.
        QCOMPARE(cell(w.attachments.first(), State), QStringLiteral("-2"));
        QCOMPARE(w.savedCount, 1); // only the first save was clean
        QCOMPARE(m_dialogs->notices.size(), 1);
        QVERIFY(m_dialogs->notices.first().message.contains(QStringLiteral("x.pdf")));
    }

    void recordRefileCopiesFilesOutsideAttachmentFolders()
    {
        // A stored path that is no note's attachments folder belongs to no one
        // we know of: it is copied in, never taken away.
        TestFiles::write(native(QStringLiteral(":Loose:keep.txt")), "loose");
        NoteItem record;
        record.Category = QStringLiteral("C");
        record.Title = QStringLiteral("T");
        record.Note = QStringLiteral("note");
        record.DisplayName = record.Note;
        record.AttachmentPaths = { QStringLiteral(":Loose:keep.txt"), QStringLiteral(":C:T:Attachments:gone.txt") };
        // Empty kinds come back as "0", and a flag text of no known meaning is passed through as
        // it is. The second path already points into the right folder, so it stays although no
        // file is there.
        record.AttachmentPathKinds = { QString(), QString() };
        record.AttachmentFlags = { QStringLiteral("odd flag"), QString() };
        const auto first = saveRecord(record, false);
        QVERIFY(first);
        // The second save starts from paths that are already in place, so "keep.txt" must not be
        // copied again as "keep 1.txt". With the names cleared they are rebuilt from the paths,
        // and "gone.txt" gets its name even though the file is missing.
        NoteItem again = *first;
        again.AttachmentNames.clear();
        const auto saved = saveRecord(again, true);
        QVERIFY(saved);
        QCOMPARE(
            saved->AttachmentPaths,
            (QStringList { QStringLiteral(":C:T:Attachments:keep.txt"), QStringLiteral(":C:T:Attachments:gone.txt") }));
        QCOMPARE(saved->AttachmentPathKinds, (QStringList { "0", "0" }));
        QCOMPARE(saved->AttachmentFlags, (QStringList { "odd flag", "" }));
        QCOMPARE(saved->AttachmentNames, QStringLiteral("keep.txt : gone.txt"));
        QVERIFY(QFileInfo::exists(native(QStringLiteral(":Loose:keep.txt"))));
    }

    // The attachments go in before the note file is put in place, so when that last step fails
    // they have to come out again. One row is a move and the other a copy: the first must be
    // returned to the user, the second just removed from the notes folder.
    void failedSaveTakesAttachmentsBack()
    {
        const QString mine = userFile(QStringLiteral("mine.txt"), "mine");
        const QString copied = userFile(QStringLiteral("copied.txt"), "copied");
        FakeNoteWindow w = window(QStringLiteral("Work"), QStringLiteral("Fails"));
        w.attachments = { newCopy(mine, QStringLiteral("1")), newCopy(copied) };
        const QList<QStringList> rowsBefore = w.attachments;
        {
            FaultyFileOps ops(m_files);
            // The note file cannot be put in place.
            const QString folder = native(QStringLiteral(":Work:Fails")) + QLatin1Char('/');
            // The condition picks out the note file by its folder and its ending, so the
            // attachments below the same folder still go through. folder is captured by value
            // because it is declared after ops and destroyed before it, while the condition may
            // still be asked as the faults settle.
            ops.failIf = [folder](FaultyFileOps::Op op, const QString& path) {
                return op == FaultyFileOps::Op::Rename && path.startsWith(folder)
                    && path.endsWith(QLatin1String(".Quillmo"));
            };
            QVERIFY(!save(w));
        }
        QCOMPARE(TestFiles::contents(mine), QByteArray("mine"));
        QCOMPARE(TestFiles::contents(copied), QByteArray("copied"));
        QVERIFY(QDir(native(QStringLiteral(":Work:Fails:Attachments"))).isEmpty());
        // The rows must be exactly as before, still "-1" with the user's own paths. A row already
        // pointing at a stored copy would refer to a file that has just been taken back.
        QCOMPARE(w.attachments, rowsBefore);
        QCOMPARE(w.savedCount, 0);
    }
};

QTEST_GUILESS_MAIN(TestAttachments)
#include "tst_attachments.moc"
