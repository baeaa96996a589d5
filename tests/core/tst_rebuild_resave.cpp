#include "core/files/FileOps.h"
#include "core/index/IndexObject.h"
#include "core/loading/ParsedEntryBuilder.h"
#include "core/loading/IndexUpkeep.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/RebuildResave.h"
#include "core/notewin_base/SaveScrambling.h"
#include "core/security/NoteCipher.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "support/RebuildFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Rebuilds the index of home through the upkeep, re-saving through saver;
// true when a new index was written.
bool rebuildThrough(IndexUpkeep& upkeep, NoteSaver& saver, const QString& home, const QString& docs)
{
    IndexRebuild::Hooks hooks;
    hooks.resaveNote = resaveThroughWriter(saver);
    upkeep.setRebuildHooks(hooks);
    upkeep.setRebuildSettings([home, docs] {
        IndexRebuild::Settings s;
        s.homePath = home;
        s.docsPath = docs;
        s.indexPath = home + QStringLiteral("/Quillmar Index.xml");
        s.VersionFromPrefs = 200;
        return s;
    });
    QSignalSpy done(&upkeep, &IndexUpkeep::rebuildFinished);
    return upkeep.RebuildIndexFile(false) && done.wait(20000) && done.first().first().toBool();
}

// A notes home in a folder of its own, with its store, the upkeep of its
// index and the rebuild's note writer.
struct Rig
{
    QTemporaryDir dir;
    QString home = dir.path();
    QString docs = home + QStringLiteral("/Quillmar Documents");
    FileOps files;
    NoteStore store { files, docs, home };
    ScriptedDialogs dialogs;
    RebuildFixture::RecordingView view;
    IndexUpkeep upkeep { store, dialogs, view };
    NoteSaver saver { store, dialogs, nullptr, nullptr };

    bool rebuild() { return rebuildThrough(upkeep, saver, home, docs); }
};

} // namespace

// A rebuild that meets a note of an earlier version writes it again in the
// current format through the real note writer.
class TestRebuildResave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void earlyNoteIsWrittenInTheCurrentFormat();
    void encryptedNoteStaysSealedInTheIndex();
    void cancelledRunLeavesItsNotesInTheIndexInUse();
    void cancelPressedBetweenTwoSavesStopsTheRun();
};

void TestRebuildResave::earlyNoteIsWrittenInTheCurrentFormat()
{
    Rig rig;
    const QString notePath = rig.docs + QStringLiteral("/Home/Garden/Garden.Quillmo");
    TestFiles::write(notePath, RebuildFixture::noteFile("Home", "Garden", ":Home:Garden:Garden.Quillmo", "0.5.5"));
    TestFiles::write(rig.docs + QStringLiteral("/Work/Plans/Plan.Quillmo"),
                     RebuildFixture::noteFile("Work", "Plans", ":Work:Plans:Plan.Quillmo"));
    QVERIFY(rig.rebuild());
    QVERIFY(rig.dialogs.notices.isEmpty());
    IndexUpkeep& upkeep = rig.upkeep;

    const auto reread = NoteFileParser::parseNoteFile(TestFiles::contents(notePath));
    QVERIFY(reread.item);
    QCOMPARE(reread.item->GetVersionNumner(), 200);
    QCOMPARE(reread.item->Category, QStringLiteral("Home"));
    QCOMPARE(reread.item->Title, QStringLiteral("Garden"));
    QVERIFY(upkeep.thisIndex());
    QCOMPARE(
        upkeep.thisIndex()->pathsList(),
        QStringList({ QStringLiteral(":Home:Garden:Garden.Quillmo"), QStringLiteral(":Work:Plans:Plan.Quillmo") }));
}

// An encrypted early note is written again while the notes are unlocked; the
// index file takes its entry as the file holds it, never the opened text.
void TestRebuildResave::encryptedNoteStaysSealedInTheIndex()
{
    QTemporaryDir dir;
    const QString home = dir.path();
    const QString docs = home + QStringLiteral("/Quillmar Documents");
    QVERIFY(QDir().mkpath(docs));
    NoteCipher cipher;
    cipher.setNewSaltLimits({ 1, 8 });
    cipher.setSaltFilePath(dir.filePath(QStringLiteral("salt")));
    SecurityError why;
    QVERIFY2(cipher.unlock(QStringLiteral("rebuild password"), &why), qPrintable(why.message));

    FileOps files;
    NoteStore store(files, docs, home);
    ScriptedDialogs dialogs;
    NoteSaver saver(store, dialogs, &cipher, nullptr);
    NoteItem secret;
    secret.Category = QStringLiteral("Private");
    secret.Title = QStringLiteral("Diary");
    secret.Note = QStringLiteral("the secret words");
    secret.Encryption = true;
    NoteSaver::Request request;
    request.sourceNote = secret;
    const std::optional<NoteItem> first = saver.SaveNote(request);
    QVERIFY2(first, qPrintable(saver.errorString()));
    store.indexWriter().waitForWrites(false);
    const QString notePath = docs + QString(first->Path).replace(QLatin1Char(':'), QLatin1Char('/'));
    QByteArray bytes = TestFiles::contents(notePath);
    QVERIFY(!bytes.contains("the secret words"));
    QVERIFY(bytes.contains("<Version>2.0.0</Version>"));
    TestFiles::write(notePath, bytes.replace("<Version>2.0.0</Version>", "<Version>0.5.5</Version>"));

    RebuildFixture::RecordingView view;
    IndexUpkeep upkeep(store, dialogs, view);
    upkeep.setCipher(&cipher);
    QVERIFY(rebuildThrough(upkeep, saver, home, docs));
    QVERIFY(dialogs.scrollingTexts.isEmpty());

    const QByteArray rewritten = TestFiles::contents(notePath);
    QVERIFY(rewritten.contains("<Version>2.0.0</Version>"));
    QVERIFY(!rewritten.contains("the secret words"));
    const QByteArray index = TestFiles::contents(home + QStringLiteral("/Quillmar Index.xml"));
    QVERIFY(!index.contains("the secret words"));
    QVERIFY(!index.contains("secret"));
    QCOMPARE(upkeep.thisIndex()->pathsList(), QStringList { first->Path });
    // Sealed once: the key opens the words as they were.
    NoteFileParser::Result reread = NoteFileParser::parseNoteFile(rewritten);
    QVERIFY(reread.item);
    QString error;
    QVERIFY2(SaveScrambling::plainForCaller(*reread.item, &cipher, &error), qPrintable(error));
    QCOMPARE(reread.item->Note, QStringLiteral("the secret words"));
    QCOMPARE(reread.item->Category, QStringLiteral("Private"));
    QCOMPARE(reread.item->Title, QStringLiteral("Diary"));
}

// "Index and Notes" cancelled after it wrote a note again: the index that
// stays in use, and its file, name the note as its file now is, and the run
// leaves the operation log once that file holds it.
void TestRebuildResave::cancelledRunLeavesItsNotesInTheIndexInUse()
{
    Rig rig;
    const QString& docs = rig.docs;
    const QString old = QStringLiteral(":Letters:Aunt May:Reply.brevix");
    TestFiles::write(docs + QStringLiteral("/Letters/Aunt May/Reply.brevix"),
                     RebuildFixture::noteFile("Letters", "Aunt May", old, "1.2.1"));
    IndexUpkeep& upkeep = rig.upkeep;
    RebuildFixture::RecordingView& view = rig.view;
    ScriptedDialogs& dialogs = rig.dialogs;
    upkeep.LoadIndexGlobal(std::make_shared<IndexObject>());
    QVERIFY(rig.rebuild());
    QCOMPARE(upkeep.thisIndex()->pathsList(), QStringList { old });

    view.cancelAt = 1;
    view.noteUpdates = 0;
    QSignalSpy done(&upkeep, &IndexUpkeep::rebuildFinished);
    QVERIFY(upkeep.RebuildIndexFile(true));
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().first().toBool(), false);
    QCOMPARE(dialogs.notices.size(), 1);
    QVERIFY(dialogs.notices.first().message.contains(QStringLiteral("cancelled")));

    // Written again in the current format, under a name of its own.
    QDirIterator notes(docs, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(notes.hasNext());
    const QString written = notes.next();
    QVERIFY(!notes.hasNext());
    QVERIFY(written.endsWith(QLatin1String(".Quillmo")));
    const QString resaved
        = QLatin1Char(':') + QDir(docs).relativeFilePath(written).replace(QLatin1Char('/'), QLatin1Char(':'));
    // The index in use went for the run and was loaded again from its file.
    QCOMPARE(upkeep.thisIndex()->pathsList(), QStringList { resaved });
    QVERIFY(rig.store.waitForIndexWrites());
    const QByteArray index = TestFiles::contents(rig.store.indexFilePath());
    QVERIFY(index.contains(QFileInfo(written).fileName().toUtf8()));
    QVERIFY(!index.contains("Reply.brevix"));
    QVERIFY(!QFileInfo::exists(rig.store.operationLog().filePath()));
}

// "Index and Notes" over one folder of notes, whose reads all come at once:
// a Cancel pressed as the second note is written reaches the run from the
// event loop before a third is written. The notes written stay written, the
// others are untouched, and the index in use and its file agree with the files.
void TestRebuildResave::cancelPressedBetweenTwoSavesStopsTheRun()
{
    Rig rig;
    constexpr int kNotes = 6;
    const QString folder = rig.docs + QStringLiteral("/Letters/Aunt May/");
    QStringList paths;
    for (int n = 1; n <= kNotes; ++n) {
        const QString name = QStringLiteral("Reply %1.Quillmo").arg(n);
        paths.append(QStringLiteral(":Letters:Aunt May:") + name);
        TestFiles::write(folder + name, RebuildFixture::noteFile("Letters", "Aunt May", paths.last()));
    }
    QVERIFY(rig.rebuild());
    QCOMPARE(rig.upkeep.thisIndex()->dList().size(), qsizetype(kNotes));
    QVERIFY(rig.store.waitForIndexWrites());

    // The progress window's Cancel, pressed as the second note is written:
    // a click is an event, taken once the rebuild hands the event loop a turn.
    int saves = 0;
    IndexRebuild::Hooks hooks;
    const auto resave = resaveThroughWriter(rig.saver);
    hooks.resaveNote = [&](const NoteItem& note, QString* error) {
        if (++saves == 2) {
            QMetaObject::invokeMethod(
                &rig.upkeep, [&rig] { rig.view.token->cancel(); }, Qt::QueuedConnection);
        }
        return resave(note, error);
    };
    rig.upkeep.setRebuildHooks(hooks);
    QSignalSpy done(&rig.upkeep, &IndexUpkeep::rebuildFinished);
    QVERIFY(rig.upkeep.RebuildIndexFile(true));
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().first().toBool(), false);
    QCOMPARE(saves, 2);
    QCOMPARE(rig.dialogs.notices.size(), 1);
    QVERIFY(rig.dialogs.notices.first().message.contains(QStringLiteral("cancelled")));

    // The first two notes are written again (and named by their title), the
    // later ones are as they were.
    QHash<QString, QString> modified;
    QStringList untouched;
    int written = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const std::optional<NoteItem> note = NoteFileParser::parseNoteFile(TestFiles::contents(folder + name)).item;
        QVERIFY(note);
        modified.insert(QStringLiteral(":Letters:Aunt May:") + name, note->ModDateNum);
        if (note->SaveCtr == 0) {
            untouched.append(name);
        } else {
            ++written;
        }
    }
    QCOMPARE(written, 2);
    QCOMPARE(untouched,
             QStringList({ QStringLiteral("Reply 3.Quillmo"),
                           QStringLiteral("Reply 4.Quillmo"),
                           QStringLiteral("Reply 5.Quillmo"),
                           QStringLiteral("Reply 6.Quillmo") }));

    // The index in use, and the index file once its edit is written, hold
    // every note as its file now is; the run is off the operation log.
    QVERIFY(rig.store.waitForIndexWrites());
    IndexObject fromFile;
    QVERIFY(ParsedEntryBuilder::fillAsLoaded(fromFile, rig.store.indexFilePath(), rig.docs, nullptr));
    const QList<const IndexObject*> indexes { rig.upkeep.thisIndex(), &fromFile };
    for (const IndexObject* index : indexes) {
        QStringList indexed = index->pathsList();
        indexed.sort();
        QStringList files = modified.keys();
        files.sort();
        QCOMPARE(indexed, files);
        for (const dObjectPtr& entry : index->dList()) {
            QVERIFY(modified.contains(entry->Path));
            QCOMPARE(QString(entry->ModDateNum), modified.value(entry->Path));
        }
    }
    QVERIFY(!QFileInfo::exists(rig.store.operationLog().filePath()));
}

QTEST_GUILESS_MAIN(TestRebuildResave)
#include "tst_rebuild_resave.moc"
