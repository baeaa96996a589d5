#include "core/app/AppSettings.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexUpkeep.h"
#include "core/loading/PendingCalendarSends.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/BulkChanges.h"
#include "core/notewin_base/BulkNoteChange.h"
#include "core/notewin_base/ExchangeToDoCheck.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/FakeCalendarStore.h"
#include "support/FaultyFileOps.h"
#include "support/OpenedNoteFile.h"
#include "support/IndexTestNotes.h"
#include "support/RebuildFixture.h"
#include "support/SaveFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// A change to a note that no window holds, through the note book's one
// door: read, changed, written, its to-dos followed in their calendars (the
// calendar's answer written back), the index brought along, and one plain
// outcome back.
class TestNoteBookEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tick_data();
    void tick();
    void changes_data();
    void changes();
    void calendarEditStaysNewerThanALaterWrite_data();
    void calendarEditStaysNewerThanALaterWrite();
    void bulkToDoChangesFollowTheCalendar_data();
    void bulkToDoChangesFollowTheCalendar();
    void takesCalendarChanges_data();
    void takesCalendarChanges();
    void aSendLeftOnRecordIsMadeByTheNextSend();
};

namespace {

const QString s_readOnly = QStringLiteral("The calendar folder is read-only.");

struct Book
{
    SaveFixture fx { SaveFixture::Cipher::Unlocked, SaveFixture::Index::WithCipher };
    RebuildFixture::RecordingView view;
    IndexUpkeep upkeep { fx.store, fx.dialogs, view };
    AppSettings settings;
    FakeCalendarStore calendarStore;
    CalendarExchange exchange { calendarStore, settings };
    NoteBook book { NoteBook::Parts {
        fx.store,
        upkeep,
        settings,
        &fx.cipher,
        [this]() -> DialogSeam& { return fx.dialogs; },
        [this] { return &exchange; },
        [] { return false; },
        [] { return false; },
    } };

    Book()
    {
        settings.QuillmarDocsPath = fx.docs;
        settings.DefaultToDoSyncStatus = true;
        settings.DefaultToDoAppName = QStringLiteral("iCal");
        upkeep.LoadIndexGlobal(std::make_shared<IndexObject>(&fx.cipher));
        CalendarToDo known;
        known.uid = QStringLiteral("u1");
        known.calendarName = QStringLiteral("Home");
        known.text = QStringLiteral("call");
        calendarStore.toDos.insert(known.uid, known);
    }

    // A Work note with the to-dos, saved as new into the book's index.
    NoteItem add(QList<ToDoObject> toDos, bool encrypted = false)
    {
        NoteItem note = IndexTestNotes::workNoteWith(QStringLiteral("Plans"), toDos);
        note.Encryption = encrypted;
        NoteSaver saver(fx.store, fx.dialogs, &fx.cipher, upkeep.thisIndex());
        NoteSaver::Request request;
        request.sourceNote = note;
        const std::optional<NoteItem> saved = saver.SaveNote(request);
        if (!saved) {
            qFatal("the note was not saved: %s", qPrintable(saver.errorString()));
        }
        fx.settleIndexWrites();
        return *saved;
    }

    QByteArray bytes(const NoteItem& note) { return fx.read(fx.native(note.Path)); }

    // "write fails": every note write fails; "answer not kept": the edit's own
    // write goes in, the second (with what the calendar answered) fails.
    void failWrites(FaultyFileOps& ops, const QString& situation)
    {
        if (situation == QLatin1String("write fails")) {
            fx.failNoteWrites(ops);
        } else if (situation == QLatin1String("answer not kept")) {
            const QString folder = fx.docs + QLatin1Char('/');
            auto noteRenames = std::make_shared<int>(0);
            ops.failIf = [folder, noteRenames](FaultyFileOps::Op op, const QString& path) {
                return op == FaultyFileOps::Op::Rename && path.startsWith(folder) && path.endsWith(".Quillmo")
                    && ++*noteRenames == 2;
            };
        }
    }

    // The note as its file holds it, opened when encrypted.
    std::optional<NoteItem> fileNote(const NoteItem& note) { return openedNoteFile(bytes(note), fx.cipher); }

    dObjectPtr entry(const NoteItem& note) const
    {
        const IndexObject* index = upkeep.thisIndex();
        const int at = index->GetPathIndex(note.Path);
        return at >= 0 ? index->dList().value(at) : dObjectPtr();
    }
};

ToDoObject linkedToDo(const QString& link)
{
    ToDoObject toDo = IndexTestNotes::toDo(QStringLiteral("call"), false);
    toDo.iCalUID = link;
    return toDo;
}

} // namespace

void TestNoteBookEdit::tick_data()
{
    QTest::addColumn<QString>("link"); // the to-do's calendar link, which the row carries
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("fileLink"); // the link the file holds after the one call
    QTest::addColumn<QString>("notice"); // what the outcome tells the window
    QTest::addColumn<int>("calendarSaves");

    using R = NoteEdit::Result;
    const QString marker = CalendarExchange::newLink(QStringLiteral("Home"));
    const QString notKept = NoteEdit::Messages::calendarIdNotSaved();
    // clang-format off
    QTest::newRow("linked to-do: its calendar copy is ticked")
        << "u1" << "" << int(R::Saved) << "u1" << "" << 1;
    QTest::newRow("new to the calendar: the tick's write names its copy, made under that uid")
        << marker << "" << int(R::Saved) << "fake-1" << "" << 1;
    QTest::newRow("new to the calendar: no second write to fail")
        << marker << "answer not kept" << int(R::Saved) << "fake-1" << "" << 1;
    QTest::newRow("a link the calendar lost is dropped from the file")
        << "gone" << "" << int(R::Saved) << "" << "" << 1;
    QTest::newRow("unlinked to-do: nothing sent")
        << "" << "" << int(R::Saved) << "" << "" << 0;
    QTest::newRow("the send fails: the note is saved with its marker back, the notice says why")
        << marker << "send fails" << int(R::Saved) << marker << s_readOnly << 1;
    QTest::newRow("the calendar's answer cannot be written back: said")
        << "gone" << "answer not kept" << int(R::Saved) << "gone" << notKept << 1;
    QTest::newRow("encrypted note: ticked, its to-do withheld from the calendar")
        << marker << "encrypted" << int(R::Saved) << marker << "" << 0;
    QTest::newRow("the write fails: nothing is sent")
        << marker << "write fails" << int(R::SaveFailed) << marker << "" << 0;
    QTest::newRow("locked: nothing changed, said")
        << "u1" << "locked" << int(R::Locked) << "u1" << NoteRewrite::lockedMessage() << 0;
    QTest::newRow("no to-do matches the row: nothing written, said")
        << "u1" << "no match" << int(R::Unchanged) << "u1" << NoteEdit::Messages::toDoNotFound("write") << 0;
    // clang-format on
}

void TestNoteBookEdit::tick()
{
    QFETCH(QString, link);
    QFETCH(QString, situation);
    QFETCH(int, result);
    QFETCH(QString, fileLink);
    QFETCH(QString, notice);
    QFETCH(int, calendarSaves);

    Book b;
    const bool encrypted = situation == QLatin1String("encrypted") || situation == QLatin1String("locked");
    const NoteItem note = b.add({ linkedToDo(link) }, encrypted);
    const QByteArray before = b.bytes(note);
    if (situation == QLatin1String("locked")) {
        b.fx.cipher.lock();
    }
    if (situation == QLatin1String("send fails")) {
        b.calendarStore.failSaves = s_readOnly;
    }
    const QString text = situation == QLatin1String("no match") ? QStringLiteral("write") : QStringLiteral("CALL");
    NoteEdit::Outcome outcome;
    {
        FaultyFileOps ops(b.fx.files);
        b.failWrites(ops, situation);
        outcome = b.book.edit(note.Path, NoteEdit::Tick { { text, true, QString(), link }, QDate(2026, 5, 4) });
    }
    b.fx.settleIndexWrites();
    QCOMPARE(int(outcome.result), result);
    QCOMPARE(outcome.notice ? outcome.notice->message : QString(), notice);
    QCOMPARE(b.calendarStore.saves, calendarSaves);

    if (!outcome.isSaved()) {
        QVERIFY(!outcome.saved);
        QCOMPARE(b.bytes(note), before);
        // A failed write is the saver's to say, and it said it.
        QCOMPARE(b.fx.dialogs.notices.isEmpty(), situation != QLatin1String("write fails"));
        return;
    }
    QVERIFY(outcome.notice.has_value() == !notice.isEmpty());
    if (outcome.notice) {
        QCOMPARE(outcome.notice->icon, DialogIcon::Caution);
        QVERIFY(!outcome.beep);
    }
    QCOMPARE(outcome.position, 0);
    QCOMPARE(outcome.before.status, false);
    const std::optional<NoteItem> stored = b.fileNote(note);
    QVERIFY(stored);
    QCOMPARE(stored->ToDos.size(), 1);
    QVERIFY(stored->ToDos.first().status);
    QCOMPARE(stored->ToDos.first().completedDate, QStringLiteral("5/4/2026"));
    QCOMPARE(stored->ToDos.first().iCalUID, fileLink);
    // The outcome's record is what the file holds, the calendar's answer included.
    QCOMPARE(outcome.saved->ToDos.first().iCalUID, fileLink);
    QCOMPARE(outcome.saved->SaveCtr, stored->SaveCtr);
    if (link == QLatin1String("u1")) {
        QCOMPARE(b.calendarStore.toDos.value(QStringLiteral("u1")).completed, QDate(2026, 5, 4));
    }
    // The index follows the note: no open to-do is left.
    QVERIFY(b.entry(*outcome.saved));
    QCOMPARE(b.entry(*outcome.saved)->toDoState, QStringLiteral("2"));
}

void TestNoteBookEdit::changes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("why");

    // clang-format off
    QTest::newRow("status")                       << "status"   << false << false << true  << "";
    QTest::newRow("flag")                         << "flag"     << false << false << true  << "";
    QTest::newRow("due date")                     << "due"      << false << false << true  << "";
    QTest::newRow("priority")                     << "priority" << false << false << true  << "";
    QTest::newRow("keyword removal")              << "keyword"  << false << false << true  << "";
    QTest::newRow("to-do removal")                << "removal"  << false << false << true  << "";
    QTest::newRow("encrypted note, unlocked")     << "status"   << true  << false << true  << "";
    QTest::newRow("encrypted note, locked: why")  << "flag"     << true  << true  << false << BulkNoteChange::lockedReason();
    QTest::newRow("locked removal: said")         << "removal"  << true  << true  << false << "";
    // clang-format on
}

void TestNoteBookEdit::changes()
{
    QFETCH(QString, kind);
    QFETCH(bool, encrypted);
    QFETCH(bool, locked);
    QFETCH(bool, saved);
    QFETCH(QString, why);

    Book b;
    QList<ToDoObject> toDos { linkedToDo(QStringLiteral("u1")), IndexTestNotes::toDo(QStringLiteral("pay"), false) };
    const NoteItem note = b.add(toDos, encrypted);
    if (kind == QLatin1String("keyword")) {
        QVERIFY(b.book.edit(note.Path, NoteEdit::SetKeyword { QStringLiteral("Work") }).isSaved());
    }
    const QByteArray before = b.bytes(note);
    if (locked) {
        b.fx.cipher.lock();
    }
    const BulkChanges::ToDoRow payRow { QStringLiteral("pay"), QString() };
    const ToDoRemoval::Row callRow { QStringLiteral("•"), QStringLiteral("call"), QString() };
    const QHash<QString, NoteEdit::Change> changes {
        { QStringLiteral("status"), NoteEdit::SetStatus { QStringLiteral("Closed") } },
        { QStringLiteral("flag"), NoteEdit::SetFlag { true } },
        { QStringLiteral("due"), NoteEdit::SetToDoDue { { payRow }, QDate(2026, 6, 1) } },
        { QStringLiteral("priority"), NoteEdit::SetToDoPriority { { payRow }, QStringLiteral("high") } },
        { QStringLiteral("keyword"), NoteEdit::RemoveKeyword { QStringLiteral("work") } },
        { QStringLiteral("removal"), NoteEdit::RemoveToDos { { callRow } } },
    };
    const NoteEdit::Outcome outcome = b.book.edit(note.Path, changes.value(kind));
    b.fx.settleIndexWrites();
    QCOMPARE(outcome.isSaved(), saved);
    QCOMPARE(outcome.why, why);
    if (!saved) {
        QCOMPARE(b.bytes(note), before);
        if (kind == QLatin1String("removal")) {
            QVERIFY(outcome.notice);
            QCOMPARE(outcome.notice->message, NoteRewrite::lockedMessage());
            QVERIFY(outcome.beep);
        } else {
            // A bulk step says nothing itself: its job names the note once at the end.
            QVERIFY(!outcome.notice);
        }
        QVERIFY(b.fx.dialogs.notices.isEmpty());
        return;
    }
    const std::optional<NoteItem> stored = b.fileNote(note);
    QVERIFY(stored);
    const dObjectPtr entry = b.entry(*outcome.saved);
    QVERIFY(entry);
    if (kind == QLatin1String("status")) {
        QCOMPARE(stored->Status, 1);
        QCOMPARE(entry->Status, 1);
    } else if (kind == QLatin1String("flag")) {
        QVERIFY(stored->Flag);
        QVERIFY(entry->Flag);
    } else if (kind == QLatin1String("due")) {
        QCOMPARE(stored->ToDos.at(1).dueDate, QStringLiteral("6/1/2026"));
        QCOMPARE(stored->ToDos.at(0).dueDate, QString());
    } else if (kind == QLatin1String("priority")) {
        QCOMPARE(stored->ToDos.at(1).priority, QStringLiteral("High"));
        QCOMPARE(stored->ToDos.at(0).priority, QStringLiteral("Low"));
    } else if (kind == QLatin1String("keyword")) {
        QCOMPARE(stored->Keyword, QString());
        QCOMPARE(entry->Keyword, QString());
    } else if (kind == QLatin1String("removal")) {
        QCOMPARE(stored->ToDos.size(), 1);
        QCOMPARE(stored->ToDos.first().todoText, QStringLiteral("pay"));
        QCOMPARE(outcome.removed.size(), 1);
        // The removed to-do's calendar copy goes with it, on the exchange's own
        // thread: read what it deleted only once it is done.
        QTRY_VERIFY(!b.exchange.isRemoving());
        QCOMPARE(b.calendarStore.deleted, QStringList { QStringLiteral("u1") });
    }
    // Only a removal reaches the calendar; the bulk changes leave it alone.
    QCOMPARE(b.calendarStore.saves, 0);
    QCOMPARE(b.calendarStore.deleted.isEmpty(), kind != QLatin1String("removal"));
}

void TestNoteBookEdit::calendarEditStaysNewerThanALaterWrite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("calendarWins"); // the calendar's edit shows when the note is next shown

    // clang-format off
    QTest::newRow("status: the to-do is left alone") << "status" << true;
    QTest::newRow("flag: the to-do is left alone")   << "flag"   << true;
    QTest::newRow("a tick changes the to-do")         << "tick"   << false;
    // clang-format on
}

// A write that leaves a linked to-do as it was keeps its stamp, so an edit
// made in the calendar before that write is still the newer side; a write
// that changes the to-do stamps it, and the note's change wins.
void TestNoteBookEdit::calendarEditStaysNewerThanALaterWrite()
{
    QFETCH(QString, kind);
    QFETCH(bool, calendarWins);

    Book b;
    const NoteItem note = b.add({ linkedToDo(QStringLiteral("u1")) });
    const double written = b.fileNote(note)->ToDos.first().lastModDate;
    const QDateTime added = QDateTime::currentDateTime();
    // Renamed in the calendar a minute after the note was written, while
    // Quillmar did not show it.
    CalendarToDo& copy = b.calendarStore.toDos[QStringLiteral("u1")];
    copy.text = QStringLiteral("call Ann");
    copy.modified = added.addSecs(60);
    b.book.setSaveClock([added] { return added.addSecs(120); });

    NoteEdit::Outcome outcome;
    if (kind == QLatin1String("tick")) {
        // Ticked while the exchange is off, so nothing is sent or taken: only
        // the stamps decide which side is newer.
        b.settings.DefaultToDoSyncStatus = false;
        const NoteEdit::Tick tick { { QStringLiteral("call"), true, QString(), QStringLiteral("u1") },
                                    QDate(2026, 5, 4) };
        outcome = b.book.edit(note.Path, tick);
        b.settings.DefaultToDoSyncStatus = true;
    } else if (kind == QLatin1String("status")) {
        outcome = b.book.edit(note.Path, NoteEdit::SetStatus { QStringLiteral("Closed") });
    } else {
        outcome = b.book.edit(note.Path, NoteEdit::SetFlag { true });
    }
    b.fx.settleIndexWrites();
    QVERIFY(outcome.isSaved());
    const std::optional<NoteItem> stored = b.fileNote(note);
    QVERIFY(stored);
    const ToDoObject kept = stored->ToDos.first();
    QCOMPARE(kept.lastModDate == written, calendarWins);

    ExchangeToDoCheck check(b.exchange, [&b]() -> DialogSeam& { return b.fx.dialogs; });
    const ToDoCalendarCheck::Answer answer = check.check(kept);
    QCOMPARE(answer.outcome == ToDoCalendarCheck::Outcome::Changed, calendarWins);
    if (calendarWins) {
        QCOMPARE(answer.copy.todoText, QStringLiteral("call Ann"));
    }
}

void TestNoteBookEdit::bulkToDoChangesFollowTheCalendar_data()
{
    QTest::addColumn<QString>("kind"); // due or priority
    QTest::addColumn<QString>("link"); // the changed to-do's calendar link
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("calendarSaves");
    QTest::addColumn<QString>("fileLink"); // the link the file holds after the one call
    QTest::addColumn<QString>("notice"); // what the outcome tells the job

    const QString notKept = NoteEdit::Messages::calendarIdNotSaved();
    // clang-format off
    QTest::newRow("due date of a linked to-do: its calendar copy is due then")
        << "due" << "u1" << "" << 1 << "u1" << "";
    QTest::newRow("priority of a linked to-do: its calendar copy takes it")
        << "priority" << "u1" << "" << 1 << "u1" << "";
    QTest::newRow("unlinked to-do: nothing sent")
        << "due" << "" << "" << 0 << "" << "";
    QTest::newRow("a link the calendar lost is dropped from the file")
        << "priority" << "gone" << "" << 1 << "" << "";
    QTest::newRow("the send fails: the note is changed, the outcome says why")
        << "due" << "u1" << "send fails" << 1 << "u1" << s_readOnly;
    QTest::newRow("the lost link cannot be written back: said")
        << "due" << "gone" << "answer not kept" << 1 << "gone" << notKept;
    QTest::newRow("encrypted note: changed, its to-do withheld from the calendar")
        << "priority" << "u1" << "encrypted" << 0 << "u1" << "";
    QTest::newRow("the write fails: nothing is sent")
        << "due" << "u1" << "write fails" << 0 << "u1" << "";
    // clang-format on
}

// A bulk change of a to-do's due date or priority reaches its calendar copy
// by the rule a tick follows: once the note is written, the changed to-do is
// sent, and the calendar's answer goes into the file at once.
void TestNoteBookEdit::bulkToDoChangesFollowTheCalendar()
{
    QFETCH(QString, kind);
    QFETCH(QString, link);
    QFETCH(QString, situation);
    QFETCH(int, calendarSaves);
    QFETCH(QString, fileLink);
    QFETCH(QString, notice);

    Book b;
    const bool encrypted = situation == QLatin1String("encrypted");
    const NoteItem note = b.add({ IndexTestNotes::toDo(QStringLiteral("pay"), false), linkedToDo(link) }, encrypted);
    const QByteArray before = b.bytes(note);
    if (situation == QLatin1String("send fails")) {
        b.calendarStore.failSaves = s_readOnly;
    }
    const BulkChanges::ToDoRow callRow { QStringLiteral("call"), QString() };
    const NoteEdit::Change change = kind == QLatin1String("due")
        ? NoteEdit::Change(NoteEdit::SetToDoDue { { callRow }, QDate(2026, 6, 1) })
        : NoteEdit::Change(NoteEdit::SetToDoPriority { { callRow }, QStringLiteral("high") });
    NoteEdit::Outcome outcome;
    {
        FaultyFileOps ops(b.fx.files);
        b.failWrites(ops, situation);
        outcome = b.book.edit(note.Path, change);
    }
    b.fx.settleIndexWrites();
    QCOMPARE(b.calendarStore.saves, calendarSaves);
    QCOMPARE(outcome.notice ? outcome.notice->message : QString(), notice);
    // A bulk step says nothing itself: the job tells the user once at its end.
    QVERIFY(b.fx.dialogs.notices.isEmpty());
    if (situation == QLatin1String("write fails")) {
        QVERIFY(!outcome.isSaved());
        QCOMPARE(b.bytes(note), before);
        return;
    }
    QVERIFY(outcome.isSaved());
    const std::optional<NoteItem> stored = b.fileNote(note);
    QVERIFY(stored);
    QCOMPARE(stored->ToDos.size(), 2);
    QCOMPARE(stored->ToDos.at(1).iCalUID, fileLink);
    QCOMPARE(outcome.saved->ToDos.at(1).iCalUID, fileLink);
    if (kind == QLatin1String("due")) {
        QCOMPARE(stored->ToDos.at(1).dueDate, QStringLiteral("6/1/2026"));
    } else {
        QCOMPARE(stored->ToDos.at(1).priority, QStringLiteral("High"));
    }
    // The other to-do is neither changed nor sent.
    QCOMPARE(stored->ToDos.at(0).dueDate, QString());
    if (link == QLatin1String("u1") && calendarSaves == 1 && notice.isEmpty()) {
        const CalendarToDo copy = b.calendarStore.toDos.value(QStringLiteral("u1"));
        if (kind == QLatin1String("due")) {
            QCOMPARE(copy.due, QDate(2026, 6, 1));
        } else {
            QCOMPARE(copy.priority, QStringLiteral("high"));
        }
    }
}

void TestNoteBookEdit::takesCalendarChanges_data()
{
    QTest::addColumn<QString>("calendar"); // newer, older, or off
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<bool>("taken");
    // clang-format off
    QTest::newRow("a newer calendar copy is taken")    << "newer" << false << true;
    QTest::newRow("an older copy leaves the note")     << "older" << false << false;
    QTest::newRow("the exchange off leaves the note")  << "off"   << false << false;
    QTest::newRow("an encrypted note keeps its own")   << "newer" << true  << false;
    // clang-format on
}

// The note takes what its calendar changed since the note was written, as a
// saved and indexed change of the note, and sends nothing back; it is
// written only when there is something to take.
void TestNoteBookEdit::takesCalendarChanges()
{
    QFETCH(QString, calendar);
    QFETCH(bool, encrypted);
    QFETCH(bool, taken);
    Book b;
    const NoteItem note = b.add({ linkedToDo(QStringLiteral("u1")) }, encrypted);
    const QByteArray before = b.bytes(note);
    const QDateTime written = QDateTime::currentDateTime();
    CalendarToDo& copy = b.calendarStore.toDos[QStringLiteral("u1")];
    copy.text = QStringLiteral("Phone the plumber");
    copy.due = QDate(2027, 1, 5);
    copy.priority = QStringLiteral("high");
    copy.modified = calendar == QLatin1String("older") ? written.addSecs(-3600) : written.addSecs(3600);
    b.settings.DefaultToDoSyncStatus = calendar != QLatin1String("off");
    QSignalSpy announced(&b.book, &NoteBook::changed);

    const NoteEdit::Outcome outcome = b.book.edit(note.Path, NoteEdit::TakeCalendarChanges {});
    b.fx.settleIndexWrites();
    QCOMPARE(outcome.isSaved(), taken);
    QCOMPARE(b.calendarStore.saves, 0);
    QVERIFY(b.fx.dialogs.notices.isEmpty());
    if (!taken) {
        QCOMPARE(outcome.result, NoteEdit::Result::Unchanged);
        QCOMPARE(b.bytes(note), before);
        QVERIFY(announced.isEmpty());
        return;
    }
    const ToDoObject kept = b.fileNote(note)->ToDos.first();
    QCOMPARE(kept.todoText, QStringLiteral("Phone the plumber"));
    QCOMPARE(kept.dueDate, QStringLiteral("1/5/2027"));
    QCOMPARE(kept.priority, QStringLiteral("High"));
    QCOMPARE(kept.iCalUID, QStringLiteral("u1"));
    const dObjectPtr entry = b.entry(note);
    QVERIFY(entry);
    QCOMPARE(entry->toDoStrings().size(), 1);
    QCOMPARE(entry->toDoStrings().at(0).toString(), QStringLiteral("Phone the plumber"));
    QCOMPARE(entry->toDoDueDates().at(0).toString(), QStringLiteral("1/5/2027"));
    QCOMPARE(announced.size(), 1);
    // Shown again, the note and its copy agree.
    ExchangeToDoCheck check(b.exchange, [&b]() -> DialogSeam& { return b.fx.dialogs; });
    QCOMPARE(check.check(kept).outcome, ToDoCalendarCheck::Outcome::Same);
}

QTEST_GUILESS_MAIN(TestNoteBookEdit)
#include "tst_notebook_edit.moc"

// A run killed between the tick's write and the calendar's file left the
// note naming a uid the calendar never held, and the send on record: the
// next tick of the note makes the to-do under that uid rather than drop
// the link as one the calendar lost.
void TestNoteBookEdit::aSendLeftOnRecordIsMadeByTheNextSend()
{
    Book b;
    const NoteItem note = b.add({ linkedToDo(QStringLiteral("fake-9")) });
    {
        // The earlier run's own store on the folder; it stopped after its write.
        FileOps system;
        NoteStore earlier(system, b.fx.docs, b.fx.home);
        QString operation;
        QString error;
        const QList<CalendarFollow::Creation> created {
            { 0, CalendarExchange::newLink(QStringLiteral("Home")), QStringLiteral("Home") }
        };
        QVERIFY2(PendingCalendarSends::begin(earlier, b.exchange, note.Path, note, { 0 }, created, &operation, &error),
                 qPrintable(error));
        QVERIFY(!operation.isEmpty());
    }
    QCOMPARE(PendingCalendarSends::creationsLeftFor(b.fx.store, note.Path).size(), 1);

    const NoteEdit::Outcome outcome = b.book.edit(
        note.Path,
        NoteEdit::Tick { { QStringLiteral("CALL"), true, QString(), QStringLiteral("fake-9") }, QDate(2026, 5, 4) });
    b.fx.settleIndexWrites();
    QVERIFY(outcome.isSaved());
    QVERIFY(!outcome.notice);
    QVERIFY(b.calendarStore.toDos.contains(QStringLiteral("fake-9")));
    QCOMPARE(b.calendarStore.toDos.value(QStringLiteral("fake-9")).calendarName, QStringLiteral("Home"));
    QCOMPARE(b.calendarStore.toDos.value(QStringLiteral("fake-9")).completed, QDate(2026, 5, 4));
    const std::optional<NoteItem> stored = b.fileNote(note);
    QVERIFY(stored);
    QCOMPARE(stored->ToDos.first().iCalUID, QStringLiteral("fake-9"));
}
