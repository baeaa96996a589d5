#include "core/index/IndexObject.h"
#include "core/indexfile/IndexFileCheck.h"
#include "core/indexfile/IndexFileCombiner.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/loading/IndexUpkeep.h"
#include "core/loading/ParsedEntryBuilder.h"
#include "core/loading/StartupRecovery.h"
#include "core/notefile/NoteFileParser.h"
#include "core/rebuild/RebuildNoteFiles.h"
#include "core/security/IndexCipher.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/HomeLock.h"
#include "core/storage/NoteStore.h"
#include "support/FaultyFileOps.h"
#include "support/FileSizeLimit.h"
#include "support/NextStart.h"
#include "support/OperationPhases.h"
#include "support/RebuildFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/SwitchableFileOps.h"
#include "support/TestFiles.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using RebuildFixture::noteFile;

// What one rebuild runs against: the note store, scripted dialogs, a
// recording view and the index upkeep.
struct Rig
{
    Rig(const QString& docs, const QString& home)
        : store(files, docs, home)
        , upkeep(store, dialogs, view)
    {
        files.settle = [this] { store.indexWriter().waitForWrites(false); };
    }
    SwitchableFileOps files; // a test plugs its faults in here
    NoteStore store;
    ScriptedDialogs dialogs;
    RebuildFixture::RecordingView view;
    IndexUpkeep upkeep;
};

// Puts an index holding one note, ":Kept:Kept:Kept.Quillmo", in use, and
// the file it was loaded from at indexPath, as a start leaves them; returns
// the file's bytes.
QByteArray useOldIndex(Rig& rig, const QString& indexPath)
{
    const NoteItem kept = *NoteFileParser::parseNoteFile(noteFile("Kept", "Kept", ":Kept:Kept:Kept.Quillmo")).item;
    const QByteArray bytes = IndexFileWriter::document({ kept }, QStringLiteral("2026-01-01"));
    TestFiles::write(indexPath, bytes);
    auto old = std::make_unique<IndexObject>();
    QString error;
    old->IndexNote(kept, &error);
    rig.upkeep.LoadIndexGlobal(std::move(old));
    return bytes;
}

// Whether the index in use is the old one of useOldIndex, or one loaded
// again from its file.
bool keptInUse(const Rig& rig)
{
    return rig.upkeep.thisIndex()
        && rig.upkeep.thisIndex()->pathsList() == QStringList { QStringLiteral(":Kept:Kept:Kept.Quillmo") };
}

// Unlocked or not as asked, on the GUI thread and on the workers apart:
// notes locked or unlocked while the workers read them.
class ThreadCipher : public IndexCipher
{
public:
    ThreadCipher(bool onWorkers, bool onGuiThread)
        : m_onWorkers(onWorkers)
        , m_onGuiThread(onGuiThread)
    {
    }
    bool isUnlocked() const override
    {
        return QThread::currentThread() == QCoreApplication::instance()->thread() ? m_onGuiThread : m_onWorkers;
    }
    bool decryptField(const QString& stored, QString* plain, QString* error) const override
    {
        if (!isUnlocked() || !stored.startsWith(QLatin1String("enc:"))) {
            if (error) {
                *error = QStringLiteral("no key");
            }
            return false;
        }
        *plain = stored.mid(4);
        return true;
    }

private:
    bool m_onWorkers;
    bool m_onGuiThread;
};

// Unlocked or not as the test switches it, on every thread.
class SwitchedCipher : public ThreadCipher
{
public:
    explicit SwitchedCipher(bool unlocked)
        : ThreadCipher(unlocked, unlocked)
        , unlocked(unlocked)
    {
    }
    // Decrypts as ThreadCipher does, when this says so.
    bool isUnlocked() const override { return unlocked; }
    std::atomic<bool> unlocked;
};

class TestRebuild : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_home;
    QString m_docs;
    QString m_indexPath;

    QString doc(const QString& relative) const { return m_docs + QLatin1Char('/') + relative; }
    QString home(const QString& relative) const { return m_home + QLatin1Char('/') + relative; }

    IndexRebuild::Settings settings() const
    {
        IndexRebuild::Settings s;
        s.homePath = m_home;
        s.docsPath = m_docs;
        s.indexPath = m_indexPath;
        s.VersionFromPrefs = 152;
        s.now = [] { return QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9)); };
        return s;
    }

    // Runs one rebuild through the upkeep and waits for its end.
    bool rebuild(IndexUpkeep& upkeep, bool force = false)
    {
        QSignalSpy done(&upkeep, &IndexUpkeep::rebuildFinished);
        upkeep.setRebuildSettings([this] { return settings(); });
        if (!upkeep.RebuildIndexFile(force)) {
            return false;
        }
        if (done.isEmpty() && !done.wait(20000)) {
            return false;
        }
        return done.first().first().toBool();
    }

    void writeFixture()
    {
        TestFiles::write(doc("Work/Plans/Plan.Quillmo"),
                         noteFile("Work",
                                  "Plans",
                                  ":Work:Plans:Plan.Quillmo",
                                  "2.0.0",
                                  { ":Work:Plans:Attachments:plan.pdf", ":Work:Plans:Attachments:copy.Quillmo" }));
        TestFiles::write(doc("Work/Plans/Attachments/plan.pdf"), "pdf");
        TestFiles::write(doc("Work/Plans/Attachments/copy.Quillmo"), noteFile("Copy", "Copy", ":Copy:Copy:c.Quillmo"));
        TestFiles::write(doc("Work/Plans/Attachments/old.pdf"), "orphan");
        // An early note that stored full paths.
        TestFiles::write(doc("Home/Garden/Garden.Quillmo"),
                         noteFile("Home",
                                  "Garden",
                                  "Disk:Users:me:Quillmar:Quillmar Documents:Home:Garden:Garden.Quillmo",
                                  "0.5.5",
                                  { "Disk:Users:me:Quillmar:Quillmar Documents:Home:Garden:Attachments:seed.txt" }));
        TestFiles::write(doc("Home/Garden/Attachments/seed.txt"), "seeds");
        TestFiles::write(doc("Encrypted Notes/Secret.Quillmo"),
                         noteFile("enc:Private", "enc:Secret", ":Encrypted Notes:Secret.Quillmo", "2.0.0", {}, true));
        TestFiles::write(doc("Work/Empty/Empty.Quillmo"), QByteArray());
        TestFiles::write(doc("Work/Broken/Broken.Quillmo"), "this is no XML");
        TestFiles::write(doc("Work/Broken/Attachments/keep.pdf"), "kept");
        QDir().mkpath(doc("Old/Gone/Attachments"));
        TestFiles::write(doc("Work/Plans/.hidden.Quillmo"), noteFile("Hidden", "Hidden", ":x"));
        TestFiles::write(doc("Work/Plans/readme.txt"), "not a note");
    }

    // Enough notes, in several categories, for the index file to be written
    // in several blocks as they are read and the new index to be filed in
    // several batches; one of them early, to be written again.
    void writeManyNotes()
    {
        const QByteArray words = QByteArray("plans and lists ").repeated(130);
        for (int c = 0; c < 4; ++c) {
            for (int t = 0; t < 45; ++t) {
                for (int n = 0; n < 50; ++n) {
                    const QString category = QStringLiteral("Category %1").arg(c);
                    const QString title = QStringLiteral("Title %1").arg(t);
                    const QString name = QStringLiteral("Note %1.Quillmo").arg(n);
                    const QString stored = QStringLiteral(":%1:%2:%3").arg(category, title, name);
                    // Unsynced: thousands of files, read back at once.
                    QDir().mkpath(doc(category + QLatin1Char('/') + title));
                    QFile file(doc(category + QLatin1Char('/') + title + QLatin1Char('/') + name));
                    QVERIFY(file.open(QIODevice::WriteOnly));
                    file.write(noteFile(category, title, stored)
                                   .replace("<SearchString>[4]text ", "<SearchString>[4]" + words));
                }
            }
        }
        TestFiles::write(doc("Home/Garden/Garden.Quillmo"),
                         noteFile("Home", "Garden", ":Home:Garden:Garden.Quillmo", "0.5.5"));
    }

    // The many notes of writeManyNotes in a home folder of their own, written
    // once for the rebuilds that only read them.
    void useManyNotesHome()
    {
        m_home = m_dir.path() + QStringLiteral("/many");
        m_docs = m_home + QStringLiteral("/Quillmar Documents");
        m_indexPath = m_home + QStringLiteral("/Quillmar Index.xml");
        if (!QFileInfo::exists(m_docs + QStringLiteral("/Home"))) {
            writeManyNotes();
        }
    }

    // Writes early notes again in the current format, as the note writer does.
    static IndexRebuild::Hooks resavingHooks(NoteStore& store)
    {
        IndexRebuild::Hooks hooks;
        hooks.resaveNote = [&store](const NoteItem& note, QString* error) -> std::optional<NoteItem> {
            NoteItem saved = note;
            saved.Version = 200;
            if (!store.writeNote(note.Path, noteFile(note.Category, note.Title, note.Path, "2.0.0"), error)) {
                return std::nullopt;
            }
            return saved;
        };
        hooks.savePreferences = [](QString*) { return true; };
        return hooks;
    }

    // Hidden files in the home but the store's lock file, which stays.
    QStringList leftoversInHome() const
    {
        QStringList hidden
            = QDir(m_home).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\.")));
        hidden.removeAll(HomeLock::fileName());
        return hidden;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_home = m_dir.path() + QStringLiteral("/run") + QString::number(QDateTime::currentMSecsSinceEpoch());
        m_docs = m_home + QStringLiteral("/Quillmar Documents");
        m_indexPath = m_home + QStringLiteral("/Quillmar Index.xml");
        QVERIFY(QDir().mkpath(m_docs));
    }

    void movedNoticeCountsRight_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        const int empty = int(IndexRebuild::Moved::Empty);
        const int orphaned = int(IndexRebuild::Moved::Orphaned);
        // clang-format off
        QTest::newRow("one empty file") << empty << 1
            << "1 file was moved to the folder \"/n/Zero\" because it was empty.";
        QTest::newRow("three empty files") << empty << 3
            << "3 files were moved to the folder \"/n/Zero\" because they were empty.";
        QTest::newRow("one orphan") << orphaned << 1
            << "1 file was moved to the folder \"/n/Zero\" because it was not attached to any note.";
        QTest::newRow("two orphans") << orphaned << 2
            << "2 files were moved to the folder \"/n/Zero\" because they were not attached to any notes.";
        // clang-format on
    }

    void movedNoticeCountsRight()
    {
        QFETCH(int, what);
        QFETCH(int, count);
        QFETCH(QString, message);
        QCOMPARE(IndexRebuild::movedMessage(IndexRebuild::Moved(what), count, QStringLiteral("/n/Zero")), message);
    }

    void rebuildsFixtureFolder()
    {
        writeFixture();
        TestFiles::write(m_indexPath, "old index");
        Rig rig(m_docs, m_home);
        rig.upkeep.LoadIndexGlobal(std::make_unique<IndexObject>());
        QVERIFY(rebuild(rig.upkeep));

        // The same index as reading the notes and indexing them one by one.
        IndexObject expected;
        for (const char* relative :
             { "Encrypted Notes/Secret.Quillmo", "Home/Garden/Garden.Quillmo", "Work/Plans/Plan.Quillmo" }) {
            NoteItem note = *NoteFileParser::parseNoteFile(TestFiles::contents(doc(relative))).item;
            note.Path = QLatin1Char(':') + QString(relative).replace(QLatin1Char('/'), QLatin1Char(':'));
            QString error;
            QVERIFY(expected.UpdateIndex(note, nullptr, &error) || note.Encryption);
        }
        IndexObject* rebuilt = rig.upkeep.thisIndex();
        QVERIFY(rebuilt);
        QCOMPARE(rebuilt->pathsList(), expected.pathsList());
        QCOMPARE(rebuilt->sctIndex(), expected.sctIndex());
        QCOMPARE(rebuilt->ePaths(), expected.ePaths());
        QCOMPARE(rebuilt->eDItems().size(), 1);
        // Filled from the new index once; the old one was empty, so it stayed.
        QCOMPARE(rig.view.populated, 1);
        const qsizetype lastFound = rig.view.messages.lastIndexOf(QStringLiteral("Identifying Quillmar files..."));
        QVERIFY(lastFound >= 0);
        QCOMPARE(rig.view.details.at(lastFound), QStringLiteral("3 notes found so far"));
        const qsizetype building = rig.view.messages.indexOf(QStringLiteral("Building the index file..."));
        QVERIFY(building >= 0);
        QCOMPARE(rig.view.details.at(building), QStringLiteral("3 notes found"));

        IndexFileReader::Contents contents;
        QString error;
        QVERIFY2(IndexFileReader::readFile(m_indexPath, &contents, &error), qPrintable(error));
        QCOMPARE(contents.lastRebuild, IndexFileWriter::currentVersion());
        QStringList paths;
        for (const NoteItem& note : contents.notes) {
            paths.append(note.Path);
        }
        QCOMPARE(paths,
                 QStringList(
                     { ":Encrypted Notes:Secret.Quillmo", ":Home:Garden:Garden.Quillmo", ":Work:Plans:Plan.Quillmo" }));

        // Housekeeping: empty file and orphan moved aside, empty folders gone.
        QCOMPARE(TestFiles::contents(home("Zero Size Files/2026-03-01/Empty.Quillmo")), QByteArray());
        QCOMPARE(TestFiles::contents(home("Zero Size Files/2026-03-01/Original Paths")),
                 doc("Work/Empty/Empty.Quillmo").toUtf8());
        QCOMPARE(TestFiles::contents(home("Orphaned Attachments/2026-03-01 14-05-09/Work/Plans/old.pdf")),
                 QByteArray("orphan"));
        QVERIFY(!QFileInfo::exists(doc("Work/Plans/Attachments/old.pdf")));
        QVERIFY(QFileInfo::exists(doc("Work/Plans/Attachments/plan.pdf")));
        QVERIFY(QFileInfo::exists(doc("Work/Plans/Attachments/copy.Quillmo")));
        QVERIFY(QFileInfo::exists(doc("Home/Garden/Attachments/seed.txt")));
        QVERIFY(QFileInfo::exists(doc("Work/Broken/Attachments/keep.pdf")));
        QVERIFY(!QFileInfo::exists(doc("Old")));
        QVERIFY(!QFileInfo::exists(doc("Work/Empty")));
        QVERIFY(QFileInfo::exists(doc("Work/Plans/.hidden.Quillmo")));

        // Reports: empty files, orphans, the unreadable note, the note not re-saved.
        QStringList messages;
        for (const NoticeRequest& notice : std::as_const(rig.dialogs.notices)) {
            messages.append(notice.message);
        }
        QCOMPARE(messages,
                 QStringList({ "1 file was moved to the folder \"" + home("Zero Size Files/2026-03-01")
                                   + "\" because it was empty.",
                               "1 file was moved to the folder \"" + home("Orphaned Attachments/2026-03-01 14-05-09")
                                   + "\" because it was not attached to any note." }));
        // They tell what was done, not that something failed.
        for (const NoticeRequest& notice : std::as_const(rig.dialogs.notices)) {
            QCOMPARE(notice.icon, DialogIcon::Note);
        }
        // The lists come where they scroll and can be saved as text.
        QCOMPARE(rig.dialogs.scrollingTexts.size(), 2);
        QCOMPARE(rig.dialogs.scrollingTexts.at(0).prompt,
                 "Some files could not be indexed (they may be damaged).  Try opening them in a text editor to salvage "
                 "some text:");
        QCOMPARE(rig.dialogs.scrollingTexts.at(0).text, '"' + doc("Work/Broken/Broken.Quillmo") + '"');
        QCOMPARE(rig.dialogs.scrollingTexts.at(1).prompt,
                 "Some notes could not be brought up to date; they were indexed as they are.  Open and save them "
                 "again to update them:");
        QCOMPARE(rig.dialogs.scrollingTexts.at(1).text, '"' + doc("Home/Garden/Garden.Quillmo") + '"');

        // A second run the same day takes the next free folder name.
        TestFiles::write(doc("Work/Plans/Later.Quillmo"), QByteArray());
        rig.dialogs.notices.clear();
        QVERIFY(rebuild(rig.upkeep));
        QVERIFY(QFileInfo::exists(home("Zero Size Files/2026-03-01 1/Later.Quillmo")));
    }

    void resavesEarlyNotesThroughTheWriter_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<QStringList>("resaved");
        QTest::newRow("early notes only") << false << QStringList { ":Home:Garden:Garden.Quillmo" };
        QTest::newRow("every note") << true
                                    << QStringList { ":Home:Garden:Garden.Quillmo", ":Work:Plans:Plan.Quillmo" };
    }

    void resavesEarlyNotesThroughTheWriter()
    {
        QFETCH(bool, force);
        QFETCH(QStringList, resaved);
        TestFiles::write(doc("Work/Plans/Plan.Quillmo"), noteFile("Work", "Plans", ":Work:Plans:Plan.Quillmo"));
        TestFiles::write(doc("Home/Garden/Garden.Quillmo"),
                         noteFile("Home", "Garden", ":Home:Garden:Garden.Quillmo", "0.5.5"));
        Rig rig(m_docs, m_home);
        QStringList saved;
        int prefsWritten = 0;
        IndexRebuild::Hooks hooks;
        hooks.resaveNote = [&saved](const NoteItem& note, QString*) -> std::optional<NoteItem> {
            saved.append(note.Path);
            NoteItem copy = note;
            copy.Version = 200;
            return copy;
        };
        hooks.savePreferences = [&prefsWritten](QString*) {
            ++prefsWritten;
            return true;
        };
        rig.upkeep.setRebuildHooks(hooks);
        QVERIFY(rebuild(rig.upkeep, force));
        saved.sort();
        QCOMPARE(saved, resaved);
        QCOMPARE(prefsWritten, 1);
        QVERIFY(rig.dialogs.notices.isEmpty());
    }

    // A note the writer could not write again (locked, a full disk) is still
    // a sound note: it is indexed as read and listed as not brought up to date.
    void failedResaveIndexesTheNoteAsRead()
    {
        TestFiles::write(doc("Home/Garden/Garden.Quillmo"),
                         noteFile("Home", "Garden", ":Home:Garden:Garden.Quillmo", "0.5.5"));
        Rig rig(m_docs, m_home);
        int prefsWritten = 0;
        IndexRebuild::Hooks hooks;
        hooks.resaveNote = [](const NoteItem&, QString* error) -> std::optional<NoteItem> {
            *error = QStringLiteral("locked");
            return std::nullopt;
        };
        hooks.savePreferences = [&prefsWritten](QString*) {
            ++prefsWritten;
            return true;
        };
        rig.upkeep.setRebuildHooks(hooks);
        QVERIFY(rebuild(rig.upkeep, true));
        QCOMPARE(rig.upkeep.thisIndex()->pathsList(), QStringList { ":Home:Garden:Garden.Quillmo" });
        QCOMPARE(rig.dialogs.scrollingTexts.size(), 1);
        QVERIFY(rig.dialogs.scrollingTexts.first().prompt.startsWith(
            QLatin1String("Some notes could not be brought up to date")));
        QCOMPARE(rig.dialogs.scrollingTexts.first().text, '"' + doc("Home/Garden/Garden.Quillmo") + '"');
        QCOMPARE(prefsWritten, 0);
    }

    // Each orphan moved is counted on the sheet, n of all of them, after the
    // busy check that finds them.
    void orphanStepCountsEachMove()
    {
        TestFiles::write(
            doc("Work/Plans/Plan.Quillmo"),
            noteFile("Work", "Plans", ":Work:Plans:Plan.Quillmo", "2.0.0", { ":Work:Plans:Attachments:a" }));
        TestFiles::write(doc("Work/Plans/Attachments/a"), "kept");
        TestFiles::write(doc("Work/Plans/Attachments/b.pdf"), "orphan");
        TestFiles::write(doc("Work/Plans/Attachments/c.pdf"), "orphan");
        Rig rig(m_docs, m_home);
        QVERIFY(rebuild(rig.upkeep));

        const qsizetype checking = rig.view.messages.indexOf(QStringLiteral("Checking for orphaned attachments..."));
        QVERIFY(checking >= 0);
        QCOMPARE(rig.view.maximums.at(checking), 0);
        QList<int> values;
        QList<int> maximums;
        for (qsizetype i = checking + 1; i < rig.view.messages.size(); ++i) {
            if (rig.view.messages.at(i) == QLatin1String("Moving orphaned attachments...")) {
                values.append(rig.view.values.at(i));
                maximums.append(rig.view.maximums.at(i));
                QCOMPARE(rig.view.details.at(i), QStringLiteral(" "));
            }
        }
        QCOMPARE(values, (QList<int> { 1, 2 }));
        QCOMPARE(maximums, (QList<int> { 2, 2 }));
        QVERIFY(QFileInfo::exists(home("Orphaned Attachments/2026-03-01 14-05-09/Work/Plans/b.pdf")));
        QVERIFY(QFileInfo::exists(home("Orphaned Attachments/2026-03-01 14-05-09/Work/Plans/c.pdf")));
        QVERIFY(QFileInfo::exists(doc("Work/Plans/Attachments/a")));
    }

    // The index in use goes while the notes are read; a cancel loads it
    // again from its file, or says that no notes are listed when that file
    // was spoiled since it was loaded.
    void cancelKeepsTheOldIndex_data()
    {
        QTest::addColumn<bool>("spoiled");
        QTest::newRow("old file as loaded") << false;
        QTest::newRow("old file spoiled since") << true;
    }

    void cancelKeepsTheOldIndex()
    {
        QFETCH(bool, spoiled);
        writeFixture();
        Rig rig(m_docs, m_home);
        rig.view.cancelAt = 2;
        QByteArray oldBytes = useOldIndex(rig, m_indexPath);
        bool emptiedBeforeReading = false;
        rig.view.onUpdate = [&](const QString& message) {
            if (message == QLatin1String("Identifying Quillmar files...") && !emptiedBeforeReading) {
                emptiedBeforeReading = rig.upkeep.thisIndex()->pathsList().isEmpty() && rig.view.populated == 1;
            }
        };
        if (spoiled) {
            oldBytes = "<?xml version=\"1.0\"?><QuillmarIndex><Note";
            TestFiles::write(m_indexPath, oldBytes);
        }

        QVERIFY(!rebuild(rig.upkeep));
        QVERIFY(emptiedBeforeReading);
        QCOMPARE(TestFiles::contents(m_indexPath), oldBytes);
        // Emptied for the reading, and filled again.
        QCOMPARE(rig.view.populated, 2);
        // Nothing was moved or removed.
        QVERIFY(QFileInfo::exists(doc("Work/Empty/Empty.Quillmo")));
        QVERIFY(QFileInfo::exists(doc("Work/Plans/Attachments/old.pdf")));
        QVERIFY(QFileInfo::exists(doc("Old/Gone/Attachments")));
        QVERIFY(!QFileInfo::exists(home("Zero Size Files")));
        if (spoiled) {
            QVERIFY(rig.upkeep.thisIndex()->pathsList().isEmpty());
            QCOMPARE(rig.dialogs.notices.first().message,
                     "The rebuild did not finish, and the previous index file could not be read, so no notes are "
                     "listed.  Choose File > Index > Rebuild... > Index File to build the index again.");
            QCOMPARE(rig.dialogs.notices.size(), 1);
            return;
        }
        QVERIFY(keptInUse(rig));
        QCOMPARE(rig.dialogs.notices.first().message,
                 "The rebuild was cancelled.  Your previous index is still in use; rebuild it fully to bring it up "
                 "to date.");
    }

    // Notes saved and deleted while the rebuild runs, after it read the
    // folder, are in the index in use and its file once it has ended: the
    // rebuilt one, or the old one when the rebuild was cancelled.
    void notesChangedMeanwhileEnterTheIndexInUse_data()
    {
        QTest::addColumn<int>("cancelAt");
        QTest::newRow("rebuilt") << -1;
        QTest::newRow("cancelled") << 1;
    }

    void notesChangedMeanwhileEnterTheIndexInUse()
    {
        QFETCH(int, cancelAt);
        TestFiles::write(doc("Work/Plans/Plan.Quillmo"), noteFile("Work", "Plans", ":Work:Plans:Plan.Quillmo"));
        TestFiles::write(doc("Home/Shed/Shed.Quillmo"), noteFile("Home", "Shed", ":Home:Shed:Shed.Quillmo"));
        Rig rig(m_docs, m_home);
        rig.upkeep.LoadIndexGlobal(std::make_unique<IndexObject>());
        QVERIFY(rebuild(rig.upkeep));
        // Found by the rebuild before the note that holds it is saved.
        TestFiles::write(doc("Home/Late/Attachments/late.pdf"), "late");
        rig.view.cancelAt = cancelAt;
        rig.view.noteUpdates = 0;
        bool changed = false;
        rig.view.onUpdate = [&](const QString& message) {
            if (changed || message != QLatin1String("Identifying Quillmar files...")) {
                return;
            }
            changed = true;
            QString error;
            QVERIFY2(
                rig.store.writeNote(
                    ":Home:Late:Late.Quillmo",
                    noteFile("Home", "Late", ":Home:Late:Late.Quillmo", "2.0.0", { ":Home:Late:Attachments:late.pdf" }),
                    &error),
                qPrintable(error));
            QVERIFY2(rig.store.writeNote(
                         ":Work:Plans:Plan.Quillmo", noteFile("Work", "Renamed", ":Work:Plans:Plan.Quillmo"), &error),
                     qPrintable(error));
            QVERIFY2(rig.store.deleteNote(":Home:Shed:Shed.Quillmo", &error), qPrintable(error));
        };

        QCOMPARE(rebuild(rig.upkeep), cancelAt < 0);

        QVERIFY(changed);
        // Rebuilt, or loaded again from the first run's file.
        const IndexObject* index = rig.upkeep.thisIndex();
        QStringList paths = index->pathsList();
        paths.sort(Qt::CaseInsensitive);
        QCOMPARE(paths, QStringList({ ":Home:Late:Late.Quillmo", ":Work:Plans:Plan.Quillmo" }));
        QCOMPARE(index->dList().at(index->GetPathIndex(":Work:Plans:Plan.Quillmo"))->tName, QStringLiteral("Renamed"));
        QVERIFY(rig.store.waitForIndexWrites());
        IndexFileReader::Contents contents;
        QString error;
        QVERIFY2(IndexFileReader::readFile(m_indexPath, &contents, &error), qPrintable(error));
        QStringList written;
        for (const NoteItem& note : contents.notes) {
            written.append(note.Path + QLatin1Char(' ') + note.Title);
        }
        written.sort(Qt::CaseInsensitive);
        QCOMPARE(written, QStringList({ ":Home:Late:Late.Quillmo Late", ":Work:Plans:Plan.Quillmo Renamed" }));
        QVERIFY(!rig.store.isWatchingNoteChanges());
        QCOMPARE(TestFiles::contents(doc("Home/Late/Attachments/late.pdf")), QByteArray("late"));
        QVERIFY(!QFileInfo::exists(home("Orphaned Attachments")));
    }

    // The housekeeping looks at the folders while the index file is written:
    // a folder that only the moves after the write leave empty still goes in
    // the same run, and a failed write moves and removes nothing.
    void foldersTheMovesEmptyGo_data()
    {
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("index file written") << false;
        QTest::newRow("index file not written") << true;
    }

    void foldersTheMovesEmptyGo()
    {
        QFETCH(bool, writeFails);
        TestFiles::write(doc("Work/Plans/Plan.Quillmo"), noteFile("Work", "Plans", ":Work:Plans:Plan.Quillmo"));
        // Alone in their title folders, and those alone in their categories.
        TestFiles::write(doc("Lone/Orphan/Attachments/old.pdf"), "orphan");
        TestFiles::write(doc("Blank/Empty/Empty.Quillmo"), QByteArray());
        QDir().mkpath(doc("Old/Gone/Attachments"));
        if (writeFails) {
            TestFiles::write(home("blocker"), "a file");
            m_indexPath = home("blocker/Quillmar Index.xml");
        }
        Rig rig(m_docs, m_home);
        // No index could be loaded from a folder that is a file.
        auto empty = std::make_shared<IndexObject>();
        if (writeFails) {
            rig.upkeep.LoadIndexGlobal(empty);
        } else {
            useOldIndex(rig, m_indexPath);
        }
        QCOMPARE(rebuild(rig.upkeep), !writeFails);
        QCOMPARE(QFileInfo::exists(doc("Lone/Orphan/Attachments/old.pdf")), writeFails);
        QCOMPARE(QFileInfo::exists(doc("Blank/Empty/Empty.Quillmo")), writeFails);
        for (const char* folder : { "Lone/Orphan", "Lone", "Blank/Empty", "Blank", "Old/Gone", "Old" }) {
            QVERIFY2(QFileInfo::exists(doc(QString::fromLatin1(folder))) == writeFails, folder);
        }
        QVERIFY(QFileInfo::exists(doc("Work/Plans/Plan.Quillmo")));
        QStringList messages;
        for (const NoticeRequest& notice : std::as_const(rig.dialogs.notices)) {
            messages.append(notice.message);
        }
        if (writeFails) {
            QCOMPARE(rig.upkeep.thisIndex(), empty.get());
            QCOMPARE(messages,
                     QStringList { "The index file could not be written, so the previous index stays in use." });
            QVERIFY(!QFileInfo::exists(home("Orphaned Attachments")));
            QVERIFY(!QFileInfo::exists(home("Zero Size Files")));
        } else {
            QCOMPARE(
                messages,
                QStringList({ "1 file was moved to the folder \"" + home("Zero Size Files/2026-03-01")
                                  + "\" because it was empty.",
                              "1 file was moved to the folder \"" + home("Orphaned Attachments/2026-03-01 14-05-09")
                                  + "\" because it was not attached to any note." }));
            QCOMPARE(TestFiles::contents(home("Orphaned Attachments/2026-03-01 14-05-09/Lone/Orphan/old.pdf")),
                     QByteArray("orphan"));
            const qsizetype loading = rig.view.messages.indexOf(QStringLiteral("Loading the screen..."));
            QVERIFY(rig.view.messages.indexOf(QStringLiteral("Checking for orphaned attachments...")) < loading);
            QVERIFY(loading < rig.view.messages.indexOf(QStringLiteral("Deleting any empty note folders...")));
        }
    }

    void failedWriteKeepsTheOldIndex_data()
    {
        QTest::addColumn<bool>("parentIsFile");
        QTest::newRow("index folder is a file") << true;
        QTest::newRow("disk full") << false;
    }

    void failedWriteKeepsTheOldIndex()
    {
        QFETCH(bool, parentIsFile);
        writeFixture();
        Rig rig(m_docs, m_home);
        QByteArray oldBytes;
        // No index could be loaded from a folder that is a file.
        auto empty = std::make_shared<IndexObject>();
        if (parentIsFile) {
            TestFiles::write(home("blocker"), "a file");
            m_indexPath = home("blocker/Quillmar Index.xml");
            rig.upkeep.LoadIndexGlobal(empty);
        } else {
            oldBytes = useOldIndex(rig, m_indexPath);
        }
        bool replaced = true;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (!parentIsFile) {
                limit = std::make_unique<FileSizeLimit>(64);
            }
            replaced = rebuild(rig.upkeep);
        }
        QVERIFY(!replaced);
        if (parentIsFile) {
            QCOMPARE(rig.upkeep.thisIndex(), empty.get());
        } else {
            QVERIFY(keptInUse(rig));
            QCOMPARE(TestFiles::contents(m_indexPath), oldBytes);
        }
        QVERIFY(QFileInfo::exists(doc("Work/Empty/Empty.Quillmo")));
        QCOMPARE(rig.dialogs.notices.first().message,
                 QStringLiteral("The index file could not be written, so the previous index stays in use."));
    }

    // Each file step of the index write fails in turn: from the recovery copy
    // of the index to the log's finish, counted on a clean run. A recovery
    // copy that cannot be a link is a real copy, and a fault in the log's done
    // marks or finish comes with the new index in place: those rebuilds stand.
    void failedIndexWriteStepKeepsTheOldIndex_data()
    {
        QTest::addColumn<int>("k"); // the failing step of the whole rebuild; 0: no step fails
        QTest::addColumn<QString>("fault"); // "step", "syncs" (each of the index write), "garbage" (its bytes)
        QTest::addColumn<bool>("replaced"); // the new index stands despite the fault
        QTest::addColumn<bool>("unrecorded"); // ... and the disk's failure to record its end is reported
        init();
        writeFixture();
        Rig rig(m_docs, m_home);
        useOldIndex(rig, m_indexPath);
        QStringList log;
        QStringList records;
        {
            FaultyFileOps ops(rig.files);
            QVERIFY(rebuild(rig.upkeep));
            log = ops.log;
            records = ops.records;
        }
        const qsizetype first = log.indexOf(QRegularExpression(QStringLiteral(".*Quillmar Index.*")));
        qsizetype last = log.indexOf(QStringLiteral("rename ") + m_indexPath);
        QVERIFY(first >= 0 && last > first);
        const QList<OperationPhases::Phase> phases = OperationPhases::of(log, records);
        // The folder's sync, then the log's marks and finish.
        while (last + 1 < log.size()
               && (log.at(last + 1).startsWith(QStringLiteral("sync"))
                   || phases.at(last + 1) == OperationPhases::Phase::DoneMark
                   || phases.at(last + 1) == OperationPhases::Phase::FinishRecord
                   || phases.at(last + 1) == OperationPhases::Phase::Finish)) {
            ++last;
        }
        for (qsizetype k = first + 1; k <= last + 1; ++k) {
            QTest::newRow(
                qPrintable(QStringLiteral("step %1: %2").arg(k).arg(FaultyFileOps::rowName(log.at(k - 1), m_home))))
                << int(k) << "step" << OperationPhases::stands(phases.at(k - 1))
                << OperationPhases::unrecorded(phases.at(k - 1));
        }
        QTest::newRow("every sync of the index write fails") << 0 << "syncs" << false << false;
        QTest::newRow("the index file gets other bytes") << 0 << "garbage" << false << false;
    }

    void failedIndexWriteStepKeepsTheOldIndex()
    {
        QFETCH(int, k);
        QFETCH(QString, fault);
        QFETCH(bool, replaced);
        QFETCH(bool, unrecorded);
        writeFixture();
        Rig rig(m_docs, m_home);
        const QByteArray oldBytes = useOldIndex(rig, m_indexPath);
        bool done = !replaced;
        {
            FaultyFileOps ops(rig.files);
            ops.failErrno = ENOSPC;
            ops.failAt = k;
            if (fault == QLatin1String("syncs")) {
                ops.failIf = [](FaultyFileOps::Op op, const QString& path) {
                    return op == FaultyFileOps::Op::Sync && path.contains(QStringLiteral("Quillmar Index"));
                };
            } else if (fault == QLatin1String("garbage")) {
                ops.garbleIf = FaultyFileOps::firstWriteOf(m_indexPath);
            }
            done = rebuild(rig.upkeep);
        }
        QCOMPARE(done, replaced);
        if (replaced) {
            const QByteArray written = TestFiles::contents(m_indexPath);
            QVERIFY(written.contains("Plan.Quillmo"));
            QVERIFY(!keptInUse(rig));
            QVERIFY(rig.upkeep.thisIndex()->pathsList().contains(QStringLiteral(":Work:Plans:Plan.Quillmo")));
            const bool failedNotice = std::any_of(
                rig.dialogs.notices.cbegin(), rig.dialogs.notices.cend(), [](const NoticeRequest& notice) {
                    return notice.message.startsWith(QLatin1String("The index file could not be written"));
                });
            QVERIFY(!failedNotice);
            const bool unrecordedNotice = std::any_of(
                rig.dialogs.notices.cbegin(), rig.dialogs.notices.cend(), [](const NoticeRequest& notice) {
                    return notice.message.startsWith(QLatin1String("The changes were made, but the disk reported"));
                });
            QCOMPARE(unrecordedNotice, unrecorded);
            // An end the disk failed to record keeps its copy for the next start.
            QVERIFY(unrecorded || QDir(home("Temporary Items/Quillmar Index Recovery")).isEmpty());
            // The next start leaves the new index as it is.
            const StartupRecovery::Result recovered = recoverAtNextStart(m_docs, m_home);
            QVERIFY(recovered.problems.isEmpty());
            QCOMPARE(TestFiles::contents(m_indexPath), written);
            QVERIFY(QDir(home("Temporary Items/Quillmar Index Recovery")).isEmpty());
            return;
        }
        QVERIFY(keptInUse(rig));
        QCOMPARE(TestFiles::contents(m_indexPath), oldBytes);
        QVERIFY(QFileInfo::exists(doc("Work/Empty/Empty.Quillmo")));
        // The fixture's damaged and early notes are reported as well.
        const QString failed
            = QStringLiteral("The index file could not be written, so the previous index stays in use.");
        QCOMPARE(rig.dialogs.notices.first().message, failed);
        const auto failures = std::count_if(rig.dialogs.notices.cbegin(),
                                            rig.dialogs.notices.cend(),
                                            [&](const NoticeRequest& notice) { return notice.message == failed; });
        QCOMPARE(failures, 1);
        QVERIFY(QDir(home("Temporary Items/Quillmar Index Recovery")).isEmpty());
    }

    // The file written as the items are read holds what writing the whole
    // list of entries at once holds, and the index equals filing the notes
    // one at a time in listing order.
    void streamedRebuildEqualsTheWholeList()
    {
        writeManyNotes();
        TestFiles::write(m_indexPath, "old index");
        Rig rig(m_docs, m_home);
        rig.upkeep.setRebuildHooks(resavingHooks(rig.store));
        rig.upkeep.LoadIndexGlobal(std::make_unique<IndexObject>());
        QVERIFY(rebuild(rig.upkeep));
        QVERIFY(rig.dialogs.notices.isEmpty());

        QList<QByteArray> entries;
        IndexObject expected;
        expected.Initialize();
        for (const QString& file : RebuildNoteFiles::scan(m_docs).noteFiles) {
            RebuildNoteFiles::Read read
                = RebuildNoteFiles::read(file, m_docs, nullptr, RebuildNoteFiles::Detail::ForIndex);
            QVERIFY2(read.note, qPrintable(file));
            QCOMPARE(read.note->Version, 200); // the early note was written again
            entries.append(read.entry);
            QString error;
            QVERIFY2(expected.IndexNote(*read.note, &error), qPrintable(error));
        }
        QCOMPARE(entries.size(), 9001);
        const QByteArray written = TestFiles::contents(m_indexPath);
        QVERIFY2(written.size() > 4 * (qsizetype(4) << 20), qPrintable(QString::number(written.size())));
        QVERIFY(written == IndexFileCombiner::joinEntries(entries, IndexFileWriter::currentVersion()));
        // The first save after the rebuild starts from its file unread.
        QVERIFY(IndexFileCheck::isKnownSound(written));
        const IndexObject* rebuilt = rig.upkeep.thisIndex();
        QCOMPARE(rebuilt->pathsList(), expected.pathsList());
        QCOMPARE(rebuilt->sctIndex(), expected.sctIndex());
        QCOMPARE(rebuilt->statusList(), expected.statusList());
        QCOMPARE(rebuilt->GetFamily(NameFamilies::AllCategories, QStringLiteral("All")),
                 expected.GetFamily(NameFamilies::AllCategories, QStringLiteral("All")));
        QCOMPARE(rebuilt->GetFamily(NameFamilies::TitlesOfCategory, QStringLiteral("Category 2")),
                 expected.GetFamily(NameFamilies::TitlesOfCategory, QStringLiteral("Category 2")));
        QCOMPARE(rebuilt->GetFamilyChildCount(QStringLiteral("Category 2"), QStringLiteral("Title 7"), 3), 50);
        QCOMPARE(rebuilt->keywordList(), expected.keywordList());
        QCOMPARE(rebuilt->SerialNumber(), expected.SerialNumber());
        QCOMPARE(rebuilt->GetPathIndex(QStringLiteral(":Category 3:Title 44:Note 49.Quillmo")),
                 expected.GetPathIndex(QStringLiteral(":Category 3:Title 44:Note 49.Quillmo")));
        QVERIFY(leftoversInHome().isEmpty());
    }

    // The rebuild is cancelled while its file is being written: nothing of
    // the new file stays, and the old index and its file are still in use.
    void cancelWhileTheFileIsWrittenKeepsTheOldIndex()
    {
        useManyNotesHome();
        Rig rig(m_docs, m_home);
        const QByteArray oldBytes = useOldIndex(rig, m_indexPath);
        bool cancelled = false;
        {
            FaultyFileOps ops(rig.files);
            // On the writer's thread, as its first block goes to the disk.
            ops.beforeStep = [&](FaultyFileOps::Op op, const QString& path) {
                if (op == FaultyFileOps::Op::WriteAll && FaultyFileOps::concerns(path, m_indexPath) && !cancelled) {
                    cancelled = true;
                    rig.view.token->cancel();
                }
            };
            QVERIFY(!rebuild(rig.upkeep));
            QVERIFY(ops.steps(FaultyFileOps::Op::CreateNew, m_indexPath) == 1);
            QCOMPARE(ops.steps(FaultyFileOps::Op::Remove, m_indexPath), 1);
            QCOMPARE(ops.steps(FaultyFileOps::Op::Rename, m_indexPath), 0);
        }
        QVERIFY(cancelled);
        QVERIFY(keptInUse(rig));
        QCOMPARE(TestFiles::contents(m_indexPath), oldBytes);
        QVERIFY2(leftoversInHome().isEmpty(), qPrintable(leftoversInHome().join(u',')));
        QCOMPARE(rig.dialogs.notices.last().message,
                 QStringLiteral("The rebuild was cancelled.  Your previous index is still in use; rebuild it fully "
                                "to bring it up to date."));
        QVERIFY(QDir(home("Temporary Items/Quillmar Index Recovery")).isEmpty());
    }

    // A step of the file's write fails while the entries still come: the
    // write stops there, and the old index and its file stay in use.
    void failedStepOfTheStreamedFileKeepsTheOldIndex_data()
    {
        QTest::addColumn<int>("op");
        QTest::newRow("open") << int(FaultyFileOps::Op::CreateNew);
        QTest::newRow("write") << int(FaultyFileOps::Op::WriteAll);
        QTest::newRow("write-back") << int(FaultyFileOps::Op::StartWriteBack);
        QTest::newRow("written part settled") << int(FaultyFileOps::Op::SettleWritten);
        QTest::newRow("sync") << int(FaultyFileOps::Op::Sync);
        QTest::newRow("close") << int(FaultyFileOps::Op::Close);
        QTest::newRow("rename") << int(FaultyFileOps::Op::Rename);
        QTest::newRow("other bytes") << -1;
    }

    void failedStepOfTheStreamedFileKeepsTheOldIndex()
    {
        QFETCH(int, op);
        useManyNotesHome();
        Rig rig(m_docs, m_home);
        const QByteArray oldBytes = useOldIndex(rig, m_indexPath);
        {
            FaultyFileOps ops(rig.files);
            ops.failErrno = EIO;
            if (op < 0) {
                ops.garbleIf = FaultyFileOps::firstWriteOf(m_indexPath);
            } else {
                ops.failIf = [this, op](FaultyFileOps::Op step, const QString& path) {
                    return int(step) == op && FaultyFileOps::concerns(path, m_indexPath);
                };
            }
            QVERIFY(!rebuild(rig.upkeep));
            QCOMPARE(ops.steps(FaultyFileOps::Op::CreateNew, m_indexPath), 1);
        }
        QVERIFY(keptInUse(rig));
        QCOMPARE(TestFiles::contents(m_indexPath), oldBytes);
        QVERIFY2(leftoversInHome().isEmpty(), qPrintable(leftoversInHome().join(u',')));
        QCOMPARE(rig.dialogs.notices.first().message,
                 QStringLiteral("The index file could not be written, so the previous index stays in use."));
        if (op >= 0) {
            QVERIFY2(rig.dialogs.notices.first().explanation.contains(QStringLiteral("Input/output error")),
                     qPrintable(rig.dialogs.notices.first().explanation));
        }
        QVERIFY(QDir(home("Temporary Items/Quillmar Index Recovery")).isEmpty());
    }

    void loaderYesStartsTheRebuild()
    {
        Rig rig(m_docs, m_home);
        rig.upkeep.setRebuildSettings([this] { return settings(); });
        QSignalSpy done(&rig.upkeep, &IndexUpkeep::rebuildFinished);
        QSignalSpy open(&rig.upkeep, &IndexUpkeep::documentsToOpen);
        IndexRebuildHook& hook = rig.upkeep;
        QString error;
        QVERIFY(hook.RebuildIndexFile(false, &error));
        hook.openAfterRebuild({ "/tmp/a.Quillmo" });
        QVERIFY(!hook.RebuildIndexFile(false, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(done.wait(20000));
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().first().toStringList(), QStringList { "/tmp/a.Quillmo" });
    }

    void missingHomeFolderIsReported()
    {
        m_home = m_dir.path() + QStringLiteral("/nowhere");
        Rig rig(m_docs, m_home);
        QVERIFY(!rebuild(rig.upkeep));
        QCOMPARE(rig.dialogs.notices.size(), 1);
        QCOMPARE(rig.dialogs.notices.first().message,
                 QStringLiteral("Your Quillmar folder cannot be located.  Indexing cannot continute."));
    }

    // The workers make the file's entries as they read; the new index,
    // loaded from the file once it is written, follows whether the notes are
    // unlocked then.
    void lockChangedDuringTheReadFollowsTheLock_data()
    {
        QTest::addColumn<bool>("whileRead");
        QTest::addColumn<bool>("atTheEnd");
        QTest::newRow("unlocked all along") << true << true;
        QTest::newRow("locked all along") << false << false;
        QTest::newRow("locked while read") << true << false;
        QTest::newRow("unlocked while read") << false << true;
    }
    void lockChangedDuringTheReadFollowsTheLock()
    {
        QFETCH(bool, whileRead);
        QFETCH(bool, atTheEnd);
        TestFiles::write(doc("Work/Plans/Plan.Quillmo"), noteFile("Work", "Plans", ":Work:Plans:Plan.Quillmo"));
        // Every protected field sealed, its search text too.
        TestFiles::write(doc("Encrypted Notes/Secret.Quillmo"),
                         noteFile("enc:Private", "enc:Secret", ":Encrypted Notes:Secret.Quillmo", "2.0.0", {}, true)
                             .replace("[4]text enc:Secret", "[4]enc:text Secret"));
        SwitchedCipher cipher(whileRead);
        Rig rig(m_docs, m_home);
        rig.upkeep.setCipher(&cipher);
        rig.upkeep.LoadIndexGlobal(std::make_unique<IndexObject>(&cipher));
        // Every note is read once the file's end is written.
        rig.view.onUpdate = [&](const QString& message) {
            if (message == QLatin1String("Building the index file...")) {
                cipher.unlocked = atTheEnd;
            }
        };
        QVERIFY(rebuild(rig.upkeep));
        const IndexObject* rebuilt = rig.upkeep.thisIndex();
        QVERIFY(rebuilt);
        const bool onGuiThread = atTheEnd;
        const QStringList shown = onGuiThread
            ? QStringList { ":Encrypted Notes:Secret.Quillmo", ":Work:Plans:Plan.Quillmo" }
            : QStringList { ":Work:Plans:Plan.Quillmo" };
        QCOMPARE(rebuilt->pathsList(), shown);
        QCOMPARE(rebuilt->eDItems().size(), onGuiThread ? 0 : 1);
        if (onGuiThread) {
            QCOMPARE(rebuilt->dList().first()->cName, QStringLiteral("Private"));
        }
        // Numbered in order, as filing them one by one numbers them.
        QCOMPARE(rebuilt->SerialNumber(), 1);
    }

    // The notes are locked or unlocked after the rebuild took the first
    // item: the whole new index follows the lock as it is at the end.
    void lockChangedBetweenItemsFollowsTheLock_data()
    {
        QTest::addColumn<bool>("unlockedFirst");
        QTest::newRow("locked meanwhile") << true;
        QTest::newRow("unlocked meanwhile") << false;
    }
    void lockChangedBetweenItemsFollowsTheLock()
    {
        QFETCH(bool, unlockedFirst);
        TestFiles::write(doc("Work/Plans/Plan.Quillmo"), noteFile("Work", "Plans", ":Work:Plans:Plan.Quillmo"));
        // The first note listed.
        TestFiles::write(doc("Encrypted Notes/Secret.Quillmo"),
                         noteFile("enc:Private", "enc:Secret", ":Encrypted Notes:Secret.Quillmo", "2.0.0", {}, true)
                             .replace("[4]text enc:Secret", "[4]enc:text Secret"));
        SwitchedCipher cipher(unlockedFirst);
        Rig rig(m_docs, m_home);
        rig.upkeep.setCipher(&cipher);
        rig.upkeep.LoadIndexGlobal(std::make_unique<IndexObject>(&cipher));
        bool switched = false;
        rig.view.onUpdate = [&](const QString& message) {
            if (!switched && message == QLatin1String("Identifying Quillmar files...")) {
                switched = true;
                cipher.unlocked = !unlockedFirst;
            }
        };
        QVERIFY(rebuild(rig.upkeep));
        QVERIFY(switched);
        const IndexObject* rebuilt = rig.upkeep.thisIndex();
        const QStringList shown = unlockedFirst
            ? QStringList { ":Work:Plans:Plan.Quillmo" }
            : QStringList { ":Encrypted Notes:Secret.Quillmo", ":Work:Plans:Plan.Quillmo" };
        QCOMPARE(rebuilt->pathsList(), shown);
        QCOMPARE(rebuilt->eDItems().size(), unlockedFirst ? 1 : 0);
        if (!unlockedFirst) {
            QCOMPARE(rebuilt->dList().first()->cName, QStringLiteral("Private"));
        }
    }

    // The index in use goes before the first note is read, so that it and
    // the new one are never in memory together; a run that writes no new
    // index has it loaded again from its file, which it left as it was, and
    // says so when that file cannot be read. An index that could not go
    // stays in use and is never loaded again.
    void indexInUseGoesBeforeTheReading_data()
    {
        QTest::addColumn<QString>("end"); // "written", "cancelled", "write failed"
        QTest::addColumn<bool>("released"); // what the release hook answers
        QTest::addColumn<bool>("restored"); // what the restore hook answers
        QTest::newRow("written") << "written" << true << true;
        QTest::newRow("cancelled") << "cancelled" << true << true;
        QTest::newRow("write failed") << "write failed" << true << true;
        QTest::newRow("cancelled, old file unreadable") << "cancelled" << true << false;
        QTest::newRow("write failed, old file unreadable") << "write failed" << true << false;
        QTest::newRow("kept in use, cancelled") << "cancelled" << false << true;
    }
    void indexInUseGoesBeforeTheReading()
    {
        QFETCH(QString, end);
        QFETCH(bool, released);
        QFETCH(bool, restored);
        writeFixture();
        const QByteArray oldBytes(300, 'o');
        TestFiles::write(m_indexPath, oldBytes);
        Rig rig(m_docs, m_home);
        if (end == QLatin1String("cancelled")) {
            rig.view.cancelAt = 2;
        }
        int releases = 0;
        int restores = 0;
        int readBeforeRelease = -1;
        QString restoredFrom;
        IndexRebuild::Hooks hooks;
        hooks.releaseIndexInUse = [&] {
            ++releases;
            readBeforeRelease = int(rig.view.messages.count(QStringLiteral("Identifying Quillmar files...")));
            return released;
        };
        hooks.restoreIndexInUse = [&](const QString& path) {
            ++restores;
            restoredFrom = path;
            return restored;
        };
        IndexRebuild rebuild(settings(), hooks, rig.store, rig.dialogs, rig.view, nullptr);
        QSignalSpy ready(&rebuild, &IndexRebuild::indexReady);
        QSignalSpy done(&rebuild, &IndexRebuild::finished);
        FaultyFileOps ops(rig.files);
        ops.failErrno = ENOSPC;
        if (end == QLatin1String("write failed")) {
            ops.failIf = [this](FaultyFileOps::Op step, const QString& path) {
                return step == FaultyFileOps::Op::WriteAll && FaultyFileOps::concerns(path, m_indexPath);
            };
        }
        rebuild.start();
        QVERIFY(!done.isEmpty() || done.wait(20000));
        QCOMPARE(releases, 1);
        QCOMPARE(readBeforeRelease, 0);
        QStringList messages;
        for (const NoticeRequest& notice : std::as_const(rig.dialogs.notices)) {
            messages.append(notice.message);
        }
        const QString unreadable = QStringLiteral(
            "The rebuild did not finish, and the previous index file could not be read, so no notes are listed.  "
            "Choose File > Index > Rebuild... > Index File to build the index again.");
        if (end == QLatin1String("written")) {
            QVERIFY(done.first().first().toBool());
            QCOMPARE(restores, 0);
            QCOMPARE(ready.size(), 1);
            // Built while the notes were read: the new index holds them.
            const std::unique_ptr<IndexObject> rebuilt = rebuild.takeIndex();
            QVERIFY(rebuilt);
            QVERIFY(rebuilt->pathsList().contains(QStringLiteral(":Work:Plans:Plan.Quillmo")));
            QVERIFY(!messages.contains(unreadable));
            return;
        }
        QVERIFY(!done.first().first().toBool());
        QCOMPARE(ready.size(), 0);
        QCOMPARE(TestFiles::contents(m_indexPath), oldBytes);
        QCOMPARE(restores, released ? 1 : 0);
        if (released) {
            QCOMPARE(restoredFrom, m_indexPath);
        }
        const QString kept = end == QLatin1String("cancelled")
            ? QStringLiteral("The rebuild was cancelled.  Your previous index is still in use; rebuild it fully to "
                             "bring it up to date.")
            : QStringLiteral("The index file could not be written, so the previous index stays in use.");
        QCOMPARE(messages.contains(kept), !released || restored);
        QCOMPARE(messages.contains(unreadable), released && !restored);
        if (released && !restored && end == QLatin1String("write failed")) {
            // Why the run failed goes with it.
            const auto told = std::find_if(rig.dialogs.notices.cbegin(),
                                           rig.dialogs.notices.cend(),
                                           [&](const NoticeRequest& notice) { return notice.message == unreadable; });
            QVERIFY(!told->explanation.isEmpty());
        }
    }

    void noNotesWritesAnEmptyIndex()
    {
        Rig rig(m_docs, m_home);
        QVERIFY(rebuild(rig.upkeep));
        IndexFileReader::Contents contents;
        QVERIFY(IndexFileReader::readFile(m_indexPath, &contents, nullptr));
        QCOMPARE(contents.lastRebuild, IndexFileWriter::currentVersion());
        QVERIFY(contents.notes.isEmpty());
        QCOMPARE(rig.upkeep.thisIndex()->GetCount(), -1);
        QVERIFY(rig.dialogs.notices.isEmpty());
        QVERIFY(!QFileInfo::exists(home("Orphaned Attachments")));
    }
};

QTEST_GUILESS_MAIN(TestRebuild)
#include "tst_rebuild.moc"
