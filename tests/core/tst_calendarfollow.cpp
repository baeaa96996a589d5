/*
 * Checks how a note's to-dos follow into the calendars, with a real CalendarExchange over a fake
 * store built afresh in each test. CalendarFollow::send() passes records on to the exchange and
 * reports by position in the list what was sent, relinked, failed or withheld. For new to-dos,
 * chooseUids() comes first, so that the note can be written with its uid before send() makes the
 * copy. takeCalendarChanges() needs no store: it merges the note's record before and after the
 * user's change with the calendar's newer copy.
 */
#include "core/app/AppSettings.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/CalendarFollow.h"
#include "core/todos/FakeCalendarStore.h"

#include <QtTest>

namespace {

// The calendar exchange's switches: on with "iCal", or off.
AppSettings exchangeSettings(bool on)
{
    // The app name is the same either way, so the switch alone decides whether the exchange is on.
    AppSettings settings;
    settings.DefaultToDoSyncStatus = on;
    settings.DefaultToDoAppName = QStringLiteral("iCal");
    return settings;
}

} // namespace

// The rule every change to a note runs once the note is written: its linked
// to-dos follow in their calendars, and the outcome says which took a new
// link (to be written back), which failed and why, and which were withheld.
class TestCalendarFollow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void send_data();
    void send();
    void takeCalendarChanges_data();
    void takeCalendarChanges();
    void createdUnderItsChosenUid_data();
    void createdUnderItsChosenUid();
};

// The lists hold positions in the three records that send() builds: 0 is linked to "u1", 1 carries
// a marker for Home, 2 has no link. The links column is what the three records hold afterwards.
void TestCalendarFollow::send_data()
{
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("failSaves");
    QTest::addColumn<int>("only"); // -1: every to-do
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<QList<int>>("relinked");
    QTest::addColumn<QList<int>>("failed");
    QTest::addColumn<QList<int>>("withheld");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<bool>("ticked"); // the calendar's copy of u1 is done

    const QString readOnly = QStringLiteral("The calendar folder is read-only.");
    // The links exactly as they went in, expected wherever no to-do was created.
    const QStringList kept { QStringLiteral("u1"), QStringLiteral("NEW2DO Home"), QString() };
    // clang-format off
    QTest::newRow("linked to-do ticked: updated")
        << true << false << QString() << 0
        << QList<int> { 0 } << QList<int> {} << QList<int> {} << QList<int> {}
        << kept << true;
    // Only position 1 goes out, so the tick on position 0 does not reach the calendar and the last
    // column is false.
    QTest::newRow("new to-do: created, uid returned")
        << true << false << QString() << 1
        << QList<int> { 1 } << QList<int> { 1 } << QList<int> {} << QList<int> {}
        << QStringList { QStringLiteral("u1"), QStringLiteral("fake-1"), QString() } << false;
    QTest::newRow("every to-do of the note")
        << true << false << QString() << -1
        << QList<int> { 0, 1 } << QList<int> { 1 } << QList<int> {} << QList<int> {}
        << QStringList { QStringLiteral("u1"), QStringLiteral("fake-1"), QString() } << true;
    // Both linked records are tried and both fail. The marker stays, so a later send can still
    // create that to-do.
    QTest::newRow("failed send: reported, nothing changed")
        << true << false << readOnly << -1
        << QList<int> {} << QList<int> {} << QList<int> { 0, 1 } << QList<int> {}
        << kept << false;
    // Withheld names just the records that would have gone out; position 2 has no link and so is
    // not listed.
    QTest::newRow("encrypted note: withheld")
        << true << true << QString() << -1
        << QList<int> {} << QList<int> {} << QList<int> {} << QList<int> { 0, 1 }
        << kept << false;
    // With the exchange off nothing is even withheld: all four lists are empty.
    QTest::newRow("no calendar chosen: nothing")
        << false << false << QString() << -1
        << QList<int> {} << QList<int> {} << QList<int> {} << QList<int> {}
        << kept << false;
    QTest::newRow("unlinked to-do: nothing")
        << true << false << QString() << 2
        << QList<int> {} << QList<int> {} << QList<int> {} << QList<int> {}
        << kept << false;
    // clang-format on
}

void TestCalendarFollow::send()
{
    QFETCH(bool, sync);
    QFETCH(bool, encrypted);
    QFETCH(QString, failSaves);
    QFETCH(int, only);
    QFETCH(QList<int>, sent);
    QFETCH(QList<int>, relinked);
    QFETCH(QList<int>, failed);
    QFETCH(QList<int>, withheld);
    QFETCH(QStringList, links);
    QFETCH(bool, ticked);

    const AppSettings settings = exchangeSettings(sync);
    FakeCalendarStore store;
    // The seeded copy has no completion day. If it has one after the call, it can only have come
    // from the ticked record at position 0.
    CalendarToDo stored;
    stored.uid = QStringLiteral("u1");
    stored.calendarName = QStringLiteral("Home");
    stored.text = QStringLiteral("Call Ann");
    store.toDos.insert(stored.uid, stored);
    store.failSaves = failSaves;
    CalendarExchange exchange(store, settings);

    // A linked to-do the user has ticked, one marked for a calendar, one unlinked.
    QList<ToDoObject> toDos(3);
    toDos[0].todoText = QStringLiteral("Call Ann");
    toDos[0].iCalUID = QStringLiteral("u1");
    toDos[0].status = true;
    toDos[0].completedDate = QStringLiteral("3/9/2008");
    toDos[1].todoText = QStringLiteral("Buy milk");
    toDos[1].iCalUID = CalendarExchange::newLink(QStringLiteral("Home"));
    toDos[2].todoText = QStringLiteral("Water plants");

    // A negative number in the table becomes an empty optional, meaning the whole list; 0 and up
    // picks that single position.
    const CalendarFollow::Outcome outcome = CalendarFollow::send(
        exchange, toDos, CalendarExchange::kindOf(encrypted), only < 0 ? std::nullopt : std::optional<int>(only));

    QCOMPARE(outcome.sent, sent);
    QCOMPARE(outcome.relinked, relinked);
    QList<int> failedAt;
    for (const CalendarFollow::Failure& failure : outcome.failed) {
        failedAt.append(failure.position);
        // The store's own text must come through unchanged for each to-do, with no count or
        // summary added.
        QCOMPARE(failure.reason, failSaves);
    }
    QCOMPARE(failedAt, failed);
    QCOMPARE(outcome.withheld, withheld);
    QStringList after;
    for (const ToDoObject& toDo : std::as_const(toDos)) {
        after.append(toDo.iCalUID);
    }
    QCOMPARE(after, links);
    QCOMPARE(store.toDos.value(QStringLiteral("u1")).completed.isValid(), ticked);
    if (ticked) {
        QCOMPARE(store.toDos.value(QStringLiteral("u1")).completed, QDate(2008, 3, 9));
    }
    // Only what was sent reached the calendar.
    QCOMPARE(store.toDos.size(), 1 + int(relinked.contains(1)));
    // Refused writes count as attempts: the failing row has 0 sent and 2 failed, which makes 2
    // saves, while withheld records add none.
    QCOMPARE(store.saves, int(sent.size() + failed.size()));
}

namespace {

// "text|done|due|priority|completed", done as "1" or "0".
ToDoObject toDoOf(const QString& spec)
{
    const QStringList parts = spec.split(QLatin1Char('|'));
    ToDoObject toDo;
    toDo.todoText = parts.value(0);
    toDo.status = parts.value(1) == QLatin1String("1");
    toDo.dueDate = parts.value(2);
    toDo.priority = parts.value(3);
    toDo.completedDate = parts.value(4);
    toDo.iCalUID = QStringLiteral("u1");
    return toDo;
}

} // namespace

// Each field is decided alone: if the user changed it between "before" and "mine", the user's
// value stays, otherwise the calendar's comes in. What counts as a change is the meaning, not the
// spelling.
void TestCalendarFollow::takeCalendarChanges_data()
{
    QTest::addColumn<QString>("before"); // the note's record before the user's change
    QTest::addColumn<QString>("mine"); // after it
    QTest::addColumn<QString>("calendars"); // the calendar's newer copy
    QTest::addColumn<QString>("kept");

    // clang-format off
    QTest::newRow("a tick keeps the calendar's text, day and priority")
        << "Call|0|3/1/2031|Low|" << "Call|1|3/1/2031|Low|6/2/2031" << "Call Ann|0|6/1/2031|high|"
        << "Call Ann|1|6/1/2031|High|6/2/2031";
    // "Call" became "Ring", so the calendar's "Call Ann" is passed over. Its "no priority" means
    // the same as the note's dash, and the dash stays.
    QTest::newRow("the user's text wins, the calendar's day comes in")
        << "Call|0||-|" << "Ring|0||-|" << "Call Ann|0|6/1/2031|no priority|"
        << "Ring|0|6/1/2031|-|";
    // 03/07/2031 and 3/7/2031 are one day, so the user has not changed it and the calendar's
    // 3/9/2031 wins. Comparing the texts would wrongly keep the old day.
    QTest::newRow("the same day written otherwise is no change")
        << "Pay|0|03/07/2031|Medium|" << "Pay|0|3/7/2031|Medium|" << "Pay|0|3/9/2031|medium|"
        << "Pay|0|3/9/2031|Medium|";
    // One bullet means low, the same as the word before it, so this is no change by the user and
    // the calendar's high comes in.
    QTest::newRow("bullets of a row against the note's word")
        << "Pay|0||Low|" << "Pay|0||\u2022|" << "Pay|0||high|"
        << "Pay|0||High|";
    // Three bullets mean high, a real change from low, so they win over the calendar's medium and
    // stay bullets.
    QTest::newRow("the user's priority wins")
        << "Pay|0||Low|" << "Pay|0||\u2022\u2022\u2022|" << "Pay|0||medium|"
        << "Pay|0||\u2022\u2022\u2022|";
    // The user touched only the text, so done and its day come from the calendar together. A
    // priority empty on all sides comes out as a dash.
    QTest::newRow("done in the calendar, the user renamed")
        << "Pay|0|||" << "Pay rent|0|||" << "Pay|1|||5/5/2031"
        << "Pay rent|1||-|5/5/2031";
    // An empty day in the calendar is a change like any other: it clears the note's untouched due
    // day, while the user's tick stays.
    QTest::newRow("a due day the calendar dropped")
        << "Pay|0|3/7/2031|-|" << "Pay|1|3/7/2031|-|1/1/2031" << "Pay|0||no priority|"
        << "Pay|1||-|1/1/2031";
    // clang-format on
}

void TestCalendarFollow::takeCalendarChanges()
{
    QFETCH(QString, before);
    QFETCH(QString, mine);
    QFETCH(QString, calendars);
    QFETCH(QString, kept);
    ToDoObject calendarsCopy = toDoOf(calendars);
    // Differs from the empty name in the note's records, so the last check can show that the
    // calendar's name is not carried over.
    calendarsCopy.iCalCalName = QStringLiteral("Work");
    ToDoObject expected = toDoOf(kept);
    const ToDoObject merged = CalendarFollow::takeCalendarChanges(toDoOf(before), toDoOf(mine), calendarsCopy);
    QCOMPARE(merged.todoText, expected.todoText);
    QCOMPARE(merged.status, expected.status);
    QCOMPARE(merged.dueDate, expected.dueDate);
    QCOMPARE(merged.priority, expected.priority);
    QCOMPARE(merged.completedDate, expected.completedDate);
    // The link and the calendar stay the note's.
    QCOMPARE(merged.iCalUID, QStringLiteral("u1"));
    QCOMPARE(merged.iCalCalName, QString());
}

void TestCalendarFollow::createdUnderItsChosenUid_data()
{
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<bool>("madeBefore"); // a send a crash cut short made the copy already
    QTest::addColumn<QString>("failSaves");
    QTest::addColumn<QString>("written"); // the link the note is written with
    QTest::addColumn<QString>("after"); // the link once sent
    QTest::addColumn<bool>("relinked");
    QTest::addColumn<int>("copies"); // calendar to-dos under the chosen uid

    // The link the note starts with. Rows where no uid may be chosen expect it to stay as it is,
    // both when written and after the send.
    const QString marker = CalendarExchange::newLink(QStringLiteral("Work"));
    // clang-format off
    QTest::newRow("the note names the copy before it is made")      << true  << false << false << ""          << "fake-1" << "fake-1" << false << 1;
    QTest::newRow("made by a send a crash cut short: updated")      << true  << false << true  << ""          << "fake-1" << "fake-1" << false << 1;
    // The note was written with a uid that now has no copy behind it. The marker is put back and
    // reported as relinked, so that the note is written again and a later send can create the
    // to-do.
    QTest::newRow("the calendar refuses: the marker back")          << true  << false << false << "read-only" << "fake-1" << marker   << true  << 0;
    QTest::newRow("encrypted note: no uid, nothing made")           << true  << true  << false << ""          << marker   << marker   << false << 0;
    QTest::newRow("exchange off: no uid, nothing made")             << false << false << false << ""          << marker   << marker   << false << 0;
    // clang-format on
}

// A to-do marked for a calendar is written with the uid of its copy there
// before the copy is made, so the note never lacks the link to a copy, and
// a send repeated after a crash makes no second copy.
void TestCalendarFollow::createdUnderItsChosenUid()
{
    QFETCH(bool, sync);
    QFETCH(bool, encrypted);
    QFETCH(bool, madeBefore);
    QFETCH(QString, failSaves);
    QFETCH(QString, written);
    QFETCH(QString, after);
    QFETCH(bool, relinked);
    QFETCH(int, copies);

    const AppSettings settings = exchangeSettings(sync);
    FakeCalendarStore store;
    CalendarExchange exchange(store, settings);
    QList<ToDoObject> toDos(2);
    toDos[0].todoText = QStringLiteral("Water plants");
    toDos[1].todoText = QStringLiteral("Buy milk");
    toDos[1].iCalUID = CalendarExchange::newLink(QStringLiteral("Work"));
    const CalendarExchange::NoteKind kind = CalendarExchange::kindOf(encrypted);

    // Stands for the step before the note is written: the marker at position 1 gives way to a uid,
    // and the list returned says which links were chosen this way.
    const QList<CalendarFollow::Creation> created = CalendarFollow::chooseUids(exchange, toDos, kind, 1);
    QCOMPARE(toDos.at(1).iCalUID, written);
    QCOMPARE(store.saves, 0); // chosen without a word to the calendars
    // Puts a copy under the chosen uid in place, as if an earlier send had got that far. The send
    // below must update it, leaving one to-do and not two.
    if (madeBefore) {
        CalendarToDo earlier;
        earlier.uid = written;
        earlier.calendarName = QStringLiteral("Work");
        earlier.text = QStringLiteral("Buy milk");
        store.toDos.insert(earlier.uid, earlier);
    }
    store.failSaves = failSaves;

    // The chosen uids are passed on because the store does not know them yet. The exchange treats
    // an unknown uid as a deleted to-do and drops the link; this list marks them as copies still
    // to be made.
    const CalendarFollow::Outcome outcome = CalendarFollow::send(exchange, toDos, kind, 1, created);
    QCOMPARE(toDos.at(1).iCalUID, after);
    QCOMPARE(outcome.relinked.contains(1), relinked);
    QCOMPARE(outcome.failed.size(), failSaves.isEmpty() ? 0 : 1);
    QCOMPARE(int(store.toDos.size()), copies);
    if (copies > 0) {
        QCOMPARE(store.toDos.value(written).calendarName, QStringLiteral("Work"));
        QCOMPARE(store.toDos.value(written).text, QStringLiteral("Buy milk"));
    }
    // The record at position 0 has no link and was not picked, so neither step may give it one.
    QVERIFY(toDos.at(0).iCalUID.isEmpty());
}

QTEST_GUILESS_MAIN(TestCalendarFollow)
#include "tst_calendarfollow.moc"
