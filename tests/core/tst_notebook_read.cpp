/*
 * Runs a real NoteBook against note files on disk and checks what a read returns, shows and leaves
 * behind. Each test function gets its own fixture, which saves a note, then changes its file, the
 * cipher or the index state before calling read. Dialog answers are queued beforehand, and the
 * outcome is compared with the file, the index, the notices and the questions asked. Later steps
 * of a read are covered too: a rebuilt note held until the index takes saves, and an opened
 * document filed as a new note.
 */
#include "core/app/AppSettings.h"
#include "core/loading/IndexUpkeep.h"
#include "core/notebook/NoteBook.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileWriter.h"
#include "support/RebuildFixture.h"
#include "support/FaultyFileOps.h"
#include "support/SaveFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// A note book over the save fixture's store, index and cipher, with the
// index's loading and rebuild need set by the test.
struct BookFixture
{
    // Declared first because upkeep and the book are built on references into it; members are
    // destroyed in reverse order, so it also outlives them.
    SaveFixture fx { SaveFixture::Cipher::Unlocked, SaveFixture::Index::WithCipher };
    RebuildFixture::RecordingView view; // no rebuild runs here
    IndexUpkeep upkeep { fx.store, fx.dialogs, view };
    AppSettings settings;
    // The book asks for this and needsRebuild through lambdas at call time, so a test can change
    // them after the book is built.
    bool loading = false;
    bool needsRebuild = false;
    std::unique_ptr<NoteBook> book;

    BookFixture()
    {
        settings.QuillmarDocsPath = fx.docs;
        // The fixture owns the index; the upkeep only holds it.
        upkeep.LoadIndexGlobal(std::shared_ptr<IndexObject>(&fx.index, [](IndexObject*) {}));
        // The lambdas capture this, so the fixture has to stay where it was built; the tests keep
        // it as a local variable.
        book = std::make_unique<NoteBook>(NoteBook::Parts {
            fx.store,
            upkeep,
            settings,
            &fx.cipher,
            [this]() -> DialogSeam& { return fx.dialogs; },
            [] { return static_cast<CalendarExchange*>(nullptr); },
            [this] { return loading; },
            [this] { return needsRebuild; },
        });
    }

    // A note saved and indexed: its stored path.
    QString savedNote(bool encrypted)
    {
        // The text has two lines split by a carriage return, while DisplayName holds only the
        // first, with a space at its end. That difference lets the tests tell a note read from its
        // file, which has both lines, from one rebuilt out of the index, which has just "First
        // line of the plans ".
        NoteItem source;
        source.Category = QStringLiteral("Work");
        source.Title = QStringLiteral("Plans");
        source.Encryption = encrypted;
        source.Note = QStringLiteral("First line of the plans\rSecond line that the index does not keep");
        source.DisplayName = QStringLiteral("First line of the plans ");
        source.Kind = QStringLiteral("Quillmar");
        NoteSaver::Request request;
        request.sourceNote = source;
        const std::optional<NoteItem> saved = fx.saver.SaveNote(request);
        // QVERIFY returns without a value and so can't be used in a function that returns a
        // string; a failed save gives an empty path instead, which each caller checks.
        if (!saved) {
            qWarning("fixture note not saved: %s", qPrintable(fx.saver.errorString()));
            return {};
        }
        fx.settleIndexWrites();
        return saved->Path;
    }

    // Replaces the whole file. Empty bytes leave a file of zero length: write then returns 0,
    // which equals the size, so this is no failure. Any real failure aborts the run, since later
    // checks would mean nothing.
    void put(const QString& storedPath, const QByteArray& bytes)
    {
        QFile file(fx.native(storedPath));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            qFatal("fixture file not written");
        }
    }
    QByteArray contents(const QString& storedPath) const { return SaveFixture::readFile(fx.native(storedPath)); }
};

// The state the saved note is put in just before the read. Outside leaves the saved note alone and
// reads a copy elsewhere; EncryptedLocked leaves the file whole and locks the cipher.
enum class File
{
    Sound,
    Missing,
    Empty,
    Damaged,
    Outside,
    EncryptedLocked,
};

// What the saved note's file should look like once the read is over.
enum class After
{
    Unchanged, // the file holds what it held before the read
    Empty, // the empty file stays empty
    WrittenBack, // the rebuilt note stands in the file
    Deleted, // the note's file and its index entry are gone
};

} // namespace

// Needed for these types to serve as test data columns. The macro has to stand at global scope, so
// these lines come after the unnamed namespace closes.
Q_DECLARE_METATYPE(File)
Q_DECLARE_METATYPE(After)
Q_DECLARE_METATYPE(NoteRead::Result)
Q_DECLARE_METATYPE(NoteRead::Place)

class TestNoteBookRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the function ending in _data first, then runs the function of the same name
    // once for each row it added.
    void readGivesAPlainOutcome_data();
    void readGivesAPlainOutcome();
    void heldWriteBackWaitsForTheIndex_data();
    void heldWriteBackWaitsForTheIndex();
    void openedDocumentIsFiledAsNew_data();
    void openedDocumentIsFiledAsNew();
    void openedReadOpensTheFields_data();
    void openedReadOpensTheFields();
};

void TestNoteBookRead::openedReadOpensTheFields_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("damage"); // what replaces the sealed note text
    QTest::addColumn<NoteRead::Result>("result");
    // Kept as an int so that 0 can stand for no failure without naming an enumerator.
    QTest::addColumn<int>("failure"); // SecurityFailure of a note that did not open

    using R = NoteRead::Result;
    // clang-format off
    QTest::newRow("plain note: as its file holds it") << false << false << "" << R::Read << 0;
    QTest::newRow("encrypted note, unlocked: opened") << true << false << "" << R::Read << 0;
    QTest::newRow("encrypted note, locked: none, and why") << true << true << "" << R::NotOpened << int(SecurityFailure::NoPassword);
    // The cipher is unlocked here, so the failure comes from the stored text alone and is Corrupt
    // rather than NoPassword.
    QTest::newRow("damaged sealed field: none, and why") << true << false << "not sealed text" << R::NotOpened << int(SecurityFailure::Corrupt);
    // clang-format on
}

// The read a window asks for when it holds the note: its protected fields
// open, or no note and the reason; the window never opens them itself.
void TestNoteBookRead::openedReadOpensTheFields()
{
    QFETCH(bool, encrypted);
    QFETCH(bool, locked);
    QFETCH(QString, damage);
    QFETCH(NoteRead::Result, result);
    QFETCH(int, failure);

    BookFixture f;
    const QString saved = f.savedNote(encrypted);
    QVERIFY(!saved.isEmpty());
    // The damage is done on the parsed note, which is then written out again, so the document
    // stays readable and only the note text is bad. Cutting bytes instead would test the parser,
    // as the Damaged row of the other table does.
    if (!damage.isEmpty()) {
        std::optional<NoteItem> note = NoteFileParser::parseNoteFile(f.contents(saved)).item;
        QVERIFY(note);
        note->Note = damage;
        note->Path = saved;
        f.put(saved, NoteFileWriter::document(*note, {}));
    }
    // Locked only now, because the note had to be saved with the cipher unlocked.
    if (locked) {
        f.fx.cipher.lock();
    }
    NoteRead::Mode mode;
    mode.opened = true;
    const NoteRead::Outcome read = f.book->read(saved, mode);
    QCOMPARE(read.result, result);
    QCOMPARE(int(read.openFailure.failure), failure);
    // The flag follows the cipher and not the failure: the damaged row fails with locked still
    // false.
    QCOMPARE(read.locked, locked);
    // A note that can't be opened is reported through the outcome alone, with no notice from the
    // book.
    QVERIFY(f.fx.dialogs.notices.isEmpty());
    // There is no note to look at in these rows, so the test stops before the checks that
    // dereference it.
    if (result != NoteRead::Result::Read) {
        QVERIFY(!read.note);
        return;
    }
    QVERIFY(read.note);
    // The fields are open, yet Encryption keeps its value, so an opened note still counts as an
    // encrypted one.
    QVERIFY(!read.note->isEncoded);
    QCOMPARE(read.note->Encryption, encrypted);
    QCOMPARE(read.note->Note, QStringLiteral("First line of the plans\rSecond line that the index does not keep"));
    QCOMPARE(read.note->Title, QStringLiteral("Plans"));
}

void TestNoteBookRead::readGivesAPlainOutcome_data()
{
    QTest::addColumn<File>("file");
    QTest::addColumn<NoteRead::Place>("place");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("loading");
    // An Answer cast to int, which leaves -1 free to mean that nothing is queued.
    QTest::addColumn<int>("answer"); // -1: no question answered
    QTest::addColumn<NoteRead::Result>("result");
    // Counts the Delete command's own question as well, so an empty file answered with Delete
    // gives 2.
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("notice"); // the start of the one notice shown; empty: none
    QTest::addColumn<After>("after");

    using P = NoteRead::Place;
    using R = NoteRead::Result;
    const QString outOfSync = QStringLiteral("The index is out of sync.");
    const QString problem = QStringLiteral("There was a problem reading the note file:");
    const int none = -1;
    const int rebuild = int(Answer::Rebuild);
    const int remove = int(Answer::Delete);

    // clang-format off
    QTest::newRow("sound note") << File::Sound << P::Folder << false << false << none << R::Read << 0 << QString() << After::Unchanged;
    QTest::newRow("sound note from anywhere") << File::Sound << P::Anywhere << false << false << none << R::Read << 0 << QString() << After::Unchanged;
    // A missing file gets a notice but no question, even though the mode offers a rebuild; only
    // the empty-file rows that aren't quiet ask one.
    QTest::newRow("missing file, asking") << File::Missing << P::Folder << false << false << none << R::NoNote << 0 << outOfSync << After::Unchanged;
    QTest::newRow("missing file, quiet") << File::Missing << P::Folder << true << false << none << R::NoNote << 0 << QString() << After::Unchanged;
    QTest::newRow("empty file, quiet") << File::Empty << P::Folder << true << false << none << R::NoNote << 0 << QString() << After::Empty;
    QTest::newRow("empty file rebuilt, written back now") << File::Empty << P::Folder << false << false << rebuild << R::Rebuilt << 1 << QString() << After::WrittenBack;
    QTest::newRow("empty file rebuilt while the index loads") << File::Empty << P::Folder << false << true << rebuild << R::RebuiltUnsaved << 1 << QString() << After::Empty;
    // This row and the next both give DeleteAsked, because the result tells which answer was
    // chosen and not whether the note went. The after column and the removal checks tell them
    // apart.
    QTest::newRow("empty file answered Delete, then Yes: deleted") << File::Empty << P::Folder << false << false << remove << R::DeleteAsked << 2 << QString() << After::Deleted;
    QTest::newRow("empty file answered Delete, then Cancel: kept") << File::Empty << P::Folder << false << false << remove << R::DeleteAsked << 2 << QString() << After::Empty;
    QTest::newRow("damaged file") << File::Damaged << P::Folder << false << false << none << R::NoNote << 0 << problem << After::Unchanged;
    QTest::newRow("outside the documents folder") << File::Outside << P::Folder << false << false << none << R::Refused << 0 << outOfSync << After::Unchanged;
    QTest::newRow("outside the documents folder, quiet") << File::Outside << P::Folder << true << false << none << R::Refused << 0 << QString() << After::Unchanged;
    // Without the opened mode, a locked note is still a successful read with its fields sealed;
    // the opened mode gives NotOpened for the same state.
    QTest::newRow("encrypted note while locked") << File::EncryptedLocked << P::Folder << false << false << none << R::Read << 0 << QString() << After::Unchanged;
    // clang-format on
}

void TestNoteBookRead::readGivesAPlainOutcome()
{
    QFETCH(File, file);
    QFETCH(NoteRead::Place, place);
    QFETCH(bool, quiet);
    QFETCH(bool, loading);
    QFETCH(int, answer);
    QFETCH(NoteRead::Result, result);
    QFETCH(int, questions);
    QFETCH(QString, notice);
    QFETCH(After, after);

    BookFixture f;
    const QString saved = f.savedNote(file == File::EncryptedLocked);
    QVERIFY(!saved.isEmpty());
    QString path = saved;
    switch (file) {
    case File::Sound:
    case File::EncryptedLocked:
        break;
    case File::Missing:
        // Only the file goes. The index entry stays, which is what puts the two out of step.
        QVERIFY(QFile::remove(f.fx.native(saved)));
        break;
    case File::Empty:
        f.put(saved, QByteArray());
        break;
    case File::Damaged:
        // The document breaks off inside the title, so it can't be parsed, but it isn't empty and
        // so no rebuild is offered.
        f.put(saved, QByteArrayLiteral("<?xml version=\"1.0\"?><Note><Title>Pla"));
        break;
    case File::Outside:
        // A stored path climbing out of the documents folder to a note file there.
        QVERIFY(QFile::copy(f.fx.native(saved), f.fx.home + QStringLiteral("/Outside.Quillmo")));
        path = QStringLiteral(":..:Outside.Quillmo");
        break;
    }
    if (file == File::EncryptedLocked) {
        f.fx.cipher.lock();
    }
    // Place::Anywhere is given a native path, while Place::Folder is given the stored form with
    // colons.
    if (place == NoteRead::Place::Anywhere) {
        path = f.fx.native(saved);
    }
    // Taken after the file was altered, so Unchanged means unchanged by the read, not equal to
    // what was first saved.
    const QByteArray before = f.contents(saved);
    f.loading = loading;
    // Answers are queued before the read and in the order they are used: the choice for the empty
    // file first, then the Yes or Cancel for the deletion.
    if (answer >= 0) {
        f.fx.dialogs.answerChoice(Answer(answer));
    }
    // The "Delete" answer is the Delete command on that note, with its own question.
    if (result == NoteRead::Result::DeleteAsked) {
        f.fx.dialogs.answerChoice(after == After::Deleted ? Answer::Yes : Answer::Cancel);
    }
    NoteRead::Mode mode;
    mode.place = place;
    mode.quiet = quiet;
    // Both offers are on in every row, so a row expecting 0 questions shows that the book itself
    // chose not to ask.
    mode.offersRebuild = true;
    mode.offersDelete = true;

    const NoteRead::Outcome read = f.book->read(path, mode);

    QCOMPARE(read.result, result);
    // Together with the count below, this catches a question that was skipped as well as one too
    // many.
    QVERIFY(f.fx.dialogs.allAnswersUsed());
    QCOMPARE(f.fx.dialogs.choices.size(), questions);
    if (notice.isEmpty()) {
        // value(0) gives a default-constructed notice when the list is empty, so building the
        // failure message can't read past its end.
        QVERIFY2(f.fx.dialogs.notices.isEmpty(), qPrintable(f.fx.dialogs.notices.value(0).message));
    } else {
        QCOMPARE(f.fx.dialogs.notices.size(), 1);
        QVERIFY2(f.fx.dialogs.notices.first().message.startsWith(notice),
                 qPrintable(f.fx.dialogs.notices.first().message));
    }
    const bool gives = result == NoteRead::Result::Read || result == NoteRead::Result::Rebuilt
        || result == NoteRead::Result::RebuiltUnsaved;
    QCOMPARE(read.hasNote(), gives);
    if (gives) {
        // The note carries its stored path even when it was read by native path.
        QCOMPARE(read.note->Path, saved);
        // Locked: the note comes back as its file holds it, its fields still sealed.
        QCOMPARE(read.note->Title == QStringLiteral("Plans"), file != File::EncryptedLocked);
        // The flag marks a rebuilt note that still has to reach its file; one written back at once
        // doesn't carry it.
        QCOMPARE(read.note->SaveImmediate, result == NoteRead::Result::RebuiltUnsaved);
    }
    // A read that found no note still tells which file it looked at; only a refused path yields no
    // native path.
    if (result != NoteRead::Result::Refused) {
        QCOMPARE(read.nativePath, f.fx.native(saved));
        QCOMPARE(read.storedPath, saved);
    } else {
        QVERIFY(read.nativePath.isEmpty());
    }
    QCOMPARE(read.locked, file == File::EncryptedLocked);
    // Only a "Delete" answer the Delete command's question confirms deletes.
    QCOMPARE(QFile::exists(f.fx.native(saved)), file != File::Missing && after != After::Deleted);
    // Missing, empty and damaged files keep their index entry; a confirmed deletion is the one
    // case that drops it.
    QCOMPARE(f.fx.index.GetPathIndex(saved) >= 0, after != After::Deleted);
    QCOMPARE(read.removal.lastRemoved, after == After::Deleted);
    QCOMPARE(read.removal.removed, after == After::Deleted ? QStringList { saved } : QStringList());
    switch (after) {
    case After::Unchanged:
        QCOMPARE(f.contents(saved), before);
        break;
    case After::Empty:
        QVERIFY(f.contents(saved).isEmpty());
        break;
    case After::Deleted:
        break;
    // The file now holds only what the index could supply: the title, and the first line with its
    // closing space. The second line is lost.
    case After::WrittenBack: {
        const NoteFileParser::Result written = NoteFileParser::parseNoteFile(f.contents(saved));
        QVERIFY(written.item);
        QCOMPARE(written.item->Title, QStringLiteral("Plans"));
        QCOMPARE(written.item->Note, QStringLiteral("First line of the plans "));
        break;
    }
    }
}

void TestNoteBookRead::heldWriteBackWaitsForTheIndex_data()
{
    QTest::addColumn<bool>("contentMeanwhile");
    QTest::addColumn<bool>("needsRebuild");
    QTest::newRow("written once the load is over") << false << false;
    QTest::newRow("file given content meanwhile") << true << false;
    QTest::newRow("index still needs a rebuild") << false << true;
}

// A note rebuilt while the index loads is held by the book and written once
// the index takes saves, unless its file was given content meanwhile.
void TestNoteBookRead::heldWriteBackWaitsForTheIndex()
{
    QFETCH(bool, contentMeanwhile);
    QFETCH(bool, needsRebuild);

    BookFixture f;
    const QString saved = f.savedNote(false);
    QVERIFY(!saved.isEmpty());
    // Kept to play the part of content arriving from elsewhere while the rebuilt note is held.
    const QByteArray whole = f.contents(saved);
    f.put(saved, QByteArray());
    // Set before the read, so that the rebuild can't be written back and the result is
    // RebuiltUnsaved.
    f.loading = true;
    f.fx.dialogs.answerChoice(Answer::Rebuild);
    NoteRead::Mode mode;
    mode.offersRebuild = true;
    const NoteRead::Outcome read = f.book->read(saved, mode);
    QCOMPARE(read.result, NoteRead::Result::RebuiltUnsaved);
    // The test passes the note back to the book itself; writeHeldBacks then works on notes handed
    // over this way.
    f.book->holdWriteBack(*read.note);

    // Nothing is written while the index loads.
    QVERIFY(f.book->writeHeldBacks().isEmpty());
    QVERIFY(f.contents(saved).isEmpty());

    // Put in place before the load ends, so the next call meets a file that is no longer empty and
    // must leave it alone.
    if (contentMeanwhile) {
        f.put(saved, whole);
    }
    f.needsRebuild = needsRebuild;
    f.loading = false;
    const QList<NoteRead::WrittenBack> written = f.book->writeHeldBacks();

    // Of the three rows only the first, with both flags false, writes at this point. The second
    // never writes over the new content, and the third writes later.
    const bool writes = !contentMeanwhile && !needsRebuild;
    QCOMPARE(written.size(), writes ? 1 : 0);
    if (contentMeanwhile) {
        QCOMPARE(f.contents(saved), whole);
    }
    if (needsRebuild) {
        QVERIFY(f.contents(saved).isEmpty());
        // Still held: written once the rebuild has made the index take saves.
        f.needsRebuild = false;
        QCOMPARE(f.book->writeHeldBacks().size(), 1);
    }
    if (writes) {
        QCOMPARE(written.first().storedPath, saved);
        QCOMPARE(written.first().written.Path, saved);
        // The flag is cleared on the written note, so it won't be taken for one still waiting to
        // be saved.
        QVERIFY(!written.first().written.SaveImmediate);
        const NoteFileParser::Result back = NoteFileParser::parseNoteFile(f.contents(saved));
        QVERIFY(back.item);
        QCOMPARE(back.item->Note, QStringLiteral("First line of the plans "));
        // Written once: nothing is held any more.
        QVERIFY(f.book->writeHeldBacks().isEmpty());
    }
    QVERIFY(f.fx.dialogs.notices.isEmpty());
}

void TestNoteBookRead::openedDocumentIsFiledAsNew_data()
{
    QTest::addColumn<bool>("atOwnPlace");
    // Only matters together with atOwnPlace, since a document from outside isn't removed at all.
    QTest::addColumn<bool>("removalFails");
    QTest::newRow("document from outside the folder") << false << false;
    QTest::newRow("unlisted file at its own place") << true << false;
    QTest::newRow("its own place cannot be removed") << true << true;
}

// File > Open of a note the index does not list: read from anywhere, filed as
// a new note; a file at its own place in the documents folder would be the
// filed note's double and goes, one from outside is left alone.
void TestNoteBookRead::openedDocumentIsFiledAsNew()
{
    QFETCH(bool, atOwnPlace);
    QFETCH(bool, removalFails);

    BookFixture f;
    // Written straight to disk below and not through the saver, so the index has no entry for it.
    NoteItem source;
    source.Category = QStringLiteral("Work");
    source.Title = QStringLiteral("Plans");
    source.Note = QStringLiteral("Opened from a file");
    source.Kind = QStringLiteral("Quillmar");
    const QString ownPlace = QStringLiteral(":Work:Plans:Copied in by hand.Quillmo");
    source.Path = ownPlace;
    const QString document = atOwnPlace ? f.fx.native(ownPlace) : f.fx.home + QStringLiteral("/Outside.Quillmo");
    // Nothing was saved through the fixture here, so the folders of the note's own place may not
    // exist yet.
    QVERIFY(QDir().mkpath(QFileInfo(document).absolutePath()));
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(NoteFileWriter::document(source, {})) > 0);
    // Closing flushes the bytes to disk before the book reads the file.
    file.close();

    NoteRead::Mode mode;
    mode.place = NoteRead::Place::Anywhere;
    const NoteRead::Outcome read = f.book->read(document, mode);
    QCOMPARE(read.result, NoteRead::Result::Read);
    QCOMPARE(read.nativePath, document);

    // Set up after the read, so the fault can only touch the filing. It fails just the removal of
    // this one document, and the new note's file can still be written.
    FaultyFileOps ops(f.fx.files);
    if (removalFails) {
        ops.failIf = [document](FaultyFileOps::Op op, const QString& path) {
            return op == FaultyFileOps::Op::Remove && path == document;
        };
    }
    // The second argument names the double to remove; an empty one leaves the source file alone.
    const std::optional<NoteItem> filed = f.book->fileAsNewNote(*read.note, atOwnPlace ? read.note->Path : QString());

    QVERIFY(filed);
    // The filed note gets a path of its own, so removing the double can't take the new note with
    // it.
    QVERIFY(filed->Path != ownPlace);
    QVERIFY(f.fx.index.GetPathIndex(filed->Path) >= 0);
    QVERIFY(QFile::exists(f.fx.native(filed->Path)));
    // The document remains when it came from outside or when its removal fails, and goes only in
    // the middle row. Filing succeeds in all three.
    QCOMPARE(QFile::exists(document), !atOwnPlace || removalFails);
    // A double left behind is told, naming its file.
    QCOMPARE(f.fx.dialogs.notices.size(), removalFails ? 1 : 0);
    if (removalFails) {
        QVERIFY(f.fx.dialogs.notices.first().message.contains(ownPlace));
    }
}

// Runs without a GUI application, as the dialogs are stood in for by the fixture. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestNoteBookRead)
#include "tst_notebook_read.moc"
