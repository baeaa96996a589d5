/*
 * Exercises CalendarExchange against a fake store and, after a call, checks both ends: the note's
 * record that was passed in and the to-dos the store now holds. A test seeds the store directly,
 * sets any failure text or setting it needs, and only then builds its exchange. Sending and
 * refreshing alter the given record in place, so many checks compare it with a fresh copy from
 * linked(). Removal runs as a background job, and those tests wait for its signal or for the
 * exchange's destruction. The settings and the store are shared members, put back to a known state
 * before each test.
 */
#include "core/app/AppSettings.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/FakeCalendarStore.h"

#include <QtTest>

// A note's linked to-dos against a calendar store: the settings that turn the
// exchange on, links and markers, what goes out and comes back, and that a
// store that cannot be reached or written never costs a to-do its link.
class TestCalendarExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Qt Test pairs a slot ending in _data with the test of the same name: the first fills the
    // table, the second runs once for each row.
    void gate_data();
    void gate();
    void links_data();
    void links();
    void createsFromMarker();
    void sendsWhatTheNoteHolds_data();
    void sendsWhatTheNoteHolds();
    void calendarNameMovesIt();
    void goneFromCalendarDropsLink();
    void unavailableKeepsLinks();
    void failedWriteKeepsLinkAndSaysOnce();
    void readsBack();
    void refresh();
    void calendarNames();
    void removesAfterSave();
    void removalFailuresAreReported();

private:
    // The note's side of a to-do, written as a note writes it: a capitalised priority and a
    // month/day/year text. It matches what storeOne() puts in the store by default, so a refresh
    // of an untouched pair finds no difference.
    ToDoObject linked(const QString& uid) const
    {
        ToDoObject toDo;
        toDo.todoText = QStringLiteral("Call Ann");
        toDo.priority = QStringLiteral("Low");
        toDo.dueDate = QStringLiteral("3/7/2008");
        toDo.iCalUID = uid;
        return toDo;
    }
    // The calendar's side of the same to-do, with a lower-case priority and a real QDate. It goes
    // straight into the store's container and so does not count in m_store.saves, which lets tests
    // compare that counter with the exchange's own writes.
    void storeOne(const QString& uid, const QString& text = QStringLiteral("Call Ann"))
    {
        CalendarToDo stored;
        stored.uid = uid;
        stored.calendarName = QStringLiteral("Home");
        stored.text = text;
        stored.priority = QStringLiteral("low");
        stored.due = QDate(2008, 3, 7);
        m_store.toDos.insert(uid, stored);
    }

    AppSettings m_settings;
    // An exchange works on this very object, not on a copy: tests change its texts, to-dos or
    // failure strings after building the exchange and expect the next call to notice.
    FakeCalendarStore m_store;
};

// Qt Test calls this before each test function and each data row, so no stored to-do, save count
// or failure text leaks from one case into the next. The exchange starts switched on; tests that
// need it off change the settings themselves.
void TestCalendarExchange::init()
{
    m_settings = AppSettings();
    m_settings.DefaultToDoSyncStatus = true;
    m_settings.DefaultToDoAppName = QStringLiteral("iCal");
    m_store = FakeCalendarStore();
}

// Both conditions must hold: the switch is on and the app name is iCal in any letter case. "ICAL"
// passes, while "Calendar" and an empty name keep the exchange off even with the switch on.
void TestCalendarExchange::gate_data()
{
    QTest::addColumn<bool>("sync");
    QTest::addColumn<QString>("app");
    QTest::addColumn<bool>("on");
    // clang-format off
    QTest::newRow("on, iCal")         << true  << "iCal"     << true;
    QTest::newRow("on, ICAL")         << true  << "ICAL"     << true;
    QTest::newRow("on, other app")    << true  << "Calendar" << false;
    QTest::newRow("on, no app")       << true  << ""         << false;
    QTest::newRow("off, iCal")        << false << "iCal"     << false;
    // clang-format on
}

void TestCalendarExchange::gate()
{
    QFETCH(bool, sync);
    QFETCH(QString, app);
    QFETCH(bool, on);
    m_settings.DefaultToDoSyncStatus = sync;
    m_settings.DefaultToDoAppName = app;
    // The stored text differs from the note's "Call Ann", so a send has something to change.
    storeOne(QStringLiteral("u1"), QStringLiteral("Old text"));
    CalendarExchange exchange(m_store, m_settings);
    QCOMPARE(exchange.isOn(), on);

    ToDoObject toDo = linked(QStringLiteral("u1"));
    // The table only knows on or off, so the outcome is reduced to "was it Sent". With the
    // exchange off this must be some other outcome, without naming which.
    QCOMPARE(exchange.SendUpdateToIcal(toDo, CalendarExchange::NoteKind::Plain) == CalendarExchange::SendOutcome::Sent,
             on);
    // One write when on, none when off; the seeding above is not counted.
    QCOMPARE(m_store.saves, on ? 1 : 0);
    // Switched off, even a valid uid gives an empty list, not a uid with a blank calendar name.
    QCOMPARE(exchange.GetICalUID(QStringLiteral("u1")).isEmpty(), !on);
    ToDoObject refreshed = linked(QStringLiteral("u1"));
    refreshed.todoText = QStringLiteral("Stale");
    QCOMPARE(exchange.refresh(refreshed) == CalendarExchange::RefreshOutcome::NotLinked, !on);
    // Listing the calendars asks only the name it is given.
    QCOMPARE(exchange.GetSyncCalNames(QStringLiteral("ical")), QStringList({ "Home", "Work" }));
    // The settings' switch plays no part here: "iCal" with sync off still lists calendars. The row
    // without an app name asks with "x" instead, a name that is no calendar app either, so an
    // empty list is expected there as well.
    QVERIFY(exchange.GetSyncCalNames(app.isEmpty() ? QStringLiteral("x") : app).isEmpty()
            == !CalendarExchange::isCalendarApp(app));
}

// A link resolves to two parts, uid then calendar name. A marker has no uid yet, so its first part
// is empty and the rest of the marker, spaces included, is the calendar: "NEW2DO My Tasks" gives
// "" and "My Tasks". A uid the store does not know keeps its first part and gets an empty name; no
// link at all gives an empty list.
void TestCalendarExchange::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("parts");
    // clang-format off
    QTest::newRow("none")             << ""                 << QStringList();
    QTest::newRow("uid")              << "u1"               << QStringList({ "u1", "Home" });
    QTest::newRow("marker")           << "NEW2DO My Tasks"  << QStringList({ "", "My Tasks" });
    QTest::newRow("marker, any case") << "new2do Work"      << QStringList({ "", "Work" });
    QTest::newRow("uid gone")         << "u9"               << QStringList({ "u9", "" });
    // clang-format on
}

void TestCalendarExchange::links()
{
    QFETCH(QString, link);
    QFETCH(QStringList, parts);
    storeOne(QStringLiteral("u1"));
    CalendarExchange exchange(m_store, m_settings);
    QString error;
    QCOMPARE(exchange.GetICalUID(link, &error), parts);
    // A uid that is gone is an answer, not an error. The error text is kept for a store that
    // cannot be reached, as unavailableKeepsLinks() shows.
    QVERIFY(error.isEmpty());
}

void TestCalendarExchange::createsFromMarker()
{
    CalendarExchange exchange(m_store, m_settings);
    // The marker is a request to create: sending it makes a to-do in the named calendar and
    // replaces the marker in the record with the uid the store gave. The fake store's first uid is
    // "fake-1".
    ToDoObject toDo = linked(CalendarExchange::newLink(QStringLiteral("My Tasks")));
    QCOMPARE(toDo.iCalUID, QStringLiteral("NEW2DO My Tasks"));
    QCOMPARE(exchange.SendUpdateToIcal(toDo, CalendarExchange::NoteKind::Plain), CalendarExchange::SendOutcome::Sent);
    QCOMPARE(toDo.iCalUID, QStringLiteral("fake-1"));
    QCOMPARE(m_store.toDos.value("fake-1").calendarName, QStringLiteral("My Tasks"));
    QCOMPARE(m_store.toDos.value("fake-1").text, QStringLiteral("Call Ann"));
    // Nothing else of the record changed.
    ToDoObject expected = linked(QStringLiteral("fake-1"));
    QCOMPARE(toDo, expected);
}

// The first four columns are the note's texts, the last three what the store must hold after the
// send. Dates go out as real days, priorities as lower-case words or as empty text for none.
void TestCalendarExchange::sendsWhatTheNoteHolds_data()
{
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("due");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("completedDate");
    QTest::addColumn<QString>("sentPriority");
    QTest::addColumn<QDate>("sentDue");
    QTest::addColumn<QDate>("sentCompleted");

    // A note may show its priority as bullets: one is low, two medium, three high.
    const QString one(QChar(0x2022));
    // clang-format off
    QTest::newRow("word")            << "High"          << "3/7/2008"  << false << ""         << "high"   << QDate(2008, 3, 7) << QDate();
    QTest::newRow("lower-case word") << "medium"        << "03/07/2008" << false << ""        << "medium" << QDate(2008, 3, 7) << QDate();
    QTest::newRow("one bullet")      << one             << ""          << false << ""         << "low"    << QDate()           << QDate();
    QTest::newRow("two bullets")     << one + one       << ""          << false << ""         << "medium" << QDate()           << QDate();
    QTest::newRow("three bullets")   << one + one + one << ""          << false << ""         << "high"   << QDate()           << QDate();
    QTest::newRow("dash")            << "-"             << ""          << false << ""         << ""       << QDate()           << QDate();
    QTest::newRow("no priority")     << "no priority"   << ""          << false << ""         << ""       << QDate()           << QDate();
    // Month 13 and day 45 make no date. The to-do is still sent, just without a due day, and the
    // note keeps the odd text as typed.
    QTest::newRow("due no date")     << "-"             << "13/45/2008" << false << ""        << ""       << QDate()           << QDate();
    QTest::newRow("done earlier")    << "-"             << ""          << true  << "2/1/2008" << ""       << QDate()           << QDate(2008, 2, 1);
    // Done without a recorded day is sent as completed today, since the calendar's copy has only a
    // completion day to show that it is done.
    QTest::newRow("done, no day kept") << "-"           << ""          << true  << ""         << ""       << QDate()           << QDate::currentDate();
    // An open to-do sends no completion day, even if an old one is still in the record; otherwise
    // the calendar would show it as done.
    QTest::newRow("open, old day")   << "-"             << ""          << false << "2/1/2008" << ""       << QDate()           << QDate();
    // clang-format on
}

void TestCalendarExchange::sendsWhatTheNoteHolds()
{
    QFETCH(QString, priority);
    QFETCH(QString, due);
    QFETCH(bool, done);
    QFETCH(QString, completedDate);
    // The seeded copy is due on 7 March 2008 with low priority. Rows that expect no day or no
    // priority therefore prove that a send clears old values rather than leaving them in place.
    storeOne(QStringLiteral("u1"));
    CalendarExchange exchange(m_store, m_settings);
    ToDoObject toDo = linked(QStringLiteral("u1"));
    toDo.priority = priority;
    toDo.dueDate = due;
    toDo.status = done;
    toDo.completedDate = completedDate;
    QCOMPARE(exchange.SendUpdateToIcal(toDo, CalendarExchange::NoteKind::Plain), CalendarExchange::SendOutcome::Sent);
    const CalendarToDo sent = m_store.toDos.value(QStringLiteral("u1"));
    QTEST(sent.priority, "sentPriority");
    QTEST(sent.due, "sentDue");
    QTEST(sent.completed, "sentCompleted");
    QCOMPARE(sent.calendarName, QStringLiteral("Home")); // stays where it was
    QCOMPARE(toDo.dueDate, due); // the note's own text is never rewritten
}

// An empty iCalCalName leaves the stored to-do in its calendar; a filled one moves it there under
// the same uid.
void TestCalendarExchange::calendarNameMovesIt()
{
    storeOne(QStringLiteral("u1"));
    CalendarExchange exchange(m_store, m_settings);
    ToDoObject toDo = linked(QStringLiteral("u1"));
    toDo.iCalCalName = QStringLiteral("Work");
    QCOMPARE(exchange.SendUpdateToIcal(toDo, CalendarExchange::NoteKind::Plain), CalendarExchange::SendOutcome::Sent);
    QCOMPARE(m_store.toDos.value("u1").calendarName, QStringLiteral("Work"));
    // A marker's calendar gives way to the one chosen since.
    ToDoObject marked = linked(CalendarExchange::newLink(QStringLiteral("Home")));
    marked.iCalCalName = QStringLiteral("Work");
    QCOMPARE(exchange.SendUpdateToIcal(marked, CalendarExchange::NoteKind::Plain), CalendarExchange::SendOutcome::Sent);
    // The send has replaced the marker by now, so marked.iCalUID is the new uid and can be used as
    // the key.
    QCOMPARE(m_store.toDos.value(marked.iCalUID).calendarName, QStringLiteral("Work"));
}

// The store answers but does not know "u9", so the to-do has really been deleted there. Both
// sending and refreshing then clear the link and leave the rest of the record. Compare
// unavailableKeepsLinks(), where the store gives no answer and the link must stay.
void TestCalendarExchange::goneFromCalendarDropsLink()
{
    CalendarExchange exchange(m_store, m_settings);
    ToDoObject toDo = linked(QStringLiteral("u9"));
    QCOMPARE(exchange.SendUpdateToIcal(toDo, CalendarExchange::NoteKind::Plain),
             CalendarExchange::SendOutcome::LinkDropped);
    QVERIFY(toDo.iCalUID.isEmpty());
    QVERIFY(m_store.toDos.isEmpty()); // not made again behind the user's back
    ToDoObject shown = linked(QStringLiteral("u9"));
    QCOMPARE(exchange.refresh(shown), CalendarExchange::RefreshOutcome::LinkDropped);
    QVERIFY(shown.iCalUID.isEmpty());
    QCOMPARE(shown.todoText, QStringLiteral("Call Ann"));
}

void TestCalendarExchange::unavailableKeepsLinks()
{
    storeOne(QStringLiteral("u1"));
    m_store.unavailable = QStringLiteral("The calendars folder \"/mnt/cal\" cannot be found.");
    CalendarExchange exchange(m_store, m_settings);

    ToDoObject toDo = linked(QStringLiteral("u1"));
    QString error;
    QCOMPARE(exchange.refresh(toDo, &error), CalendarExchange::RefreshOutcome::Unavailable);
    // Nothing was read, so nothing in the record may change, the link least of all.
    QCOMPARE(toDo, linked(QStringLiteral("u1")));
    QCOMPARE(error, m_store.unavailable);

    const CalendarExchange::ReadResult read = exchange.InitializeFromiCal(QStringLiteral("u1"));
    QCOMPARE(read.outcome, CalendarExchange::ReadOutcome::Unavailable);

    // Both kinds of link must survive a failed send: the uid so that the pair stays joined, the
    // marker so that a later send can still create the to-do.
    for (const QString& link : { QStringLiteral("u1"), QStringLiteral("NEW2DO Home") }) {
        ToDoObject sent = linked(link);
        // Emptied first, so that text left by the call before cannot make the next comparison
        // pass.
        error.clear();
        QCOMPARE(exchange.SendUpdateToIcal(sent, CalendarExchange::NoteKind::Plain, &error),
                 CalendarExchange::SendOutcome::Failed);
        QCOMPARE(sent.iCalUID, link);
        QCOMPARE(error, m_store.unavailable);
    }
    error.clear();
    // The same two parts as for a uid that is gone. Only the error text tells a caller that the
    // calendar is unknown rather than the to-do missing.
    QCOMPARE(exchange.GetICalUID(QStringLiteral("u1"), &error), QStringList({ "u1", "" }));
    QCOMPARE(error, m_store.unavailable);
}

void TestCalendarExchange::failedWriteKeepsLinkAndSaysOnce()
{
    storeOne(QStringLiteral("u1"));
    storeOne(QStringLiteral("u2"));
    m_store.failSaves = QStringLiteral("Could not save \"/cal/home/x.ics\": Permission denied");
    CalendarExchange exchange(m_store, m_settings);
    // Three records have a link, the second has none. The failures cover two existing uids and one
    // marker, so updating and creating are both refused.
    QList<ToDoObject> toDos = { linked(QStringLiteral("u1")),
                                linked(QString()),
                                linked(QStringLiteral("NEW2DO Work")),
                                linked(QStringLiteral("u2")) };
    const QList<ToDoObject> before = toDos;
    QString error;
    QVERIFY(!exchange.sendLinked(toDos, CalendarExchange::NoteKind::Plain, &error));
    QCOMPARE(toDos, before);
    // The fake store counts attempts, refused ones included: a failure on the first to-do does not
    // stop the others from being tried.
    QCOMPARE(m_store.saves, 3); // the unlinked one is not sent
    QVERIFY(error.startsWith(QStringLiteral("3 to-dos")));
    // Three failures share one reason, so the message gives the count and states the reason a
    // single time.
    QCOMPARE(error.count(m_store.failSaves), 1);

    // The same list is sent again once the store accepts writes. The marker at position 2 was
    // kept, so it can now become a uid; the refused attempt used up no number, hence "fake-1".
    m_store.failSaves.clear();
    error.clear();
    QVERIFY(exchange.sendLinked(toDos, CalendarExchange::NoteKind::Plain, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(toDos[2].iCalUID, QStringLiteral("fake-1"));
}

void TestCalendarExchange::readsBack()
{
    // One record is filled twice. The copy stored as "u1" is done, has a due day and has no
    // priority; "u2" keeps the text and calendar but loses its dates and gains a priority.
    CalendarToDo stored;
    stored.uid = QStringLiteral("u1");
    stored.calendarName = QStringLiteral("Work");
    stored.text = QStringLiteral("File taxes");
    stored.due = QDate(2008, 3, 7);
    stored.completed = QDate(2008, 3, 9);
    stored.modified = QDateTime(QDate(2008, 3, 9), QTime(10, 30));
    m_store.toDos.insert(stored.uid, stored);
    stored.uid = QStringLiteral("u2");
    stored.completed = QDate();
    stored.due = QDate();
    stored.priority = QStringLiteral("high");
    stored.modified = QDateTime();
    m_store.toDos.insert(stored.uid, stored);
    CalendarExchange exchange(m_store, m_settings);

    const CalendarExchange::ReadResult done = exchange.InitializeFromiCal(QStringLiteral("u1"));
    QCOMPARE(done.outcome, CalendarExchange::ReadOutcome::Found);
    // The calendar's copy has no separate done flag in these checks: a completion day makes the
    // note's status true, and its absence makes it false.
    QVERIFY(done.toDo.status);
    QCOMPARE(done.toDo.dueDate, QStringLiteral("3/7/2008"));
    QCOMPARE(done.toDo.completedDate, QStringLiteral("3/9/2008"));
    // A copy without a priority reads back as the words "no priority", which sending turns into
    // empty text again.
    QCOMPARE(done.toDo.priority, QStringLiteral("no priority"));
    QCOMPARE(done.toDo.todoText, QStringLiteral("File taxes"));
    QCOMPARE(done.toDo.iCalUID, QStringLiteral("u1"));
    QCOMPARE(done.toDo.iCalCalName, QStringLiteral("Work"));
    // The note keeps its modification time as a number of seconds since 1904; a copy with no time
    // gives 0.0.
    QCOMPARE(done.toDo.lastModDate, double(ToDoObject::secondsSince1904(QDateTime(QDate(2008, 3, 9), QTime(10, 30)))));

    const CalendarExchange::ReadResult open = exchange.InitializeFromiCal(QStringLiteral("u2"));
    QVERIFY(!open.toDo.status);
    QVERIFY(open.toDo.dueDate.isEmpty());
    QVERIFY(open.toDo.completedDate.isEmpty());
    QCOMPARE(open.toDo.priority, QStringLiteral("high"));
    QCOMPARE(open.toDo.lastModDate, 0.0);

    QCOMPARE(exchange.InitializeFromiCal(QStringLiteral("u9")).outcome, CalendarExchange::ReadOutcome::NotFound);
}

void TestCalendarExchange::refresh()
{
    storeOne(QStringLiteral("u1"));
    CalendarExchange exchange(m_store, m_settings);
    // "Low" in the note and "low" from the calendar: the same to-do.
    ToDoObject same = linked(QStringLiteral("u1"));
    // Priorities are compared by meaning, not letter case. Same leaves the record as it was, so
    // "Low" is not rewritten to "low".
    QCOMPARE(exchange.refresh(same), CalendarExchange::RefreshOutcome::Same);
    QCOMPARE(same, linked(QStringLiteral("u1")));

    // Changed behind the exchange's back, as another calendar program would do it; the next
    // refresh must read the store again.
    m_store.toDos["u1"].text = QStringLiteral("Call Ann and Bo");
    ToDoObject changed = linked(QStringLiteral("u1"));
    QCOMPARE(exchange.refresh(changed), CalendarExchange::RefreshOutcome::Replaced);
    QCOMPARE(changed.todoText, QStringLiteral("Call Ann and Bo"));
    QCOMPARE(changed.iCalUID, QStringLiteral("u1"));
    // A replaced record also learns its calendar, which linked() had left empty.
    QCOMPARE(changed.iCalCalName, QStringLiteral("Home"));

    // A marker names no stored to-do yet, so there is nothing to read back.
    ToDoObject marked = linked(QStringLiteral("NEW2DO Home"));
    QCOMPARE(exchange.refresh(marked), CalendarExchange::RefreshOutcome::NotLinked);
    // Refreshing only reads: none of the three outcomes above caused a write.
    QCOMPARE(m_store.saves, 0);
}

void TestCalendarExchange::calendarNames()
{
    // Given out of order to show that the list comes back sorted. Sync is off as well, because a
    // user may want to see the calendars before turning the exchange on.
    m_store.names = { QStringLiteral("Work"), QStringLiteral("Home"), QStringLiteral("Birthdays") };
    m_settings.DefaultToDoSyncStatus = false;
    CalendarExchange exchange(m_store, m_settings);
    QCOMPARE(exchange.GetSyncCalNames(QStringLiteral("ICAL")), QStringList({ "Birthdays", "Home", "Work" }));
    QVERIFY(exchange.GetSyncCalNames(QStringLiteral("Calendar")).isEmpty());
    m_store.unavailable = QStringLiteral("gone");
    QString error;
    QVERIFY(exchange.GetSyncCalNames(QStringLiteral("ical"), &error).isEmpty());
    QCOMPARE(error, QStringLiteral("gone"));
}

void TestCalendarExchange::removesAfterSave()
{
    storeOne(QStringLiteral("u1"));
    storeOne(QStringLiteral("u2"));
    storeOne(QStringLiteral("u3"));
    CalendarExchange exchange(m_store, m_settings);
    // The spy is attached before the first removal, so no signal can be missed.
    QSignalSpy finished(&exchange, &CalendarExchange::removalFinished);
    exchange.iCal_Remove({ QStringLiteral("u1"), QStringLiteral("u9") });
    // Asked while the first job may still run: deleted too, by a job of its own.
    exchange.iCal_Remove({ QStringLiteral("u2") });
    // Removal reports through a signal, so the event loop has to run until it arrives. One
    // finished signal is not enough, as the second request may still be waiting; isRemoving() must
    // be false too.
    QTRY_COMPARE(finished.size() >= 1 && !exchange.isRemoving(), true);
    QStringList removed;
    for (const QList<QVariant>& arguments : std::as_const(finished)) {
        removed += arguments.at(0).toStringList();
        QVERIFY(arguments.at(1).toString().isEmpty());
    }
    // Requests are handled in the order they were made. "u9" was never stored, yet it counts as
    // removed without an error, since being gone is what was asked for.
    QCOMPARE(removed, QStringList({ "u1", "u9", "u2" }));
    QCOMPARE(m_store.toDos.keys(), QStringList({ "u3" }));

    // An empty list starts no job, so isRemoving() is false at once.
    exchange.iCal_Remove({});
    QVERIFY(!exchange.isRemoving());
}

void TestCalendarExchange::removalFailuresAreReported()
{
    storeOne(QStringLiteral("u1"));
    m_store.unavailable = QStringLiteral("The calendars folder \"/mnt/cal\" cannot be found.");
    {
        CalendarExchange exchange(m_store, m_settings);
        QSignalSpy finished(&exchange, &CalendarExchange::removalFinished);
        exchange.iCal_Remove({ QStringLiteral("u1") });
        QVERIFY(finished.wait());
        // The signal's first argument lists what was removed, the second says what went wrong.
        QVERIFY(finished.at(0).at(0).toStringList().isEmpty());
        QVERIFY(finished.at(0).at(1).toString().contains(m_store.unavailable));
    }
    QVERIFY(m_store.toDos.contains(QStringLiteral("u1")));
    // Quitting waits for a running job.
    m_store.unavailable.clear();
    {
        // The test does not wait here. The exchange is destroyed at the end of the block, and its
        // destructor has to let the job finish, or "u1" could still be in the store at the last
        // check.
        CalendarExchange exchange(m_store, m_settings);
        exchange.iCal_Remove({ QStringLiteral("u1") });
    }
    QVERIFY(m_store.toDos.isEmpty());
}

// Supplies main() with a core application and no GUI, which still gives the event loop the removal
// signals need. The .moc include must follow the class because its Q_OBJECT sits in a .cpp.
QTEST_GUILESS_MAIN(TestCalendarExchange)
#include "tst_calendarexchange.moc"
