/*
 * Checks that deleting a note also removes its linked calendar to-dos, first on
 * CalendarNoteDeletion with an in-memory store, then through the main window with calendar files
 * on disk. The first test writes and indexes one note, deletes it and compares the uids the store
 * was told to delete. The second works on a copy of the calendar test data and makes one file fail
 * to delete. Calendar removal goes on after the note is deleted, so both tests wait for it before
 * they judge the calendar.
 */
#include "core/notefile/NoteFileWriter.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "core/deletion/CalendarNoteDeletion.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/FakeCalendarStore.h"
#include "platform/calendar/VdirCalendarStore.h"
#include "support/DeletionFixture.h"
#include "support/FaultyFileOps.h"
#include "support/NoteWindowsStart.h"

#include <QtTest>

#include <atomic>

// Deleting a note takes the to-dos it links to a calendar out of that
// calendar, after the note is gone and only while calendar exchange is on;
// what the calendar cannot delete is said.
class TestCalendarNoteDeletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkedToDosLeaveTheCalendar_data();
    void linkedToDosLeaveTheCalendar();
    void mainWindowDeletesFromTheCalendarsFolder();
};

namespace {

// Counts every question put to the store, on whichever thread.
class CountingCalendarStore : public FakeCalendarStore
{
public:
    // Atomic because calls may come from another thread than the one reading it. The test reads it
    // after the removal has ended, when the count is final.
    std::atomic<int> asked = 0;

    bool available(QString* error) override
    {
        ++asked;
        return FakeCalendarStore::available(error);
    }
    std::optional<CalendarToDo> toDo(const QString& uid, QString* error) override
    {
        ++asked;
        return FakeCalendarStore::toDo(uid, error);
    }
    bool deleteToDo(const QString& uid, QString* error) override
    {
        ++asked;
        return FakeCalendarStore::deleteToDo(uid, error);
    }
};

// Builds a to-do block with one open to-do per link; an empty link makes an unlinked to-do. Links
// go in unescaped, so they must not contain XML special characters.
QByteArray toDoItems(const QStringList& links)
{
    QByteArray items = "<ToDoState>1</ToDoState><ToDoItems>";
    for (const QString& link : links) {
        items += "<ToDoStatus>0</ToDoStatus><ToDoString>Call</ToDoString><ToDoPriority>Low</ToDoPriority>"
                 "<ToDoDueDate></ToDoDueDate><ToDoCompDate></ToDoCompDate><ToDoICalUID>"
            + link.toUtf8() + "</ToDoICalUID><ToDoLastModDate>0</ToDoLastModDate>";
    }
    return items + "</ToDoItems>";
}

// Copies a folder with its subfolders, creating each target folder before anything is written into
// it. Hidden entries are not listed and so not copied.
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // Without NoDotAndDotDot the recursion would enter the folder itself and its parent and never
    // end.
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            copyTree(entry.filePath(), target);
        } else {
            TestFiles::write(target, TestFiles::contents(entry.filePath()));
        }
    }
}

} // namespace

void TestCalendarNoteDeletion::linkedToDosLeaveTheCalendar_data()
{
    QTest::addColumn<bool>("sync");
    QTest::addColumn<QString>("app");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("removed");
    // Stands in the link field but is no uid. With uid-a, this marker, an empty link, uid-b and
    // uid-a again, only uid-a and uid-b are deleted, once each and in that order.
    const QString marker = QStringLiteral("NEW2DO Home");
    // clang-format off
    QTest::newRow("linked, marker, unlinked, twice") << true  << "iCal"     << false << QStringList{"uid-a", marker, "", "uid-b", "uid-a"} << QStringList{"uid-a", "uid-b"};
    // The upper-case name shows that the application is matched without regard to case.
    QTest::newRow("encrypted note: links are plain") << true  << "ICAL"     << true  << QStringList{"uid-a"}                           << QStringList{"uid-a"};
    // Nothing here is a real link, so the store must not even be asked whether it is available.
    QTest::newRow("only a marker and no link")       << true  << "iCal"     << false << QStringList{marker, ""}                        << QStringList{};
    QTest::newRow("sync off")                        << false << "iCal"     << false << QStringList{"uid-a"}                           << QStringList{};
    QTest::newRow("another calendar application")    << true  << "Calendar" << false << QStringList{"uid-a"}                           << QStringList{};
    // clang-format on
}

void TestCalendarNoteDeletion::linkedToDosLeaveTheCalendar()
{
    QFETCH(bool, sync);
    QFETCH(QString, app);
    QFETCH(bool, encrypted);
    QFETCH(QStringList, links);
    QFETCH(QStringList, removed);

    DeletionFixture fixture;
    const QString path = QStringLiteral(":Work:Plans:Plan.Quillmo");
    NoteItem note;
    note.Path = path;
    note.Category = QStringLiteral("Work");
    note.Title = QStringLiteral("Plans");
    note.Encryption = encrypted;
    for (const QString& link : links) {
        ToDoObject toDo;
        // An encrypted note's to-do text is sealed in the file.
        toDo.todoText = encrypted ? QStringLiteral("v1:c2VhbGVk") : QStringLiteral("Call");
        toDo.iCalUID = link;
        note.ToDos.append(toDo);
    }
    QVERIFY(QDir().mkpath(QFileInfo(fixture.native(path)).path()));
    NoteFileWriter::Options options;
    // A fixed time keeps the written document independent of the clock.
    options.writtenAt = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
    DeletionFixture::write(fixture.native(path), NoteFileWriter::document(note, options));
    fixture.writeIndex({ path });

    CountingCalendarStore calendar;
    // No row links uid-c, so it has to survive each of them.
    for (const QString& uid : { QStringLiteral("uid-a"), QStringLiteral("uid-b"), QStringLiteral("uid-c") }) {
        CalendarToDo stored;
        stored.uid = uid;
        stored.calendarName = QStringLiteral("Home");
        calendar.toDos.insert(uid, stored);
    }
    // The settings are filled in before the exchange is built on them.
    AppSettings settings;
    settings.DefaultToDoSyncStatus = sync;
    settings.DefaultToDoAppName = app;
    CalendarExchange exchange(calendar, settings);
    CalendarNoteDeletion deletion(fixture.store, nullptr, exchange);

    const NoteDeletion::Result result = deletion.DeleteNote(path, {});
    QCOMPARE(result.outcome, NoteDeletion::Outcome::Deleted);
    QVERIFY(!QFileInfo::exists(fixture.native(path)));
    // The note's deletion is reported before the calendar is finished, so the list of deleted uids
    // is compared only after this wait.
    QTRY_VERIFY(!exchange.isRemoving());
    QCOMPARE(calendar.deleted, removed);
    QVERIFY(calendar.toDos.contains(QStringLiteral("uid-c")));
    if (removed.isEmpty()) {
        QCOMPARE(calendar.asked.load(), 0);
    }
}

void TestCalendarNoteDeletion::mainWindowDeletesFromTheCalendarsFolder()
{
    FaultyFileOps calendarOps; // outlives the application that uses it
    NoteWindowsStart s;
    const QString root = s.outside.filePath(QStringLiteral("Calendars"));
    // The test deletes calendar files, so it works on a copy and leaves the test data unchanged.
    copyTree(QStringLiteral(QUILLMAR_TEST_DATA "/calendars"), root);
    s.app().setCalendarStore(std::make_unique<VdirCalendarStore>(calendarOps, [root] { return root; }));
    // Set before start() so that the notes already carry their links when they are brought in.
    // Alpha gets a real link and a marker, the other note a link to the milk to-do.
    s.shapeNote = [](QByteArray& bytes) {
        const QStringList links = bytes.contains("<Title>Alpha</Title>")
            ? QStringList { QStringLiteral("ann-call-1"), QStringLiteral("NEW2DO Home") }
            : QStringList { QStringLiteral("milk-2") };
        bytes.replace("<ToDoState>0</ToDoState>", toDoItems(links));
    };
    QVERIFY(s.start());
    // Lists are filled without the calendar until the exchange is on.
    QVERIFY(!s.app().toDoCalendarCheck());
    s.app().DefaultToDoSyncStatus = true;
    // Switching the exchange on is not enough; the application name must be set too.
    QVERIFY(!s.app().toDoCalendarCheck());
    s.app().DefaultToDoAppName = QStringLiteral("iCal");
    QVERIFY(s.app().toDoCalendarCheck());
    const QString ann = root + QStringLiteral("/home/call-ann.ics");
    const QString milk = root + QStringLiteral("/errands/milk.ics");
    // Both files must exist now, or their later absence or survival would prove nothing.
    QVERIFY(QFileInfo::exists(ann) && QFileInfo::exists(milk));

    s.dialogs->answerChoice(Answer::Yes);
    QVERIFY(s.main->browserPane()->rowCommands().deleteNotes({ s.pathOf(QStringLiteral("Alpha")) }));
    QTRY_VERIFY(!QFileInfo::exists(ann));
    // The removal must have ended before the files meant to survive are checked, or a later wrong
    // deletion would go unnoticed.
    QTRY_VERIFY(!s.app().calendarExchange().isRemoving());
    QVERIFY(QFileInfo::exists(root + QStringLiteral("/home/old-export-name.ics")));
    QVERIFY(QFileInfo::exists(milk));
    QVERIFY(s.dialogs->notices.isEmpty());

    // A calendar file that cannot be deleted stays, and the user is told where.
    calendarOps.failErrno = EACCES;
    // Each operation on the milk file fails, whatever its kind, while other paths work as usual.
    calendarOps.failIf = [milk](FaultyFileOps::Op, const QString& path) { return path == milk; };
    s.dialogs->answerChoice(Answer::Yes);
    QVERIFY(s.main->browserPane()->rowCommands().deleteNotes({ s.pathOf(QStringLiteral("Beta")) }));
    // The notice comes after deleteNotes has returned, so it is waited for.
    QTRY_COMPARE(s.dialogs->notices.size(), 1);
    QVERIFY2(s.dialogs->notices.at(0).message.contains(milk), qPrintable(s.dialogs->notices.at(0).message));
    QVERIFY(QFileInfo::exists(milk));
    // Both queued answers were used, so each deletion asked for confirmation.
    QVERIFY(s.dialogs->allAnswersUsed());
}

QTEST_MAIN(TestCalendarNoteDeletion)
#include "tst_calendarnotedeletion.moc"
