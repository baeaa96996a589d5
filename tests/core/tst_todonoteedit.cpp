#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/notewin_base/ToDoTick.h"
#include "core/security/EncryptedFields.h"
#include "core/security/SecurityError.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/OpenedNoteFile.h"
#include "support/SaveFixture.h"

#include <QTest>

// A to-do changed in a note that no window holds: read from its file, opened
// when encrypted, saved once, and nothing written when it cannot be.
class TestNoteRewrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tick_data();
    void tick();
};

namespace {

// Saves one note when constructed and remembers it as saved, so that a test can compare path, save
// counter and bytes with it later.
struct Folder
{
    SaveFixture fx { SaveFixture::Cipher::Unlocked, SaveFixture::Index::WithCipher };
    // Uses the documents and dialogs of fx, so fx has to be declared before it: members are
    // initialized in the order of declaration.
    NoteFileReader reader { fx.docs, fx.dialogs };
    NoteItem saved;

    explicit Folder(bool encrypted)
    {
        FakeNoteWindow w
            = FakeNoteWindow::make(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("text"));
        w.encrypted = encrypted;
        QStringList row = FakeNoteWindow::row(QStringLiteral("call"), QStringLiteral("false"), QStringLiteral("-"));
        // Cell 6 holds the due date, so the to-do is stored without one.
        row[6].clear();
        w.rows = { row };
        const std::optional<NoteItem> note = w.saveNewWith(fx.saver);
        if (!note) {
            // QVERIFY in a constructor would return from the constructor only and let the test go
            // on without a note, so the run is ended here.
            qFatal("the note was not saved: %s", qPrintable(fx.saver.errorString()));
        }
        saved = *note;
    }

    QByteArray bytes() { return fx.read(fx.native(saved.Path)); }

    // The note as its file holds it, opened when encrypted.
    std::optional<NoteItem> fileNote() { return openedNoteFile(bytes(), fx.cipher); }
};

} // namespace

void TestNoteRewrite::tick_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("result");

    using R = NoteRewrite::Result;
    // clang-format off
    QTest::newRow("plain note")           << false << ""          << int(R::Saved);
    QTest::newRow("encrypted, unlocked")  << true  << ""          << int(R::Saved);
    QTest::newRow("encrypted, locked")    << true  << "locked"    << int(R::Locked);
    QTest::newRow("file missing")         << false << "missing"   << int(R::NotRead);
    QTest::newRow("file empty")           << false << "empty"     << int(R::NotRead);
    // The change function reports that it did nothing, and then no save is attempted.
    QTest::newRow("no to-do matches")     << false << "no match"  << int(R::Unchanged);
    QTest::newRow("the save fails")       << true  << "save fails" << int(R::SaveFailed);
    // clang-format on
}

void TestNoteRewrite::tick()
{
    QFETCH(bool, encrypted);
    QFETCH(QString, situation);
    QFETCH(int, result);

    Folder f(encrypted);
    const QString file = f.fx.native(f.saved.Path);
    const QByteArray before = f.bytes();
    if (situation == QLatin1String("locked")) {
        // Locked only now, because the encrypted note had to be saved with the cipher unlocked.
        f.fx.cipher.lock();
    } else if (situation == QLatin1String("missing")) {
        QVERIFY(QFile::remove(file));
    } else if (situation == QLatin1String("empty")) {
        QFile empty(file);
        // Opening with Truncate is enough to empty the file, which is closed when the object goes
        // out of scope.
        QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    // The note holds "call", so "CALL" also shows that the text is matched without regard to case.
    const QString text = situation == QLatin1String("no match") ? QStringLiteral("write") : QStringLiteral("CALL");
    NoteRewrite::Outcome outcome;
    {
        // Lives only as long as the rewrite; the block ends before the file is read back for the
        // checks.
        FaultyFileOps ops(f.fx.files);
        if (situation == QLatin1String("save fails")) {
            f.fx.failNoteWrites(ops);
        }
        outcome
            = NoteRewrite::apply({ f.reader, f.fx.saver, &f.fx.cipher, f.fx.docs }, f.saved.Path, [&](NoteItem& note) {
                  // A tick that finds no matching to-do gives a negative number, which becomes
                  // false here and so means unchanged.
                  return ToDoTick::apply(note, { text, true, QString(), QString() }, QDate(2026, 5, 4)) >= 0;
              });
    }
    QCOMPARE(int(outcome.result), result);

    const QHash<QString, QString> messages {
        { QStringLiteral("locked"), NoteRewrite::lockedMessage() },
        { QStringLiteral("missing"), NoteRewrite::missingMessage(f.saved.Path) },
        { QStringLiteral("empty"), NoteRewrite::emptyMessage(f.saved.Path) },
    };
    // A situation not in the table yields an empty string, so a failed save, an unmatched to-do
    // and a success must all leave the message empty.
    QCOMPARE(outcome.message, messages.value(situation));
    if (!outcome.isSaved()) {
        QVERIFY(!outcome.saved);
        if (situation != QLatin1String("missing") && situation != QLatin1String("empty")) {
            // The old record stays, untouched.
            QCOMPARE(f.bytes(), before);
        }
        // Only the saver speaks for itself; the other failures are the caller's to say.
        QCOMPARE(f.fx.dialogs.notices.isEmpty(), situation != QLatin1String("save fails"));
        return;
    }
    // The counter goes up by one, so the change was stored with a single save.
    QCOMPARE(outcome.saved->SaveCtr, f.saved.SaveCtr + 1);
    const std::optional<NoteItem> stored = f.fileNote();
    QVERIFY(stored);
    QCOMPARE(stored->ToDos.size(), 1);
    QVERIFY(stored->ToDos.first().status);
    // The note's own spelling stays; the text given to the tick only finds the to-do.
    QCOMPARE(stored->ToDos.first().todoText, QStringLiteral("call"));
    QCOMPARE(stored->ToDos.first().completedDate, QStringLiteral("5/4/2026"));
    // The only to-do is now done, which gives the state for a note with nothing open.
    QCOMPARE(stored->ToDoState, QStringLiteral("2"));
    // An encrypted note's to-do text is sealed in the file, once.
    QCOMPARE(f.bytes().contains("call"), !encrypted);
    QVERIFY(f.fx.dialogs.notices.isEmpty());
}

QTEST_GUILESS_MAIN(TestNoteRewrite)
#include "tst_todonoteedit.moc"
