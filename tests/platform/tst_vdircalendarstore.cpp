#include "core/app/AppSettings.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/VTodoText.h"
#include "platform/calendar/VdirCalendarStore.h"
#include "support/FaultyFileOps.h"
#include "support/PipeGuard.h"
#include "support/TestFiles.h"
#include "support/TreeSnapshot.h"
#include "support/UnrewritableToDos.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

// A calendars folder as sync tools keep it, copied from tests/data/calendars:
// "home" (named Home by its displayname) holds two to-dos, one of them in a
// file named unlike its uid, a cut-off file and an event; "errands" has no
// displayname and one to-do.
class TestVdirCalendarStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void reads();
    void creates();
    void createsUnderTheUidGiven_data();
    void createsUnderTheUidGiven();
    void updatesKeepingTheRest();
    void deletes();
    void moves();
    void followsOtherPrograms();
    void refusals_data();
    void refusals();
    void updateThatWouldNotReadBackIsNotWritten_data();
    void updateThatWouldNotReadBackIsNotWritten();
    void readOnlyFolderChangesNothing_data();
    void readOnlyFolderChangesNothing();
    void missingRootChangesNothing();
    void defaultRootIsMade();
    void otherThreadsUseTheFolderLastSeen();
    void oddCalendarFolders_data();
    void oddCalendarFolders();

private:
    QString root() const { return m_dir->filePath(QStringLiteral("Calendars")); }
    QString home() const { return root() + QStringLiteral("/home"); }
    QString errands() const { return root() + QStringLiteral("/errands"); }
    std::unique_ptr<VdirCalendarStore> store(FileOps& ops)
    {
        const QString path = root();
        return std::make_unique<VdirCalendarStore>(ops, [path] { return path; });
    }
    static QStringList icsFiles(const QString& folder)
    {
        return QDir(folder).entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    FileOps m_ops;
};

namespace {

const QString kAnn = QStringLiteral("ann-call-1");
const QString kPassport = QStringLiteral("4b1a9c55-0e0f-4d5e-9a51-6f1f2c0f9e21");
const QString kMilk = QStringLiteral("milk-2");

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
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

void TestVdirCalendarStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    copyTree(QStringLiteral(QUILLMAR_TEST_DATA "/calendars"), root());
}

void TestVdirCalendarStore::reads()
{
    auto calendars = store(m_ops);
    QString error;
    QVERIFY(calendars->available(&error));
    QCOMPARE(calendars->calendarNames(&error), QStringList({ "Home", "errands" }));
    QVERIFY(error.isEmpty());

    const std::optional<CalendarToDo> ann = calendars->toDo(kAnn, &error);
    QVERIFY(ann);
    QCOMPARE(ann->calendarName, QStringLiteral("Home"));
    QCOMPARE(ann->text, QStringLiteral("Call Ann about the roof"));
    QCOMPARE(ann->modified, QDateTime(QDate(2024, 1, 2), QTime(8, 0), QTimeZone::utc()));
    QCOMPARE(calendars->toDo(kPassport, &error)->text, QStringLiteral("Renew passport"));
    QCOMPARE(calendars->toDo(kMilk, &error)->calendarName, QStringLiteral("errands"));

    // An event is no to-do, so there is no such to-do; a cut-off file may be
    // a to-do half written by a sync tool, so its uid is not reported gone.
    for (const QString& uid : { QStringLiteral("dentist-1"), QStringLiteral("nobody") }) {
        QVERIFY(!calendars->toDo(uid, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    QVERIFY(!calendars->toDo(QStringLiteral("broken-1"), &error));
    QVERIFY2(error.contains(home() + QStringLiteral("/broken.ics")), qPrintable(error));
    error.clear();
    const QList<QDateTime> times = calendars->modificationTimes({ kAnn, QStringLiteral("nobody") }, &error);
    QCOMPARE(times.size(), 2);
    QCOMPARE(times[0], ann->modified);
    QVERIFY(!times[1].isValid());
}

void TestVdirCalendarStore::creates()
{
    auto calendars = store(m_ops);
    const QStringList before = icsFiles(errands());
    CalendarToDo toDo;
    toDo.calendarName = QStringLiteral("errands");
    toDo.text = QStringLiteral("Post the parcel");
    toDo.due = QDate(2024, 5, 2);
    toDo.priority = QStringLiteral("high");
    QString error;
    const QString uid = calendars->saveToDo(toDo, &error);
    QVERIFY2(!uid.isEmpty(), qPrintable(error));

    QStringList added = icsFiles(errands());
    for (const QString& name : before) {
        added.removeOne(name);
    }
    QCOMPARE(added.size(), 1);
    QVERIFY(!QUuid::fromString(QFileInfo(added[0]).completeBaseName()).isNull());
    const VTodoText::Read read = VTodoText::read(TestFiles::contents(errands() + QLatin1Char('/') + added[0]));
    QCOMPARE(read.toDo.uid, uid);
    QCOMPARE(read.toDo.text, toDo.text);

    // A fresh scan finds it too.
    FileOps ops;
    const std::optional<CalendarToDo> again = store(ops)->toDo(uid, &error);
    QVERIFY(again);
    QCOMPARE(again->calendarName, QStringLiteral("errands"));
    QCOMPARE(again->due, toDo.due);
    QCOMPARE(again->priority, toDo.priority);
}

void TestVdirCalendarStore::createsUnderTheUidGiven_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("syncFails"); // the calendar folder's sync fails once the file is in place
    QTest::addColumn<bool>("answered"); // createToDo answers the uid
    QTest::addColumn<int>("newFiles");
    QTest::addColumn<QString>("textAfter"); // the to-do the uid finds afterwards; empty: none
    // clang-format off
    QTest::newRow("a uid no file holds: made under it")           << "chosen-1"   << false << true  << 1 << "Post the parcel";
    QTest::newRow("a uid a file holds: updated, no second file")  << kAnn         << false << true  << 0 << "Post the parcel";
    QTest::newRow("a uid a cut-off file names: nothing written")  << "broken-1"   << false << false << 0 << "";
    QTest::newRow("the folder's sync fails: found all the same")  << "chosen-1"   << true  << false << 1 << "Post the parcel";
    // clang-format on
}

// A to-do created under the uid its note was written with: a create that is
// repeated finds the first copy, and one whose write failed late is found.
void TestVdirCalendarStore::createsUnderTheUidGiven()
{
    QFETCH(QString, uid);
    QFETCH(bool, syncFails);
    QFETCH(bool, answered);
    QFETCH(int, newFiles);
    QFETCH(QString, textAfter);

    FaultyFileOps ops;
    const QString folder = home();
    // Changed long ago: the store trusts what it read of the folder until the folder changes.
    const struct timespec longAgo[2] = { { 1700000000, 0 }, { 1700000000, 0 } };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), longAgo, 0), 0);
    if (syncFails) {
        ops.failIf = [folder](FaultyFileOps::Op op, const QString& path) {
            return op == FaultyFileOps::Op::SyncFolder && QDir::cleanPath(path) == folder;
        };
    }
    auto calendars = store(ops);
    const int before = int(icsFiles(folder).size());
    CalendarToDo toDo;
    toDo.uid = uid;
    toDo.calendarName = QStringLiteral("Home");
    toDo.text = QStringLiteral("Post the parcel");
    QString error;
    QCOMPARE(calendars->createToDo(toDo, &error), answered ? uid : QString());
    QCOMPARE(error.isEmpty(), answered);
    QCOMPARE(int(icsFiles(folder).size()), before + newFiles);
    ops.failIf = nullptr;
    error.clear();
    const std::optional<CalendarToDo> found = calendars->toDo(uid, &error);
    QCOMPARE(found ? found->text : QString(), textAfter);
}

void TestVdirCalendarStore::updatesKeepingTheRest()
{
    auto calendars = store(m_ops);
    const QByteArray broken = TestFiles::contents(home() + QStringLiteral("/broken.ics"));
    QString error;
    CalendarToDo ann = *calendars->toDo(kAnn, &error);
    ann.text = QStringLiteral("Call Ann back");
    ann.completed = QDate(2024, 1, 14);
    ann.calendarName.clear(); // stays where it is
    QCOMPARE(calendars->saveToDo(ann, &error), kAnn);

    const QByteArray bytes = TestFiles::contents(home() + QStringLiteral("/call-ann.ics"));
    QVERIFY(bytes.contains("SUMMARY:Call Ann back"));
    QVERIFY(bytes.contains("DESCRIPTION:She has the quote from the roofer\\, ask about gutters."));
    QVERIFY(bytes.contains("BEGIN:VALARM"));
    QVERIFY(bytes.contains("TRIGGER:-PT30M"));
    QCOMPARE(icsFiles(home()).size(), 4);
    QCOMPARE(TestFiles::contents(home() + QStringLiteral("/broken.ics")), broken);
    QCOMPARE(calendars->toDo(kAnn, &error)->completed, QDate(2024, 1, 14));

    // The file named unlike its uid is found and rewritten in place.
    CalendarToDo passport = *calendars->toDo(kPassport, &error);
    passport.completed = QDate();
    QCOMPARE(calendars->saveToDo(passport, &error), kPassport);
    QVERIFY(TestFiles::contents(home() + QStringLiteral("/old-export-name.ics")).contains("STATUS:NEEDS-ACTION"));
}

void TestVdirCalendarStore::deletes()
{
    auto calendars = store(m_ops);
    QString error;
    QVERIFY(calendars->deleteToDo(kMilk, &error));
    QVERIFY(!QFile::exists(errands() + QStringLiteral("/milk.ics")));
    QVERIFY(!calendars->toDo(kMilk, &error));
    // Gone already: no such to-do, and nothing to report.
    QVERIFY(!calendars->deleteToDo(kMilk, &error));
    QVERIFY(error.isEmpty());
    // Files that are no to-do are never deleted by uid.
    QVERIFY(!calendars->deleteToDo(QStringLiteral("dentist-1"), &error));
    QVERIFY(QFile::exists(home() + QStringLiteral("/dentist.ics")));
}

void TestVdirCalendarStore::moves()
{
    auto calendars = store(m_ops);
    QString error;
    CalendarToDo ann = *calendars->toDo(kAnn, &error);
    ann.calendarName = QStringLiteral("errands");
    QCOMPARE(calendars->saveToDo(ann, &error), kAnn);
    QVERIFY(!QFile::exists(home() + QStringLiteral("/call-ann.ics")));
    QCOMPARE(icsFiles(errands()).size(), 2);
    QCOMPARE(calendars->toDo(kAnn, &error)->calendarName, QStringLiteral("errands"));

    FileOps ops;
    const std::optional<CalendarToDo> moved = store(ops)->toDo(kAnn, &error);
    QVERIFY(moved);
    QCOMPARE(moved->calendarName, QStringLiteral("errands"));
    QCOMPARE(moved->text, QStringLiteral("Call Ann about the roof"));
    bool keptAlarm = false;
    for (const QString& name : icsFiles(errands())) {
        keptAlarm = keptAlarm || TestFiles::contents(errands() + QLatin1Char('/') + name).contains("TRIGGER:-PT30M");
    }
    QVERIFY(keptAlarm);
}

void TestVdirCalendarStore::followsOtherPrograms()
{
    auto calendars = store(m_ops);
    QString error;
    QVERIFY(!calendars->toDo(QStringLiteral("synced-1"), &error));

    // A sync tool adds a to-do, and renames another's file.
    TestFiles::write(errands() + QStringLiteral("/synced.ics"),
                     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:synced-1\r\n"
                     "SUMMARY:From the phone\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    QVERIFY(QFile::rename(home() + QStringLiteral("/call-ann.ics"), home() + QStringLiteral("/ann-renamed.ics")));
    QCOMPARE(calendars->toDo(QStringLiteral("synced-1"), &error)->text, QStringLiteral("From the phone"));
    QCOMPARE(calendars->toDo(kAnn, &error)->calendarName, QStringLiteral("Home"));

    // A calendar renamed by its displayname.
    TestFiles::write(errands() + QStringLiteral("/displayname"), "Errands & Shopping\n");
    QCOMPARE(calendars->calendarNames(&error), QStringList({ "Errands & Shopping", "Home" }));
}

void TestVdirCalendarStore::refusals_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<bool>("reported");
    // clang-format off
    QTest::newRow("new, no calendar named")   << ""          << ""         << true;
    QTest::newRow("new, unknown calendar")    << ""          << "Holidays" << true;
    QTest::newRow("new, calendar's folder name is not its name") << "" << "home" << true;
    QTest::newRow("move to unknown calendar") << "milk-2"    << "Holidays" << true;
    QTest::newRow("update of an unknown uid") << "nobody"    << ""         << false;
    QTest::newRow("update of a damaged file") << "broken-1"  << ""         << true;
    QTest::newRow("uid that names a path")    << "../home/call-ann" << "" << false;
    // clang-format on
}

void TestVdirCalendarStore::refusals()
{
    QFETCH(QString, uid);
    QFETCH(QString, calendar);
    QFETCH(bool, reported);
    auto calendars = store(m_ops);
    const auto before = treeSnapshot(root());
    CalendarToDo toDo;
    toDo.uid = uid;
    toDo.calendarName = calendar;
    toDo.text = QStringLiteral("Anything");
    QString error;
    QVERIFY(calendars->saveToDo(toDo, &error).isEmpty());
    QCOMPARE(!error.isEmpty(), reported);
    if (!calendar.isEmpty()) {
        QVERIFY2(error.contains(calendar), qPrintable(error));
    }
    QCOMPARE(treeSnapshot(root()), before);
}

void TestVdirCalendarStore::updateThatWouldNotReadBackIsNotWritten_data()
{
    UnrewritableToDos::addRows();
}

// The to-do is there and reads, but its update would not read back as it:
// it is reported as not sent, and the calendar stays as it was.
void TestVdirCalendarStore::updateThatWouldNotReadBackIsNotWritten()
{
    QFETCH(QByteArray, bytes);
    TestFiles::write(home() + QStringLiteral("/odd.ics"), bytes);
    auto calendars = store(m_ops);
    const QString uid = VTodoText::read(bytes).toDo.uid;
    QString error;
    const std::optional<CalendarToDo> stored = calendars->toDo(uid, &error);
    QVERIFY2(stored, qPrintable(error));
    const auto before = treeSnapshot(root());
    CalendarToDo changed = *stored;
    changed.text = QStringLiteral("Changed");
    changed.calendarName.clear();
    QVERIFY(calendars->saveToDo(changed, &error).isEmpty());
    QVERIFY2(error.contains(home() + QStringLiteral("/odd.ics")), qPrintable(error));
    QCOMPARE(treeSnapshot(root()), before);
}

void TestVdirCalendarStore::readOnlyFolderChangesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("create") << "create";
    QTest::newRow("update") << "update";
    QTest::newRow("delete") << "delete";
    QTest::newRow("move out") << "move out";
    QTest::newRow("move in") << "move in";
}

void TestVdirCalendarStore::readOnlyFolderChangesNothing()
{
    QFETCH(QString, action);
    const auto before = treeSnapshot(root());
    const QString locked = home();
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // root writes into a read-only folder all the same: the seam refuses what the mode would.
    FaultyFileOps ops;
    ops.failErrno = EACCES;
    ops.failIf
        = [locked](FaultyFileOps::Op, const QString& path) { return path.startsWith(locked + QLatin1Char('/')); };
    auto calendars = store(ops);
    QString error;
    CalendarToDo ann = *calendars->toDo(kAnn, &error);
    CalendarToDo milk = *calendars->toDo(kMilk, &error);
    bool done = true;
    if (action == QLatin1String("create")) {
        ann.uid.clear();
        done = !calendars->saveToDo(ann, &error).isEmpty();
    } else if (action == QLatin1String("update")) {
        ann.text = QStringLiteral("Changed");
        done = !calendars->saveToDo(ann, &error).isEmpty();
    } else if (action == QLatin1String("delete")) {
        done = calendars->deleteToDo(kAnn, &error);
    } else if (action == QLatin1String("move out")) {
        ann.calendarName = QStringLiteral("errands");
        done = !calendars->saveToDo(ann, &error).isEmpty();
    } else {
        milk.calendarName = QStringLiteral("Home");
        done = !calendars->saveToDo(milk, &error).isEmpty();
    }
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(!done);
    QVERIFY2(error.contains(locked), qPrintable(error));
    QCOMPARE(treeSnapshot(root()), before);
    // Still there, where it was.
    QCOMPARE(calendars->toDo(kAnn, &error)->calendarName, QStringLiteral("Home"));
    QCOMPARE(calendars->toDo(kMilk, &error)->calendarName, QStringLiteral("errands"));
}

void TestVdirCalendarStore::missingRootChangesNothing()
{
    const QString missing = m_dir->filePath(QStringLiteral("Elsewhere/Calendars"));
    VdirCalendarStore calendars(m_ops, [missing] { return missing; });
    QString error;
    QVERIFY(!calendars.available(&error));
    QVERIFY2(error.contains(missing), qPrintable(error));
    error.clear();
    QVERIFY(calendars.calendarNames(&error).isEmpty());
    QVERIFY(error.contains(missing));
    error.clear();
    QVERIFY(!calendars.toDo(kAnn, &error));
    QVERIFY(error.contains(missing)); // not "no such to-do": a link must not be dropped for this
    CalendarToDo toDo;
    toDo.calendarName = QStringLiteral("Home");
    error.clear();
    QVERIFY(calendars.saveToDo(toDo, &error).isEmpty());
    QVERIFY(error.contains(missing));
    error.clear();
    QVERIFY(!calendars.deleteToDo(kAnn, &error));
    QVERIFY(error.contains(missing));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Elsewhere"))));
}

void TestVdirCalendarStore::defaultRootIsMade()
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    VdirCalendarStore calendars(m_ops, [] { return QString(); });
    const QString expected = m_dir->filePath(QStringLiteral("data/Calendars"));
    QCOMPARE(VdirCalendarStore::defaultRoot(), expected);
    QString error;
    QVERIFY2(calendars.available(&error), qPrintable(error));
    QVERIFY(QFileInfo(expected).isDir());
    QVERIFY(calendars.calendarNames(&error).isEmpty());
    qputenv("XDG_DATA_HOME", saved);
}

void TestVdirCalendarStore::otherThreadsUseTheFolderLastSeen()
{
    // The settings belong to the thread that made the store: a deletion job
    // on a worker never reads them while that thread may be changing them.
    auto configured = std::make_shared<QString>(root());
    VdirCalendarStore calendars(m_ops, [configured] { return *configured; });
    QString error;
    QVERIFY(calendars.available(&error));
    *configured = m_dir->filePath(QStringLiteral("Moved away"));
    const bool foundThere = QtConcurrent::run([&calendars] {
                                QString ignored;
                                return calendars.toDo(kAnn, &ignored).has_value();
                            }).result();
    QVERIFY(foundThere);
    QVERIFY(!calendars.toDo(kAnn, &error));
    QVERIFY(error.contains(*configured));
}

enum class OddFolder
{
    Link,
    LinkToNothing,
    PipeForName,
    HugeName,
};

void TestVdirCalendarStore::oddCalendarFolders_data()
{
    QTest::addColumn<int>("odd");
    QTest::addColumn<bool>("unknownKept"); // a uid no calendar shows keeps its link
    // clang-format off
    QTest::newRow("a calendar folder that is a link")  << int(OddFolder::Link)          << false;
    QTest::newRow("a link to nothing")                 << int(OddFolder::LinkToNothing) << true;
    QTest::newRow("a named pipe called displayname")   << int(OddFolder::PipeForName)   << false;
    QTest::newRow("a huge displayname")                << int(OddFolder::HugeName)      << false;
    // clang-format on
}

// Calendar folders as users and sync tools leave them: a link to where the
// sync tool keeps a calendar is followed; a link to nothing is a calendar
// that cannot be seen, so a to-do no other calendar holds keeps its link; a
// pipe or a huge file for a name is not read, and the folder's own name is
// used. Every call returns without waiting on the pipe.
void TestVdirCalendarStore::oddCalendarFolders()
{
    QFETCH(int, odd);
    QFETCH(bool, unknownKept);
    const QString synced = m_dir->filePath(QStringLiteral("Synced/errands"));
    const QString missing = root() + QStringLiteral("/work");
    std::unique_ptr<PipeGuard> guard;
    switch (OddFolder(odd)) {
    case OddFolder::Link:
        QVERIFY(QDir().mkpath(QFileInfo(synced).path()));
        QVERIFY(QDir().rename(errands(), synced));
        QVERIFY(QFile::link(synced, errands()));
        break;
    case OddFolder::LinkToNothing:
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("Unmounted/work")), missing));
        break;
    case OddFolder::PipeForName: {
        const QString pipe = errands() + QStringLiteral("/displayname");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        guard = std::make_unique<PipeGuard>(pipe);
        break;
    }
    case OddFolder::HugeName:
        TestFiles::write(errands() + QStringLiteral("/displayname"), QByteArray(8 * 1024 * 1024, 'x'));
        break;
    }

    auto calendars = store(m_ops);
    QString error;
    QVERIFY2(calendars->available(&error), qPrintable(error));
    // The folder's own name where the name cannot be read.
    QCOMPARE(calendars->calendarNames(&error), QStringList({ "Home", "errands" }));
    const std::optional<CalendarToDo> milk = calendars->toDo(kMilk, &error);
    QVERIFY2(milk, qPrintable(error));
    QCOMPARE(milk->calendarName, QStringLiteral("errands"));
    QVERIFY(calendars->toDo(kAnn, &error));

    // An update reaches the file where the calendar is, through the link.
    CalendarToDo changed = *milk;
    changed.text = QStringLiteral("Buy oat milk");
    error.clear();
    QCOMPARE(calendars->saveToDo(changed, &error), kMilk);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString milkFolder = OddFolder(odd) == OddFolder::Link ? synced : errands();
    QCOMPARE(VTodoText::read(TestFiles::contents(milkFolder + QStringLiteral("/milk.ics"))).toDo.text, changed.text);

    // A to-do new to a calendar that can be seen is made there.
    CalendarToDo added;
    added.uid = calendars->newUid();
    added.calendarName = QStringLiteral("Home");
    added.text = QStringLiteral("Sweep the chimney");
    error.clear();
    QCOMPARE(calendars->createToDo(added, &error), added.uid);

    // A uid no calendar that can be read holds: gone, or not known.
    error.clear();
    QVERIFY(!calendars->toDo(QStringLiteral("nobody"), &error));
    QCOMPARE(!error.isEmpty(), unknownKept);
    if (unknownKept) {
        QVERIFY2(error.contains(missing), qPrintable(error));
    }
    AppSettings settings;
    settings.DefaultToDoSyncStatus = true;
    settings.DefaultToDoAppName = QStringLiteral("iCal");
    CalendarExchange exchange(*calendars, settings);
    ToDoObject linked;
    linked.todoText = QStringLiteral("Water the plants");
    linked.iCalUID = QStringLiteral("nobody");
    QString reason;
    QCOMPARE(exchange.refresh(linked, &reason),
             unknownKept ? CalendarExchange::RefreshOutcome::Unavailable
                         : CalendarExchange::RefreshOutcome::LinkDropped);
    QCOMPARE(linked.iCalUID, unknownKept ? QStringLiteral("nobody") : QString());
    if (guard) {
        QVERIFY(!guard->released());
    }
}

QTEST_GUILESS_MAIN(TestVdirCalendarStore)
#include "tst_vdircalendarstore.moc"
