/*
 * Drives the application's main window with note files handed to it from outside and checks what
 * gets filed, shown, refused or left untouched. The shared fixture opens the window on a throwaway
 * notes home and writes the files to hand over. The tests then open them through the File menu, as
 * a document event, as a second start or from the recovery folder. Results are read back from the
 * index, the files on disk, the browser selection, the shown note and the scripted dialogs.
 * Answers have to be queued before the step that asks, and the home must have settled before its
 * bytes are snapshotted.
 */
#include "core/files/FileOps.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notefile/NoteFileParser.h"
#include "core/storage/RecoveryCopies.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "core/storage/NoteStore.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/NoteFileOpener.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/MainWindowStart.h"
#include "support/PipeGuard.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDirIterator>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>

namespace {

// Copies a folder with everything below it.
bool copyFolder(const QString& from, const QString& to)
{
    // Only files are listed, so empty folders are not carried over, and an empty or absent source
    // copies nothing and still returns true.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path relative to the source is rebuilt under the target: with from "/a" and to "/b",
        // "/a/x/y" becomes "/b/x/y".
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        // The parent folder has to exist before the copy. QFile::copy does not overwrite, so a
        // file already present in the target makes the whole copy fail, with the files copied so
        // far left in place.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// A new user's start on a throwaway desktop, with a folder outside the notes
// home for the files that are handed over.
struct Started : MainWindowStart
{
    // Removed with the fixture, so files handed over have to be compared while the fixture is
    // still alive.
    QTemporaryDir outside;

    bool openWindowAndWait()
    {
        if (!openWindow()) {
            return false;
        }
        // The wait runs the event loop, which lets the load proceed, and gives false on timeout.
        // Both conditions are needed: the window has to count as open and its load has to be over
        // before the index can be relied on.
        return QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); });
    }
    QString docs() const { return app().QuillmarDocsPath; }
    QString home() const { return app().QuillmarFolderPath; }
    // Dereferences the pointer without a check, so call it only once the load has produced an
    // index; a test that looks earlier has to check thisIndex() itself first.
    const IndexObject& index() const { return *main->loading().thisIndex(); }

    // A note file outside the notes home: the plain fixture under this title.
    QString outsideNote(const QString& name, const QString& title, const QByteArray& from = {}) const
    {
        // Empty bytes mean "use the fixture", so this helper cannot make an empty file; tests that
        // need one write it directly.
        QByteArray bytes = from.isEmpty() ? TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo")) : from;
        // Only the exact title "Plans" is replaced. Bytes with another or an encoded title pass
        // through unchanged, and the new title goes in as raw XML, so it must not contain markup
        // characters.
        bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
        const QString path = outside.filePath(name);
        TestFiles::write(path, bytes);
        return path;
    }
    QString nativeOf(const QString& storedPath) const
    {
        // Stored paths separate their parts with colons and begin with one. ":Work:Plans.Quillmo"
        // loses its first character and becomes "Work/Plans.Quillmo" below the documents folder;
        // with the leading colon kept it would turn into an absolute path, which QDir::filePath
        // returns as it is.
        QString path = storedPath.mid(1);
        return QDir(docs()).filePath(path.replace(QLatin1Char(':'), QLatin1Char('/')));
    }
    // Every file of the notes home with its bytes.
    QMap<QString, QByteArray> homeFiles() const
    {
        // Keyed by full path, so comparing two snapshots reveals an added, removed, renamed or
        // changed file whatever order the folder was walked in.
        QMap<QString, QByteArray> files;
        QDirIterator it(app().QuillmarFolderPath, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, TestFiles::contents(path));
        }
        return files;
    }
    QString selectedPath() const
    {
        const QModelIndexList rows = main->browserPane()->detailsTable()->selectionModel()->selectedRows();
        // Anything but exactly one selected row gives an empty string, so comparing with a path
        // also proves that nothing else is selected.
        return rows.size() == 1 ? main->browserPane()->detailsModel()->cellText(rows.first().row(), DetailsColumn::Path)
                                : QString();
    }
    QString shownPath() const { return main->shownNote()->CurrentFilePath; }
    QString shownTitle() const { return main->controls().theTitleDisplay->text(); }
    // The note files of the documents folder.
    QStringList noteFiles() const
    {
        QStringList files;
        QDirIterator it(docs(), { QStringLiteral("*.Quillmo") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(it.next());
        }
        return files;
    }
    // A browser away from the note: Open notes only, a search in the strip.
    void browseElsewhere() const
    {
        // With a search set and the preview cleared, a later match on the selected or shown path
        // has to come from the open under test and not from what was on screen before.
        BrowserTableState state;
        state.searchString = QStringLiteral("nothing");
        main->browser().SetTableState(state);
        main->preview().clearToNoNote();
    }
    // A note filed from outside, its file then found empty, the browser away
    // from it: its stored path, or empty when it was not filed.
    QString filedNoteFoundEmpty()
    {
        app().Event_OpenDocument(outsideNote(QStringLiteral("Plan.Quillmo"), QStringLiteral("Plans")));
        // Needs an index that was empty beforehand: exactly one entry shows that the note was
        // filed and that the first path is its own.
        if (index().pathsList().size() != 1) {
            return {};
        }
        const QString filed = index().pathsList().first();
        // Truncates the file behind the application's back; the index entry stays, and that is
        // what a rebuild can draw on.
        TestFiles::write(nativeOf(filed), QByteArray());
        browseElsewhere();
        return filed;
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one of the same name. Every test builds its own fixture, so none depends on what another left
// behind.
class TestNoteOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anUnindexedOutsideFileIsFiledAndLeftAlone();
    void theIndexedFileItselfWritesNothingAndSelectsItsRow();
    void anOutsideCopyOfAnIndexedNoteIsFiledAsNew();
    void aFileThatDoesNotDecryptIsRefused();
    void aNamedPipeHandedOverIsRefusedAndNothingWaits_data();
    void aNamedPipeHandedOverIsRefusedAndNothingWaits();
    void filesHandedOverDuringTheLoadOpenAfterItInOrder();
    void aRecoveredCopyOpensAfterTheLoad_data();
    void aRecoveredCopyOpensAfterTheLoad();
    void anEncryptedFileOpensWhileUnlocked();
    void anEmptyIndexedFileIsRebuiltFromTheIndex();
    void anEmptyIndexedFileAnsweredDeleteGoesByTheDeleteCommand();
    void aSecondStartBringsTheMainWindowBack_data();
    void aSecondStartBringsTheMainWindowBack();
    void aHandedOverFileThatIsNoNoteIsRefusedInPlainWords_data();
    void aHandedOverFileThatIsNoNoteIsRefusedInPlainWords();
};

void TestNoteOpening::anUnindexedOutsideFileIsFiledAndLeftAlone()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    const QString file = s.outsideNote(QStringLiteral("Plan.Quillmo"), QStringLiteral("Plans"));
    // Read before the open, so that the comparison afterwards shows the user's own file was not
    // rewritten while being filed.
    const QByteArray before = TestFiles::contents(file);
    s.browseElsewhere();
    QAction* open = s.app().menuBar()->findItem(QStringLiteral("FileOpen"));
    QVERIFY(open->isEnabled());
    // Queued before the trigger because the file dialog is answered while the action runs.
    s.scratch.dialogs->answer(ScriptedDialogs::Kind::OpenFile, file);

    open->trigger();

    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(TestFiles::contents(file), before);
    QCOMPARE(s.index().pathsList().size(), 1);
    const QString filed = s.index().pathsList().first();
    QVERIFY(QFileInfo(s.nativeOf(filed)).isFile());
    QCOMPARE(s.selectedPath(), filed);
    QCOMPARE(s.shownPath(), filed);
    // The search set by browseElsewhere() has to be gone, as it would otherwise keep the new
    // note's row out of the table.
    QCOMPARE(s.main->controls().TopControls->GetText(), QString());
    QCOMPARE(s.main->controls().TopControls->GetStatus(), 3);
    // Fails if the file dialog was never asked for, since the queued path would then be left over.
    QVERIFY(s.scratch.dialogs->allAnswersUsed());
}

void TestNoteOpening::theIndexedFileItselfWritesNothingAndSelectsItsRow()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    s.app().Event_OpenDocument(s.outsideNote(QStringLiteral("Plan.Quillmo"), QStringLiteral("Plans")));
    QCOMPARE(s.index().pathsList().size(), 1);
    const QString filed = s.index().pathsList().first();
    // Filing it finishes once the index file holds it; only then is the home still.
    QVERIFY(s.main->loading().store()->waitForIndexWrites());
    s.browseElsewhere();
    // Confirms that the row really is deselected; without this the selection check after the open
    // could pass on an old selection.
    QCOMPARE(s.selectedPath(), QString());
    const QMap<QString, QByteArray> before = s.homeFiles();

    // Hands over the file inside the notes home, not the outside original, so the window has to
    // recognise it as the note it already indexes.
    s.app().Event_OpenDocument(s.nativeOf(filed));

    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(s.homeFiles(), before);
    // Comparing the whole list, not just looking for the path, also rules out a second entry for
    // the same note.
    QCOMPARE(s.index().pathsList(), QStringList { filed });
    QCOMPARE(s.selectedPath(), filed);
    QCOMPARE(s.shownPath(), filed);
    QCOMPARE(s.main->controls().TopControls->GetText(), QString());
}

void TestNoteOpening::anOutsideCopyOfAnIndexedNoteIsFiledAsNew()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    s.app().Event_OpenDocument(s.outsideNote(QStringLiteral("Plan.Quillmo"), QStringLiteral("Plans")));
    const QString filed = s.index().pathsList().first();
    const QByteArray indexedBytes = TestFiles::contents(s.nativeOf(filed));
    // A copy taken elsewhere and changed there: it still records the indexed path.
    QByteArray copied = indexedBytes;
    // Changes only this array; indexedBytes keeps its own content and stays usable as the
    // reference for the indexed file.
    copied.replace("<Note>First line", "<Note>Changed outside");
    // The title passed equals the one already in the bytes, so the replacement in outsideNote()
    // changes nothing and the file can be compared with copied later.
    const QString copy = s.outsideNote(QStringLiteral("Copy.Quillmo"), QStringLiteral("Plans"), copied);
    // Secures the premise: the copy names the indexed note's path inside itself. Opening by that
    // recorded path would reach the wrong note, or overwrite it.
    QVERIFY(TestFiles::contents(copy).contains("<Path>" + filed.toUtf8() + "</Path>"));

    s.app().Event_OpenDocument(copy);

    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(TestFiles::contents(s.nativeOf(filed)), indexedBytes);
    QCOMPARE(TestFiles::contents(copy), copied);
    QCOMPARE(s.index().pathsList().size(), 2);
    QStringList paths = s.index().pathsList();
    // Of the two entries the known one is taken out, leaving the new one. Were the same path
    // listed twice, the remaining one would equal filed and the next check would fail.
    paths.removeOne(filed);
    const QString added = paths.first();
    QVERIFY(added != filed);
    QVERIFY(TestFiles::contents(s.nativeOf(added)).contains("Changed outside"));
    QCOMPARE(s.selectedPath(), added);
    QCOMPARE(s.shownPath(), added);
}

void TestNoteOpening::aFileThatDoesNotDecryptIsRefused()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    QByteArray sealed = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
    // Only the flag changes; the fields stay plain text and nothing has been unlocked, so there is
    // nothing that could be decrypted.
    sealed.replace("<Encryption>false</Encryption>", "<Encryption>true</Encryption>");
    const QString file = s.outsideNote(QStringLiteral("Sealed.Quillmo"), QStringLiteral("Plans"), sealed);
    const QMap<QString, QByteArray> before = s.homeFiles();

    s.app().Event_OpenDocument(file);

    QCOMPARE(s.scratch.dialogs->notices.size(), 1);
    const NoticeRequest& refusal = s.scratch.dialogs->notices.first();
    QCOMPARE(refusal.message,
             QStringLiteral("You cannot open this file because it is encrypted or it is not a Quillmar file.  Unlock "
                            "Quillmar and open the file again."));
    QCOMPARE(refusal.actionCaption, QStringLiteral("OK"));
    QCOMPARE(refusal.icon, DialogIcon::Stop);
    QVERIFY(refusal.explanation.isEmpty());
    // A refusal has to come before any filing: no file in the home is added or altered, the index
    // stays empty and no note is shown.
    QCOMPARE(s.homeFiles(), before);
    QVERIFY(s.index().pathsList().isEmpty());
    QCOMPARE(s.shownPath(), QString());
}

void TestNoteOpening::aNamedPipeHandedOverIsRefusedAndNothingWaits_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a named pipe") << false;
    QTest::newRow("a folder") << true;
}

// A second start hands over what it was given: a named pipe, or a folder,
// named like a note file. The window never waits on it, nothing is filed,
// and the user is told what it is.
void TestNoteOpening::aNamedPipeHandedOverIsRefusedAndNothingWaits()
{
    QFETCH(bool, folder);
    Started s;
    QVERIFY(s.openWindowAndWait());
    const QString path = s.outside.filePath(QStringLiteral("Handed.Quillmo"));
    // The conditional picks one creation call: mkpath reports success as true, mkfifo as 0, and
    // the comparison with 0 belongs to the mkfifo branch alone.
    QVERIFY(folder ? QDir().mkpath(path) : ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    const QMap<QString, QByteArray> before = s.homeFiles();

    // Has to exist before the open call, because a blocking read of a pipe without a writer would
    // otherwise hold up the test itself.
    PipeGuard guard(path);
    s.app().Event_OpenDocument(path);
    QVERIFY2(!guard.released(), "the window waited on the named pipe");

    QCOMPARE(s.scratch.dialogs->notices.size(), 1);
    const NoticeRequest& told = s.scratch.dialogs->notices.first();
    QVERIFY2(told.message.contains(QDir::toNativeSeparators(path)), qPrintable(told.message));
    // Holds for both rows: the explanation for a folder is expected to mention a named pipe as
    // well.
    QVERIFY2(told.explanation.contains(QStringLiteral("named pipe")), qPrintable(told.explanation));
    QCOMPARE(s.homeFiles(), before);
    QVERIFY(s.index().pathsList().isEmpty());
}

void TestNoteOpening::filesHandedOverDuringTheLoadOpenAfterItInOrder()
{
    Started s;
    const QString first = s.outsideNote(QStringLiteral("Alpha.Quillmo"), QStringLiteral("Alpha"));
    const QString second = s.outsideNote(QStringLiteral("Beta.Quillmo"), QStringLiteral("Beta"));
    // Opens without waiting, because the files have to arrive while the load is still running; the
    // next check makes sure of that.
    QVERIFY(s.openWindow());
    QVERIFY(s.main->loading().isLoading());

    s.app().Event_OpenDocument(first);
    s.app().Event_OpenDocument(second);
    // The index may not exist yet at this point, so the pointer is tested before index()
    // dereferences it. Either way nothing may be filed before the load ends.
    QVERIFY(!s.main->loading().thisIndex() || s.index().pathsList().isEmpty());

    QTRY_VERIFY(s.main->state().MainWindowOpen && !s.main->loading().isLoading());
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(s.index().pathsList().size(), 2);
    // The second came last: its note is the one shown and selected.
    const QString shown = s.shownPath();
    QVERIFY(shown.contains(QStringLiteral("Beta")));
    QCOMPARE(s.selectedPath(), shown);
    // The queue has to be drained, or the same files would still be waiting after they were
    // opened.
    QVERIFY(s.app().PendingDocuments.isEmpty());
}

void TestNoteOpening::aRecoveredCopyOpensAfterTheLoad_data()
{
    QTest::addColumn<bool>("indexed");
    QTest::addColumn<bool>("fileKept");
    // The first flag decides whether the saved home already knows the note, the second whether an
    // empty file stands in its place or none at all.
    QTest::newRow("indexed note whose file was emptied") << true << true;
    QTest::newRow("indexed note whose file is gone") << true << false;
    QTest::newRow("note gone with its index entry") << false << false;
}

// A copy that an interrupted operation left in the recovery folder, offered at
// the end of the next load: "Yes" puts it back and the window opens it.
void TestNoteOpening::aRecoveredCopyOpensAfterTheLoad()
{
    QFETCH(bool, indexed);
    QFETCH(bool, fileKept);
    // Declared outside the block below so that the saved home outlives the first run, whose own
    // folders go away with its fixture.
    QTemporaryDir kept;
    const QString keptHome = kept.filePath(QStringLiteral("home"));
    QString filed;
    QByteArray noteBytes;
    {
        Started first;
        QVERIFY(first.openWindowAndWait());
        if (!indexed) {
            // Copied before the note is filed, so this saved home holds neither the note nor an
            // entry for it.
            QVERIFY(copyFolder(first.home(), keptHome));
        }
        first.app().Event_OpenDocument(first.outsideNote(QStringLiteral("Plan.Quillmo"), QStringLiteral("Plans")));
        QCOMPARE(first.index().pathsList().size(), 1);
        filed = first.index().pathsList().first();
        // Taken while the first run's home still exists; these bytes later serve as the recovery
        // copy and as the expected content after the restore.
        noteBytes = TestFiles::contents(first.nativeOf(filed));
        if (indexed) {
            // The index file written in the background holds the note first.
            QVERIFY(first.main->loading().store()->waitForIndexWrites());
            QVERIFY(copyFolder(first.home(), keptHome));
        }
    }
    Started s;
    const QString home = s.scratch.places.defaultHome();
    // The home is put in place before the window opens, so that the load finds the index saved by
    // the first run.
    QVERIFY(copyFolder(keptHome, home));
    // Here the leading colon is kept, as it becomes the slash after the folder name:
    // ":Work:Plans.Quillmo" gives "Quillmar Documents/Work/Plans.Quillmo". QString(filed) makes a
    // copy, so filed itself stays in stored form.
    const QString notePlace = QDir(home).filePath(QStringLiteral("Quillmar Documents")
                                                  + QString(filed).replace(QLatin1Char(':'), QLatin1Char('/')));
    if (fileKept) {
        TestFiles::write(notePlace, QByteArray());
    } else {
        // In the row without an index entry the file was never there, so a failed removal is
        // expected and the result is not checked.
        QFile::remove(notePlace);
    }
    // The copy carries the note's own file name but lies outside the home, so it cannot be
    // mistaken for the note file itself.
    const QString copySource = kept.filePath(QFileInfo(notePlace).fileName());
    TestFiles::write(copySource, noteBytes);
    FileOps files;
    RecoveryCopies copies(files, home);
    // Saved before the window opens, since the offer to restore comes at the end of the load.
    QVERIFY(copies.SaveRecoveryFile(
        QStringLiteral("20260101-000000-000-left"), RecoveryCopies::Kind::Note, copySource, nullptr, nullptr));
    s.scratch.dialogs->answerChoice(Answer::Yes);

    QVERIFY(s.openWindowAndWait());

    QVERIFY(s.scratch.dialogs->allAnswersUsed());
    QVERIFY(s.scratch.dialogs->asked.first().message.startsWith(
        QStringLiteral("The following file was found in the recovery folder.")));
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    // The wait above ends with the load, while opening the restored note may still follow it, so
    // this polls instead of checking once.
    QTRY_VERIFY(!s.shownPath().isEmpty());
    // One note for the copy, indexed, shown and selected; the restored file is that note.
    QCOMPARE(s.index().pathsList().size(), 1);
    const QString shown = s.index().pathsList().first();
    QCOMPARE(s.shownPath(), shown);
    QCOMPARE(s.selectedPath(), shown);
    QCOMPARE(s.shownTitle(), QStringLiteral("Plans"));
    // Exactly one note file may exist in the documents folder; a restore under a second name next
    // to the old place would show up here.
    QCOMPARE(s.noteFiles(), QStringList { s.nativeOf(shown) });
    // Only an indexed note has an entry that fixes its place, so only then are the old path and
    // the very same bytes required.
    if (indexed) {
        QCOMPARE(shown, filed);
        QCOMPARE(TestFiles::contents(notePlace), noteBytes);
    }
    // Once put back, the copy must be gone from the recovery folder, or the next load would offer
    // it again.
    QVERIFY(copies.leftCopies(RecoveryCopies::Kind::Note).isEmpty());
}

void TestNoteOpening::anEncryptedFileOpensWhileUnlocked()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    NoteCipher& cipher = s.app().noteCipher();
    cipher.setNewSaltLimits({ 1, 8 });
    SecurityError error;
    QVERIFY2(cipher.unlock(QStringLiteral("open password"), &error), qPrintable(error.message));
    // The cipher was unlocked directly, not through the window, so the window's own flag is set by
    // hand to agree with it.
    s.main->state().isUnlocked = true;
    NoteFileParser::Result parsed
        = NoteFileParser::parseNoteFile(TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo")));
    QVERIFY(parsed.item);
    NoteItem sealed = *parsed.item;
    // Set before encoding so that the flag written to the file agrees with the encoded fields.
    sealed.Encryption = true;
    QVERIFY(EncryptedFields::EncodeEncryptedFields(sealed, cipher, &error));
    const QByteArray bytes = NoteFileWriter::document(sealed, {});
    // Shows that the title really was encoded. It also means outsideNote() finds no title to
    // replace, so the file holds exactly these bytes, as the comparison after the open requires.
    QVERIFY(!bytes.contains("<Title>Plans</Title>"));
    const QString file = s.outsideNote(QStringLiteral("Sealed.Quillmo"), QStringLiteral("Plans"), bytes);
    s.browseElsewhere();

    s.app().Event_OpenDocument(file);

    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(TestFiles::contents(file), bytes);
    QCOMPARE(s.index().pathsList().size(), 1);
    const QString filed = s.index().pathsList().first();
    const QByteArray stored = TestFiles::contents(s.nativeOf(filed));
    // The copy in the notes home must stay encrypted: flag set, and neither the title nor the note
    // text readable in it.
    QVERIFY(stored.contains("<Encryption>true</Encryption>"));
    QVERIFY(!stored.contains("<Title>Plans</Title>"));
    QVERIFY(!stored.contains("First line"));
    // Filed under its plain names, shown in plain text and selected.
    const dObjectPtr entry = s.index().dList().first();
    QCOMPARE(entry->cName, QStringLiteral("Work"));
    QCOMPARE(entry->tName, QStringLiteral("Plans"));
    QCOMPARE(s.shownPath(), filed);
    QCOMPARE(s.selectedPath(), filed);
    QCOMPARE(s.shownTitle(), QStringLiteral("Plans"));
    QVERIFY(s.main->controls().theNotes->toPlainText().startsWith(QStringLiteral("First line")));
    QCOMPARE(s.main->controls().TopControls->GetText(), QString());

    // The filed note's own file opens as that note, with nothing written.
    QVERIFY(s.main->loading().store()->waitForIndexWrites());
    s.browseElsewhere();
    const QMap<QString, QByteArray> before = s.homeFiles();
    s.app().Event_OpenDocument(s.nativeOf(filed));
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    QCOMPARE(s.homeFiles(), before);
    QCOMPARE(s.shownPath(), filed);
    QCOMPARE(s.selectedPath(), filed);
    QCOMPARE(s.shownTitle(), QStringLiteral("Plans"));
}

// "Rebuild" for an indexed note whose file is empty: the note comes back
// from its index entry, is written over the empty file and shown.
void TestNoteOpening::anEmptyIndexedFileIsRebuiltFromTheIndex()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    const QString filed = s.filedNoteFoundEmpty();
    QVERIFY(!filed.isEmpty());
    // Queued before the open, which asks its question before it returns.
    s.scratch.dialogs->answerChoice(Answer::Rebuild);

    s.app().Event_OpenDocument(s.nativeOf(filed));

    QVERIFY(s.scratch.dialogs->allAnswersUsed());
    QVERIFY(s.scratch.dialogs->asked.first().message.startsWith(QStringLiteral("The file you selected is empty.")));
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    // The file is parsed again from disk, so the check covers what was really written and not just
    // what the window shows.
    const NoteFileParser::Result written = NoteFileParser::parseNoteFile(TestFiles::contents(s.nativeOf(filed)));
    QVERIFY(written.item);
    QCOMPARE(written.item->Title, QStringLiteral("Plans"));
    QCOMPARE(written.item->Note, QStringLiteral("First line"));
    // The note has to come back under its old path, without a second entry.
    QCOMPARE(s.index().pathsList(), QStringList { filed });
    QCOMPARE(s.shownPath(), filed);
    QCOMPARE(s.selectedPath(), filed);
    QCOMPARE(s.main->controls().theNotes->toPlainText(), QStringLiteral("First line"));
}

// "Delete" for an indexed note whose empty file is opened: the read only
// says so, and the browser's delete command asks and deletes that note.
void TestNoteOpening::anEmptyIndexedFileAnsweredDeleteGoesByTheDeleteCommand()
{
    Started s;
    QVERIFY(s.openWindowAndWait());
    const QString filed = s.filedNoteFoundEmpty();
    QVERIFY(!filed.isEmpty());
    // Answers are used up in the order queued: "Delete" goes to the question about the empty file,
    // "Yes" to the confirmation that follows.
    s.scratch.dialogs->answerChoice(Answer::Delete);
    s.scratch.dialogs->answerChoice(Answer::Yes);

    s.app().Event_OpenDocument(s.nativeOf(filed));

    QVERIFY(s.scratch.dialogs->allAnswersUsed());
    QCOMPARE(s.scratch.dialogs->asked.size(), 2);
    QVERIFY(s.scratch.dialogs->asked.first().message.startsWith(QStringLiteral("The file you selected is empty.")));
    QCOMPARE(s.scratch.dialogs->asked.at(1).message,
             QStringLiteral("Are you sure you want to delete the current note?"));
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    // File and index entry have to go together; one left without the other would be an orphan.
    QVERIFY(!QFileInfo::exists(s.nativeOf(filed)));
    QVERIFY(s.index().pathsList().isEmpty());
}

void TestNoteOpening::aSecondStartBringsTheMainWindowBack_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::newRow("without a file") << false;
    QTest::newRow("with a note file") << true;
}

// A second start, with or without a file, brings the minimised main window
// back to the front; the note it hands over is shown there.
void TestNoteOpening::aSecondStartBringsTheMainWindowBack()
{
    QFETCH(bool, withFile);
    Started s;
    QVERIFY(s.openWindowAndWait());
    const QStringList paths = withFile
        ? QStringList { s.outsideNote(QStringLiteral("Plan.Quillmo"), QStringLiteral("Plans")) }
        : QStringList {};
    s.main->showMinimized();
    // Window state changes can arrive late from the window system, so both minimising and coming
    // back are polled. Without this wait the later check could pass on a window that was never
    // minimised.
    QTRY_VERIFY(s.main->isMinimized());

    s.app().Event_Reopen(paths);

    QTRY_VERIFY(!s.main->isMinimized());
    QVERIFY(s.main->isVisible());
    QTRY_VERIFY(s.main->isActiveWindow());
    QVERIFY(s.scratch.dialogs->notices.isEmpty());
    if (withFile) {
        QCOMPARE(s.index().pathsList().size(), 1);
        QCOMPARE(s.shownPath(), s.index().pathsList().first());
        QCOMPARE(s.shownTitle(), QStringLiteral("Plans"));
    }
}

void TestNoteOpening::aHandedOverFileThatIsNoNoteIsRefusedInPlainWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    // %1 stands for the handed-over file's path.
    // clang-format off
    QTest::newRow("a text file") << "plan.txt" << QByteArray("Buy milk\nCall Anna\n")
        << "\"plan.txt\" is not a Quillmar note, so it was not opened."
        << "Quillmar opens only its own note files; the XML reader says of %1: Start tag expected. (line 1, column "
           "1).  Quillmar has not changed the file.";
    QTest::newRow("an empty file") << "empty.txt" << QByteArray()
        << "\"empty.txt\" is not a Quillmar note, so it was not opened."
        << "The file %1 is empty.  Quillmar has not changed it.";
    // Well formed up to the point where it breaks off inside the title, so the wording speaks of a
    // note cut short and not of a foreign file.
    QTest::newRow("a note cut short") << "Cut.Quillmo" << QByteArray("<?xml version=\"1.0\"?>\n<Quillmar><Title>Pl")
        << "\"Cut.Quillmo\" is not a Quillmar note, so it was not opened."
        << "The file %1 ends before a note would: if it is a note, it was cut short.  Quillmar has not changed it.";
    // clang-format on
}

// A file of the user's own handed over from outside the notes home is only
// refused: no rebuild to try, no advice to delete it, the file untouched.
void TestNoteOpening::aHandedOverFileThatIsNoNoteIsRefusedInPlainWords()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    Started s;
    QVERIFY(s.openWindowAndWait());
    const QString path = s.outside.filePath(name);
    // Written directly, because outsideNote() would replace the empty bytes of one row with the
    // fixture.
    TestFiles::write(path, bytes);
    const QMap<QString, QByteArray> before = s.homeFiles();

    s.app().Event_OpenDocument(path);

    // A refusal is a notice only; a question here would mean that the user was offered a choice,
    // such as a rebuild.
    QVERIFY(s.scratch.dialogs->asked.isEmpty());
    QCOMPARE(s.scratch.dialogs->notices.size(), 1);
    const NoticeRequest& told = s.scratch.dialogs->notices.first();
    QCOMPARE(told.message, message);
    // The path exists only at run time, so it is filled into the row's %1 here, in the platform's
    // own notation.
    QCOMPARE(told.explanation, explanation.arg(QDir::toNativeSeparators(path)));
    // Guards the wording itself: should a row's text ever advise deleting, the exact comparison
    // would still pass, but this would not.
    QVERIFY(!told.explanation.contains(QLatin1String("delete"), Qt::CaseInsensitive));
    QCOMPARE(TestFiles::contents(path), bytes);
    QCOMPARE(s.homeFiles(), before);
    QVERIFY(s.index().pathsList().isEmpty());
}

// Supplies main() and runs the slots. The class is declared in a source file, so its generated moc
// code has to be included after it.
QTEST_MAIN(TestNoteOpening)
#include "tst_noteopening.moc"
