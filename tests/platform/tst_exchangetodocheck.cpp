#include "core/app/AppSettings.h"
#include "core/files/FileOps.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListFiller.h"
#include "core/todos/CalendarExchange.h"
#include "core/notewin_base/ExchangeToDoCheck.h"
#include "core/todos/FakeCalendarStore.h"
#include "platform/calendar/VdirCalendarStore.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

// The to-do list filler's question answered from a calendar store: what each
// kind of link answers, and that a calendar that cannot be read keeps every
// link and is told to the user once, after the fill, naming where it looked.
class TestExchangeToDoCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void answers_data();
    void answers();
    void newerSideWins_data();
    void newerSideWins();
    void unreadableCalendarIsToldOnce();

private:
    // Builds a new check for this exchange and keeps it in m_check, which destroys the previous
    // one. The returned reference is therefore good only until the next call or the next init().
    // The exchange is a local of the calling test, so the check must not be used after that test
    // has returned.
    ExchangeToDoCheck& check(CalendarExchange& exchange)
    {
        m_check = std::make_unique<ExchangeToDoCheck>(exchange, [this]() -> DialogSeam& { return m_dialogs; });
        return *m_check;
    }

    AppSettings m_settings;
    ScriptedDialogs m_dialogs;
    // Declared after m_dialogs, so it is destroyed first and the dialogs it can reach through the
    // lambda outlive it.
    std::unique_ptr<ExchangeToDoCheck> m_check;
};

namespace {

// A to-do as a note holds it, with dates as text in month/day/year order. The link is the
// calendar's uid, a marker starting with "NEW2DO", or empty for a to-do that is not linked.
ToDoObject noteToDo(const QString& link, const QString& text = QStringLiteral("Call Ann"))
{
    ToDoObject toDo;
    toDo.todoText = text;
    toDo.priority = QStringLiteral("Low");
    toDo.dueDate = QStringLiteral("3/7/2008");
    toDo.iCalUID = link;
    return toDo;
}

} // namespace

// QTest calls this before every test function and also before every row of a table, so a notice or
// a setting from one row cannot reach the next.
void TestExchangeToDoCheck::init()
{
    m_settings = AppSettings();
    m_settings.DefaultToDoSyncStatus = true;
    m_settings.DefaultToDoAppName = QStringLiteral("iCal");
    m_dialogs.notices.clear();
    m_check.reset();
}

void TestExchangeToDoCheck::answers_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("stored"); // the calendar's text for uid-1; empty: not there
    QTest::addColumn<QString>("storedDue"); // M/D/YYYY
    QTest::addColumn<QString>("unavailable"); // the store's reason; empty: it answers
    // Passed as an int and cast back in the test, so the enum needs no meta-type declaration of
    // its own.
    QTest::addColumn<int>("outcomeNumber");
    using O = ToDoCalendarCheck::Outcome;
    // clang-format off
    QTest::newRow("found, same")         << "uid-1"            << "Call Ann" << "3/7/2008" << ""             << int(O::Same);
    QTest::newRow("found, text changed") << "uid-1"            << "Call Bob" << "3/7/2008" << ""             << int(O::Changed);
    QTest::newRow("found, due moved")    << "uid-1"            << "Call Ann" << "3/9/2008" << ""             << int(O::Changed);
    // An empty text means that nothing is put into the store, so uid-1 is looked up in an empty
    // calendar that does answer.
    QTest::newRow("gone")                << "uid-1"            << ""         << ""         << ""             << int(O::Gone);
    // The stored text differs from the note's on purpose: with the store unavailable the answer
    // must be Unavailable and never Changed.
    QTest::newRow("unavailable")         << "uid-1"            << "Call Bob" << "3/7/2008" << "Disk is gone" << int(O::Unavailable);
    // A marker is not a uid, so there is nothing to look up: it answers Same although the calendar
    // is empty, where a real link would be Gone. The rows below show that its letter case does not
    // matter and that an unavailable store does not alter the answer.
    QTest::newRow("marker")              << "NEW2DO Home"      << ""         << ""         << ""             << int(O::Same);
    QTest::newRow("marker, lower case")  << "new2do Work list" << ""         << ""         << ""             << int(O::Same);
    QTest::newRow("marker, unavailable") << "NEW2DO Home"      << ""         << ""         << "Disk is gone" << int(O::Same);
    // clang-format on
}

void TestExchangeToDoCheck::answers()
{
    QFETCH(QString, link);
    QFETCH(QString, stored);
    QFETCH(QString, storedDue);
    QFETCH(QString, unavailable);
    QFETCH(int, outcomeNumber);
    const auto outcome = ToDoCalendarCheck::Outcome(outcomeNumber);

    FakeCalendarStore store;
    if (!stored.isEmpty()) {
        CalendarToDo copy;
        copy.uid = QStringLiteral("uid-1");
        copy.calendarName = QStringLiteral("Home");
        copy.text = stored;
        // Lower case here and "Low" in the note: the first row expects Same, so this difference
        // must not count as a change.
        copy.priority = QStringLiteral("low");
        // Reads the text in the note's own order, so "3/7/2008" is the 7th of March and matches
        // the note's due date.
        copy.due = QDate::fromString(storedDue, QStringLiteral("M/d/yyyy"));
        store.toDos.insert(copy.uid, copy);
    }
    store.unavailable = unavailable;
    CalendarExchange exchange(store, m_settings);

    const ToDoObject toDo = noteToDo(link);
    const ToDoCalendarCheck::Answer answer = check(exchange).check(toDo);
    QCOMPARE(answer.outcome, outcome);
    // Only a Changed answer has its copy checked. The copy holds the calendar's values in the
    // note's form, for example "Call Bob" with the due date "3/7/2008", along with the uid and the
    // calendar's name.
    if (outcome == ToDoCalendarCheck::Outcome::Changed) {
        QCOMPARE(answer.copy.todoText, stored);
        QCOMPARE(answer.copy.dueDate, storedDue);
        QCOMPARE(answer.copy.iCalUID, QStringLiteral("uid-1"));
        QCOMPARE(answer.copy.iCalCalName, QStringLiteral("Home"));
    }
    // Asking never writes to the calendar, not even for a marker.
    QCOMPARE(store.saves, 0);
    QVERIFY(store.deleted.isEmpty());
}

void TestExchangeToDoCheck::newerSideWins_data()
{
    QTest::addColumn<QDateTime>("noteWritten"); // the to-do's ToDoLastModDate; invalid: none (0)
    QTest::addColumn<bool>("noteDone");
    QTest::addColumn<QDateTime>("calendarModified"); // the copy's LAST-MODIFIED; invalid: none
    QTest::addColumn<bool>("calendarDone");
    QTest::addColumn<int>("outcomeNumber");
    using O = ToDoCalendarCheck::Outcome;
    const QDateTime morning(QDate(2026, 5, 4), QTime(9, 0));
    const QDateTime noon(QDate(2026, 5, 4), QTime(12, 0));
    const QDateTime none;
    // clang-format off
    QTest::newRow("ticked, killed before the calendar's write: the note's")  << noon    << true  << morning << false << int(O::Same);
    QTest::newRow("unticked in the calendar after the note's write: the calendar's") << morning << true << noon << false << int(O::Changed);
    QTest::newRow("ticked in the calendar after the note's write: the calendar's")   << morning << false << noon << true << int(O::Changed);
    // With equal times the calendar wins, so the note's side has to be strictly newer to be kept.
    QTest::newRow("both written in the same second: the calendar's")        << noon    << true  << noon    << false << int(O::Changed);
    // A missing time on either side also decides for the calendar, as this row and the next one
    // show.
    QTest::newRow("a note of an earlier version, no time: the calendar's")  << none    << true  << morning << false << int(O::Changed);
    QTest::newRow("a calendar copy without a time: the calendar's")         << noon    << true  << none    << false << int(O::Changed);
    QTest::newRow("the same on both sides: the same")                       << noon    << true  << morning << true  << int(O::Same);
    // clang-format on
}

// Where a linked to-do differs from its calendar copy, the side written
// last is shown: a tick whose calendar write a crash cut off stays ticked.
void TestExchangeToDoCheck::newerSideWins()
{
    QFETCH(QDateTime, noteWritten);
    QFETCH(bool, noteDone);
    QFETCH(QDateTime, calendarModified);
    QFETCH(bool, calendarDone);
    QFETCH(int, outcomeNumber);
    const auto outcome = ToDoCalendarCheck::Outcome(outcomeNumber);

    ToDoObject toDo = noteToDo(QStringLiteral("uid-1"));
    toDo.status = noteDone;
    toDo.completedDate = noteDone ? QStringLiteral("5/4/2026") : QString();
    // The note keeps its time as a number of seconds since 1904, and 0 stands for no time at all.
    toDo.lastModDate = noteWritten.isValid() ? double(ToDoObject::secondsSince1904(noteWritten)) : 0.0;

    FakeCalendarStore store;
    CalendarToDo copy;
    copy.uid = QStringLiteral("uid-1");
    copy.calendarName = QStringLiteral("Home");
    // Text, priority and due date are made to match the note, so the done state is the only thing
    // the two sides can disagree on.
    copy.text = toDo.todoText;
    copy.priority = QStringLiteral("low");
    copy.due = QDate(2008, 3, 7);
    copy.completed = calendarDone ? QDate(2026, 5, 4) : QDate();
    copy.modified = calendarModified;
    store.toDos.insert(copy.uid, copy);
    CalendarExchange exchange(store, m_settings);

    const ToDoCalendarCheck::Answer answer = check(exchange).check(toDo);
    QCOMPARE(answer.outcome, outcome);
    if (outcome == ToDoCalendarCheck::Outcome::Changed) {
        QCOMPARE(answer.copy.status, calendarDone);
        QCOMPARE(answer.copy.iCalUID, QStringLiteral("uid-1"));
    }
    QCOMPARE(store.saves, 0);
}

void TestExchangeToDoCheck::unreadableCalendarIsToldOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("Calendars on a stick"));
    const QString second = dir.filePath(QStringLiteral("Other calendars"));
    // The store gets a function that reads this variable by reference, so assigning to it later
    // moves the store to another folder without building a new one. Neither folder is ever
    // created.
    QString root = first;
    FileOps ops;
    VdirCalendarStore store(ops, [&root] { return root; });
    CalendarExchange exchange(store, m_settings);
    ExchangeToDoCheck& calendar = check(exchange);

    NoteItem note;
    note.Path = QStringLiteral(":Work:Plans:Plan.Quillmo");
    note.ToDos = { noteToDo(QStringLiteral("uid-1")),
                   noteToDo(QStringLiteral("uid-2"), QStringLiteral("Pay rent")),
                   noteToDo(QString(), QStringLiteral("Not linked")),
                   noteToDo(QStringLiteral("uid-3"), QStringLiteral("Mow")) };
    // A copy taken before the fill, to prove afterwards that an unreadable calendar changed
    // nothing in the note.
    const QList<ToDoObject> before = note.ToDos;

    const ToDoListFiller::Fill fill = ToDoListFiller::fill(note, ToDoListFilter::ShowAll, &calendar);
    QCOMPARE(fill.rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(fill.rows.at(i).at(ToDoListCell::Link), before.at(i).iCalUID);
        QVERIFY(note.ToDos.at(i).isSame(before.at(i)));
        // The link is compared separately, so the test does not rest on isSame() taking it into
        // account.
        QCOMPARE(note.ToDos.at(i).iCalUID, before.at(i).iCalUID);
    }
    // Not while the list is being filled, then once for all three to-dos.
    QVERIFY(m_dialogs.notices.isEmpty());
    // The notice is put off until the event loop runs, and QTRY_COMPARE keeps that loop going
    // until the count is reached or time runs out.
    QTRY_COMPARE(m_dialogs.notices.size(), 1);
    QVERIFY2(m_dialogs.notices.at(0).explanation.contains(first), qPrintable(m_dialogs.notices.at(0).explanation));
    QVERIFY(!m_dialogs.notices.at(0).message.isEmpty());

    // Filling again is not told again; another folder that cannot be found is.
    ToDoListFiller::fill(note, ToDoListFilter::ShowAll, &calendar);
    // The note and the check stay the same and only the folder changes, so a second notice must be
    // due to the new place.
    root = second;
    ToDoListFiller::fill(note, ToDoListFilter::ShowAll, &calendar);
    QTRY_COMPARE(m_dialogs.notices.size(), 2);
    QVERIFY2(m_dialogs.notices.at(1).explanation.contains(second), qPrintable(m_dialogs.notices.at(1).explanation));
    // Had the repeated fill of the first folder been reported, that notice would stand at this
    // position and name the first folder.
    QVERIFY2(!m_dialogs.notices.at(1).explanation.contains(first), qPrintable(m_dialogs.notices.at(1).explanation));
    // Looking for the calendars must not create the missing folders.
    QVERIFY(!QFileInfo::exists(first) && !QFileInfo::exists(second));
}

QTEST_GUILESS_MAIN(TestExchangeToDoCheck)
#include "tst_exchangetodocheck.moc"
