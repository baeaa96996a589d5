#include "core/app/FilePaths.h"
#include "core/security/NoteCipher.h"
#include "core/storage/InPlaceIndexWrite.h"
#include "core/app/AppSettings.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/VTodoText.h"
#include "platform/calendar/VdirCalendarStore.h"
#include "support/CrashPointFileOps.h"
#include "support/CrashScenarios.h"
#include "support/FaultyFileOps.h"
#include "support/ForkServer.h"
#include "support/HeadlessStartUp.h"
#include "support/IndexAgreement.h"
#include "support/NoteFolderState.h"
#include "support/SmallFileSystem.h"
#include "support/TreeCopy.h"
#include "support/TreeSnapshot.h"

#include <QDirIterator>
#include <QMap>
#include <QThread>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <unistd.h>

// The crash-point test. A child process (forked from a server that is this
// program again, told its role by the environment; see ForkServer) runs one
// operation on a copy of a small notes folder
// and is stopped before or after its k-th file operation, for every k; or its
// file operations fail from the k-th on as a failing or full disk makes them
// fail. The parent then starts up on the folder without windows and checks
// that every note is there in its version of before or after, with its
// attachments, that the index agrees with a rebuild of the folder, and that
// every to-do in the calendars is linked from exactly one note.

namespace {

const char* const kRoleVariable = "QUILLMAR_CRASHPOINT_CHILD";
// Set for the server that forks the children.
const char* const kServerVariable = "QUILLMAR_CRASHPOINT_SERVER";
// A few at a time: the children mostly wait for the disk.
const int kChildrenAtOnce = std::clamp(QThread::idealThreadCount(), 2, 8);

// How a child's run is disturbed.
enum class Mode
{
    Count, // undisturbed; every operation logged
    StopBefore,
    StopAfter,
    FailingSync, // every sync from the k-th operation on fails (EIO)
    NoSpace, // everything that needs space from the k-th operation on fails (ENOSPC)
    Undisturbed, // nothing injected (the small full file system does the failing)
    CountFaults, // undisturbed; every operation logged as the failing modes count them
    Torn, // the k-th operation, a write, puts half its bytes in and the process ends
};

QString modeName(Mode mode)
{
    static const char* const names[]
        = { "count", "before", "after", "sync", "nospace", "plain", "count faults", "torn" };
    return QString::fromLatin1(names[int(mode)]);
}

const QList<FaultyFileOps::Op> kSyncs { FaultyFileOps::Op::Sync, FaultyFileOps::Op::SyncFolder };
const QList<FaultyFileOps::Op> kNeedSpace { FaultyFileOps::Op::CreateNew,  FaultyFileOps::Op::WriteAll,
                                            FaultyFileOps::Op::WriteAt,    FaultyFileOps::Op::Sync,
                                            FaultyFileOps::Op::MakeFolder, FaultyFileOps::Op::Copy };

bool logLineIs(const QString& line, const QList<FaultyFileOps::Op>& kinds)
{
    const QString name = line.section(QLatin1Char(' '), 0, 0);
    return std::any_of(
        kinds.begin(), kinds.end(), [&](FaultyFileOps::Op op) { return FaultyFileOps::name(op) == name; });
}

// Every folder below the documents folder that holds no file, however deep:
// relative paths.
QSet<QString> foldersWithoutFiles(const QString& docsPath)
{
    QSet<QString> folders;
    QDirIterator it(docsPath, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = it.next();
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        if (!files.hasNext()) {
            folders.insert(folder.mid(docsPath.size() + 1));
        }
    }
    return folders;
}

// The operations' kinds in order (their paths name this run's folders).
QStringList kindsOf(const QStringList& ops)
{
    QStringList kinds;
    for (const QString& line : ops) {
        kinds.append(line.section(QLatin1Char(' '), 0, 0));
    }
    return kinds;
}

// The child's side: runs the scenario and reports on stdout.
int runChild()
{
    const QString scenario = qEnvironmentVariable(kRoleVariable);
    const QString home = qEnvironmentVariable("CRASHPOINT_HOME");
    const Mode mode = Mode(qEnvironmentVariableIntValue("CRASHPOINT_MODE"));
    const int k = qEnvironmentVariableIntValue("CRASHPOINT_K");
    QTextStream out(stdout);
    // The children already run side by side, so each gets one pool thread:
    // its background work still runs, one task at a time, and starting
    // threads no longer costs more than the work they do.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // The log retires finished records at every chance, as it does past its
    // size in a long run: every kill point then meets a log so written.
    OperationLog::setCompactAt(1);

    NoteCipher cipher;
    QString error;
    if (!CrashScenarios::unlock(cipher, qEnvironmentVariable("CRASHPOINT_SALT"), &error)) {
        out << "setup failed: " << error << Qt::endl;
        return 3;
    }
    CrashScenarios::Session session(home, cipher);
    if (!session.loadIndex(&error)) {
        out << "setup failed: " << error << Qt::endl;
        return 3;
    }

    std::unique_ptr<CrashPointFileOps> stops;
    std::unique_ptr<FaultyFileOps> faults;
    if (mode == Mode::Count || mode == Mode::StopBefore || mode == Mode::StopAfter || mode == Mode::Torn) {
        stops = std::make_unique<CrashPointFileOps>(session.files(),
                                                    mode == Mode::Count ? 0 : k,
                                                    mode == Mode::StopAfter  ? CrashPointFileOps::When::After
                                                        : mode == Mode::Torn ? CrashPointFileOps::When::Torn
                                                                             : CrashPointFileOps::When::Before);
    } else if (mode == Mode::CountFaults) {
        faults = std::make_unique<FaultyFileOps>(session.files());
    } else if (mode == Mode::FailingSync || mode == Mode::NoSpace) {
        faults = std::make_unique<FaultyFileOps>(session.files());
        faults->failFrom = k;
        faults->failFromKinds = mode == Mode::FailingSync ? kSyncs : kNeedSpace;
        faults->failErrno = mode == Mode::FailingSync ? EIO : ENOSPC;
    }

    const bool ok = session.run(scenario, &error);
    const QStringList log = stops ? stops->log : faults ? faults->log : QStringList();
    for (const QString& line : log) {
        out << "op " << line << '\n';
    }
    out << (ok ? "succeeded" : "failed: ") << error << Qt::endl;
    return ok ? 0 : 1;
}

struct ChildJob
{
    QString scenario;
    Mode mode = Mode::Count;
    int k = 0;
    QString home;
};

struct ChildRun
{
    bool ended = false;
    int exitCode = -1;
    QStringList ops; // the operations it logged
    QString report; // its last line: "succeeded" or "failed: why"
};

// Counted disagreements, by scenario and by what disagreed.
struct Tally
{
    int runs = 0;
    int runsDisagreeing = 0;
    QMap<QString, int> byKind;
};

} // namespace

class TestCrashPoints : public QObject
{
    Q_OBJECT

    // In memory where the system offers a memory file system: hundreds of
    // runs write and sync there without waiting for a disk.
    QTemporaryDir m_dir { QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                              ? QStringLiteral("/dev/shm/tst_crashpoints-XXXXXX")
                              : QDir::temp().filePath(QStringLiteral("tst_crashpoints-XXXXXX")) };
    QString m_salt;
    QString m_fixture; // the notes home every run starts from
    NoteCipher m_cipher;
    // Each scenario's clean run: its operations and the folder it leaves.
    QMap<QString, QStringList> m_cleanOps;
    // The same, as the failing modes' file operations count them (a folder's
    // sync counts its inner sync too), so that a fault point is the operation
    // it names.
    QMap<QString, QStringList> m_cleanFaultOps;
    QMap<QString, NoteFolderState::Folder> m_after;
    NoteFolderState::Folder m_before;
    // Folders without a file before every run and after each clean run: a
    // start leaves no others behind.
    QSet<QString> m_bareBefore;
    QMap<QString, QSet<QString>> m_bareAfter;
    QMap<QString, Tally> m_tally; // "scenario / kind"
    int m_runNumber = 0;
    int m_outputNumber = 0;
    ForkServer::Client m_server { QCoreApplication::applicationFilePath(), QString::fromLatin1(kServerVariable) };

    QString docsOf(const QString& home) const { return QDir(home).filePath(kDocumentsFolderName); }

    QString freshHome()
    {
        const QString home = m_dir.filePath(QStringLiteral("run-%1").arg(++m_runNumber));
        copyTree(m_fixture, home);
        copyTree(CrashScenarios::calendarsOf(m_fixture), CrashScenarios::calendarsOf(home));
        return home;
    }

    // Every job at once, a few children at a time, each forked from the
    // server rather than started anew (see ForkServer).
    QList<ChildRun> runChildren(const QList<ChildJob>& jobs)
    {
        QList<ForkServer::Job> forks;
        for (const ChildJob& job : jobs) {
            ForkServer::Job fork;
            // Beside the runs, never in a folder a run may fill up.
            fork.outputPath = m_dir.filePath(QStringLiteral("output-%1").arg(++m_outputNumber));
            fork.environment = { { QString::fromLatin1(kRoleVariable), job.scenario },
                                 { QStringLiteral("CRASHPOINT_HOME"), job.home },
                                 { QStringLiteral("CRASHPOINT_MODE"), QString::number(int(job.mode)) },
                                 { QStringLiteral("CRASHPOINT_K"), QString::number(job.k) },
                                 { QStringLiteral("CRASHPOINT_SALT"), m_salt } };
            forks.append(fork);
        }
        const QList<ForkServer::Result> results = m_server.run(forks);
        QList<ChildRun> runs(jobs.size());
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            ChildRun& run = runs[i];
            run.ended = results[i].ended;
            run.exitCode = results[i].exitCode;
            const QStringList lines = QString::fromUtf8(results[i].output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& line : lines) {
                if (line.startsWith(QLatin1String("op "))) {
                    run.ops.append(line.mid(3));
                } else {
                    run.report = line;
                }
            }
        }
        return runs;
    }

    // Start-up on a folder, with the user's calendars beside it as the program's has.
    HeadlessStart startWithCalendars(const QString& home)
    {
        FileOps calendarOps;
        VdirCalendarStore calendars(calendarOps, [root = CrashScenarios::calendarsOf(home)] { return root; });
        AppSettings settings;
        settings.QuillmarDocsPath = docsOf(home);
        settings.DefaultToDoSyncStatus = true;
        settings.DefaultToDoAppName = QStringLiteral("iCal");
        CalendarExchange exchange(calendars, settings);
        return headlessStartUp(home, &m_cipher, nullptr, &exchange);
    }

    // What a start that settled everything leaves: no operation log (unless
    // logMayStay), no update record of the index file, and an index that
    // agrees with a rebuild of the folder.
    QStringList unsettled(const QString& home, const HeadlessStart& start, bool logMayStay) const
    {
        QStringList disagreements;
        if (!logMayStay && QFileInfo::exists(QDir(home).filePath(OperationLog::fileName()))) {
            disagreements.append(QStringLiteral("the operation log is still there after start-up"));
        }
        if (QFileInfo::exists(InPlaceIndexWrite::recordPath(QDir(home).filePath(indexFileName())))) {
            disagreements.append(QStringLiteral("the index file's update record is still there after start-up"));
        }
        if (start.index) {
            const QStringList index = IndexAgreement::entryLines(*start.index);
            const QStringList rebuilt = IndexAgreement::entryLines(*IndexAgreement::rebuildOf(docsOf(home), &m_cipher));
            for (const QString& difference : IndexAgreement::differences(index, rebuilt)) {
                disagreements.append(QStringLiteral("index differs from a rebuild: ") + difference);
            }
        } else {
            disagreements.append(QStringLiteral("no index after start-up"));
        }
        return disagreements;
    }

    // Whether a run left a to-do's send to its calendar on record for the next start.
    static bool sendOnRecord(const QString& home)
    {
        const QList<OperationLog::Operation> operations
            = OperationLog::readFile(QDir(home).filePath(OperationLog::fileName()));
        return std::any_of(operations.cbegin(), operations.cend(), [](const OperationLog::Operation& operation) {
            return operation.kind == OperationLog::Kind::CalendarSend && !operation.finished
                && std::any_of(operation.steps.cbegin(), operation.steps.cend(), [](const OperationLog::Step& step) {
                       return step.action == OperationLog::Action::SendToDo;
                   });
        });
    }

    // The scenario's run on a fresh home killed at each of its operations in
    // turn (before or after it), one job per kill point; empty, with the
    // test failed, when a run was not stopped there.
    QList<ChildJob> killedAtEveryOperation(const QString& scenario, Mode mode)
    {
        QList<ChildJob> jobs;
        for (int k = 1; k <= m_cleanOps.value(scenario).size(); ++k) {
            jobs.append({ scenario, mode, k, freshHome() });
        }
        const QList<ChildRun> runs = runChildren(jobs);
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            if (!runs[i].ended || runs[i].exitCode != CrashPointFileOps::kStoppedStatus) {
                QTest::qFail(
                    qPrintable(
                        QStringLiteral("%1 at %2: not stopped: %3").arg(scenario).arg(jobs[i].k).arg(runs[i].report)),
                    __FILE__,
                    __LINE__);
                return {};
            }
        }
        return jobs;
    }

    // Start-up on a folder after a run, and every check. What only the
    // operation log can make hold is counted here until it exists.
    void checkAfter(const QString& home, const QString& scenario, const QString& kind, int k)
    {
        const HeadlessStart start = startWithCalendars(home);
        QVERIFY2(start.finished,
                 qPrintable(QStringLiteral("%1, %2 at %3: start-up did not end").arg(scenario, kind).arg(k)));
        const NoteFolderState::Folder found = NoteFolderState::read(docsOf(home), &m_cipher);
        const NoteFolderState::Findings findings
            = NoteFolderState::check(m_before, m_after.value(scenario), found, CrashScenarios::sourceBytes());
        QVERIFY2(findings.lost.isEmpty(),
                 qPrintable(QStringLiteral("%1, %2 at %3: %4")
                                .arg(scenario, kind)
                                .arg(k)
                                .arg(findings.lost.join(QStringLiteral("; ")))));

        // A disk still full at start-up cannot take a to-do the run could
        // not send either: the start says so, and the log keeps the send
        // for a start with room.
        const bool sendLeftForLater = kind.startsWith(QLatin1String("full disk"))
            && std::any_of(start.notices.cbegin(),
                           start.notices.cend(),
                           [](const QString& notice) {
                               return notice.startsWith(QLatin1String("Quillmar could not send every to-do"));
                           })
            && QFileInfo::exists(QDir(home).filePath(OperationLog::fileName()));
        QStringList calendar = calendarLinks(home, found);
        if (sendLeftForLater) {
            qInfo("%s, %s at %d: the calendar's copy is left for a start with room",
                  qPrintable(scenario),
                  qPrintable(kind),
                  k);
            calendar.removeIf([](const QString& problem) {
                return problem.startsWith(QLatin1String("a linked to-do has no calendar copy"))
                    || problem.startsWith(QLatin1String("a calendar copy disagrees"));
            });
        }
        QStringList disagreements = findings.disagreements + calendar;
        // No folder the operation made or emptied outlives the start.
        QStringList bare = (foldersWithoutFiles(docsOf(home)) - m_bareBefore - m_bareAfter.value(scenario)).values();
        bare.sort();
        for (const QString& folder : std::as_const(bare)) {
            disagreements.append(QStringLiteral("a folder without files is left: ") + folder);
        }
        // No write's temporary outlives the start, wherever in the home it lies.
        QDirIterator parts(home,
                           { QStringLiteral("*.quillmar-part") },
                           QDir::Files | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (parts.hasNext()) {
            disagreements.append(QStringLiteral("a write's temporary is left: ") + parts.next().mid(home.size()));
        }
        for (const QString& question : start.questions) {
            disagreements.append(QStringLiteral("start-up asked: ") + question.section(QLatin1Char('\n'), 0, 0));
        }
        // A disk still full at start-up cannot take the index file's rewrite:
        // the notes stand, the start says so, and the log keeps the saves for
        // a start with room.
        const bool indexLeftForLater = kind.startsWith(QLatin1String("full disk"))
            && std::any_of(start.notices.cbegin(),
                           start.notices.cend(),
                           [](const QString& notice) {
                               return notice.startsWith(
                                   QLatin1String("Quillmar could not finish or take back everything"));
                           })
            && QFileInfo::exists(QDir(home).filePath(OperationLog::fileName()));
        if (indexLeftForLater) {
            qInfo("%s, %s at %d: the index file is left for a start with room",
                  qPrintable(scenario),
                  qPrintable(kind),
                  k);
        } else {
            // Every operation is settled, so the log has gone.
            disagreements.append(unsettled(home, start, sendLeftForLater));
        }
        tally(scenario, kind, k, disagreements);
    }

    // Every to-do in the calendars beside the home is the copy of exactly one
    // note's to-do: none that no note knows, none twice; and every linked
    // to-do of a plain note has its copy there, showing its text and state.
    static QStringList calendarLinks(const QString& home, const NoteFolderState::Folder& found)
    {
        QMap<QString, int> links;
        QMap<QString, ToDoObject> linked; // of plain notes, whose to-dos go to a calendar
        for (const NoteFolderState::Version& note : found.notes) {
            for (const ToDoObject& toDo : note.opened.ToDos) {
                const std::optional<CalendarExchange::Link> link = CalendarExchange::parseLink(toDo.iCalUID);
                if (link && !link->uid.isEmpty()) {
                    ++links[link->uid];
                    if (!note.opened.Encryption) {
                        linked.insert(link->uid, toDo);
                    }
                }
            }
        }
        QStringList problems;
        QMap<QString, CalendarToDo> copies;
        QDirIterator files(
            CrashScenarios::calendarsOf(home), { QStringLiteral("*.ics") }, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const VTodoText::Read read = VTodoText::read(NoteFolderState::bytesOf(path));
            if (read.kind != VTodoText::Kind::ToDo) {
                problems.append(QStringLiteral("a calendar file is no to-do: ") + QFileInfo(path).fileName());
            } else if (links.value(read.toDo.uid) != 1) {
                problems.append(QStringLiteral("a calendar to-do linked from %1 notes: %2")
                                    .arg(links.value(read.toDo.uid))
                                    .arg(read.toDo.uid));
            } else {
                copies.insert(read.toDo.uid, read.toDo);
            }
        }
        for (auto it = linked.cbegin(); it != linked.cend(); ++it) {
            const auto copy = copies.constFind(it.key());
            if (copy == copies.cend()) {
                problems.append(QStringLiteral("a linked to-do has no calendar copy: ") + it.key());
            } else if (copy->text != it->todoText || copy->completed.isValid() != it->status) {
                problems.append(QStringLiteral("a calendar copy disagrees with its note: ") + it.key());
            }
        }
        return problems;
    }

    void tally(const QString& scenario, const QString& kind, int k, const QStringList& disagreements)
    {
        const QString where = QStringLiteral("%1, %2 at %3").arg(scenario, kind).arg(k);
        if constexpr (kRecoveryByLog) {
            QVERIFY2(disagreements.isEmpty(),
                     qPrintable(where + QStringLiteral(": ") + disagreements.join(QStringLiteral("; "))));
            return;
        }
        Tally& tally = m_tally[scenario + QStringLiteral(" / ") + kind];
        ++tally.runs;
        if (disagreements.isEmpty()) {
            return;
        }
        ++tally.runsDisagreeing;
        QSet<QString> kinds;
        for (const QString& disagreement : disagreements) {
            kinds.insert(disagreement.section(QLatin1Char(':'), 0, 0));
            qInfo("%s: %s", qPrintable(where), qPrintable(disagreement));
        }
        for (const QString& each : kinds) {
            ++tally.byKind[each];
        }
    }

    // The points at which a fault changes what fails: each operation of the
    // kinds from which on everything of those kinds fails.
    QList<int> faultPoints(const QString& scenario, const QList<FaultyFileOps::Op>& kinds) const
    {
        QList<int> points;
        const QStringList& ops = m_cleanFaultOps[scenario];
        for (qsizetype i = 0; i < ops.size(); ++i) {
            if (logLineIs(ops.at(i), kinds)) {
                points.append(int(i + 1));
            }
        }
        return points;
    }

private Q_SLOTS:
    void initTestCase();
    void cleanRunsAgree_data();
    void cleanRunsAgree();
    void stoppedAtEveryOperation_data();
    void stoppedAtEveryOperation();
    void copiedAfterAKill_data();
    void copiedAfterAKill();
    void readOnlyStartKeepsTheRecord();
    void calendarEditedAfterAKill_data();
    void calendarEditedAfterAKill();
    void tornAtEveryWrite_data();
    void tornAtEveryWrite();
    void failingFromEveryOperation_data();
    void failingFromEveryOperation();
    void onAFullFileSystem_data();
    void onAFullFileSystem();
    void cleanupTestCase();
};

void TestCrashPoints::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(CrashScenarios::prepare(m_dir.path(), m_cipher, &m_salt, &m_fixture, &error), qPrintable(error));
    m_before = NoteFolderState::read(docsOf(m_fixture), &m_cipher);
    m_bareBefore = foldersWithoutFiles(docsOf(m_fixture));
    QCOMPARE(m_before.notes.size(), 6);
    QVERIFY(m_before.damaged.isEmpty());

    // The fixture itself agrees with its rebuild, or no later check means anything.
    const QString home = freshHome();
    const HeadlessStart start = headlessStartUp(home, &m_cipher);
    QVERIFY(start.finished);
    QVERIFY(start.index);
    QVERIFY2(start.questions.isEmpty(), qPrintable(start.questions.join(QLatin1Char('\n'))));
    QCOMPARE(IndexAgreement::entryLines(*start.index).size(), 6);
    QVERIFY2(calendarLinks(home, m_before).isEmpty(),
             qPrintable(calendarLinks(home, m_before).join(QLatin1Char('\n'))));
    QCOMPARE(IndexAgreement::entryLines(*start.index),
             IndexAgreement::entryLines(*IndexAgreement::rebuildOf(docsOf(home), &m_cipher)));

    // Every scenario once, undisturbed: the operations it makes and the folder it leaves.
    QList<ChildJob> jobs;
    for (const QString& scenario : CrashScenarios::names()) {
        jobs.append({ scenario, Mode::Count, 0, freshHome() });
        jobs.append({ scenario, Mode::CountFaults, 0, freshHome() });
    }
    const QList<ChildRun> runs = runChildren(jobs);
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const QString& scenario = jobs[i].scenario;
        QVERIFY2(runs[i].ended && runs[i].exitCode == 0, qPrintable(scenario + QStringLiteral(": ") + runs[i].report));
        QVERIFY2(!runs[i].ops.isEmpty(), qPrintable(scenario));
        if (jobs[i].mode == Mode::CountFaults) {
            m_cleanFaultOps.insert(scenario, runs[i].ops);
            continue;
        }
        m_cleanOps.insert(scenario, runs[i].ops);
        m_after.insert(scenario, NoteFolderState::read(docsOf(jobs[i].home), &m_cipher));
        m_bareAfter.insert(scenario, foldersWithoutFiles(docsOf(jobs[i].home)));
        qInfo("%s: %d file operations", qPrintable(scenario), int(runs[i].ops.size()));
    }
}

void TestCrashPoints::cleanRunsAgree_data()
{
    QTest::addColumn<QString>("scenario");
    for (const QString& scenario : CrashScenarios::names()) {
        QTest::newRow(qPrintable(scenario)) << scenario;
    }
}

// An operation that was not disturbed leaves a folder that needs nothing.
void TestCrashPoints::cleanRunsAgree()
{
    QFETCH(QString, scenario);
    const QString home = freshHome();
    const QList<ChildRun> runs = runChildren({ { scenario, Mode::Count, 0, home } });
    QVERIFY2(runs.first().exitCode == 0, qPrintable(runs.first().report));
    // The index write runs on the writer's thread, so on a busy machine its
    // operations can fall between the caller's (a deletion's folder removal)
    // in another order: the same operations, in any order.
    QStringList kinds = kindsOf(runs.first().ops);
    QStringList expectedKinds = kindsOf(m_cleanOps.value(scenario));
    kinds.sort();
    expectedKinds.sort();
    QCOMPARE(kinds, expectedKinds);
    const HeadlessStart start = headlessStartUp(home, &m_cipher);
    QVERIFY(start.finished && start.index);
    QVERIFY2(start.questions.isEmpty(), qPrintable(start.questions.join(QLatin1Char('\n'))));
    const NoteFolderState::Findings findings = NoteFolderState::check(m_before,
                                                                      m_after.value(scenario),
                                                                      NoteFolderState::read(docsOf(home), &m_cipher),
                                                                      CrashScenarios::sourceBytes());
    QVERIFY2(findings.lost.isEmpty() && findings.disagreements.isEmpty(),
             qPrintable((findings.lost + findings.disagreements).join(QStringLiteral("; "))));
    const QStringList differences
        = IndexAgreement::differences(IndexAgreement::entryLines(*start.index),
                                      IndexAgreement::entryLines(*IndexAgreement::rebuildOf(docsOf(home), &m_cipher)));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

void TestCrashPoints::stoppedAtEveryOperation_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("mode");
    for (const QString& scenario : CrashScenarios::names()) {
        QTest::newRow(qPrintable(scenario + QStringLiteral(", stopped before"))) << scenario << int(Mode::StopBefore);
        QTest::newRow(qPrintable(scenario + QStringLiteral(", stopped after"))) << scenario << int(Mode::StopAfter);
    }
}

void TestCrashPoints::stoppedAtEveryOperation()
{
    QFETCH(QString, scenario);
    QFETCH(int, mode);
    QList<ChildJob> jobs;
    for (int k = 1; k <= m_cleanOps.value(scenario).size(); ++k) {
        jobs.append({ scenario, Mode(mode), k, freshHome() });
    }
    const QList<ChildRun> runs = runChildren(jobs);
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const QString where = QStringLiteral("%1 at %2").arg(scenario).arg(jobs[i].k);
        // The file operations come in the same order every time, so the k-th
        // is always there to stop at.
        QVERIFY2(runs[i].ended && runs[i].exitCode == CrashPointFileOps::kStoppedStatus,
                 qPrintable(where + QStringLiteral(": not stopped: ") + runs[i].report));
        checkAfter(jobs[i].home, scenario, modeName(Mode(mode)), jobs[i].k);
        if (QTest::currentTestFailed()) {
            return;
        }
        QDir(jobs[i].home).removeRecursively();
    }
}

void TestCrashPoints::copiedAfterAKill_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("stopped before") << int(Mode::StopBefore);
    QTest::newRow("stopped after") << int(Mode::StopAfter);
}

// A notes home copied elsewhere after a kill, as a backup or a move takes it:
// the copy's first start settles the copy's own files and leaves the home it
// came from alone; that home's start then settles it the same way.
void TestCrashPoints::copiedAfterAKill()
{
    QFETCH(int, mode);
    const QString scenario = QStringLiteral("plain update moves and adds attachment");
    const QList<ChildJob> jobs = killedAtEveryOperation(scenario, Mode(mode));
    QVERIFY(!jobs.isEmpty());
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const QString& home = jobs[i].home;
        const QString where = QStringLiteral("%1 at %2").arg(scenario).arg(jobs[i].k);
        const QString copy = m_dir.filePath(QStringLiteral("copied/%1").arg(QFileInfo(home).fileName()));
        copyTree(home, copy);
        // The calendars beside it go along, as a backup of the user's folders takes them.
        copyTree(CrashScenarios::calendarsOf(home), CrashScenarios::calendarsOf(copy));
        const QMap<QString, QByteArray> original = treeSnapshot(home);
        checkAfter(copy, scenario, modeName(Mode(mode)) + QStringLiteral(", copied"), jobs[i].k);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(treeSnapshot(home) == original, qPrintable(where + QStringLiteral(": the copy's start changed it")));
        checkAfter(home, scenario, modeName(Mode(mode)), jobs[i].k);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(NoteFolderState::read(docsOf(copy), &m_cipher).files
                     == NoteFolderState::read(docsOf(home), &m_cipher).files,
                 qPrintable(where + QStringLiteral(": the copy was settled otherwise")));
        QDir(home).removeRecursively();
        QDir(copy).removeRecursively();
    }
}

// A start on a documents folder that takes no change (read-only, or a disk
// gone read-only) cannot take an interrupted moving update back: it says so
// and keeps the record, so that the first start that can finishes it.
void TestCrashPoints::readOnlyStartKeepsTheRecord()
{
    const QString scenario = QStringLiteral("plain update moves and adds attachment");
    const QList<ChildJob> jobs = killedAtEveryOperation(scenario, Mode::StopBefore);
    QVERIFY(!jobs.isEmpty());
    int heldBack = 0;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const QString& home = jobs[i].home;
        const QString where = QStringLiteral("%1 at %2").arg(scenario).arg(jobs[i].k);
        const QString logPath = QDir(home).filePath(OperationLog::fileName());
        const bool logged = QFileInfo::exists(logPath);
        const QString docs = docsOf(home) + QLatin1Char('/');
        FaultyFileOps readOnly;
        readOnly.failErrno = EROFS;
        readOnly.failIf = [&](FaultyFileOps::Op op, const QString& path) {
            return path.startsWith(docs) && op != FaultyFileOps::Op::Sync && op != FaultyFileOps::Op::SyncFolder
                && op != FaultyFileOps::Op::Close && op != FaultyFileOps::Op::OpenExisting;
        };
        const QMap<QString, QByteArray> docsBefore = treeSnapshot(docsOf(home));
        const HeadlessStart start = headlessStartUp(home, &m_cipher, &readOnly);
        QVERIFY2(start.finished, qPrintable(where));
        const bool told = std::any_of(start.notices.cbegin(), start.notices.cend(), [](const QString& notice) {
            return notice.startsWith(QLatin1String("Quillmar could not finish or take back everything"));
        });
        const bool changed = treeSnapshot(docsOf(home)) != docsBefore;
        QVERIFY2(!changed, qPrintable(where + QStringLiteral(": a read-only folder was changed")));
        if (told) {
            ++heldBack;
            QVERIFY2(logged && QFileInfo::exists(logPath),
                     qPrintable(where + QStringLiteral(": the record of an unfinished roll-back went")));
        }
        // The first start that can change the folder settles what is left.
        checkAfter(home, scenario, QStringLiteral("after a read-only start"), jobs[i].k);
        if (QTest::currentTestFailed()) {
            return;
        }
        QDir(home).removeRecursively();
    }
    // Some kill points leave a roll-back that needs the folder changed.
    QVERIFY(heldBack > 0);
}

void TestCrashPoints::calendarEditedAfterAKill_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("calendar copy edited before the start") << true;
    QTest::newRow("calendar copy left alone") << false;
}

// A tick killed once its send is on record leaves the send to the next
// start. A calendar copy changed before that start (its text, with a newer
// LAST-MODIFIED) is the newer side, as for every send: the start takes it
// into the note and writes nothing over it. Left alone, the copy takes the
// note's to-do.
void TestCrashPoints::calendarEditedAfterAKill()
{
    QFETCH(bool, edited);
    const QString scenario = QStringLiteral("tick a linked to-do");
    const QString edit = QStringLiteral("Buy seed potatoes");
    const QList<ChildJob> jobs = killedAtEveryOperation(scenario, Mode::StopAfter);
    QVERIFY(!jobs.isEmpty());
    int leftOnRecord = 0;
    for (const ChildJob& job : jobs) {
        const QString& home = job.home;
        const QString where = QStringLiteral("%1 at %2").arg(scenario).arg(job.k);
        if (!sendOnRecord(home)) {
            QDir(home).removeRecursively();
            continue;
        }
        ++leftOnRecord;
        const QString copyPath = QDir(CrashScenarios::calendarsOf(home))
                                     .filePath(QStringLiteral("home/%1.ics").arg(CrashScenarios::kSeedsUid));
        VTodoText::Read copy = VTodoText::read(NoteFolderState::bytesOf(copyPath));
        QVERIFY2(copy.kind == VTodoText::Kind::ToDo, qPrintable(where));
        if (edited) {
            // Later than the tick's write of the note.
            copy.toDo.text = edit;
            copy.toDo.modified = CrashScenarios::Session::savedAt().addSecs(3600);
            QFile file(copyPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write(VTodoText::write(copy.toDo)) > 0);
        }

        const HeadlessStart start = startWithCalendars(home);
        QVERIFY2(start.finished, qPrintable(where));
        const NoteFolderState::Folder found = NoteFolderState::read(docsOf(home), &m_cipher);
        QString noteText;
        for (const NoteFolderState::Version& note : found.notes) {
            for (const ToDoObject& toDo : note.opened.ToDos) {
                const std::optional<CalendarExchange::Link> link = CalendarExchange::parseLink(toDo.iCalUID);
                if (note.path == CrashScenarios::kChores && link && link->uid == CrashScenarios::kSeedsUid) {
                    noteText = toDo.todoText;
                }
            }
        }
        const VTodoText::Read after = VTodoText::read(NoteFolderState::bytesOf(copyPath));
        const QString expected = edited ? edit : QStringLiteral("Buy seeds");
        QVERIFY2(noteText == expected && after.toDo.text == expected,
                 qPrintable(QStringLiteral("%1: the note holds \"%2\", its calendar copy \"%3\"; told: %4")
                                .arg(where, noteText, after.toDo.text, start.notices.join(QStringLiteral("; ")))));
        // The copy shows the note's to-do, its state too; the send is done
        // and off the record; the index agrees with the note as written.
        const QStringList disagreements = calendarLinks(home, found) + unsettled(home, start, false);
        QVERIFY2(disagreements.isEmpty(),
                 qPrintable(where + QStringLiteral(": ") + disagreements.join(QStringLiteral("; "))));
        QVERIFY2(start.notices.isEmpty(),
                 qPrintable(where + QStringLiteral(": ") + start.notices.join(QStringLiteral("; "))));
        QDir(home).removeRecursively();
    }
    QVERIFY(leftOnRecord > 0);
    qInfo("%s: %d kill points left the send on record", qPrintable(scenario), leftOnRecord);
}

void TestCrashPoints::tornAtEveryWrite_data()
{
    QTest::addColumn<QString>("scenario");
    for (const QString& scenario : CrashScenarios::names()) {
        QTest::newRow(qPrintable(scenario)) << scenario;
    }
}

// A write cut off half-way as the process ends: the in-place updates of the
// index file above all, and every other write too.
void TestCrashPoints::tornAtEveryWrite()
{
    QFETCH(QString, scenario);
    QList<ChildJob> jobs;
    int inPlace = 0;
    const QStringList& ops = m_cleanOps[scenario];
    for (qsizetype i = 0; i < ops.size(); ++i) {
        if (ops.at(i) == QLatin1String("writeAt") || ops.at(i) == QLatin1String("writeAll")) {
            jobs.append({ scenario, Mode::Torn, int(i + 1), freshHome() });
            inPlace += ops.at(i) == QLatin1String("writeAt") ? 1 : 0;
        }
    }
    // Only the rebuilds write the index file anew; everything else changes it in place.
    QVERIFY2(inPlace > 0 || scenario == QLatin1String("rebuild") || scenario == QLatin1String("index and notes"),
             qPrintable(ops.join(QLatin1Char('\n'))));
    const QList<ChildRun> runs = runChildren(jobs);
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const QString where = QStringLiteral("%1 at %2").arg(scenario).arg(jobs[i].k);
        QVERIFY2(runs[i].ended && runs[i].exitCode == CrashPointFileOps::kStoppedStatus,
                 qPrintable(where + QStringLiteral(": not stopped: ") + runs[i].report));
        checkAfter(jobs[i].home, scenario, modeName(Mode::Torn), jobs[i].k);
        if (QTest::currentTestFailed()) {
            return;
        }
        QDir(jobs[i].home).removeRecursively();
    }
}

void TestCrashPoints::failingFromEveryOperation_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("mode");
    for (const QString& scenario : CrashScenarios::names()) {
        QTest::newRow(qPrintable(scenario + QStringLiteral(", failing sync"))) << scenario << int(Mode::FailingSync);
        QTest::newRow(qPrintable(scenario + QStringLiteral(", no space left"))) << scenario << int(Mode::NoSpace);
    }
}

// A disk that fails part-way: the operation says it failed, and the folder
// passes the same checks as after a crash.
void TestCrashPoints::failingFromEveryOperation()
{
    QFETCH(QString, scenario);
    QFETCH(int, mode);
    const QList<FaultyFileOps::Op>& kinds = Mode(mode) == Mode::FailingSync ? kSyncs : kNeedSpace;
    QList<ChildJob> jobs;
    for (int k : faultPoints(scenario, kinds)) {
        jobs.append({ scenario, Mode(mode), k, freshHome() });
    }
    QVERIFY(!jobs.isEmpty());
    const QList<ChildRun> runs = runChildren(jobs);
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const QString where = QStringLiteral("%1 at %2").arg(scenario).arg(jobs[i].k);
        QVERIFY2(runs[i].ended && (runs[i].exitCode == 0 || runs[i].exitCode == 1),
                 qPrintable(where + QStringLiteral(": ") + runs[i].report));
        // The operation is told when a step it made failed; the log of its
        // operations shows whether one of them was hit.
        const bool hit = std::any_of(runs[i].ops.begin() + std::min<qsizetype>(jobs[i].k - 1, runs[i].ops.size()),
                                     runs[i].ops.end(),
                                     [&](const QString& line) { return logLineIs(line, kinds); });
        QStringList unreported;
        if (hit && runs[i].exitCode == 0) {
            unreported.append(QStringLiteral("failure reported as success: the operation succeeded"));
        }
        tally(scenario, modeName(Mode(mode)) + QStringLiteral(" report"), jobs[i].k, unreported);
        checkAfter(jobs[i].home, scenario, modeName(Mode(mode)), jobs[i].k);
        if (QTest::currentTestFailed()) {
            return;
        }
        QDir(jobs[i].home).removeRecursively();
    }
}

void TestCrashPoints::onAFullFileSystem_data()
{
    QTest::addColumn<QString>("scenario");
    for (const QString& scenario : CrashScenarios::names()) {
        QTest::newRow(qPrintable(scenario)) << scenario;
    }
}

// A really full disk: the folder lies on a small file system that is filled
// up to a few pages before the operation, for more and more pages until the
// operation has room to succeed.
void TestCrashPoints::onAFullFileSystem()
{
    QFETCH(QString, scenario);
    if (::geteuid() != 0) {
        QSKIP("A small file system can only be mounted by root; the full-disk runs are left out.");
    }
    SmallFileSystem small(m_dir.filePath(QStringLiteral("small")), 1024 * 1024);
    if (!small.isMounted()) {
        QSKIP(qPrintable(QStringLiteral("No small file system could be mounted (%1); the full-disk runs are left out.")
                             .arg(small.why())));
    }
    constexpr int kMostPages = 40;
    bool succeeded = false;
    for (int pages = 0; pages <= kMostPages && !succeeded; ++pages) {
        const QString home = QDir(small.path()).filePath(QStringLiteral("home"));
        QDir(home).removeRecursively();
        QDir(CrashScenarios::calendarsOf(home)).removeRecursively();
        QFile::remove(QDir(small.path()).filePath(QStringLiteral("filler")));
        copyTree(m_fixture, home);
        copyTree(CrashScenarios::calendarsOf(m_fixture), CrashScenarios::calendarsOf(home));
        QVERIFY(small.fillLeaving(qint64(pages) * 4096));
        const ChildRun run = runChildren({ { scenario, Mode::Undisturbed, 0, home } }).first();
        QVERIFY2(run.ended && (run.exitCode == 0 || run.exitCode == 1),
                 qPrintable(QStringLiteral("%1 with %2 pages free: %3").arg(scenario).arg(pages).arg(run.report)));
        succeeded = run.exitCode == 0;
        checkAfter(home, scenario, QStringLiteral("full disk, pages free"), pages);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QVERIFY2(succeeded, "the operation never had room enough");
}

void TestCrashPoints::cleanupTestCase()
{
    for (auto it = m_tally.cbegin(); it != m_tally.cend(); ++it) {
        QStringList kinds;
        for (auto kind = it->byKind.cbegin(); kind != it->byKind.cend(); ++kind) {
            kinds.append(QStringLiteral("%1 in %2").arg(kind.key()).arg(kind.value()));
        }
        qInfo("%s: %d of %d runs disagree%s",
              qPrintable(it.key()),
              it->runsDisagreeing,
              it->runs,
              qPrintable(kinds.isEmpty() ? QString()
                                         : QStringLiteral(" (") + kinds.join(QStringLiteral(", ")) + QLatin1Char(')')));
    }
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kServerVariable)) {
        // No application object here: the server forks, each child makes its own.
        return ForkServer::serve(kChildrenAtOnce, [&] {
            QCoreApplication app(argc, argv);
            return runChild();
        });
    }
    QCoreApplication app(argc, argv);
    TestCrashPoints test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashpoints.moc"
