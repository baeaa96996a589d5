#include "core/files/FileOps.h"
#include "core/loading/StartupRecovery.h"
#include "core/storage/HomeLock.h"
#include "core/storage/NoteStore.h"

#include "support/ReadOnlyDisk.h"
#include "support/TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file system that keeps no locks (a share mounted without them).
class NoLockFileOps : public FileOps
{
public:
    int lockExclusive(int) override { return ENOLCK; }
};

// The system's operations, with a second program acting at one moment of the
// taking: before or after the lock's name is moved or removed, or right after
// the lock is taken.
class SecondProgramAt : public FileOps
{
public:
    enum class Moment
    {
        BeforeTheNameGoes,
        AfterTheNameGoes,
        AfterTheLock,
    };

    SecondProgramAt(Moment moment, QString lockName, std::function<void()> act)
        : m_moment(moment)
        , m_lockName(std::move(lockName))
        , m_act(std::move(act))
    {
    }

    int remove(const QString& path) override
    {
        return aroundTheName(path, [&] { return FileOps::remove(path); });
    }
    int rename(const QString& from, const QString& to) override
    {
        return aroundTheName(from, [&] { return FileOps::rename(from, to); });
    }
    int renameNoReplace(const QString& from, const QString& to) override
    {
        return aroundTheName(from, [&] { return FileOps::renameNoReplace(from, to); });
    }
    int lockExclusive(int fd) override
    {
        const int locked = FileOps::lockExclusive(fd);
        if (m_moment == Moment::AfterTheLock) {
            actOnce();
        }
        return locked;
    }

private:
    template <typename Step> int aroundTheName(const QString& path, Step step)
    {
        if (path != m_lockName) {
            return step();
        }
        if (m_moment == Moment::BeforeTheNameGoes) {
            actOnce();
        }
        const int result = step();
        if (m_moment == Moment::AfterTheNameGoes) {
            actOnce();
        }
        return result;
    }
    void actOnce()
    {
        if (m_act) {
            std::exchange(m_act, nullptr)();
        }
    }

    Moment m_moment;
    QString m_lockName;
    std::function<void()> m_act;
};

QString lockPath(const QString& home)
{
    return QDir(home).filePath(HomeLock::fileName());
}

// A user's file outside the home, and at the lock's name an item of the kind
// given: a link or a second name of that file, a named pipe or a folder.
bool putAtTheLocksName(const QString& kind, const QString& home, const QString& outside)
{
    QFile file(outside);
    if (!file.open(QIODevice::WriteOnly) || file.write("the user's own file") < 0) {
        return false;
    }
    file.close();
    const QByteArray target = QFile::encodeName(outside);
    const QByteArray path = QFile::encodeName(lockPath(home));
    if (kind == QLatin1String("link")) {
        return ::symlink(target.constData(), path.constData()) == 0;
    }
    if (kind == QLatin1String("hard link")) {
        return ::link(target.constData(), path.constData()) == 0;
    }
    if (kind == QLatin1String("pipe")) {
        return ::mkfifo(path.constData(), 0600) == 0;
    }
    return QDir().mkdir(lockPath(home));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

Q_DECLARE_METATYPE(SecondProgramAt::Moment)

class TestHomeLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void aSecondStoreIsKeptOff();
    void theHolderIsNamedAsItsFileSays_data();
    void theHolderIsNamedAsItsFileSays();
    void somethingElseUnderTheLocksName_data();
    void somethingElseUnderTheLocksName();
    void aSecondProgramAtTheLocksName_data();
    void aSecondProgramAtTheLocksName();
    void theNameReplacedAfterTheLock();
    void aDiskThatTakesNoChanges_data();
    void aDiskThatTakesNoChanges();
    void aFileSystemWithoutLocks();
    void aStoreMadeBeforeItsHomeLocksOnceItIsThere();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
    QString m_docs;
    FileOps m_files;
};

void TestHomeLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_home = m_dir->filePath(QStringLiteral("Quillmar"));
    m_docs = QDir(m_home).filePath(QStringLiteral("Quillmar Documents"));
    QVERIFY(QDir().mkpath(m_docs));
}

// Locks belong to an opening of the file, so a second store in this process
// stands for a second program: it is refused, names the first, and its
// recovery touches nothing; once the first has gone, the home is free.
void TestHomeLock::aSecondStoreIsKeptOff()
{
    auto first = std::make_unique<NoteStore>(m_files, m_docs, m_home);
    QVERIFY(first->holdsHome());
    QCOMPARE(first->homeLock()->state(), HomeLock::State::Held);
    const QByteArray words = contents(lockPath(m_home));
    QVERIFY2(words.contains("host=" + QSysInfo::machineHostName().toUtf8()), words.constData());
    QVERIFY2(words.contains("pid=" + QByteArray::number(QCoreApplication::applicationPid())), words.constData());
    QVERIFY2(words.contains("since=2"), words.constData());

    const QMap<QString, QByteArray> before = treeSnapshot(m_home);
    {
        NoteStore second(m_files, m_docs, m_home);
        QVERIFY(!second.holdsHome());
        QCOMPARE(second.homeLock()->state(), HomeLock::State::Taken);
        const QString message = second.homeLock()->refusalMessage();
        QVERIFY2(message.contains(QLatin1String("is in use by another Quillmar")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("process %1 on the computer \"%2\"")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QSysInfo::machineHostName())),
                 qPrintable(message));
        const StartupRecovery::Result recovered = recoverInterruptedOperations(second);
        QCOMPARE(recovered.problems, QStringList { message });
    }
    QCOMPARE(treeSnapshot(m_home), before);

    first.reset();
    NoteStore third(m_files, m_docs, m_home);
    QVERIFY(third.holdsHome());
}

void TestHomeLock::theHolderIsNamedAsItsFileSays_data()
{
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<QString>("expected"); // after the home's name
    // clang-format off
    QTest::newRow("another computer")
        << QByteArray("host=far\npid=42\nsince=2026-01-02T03:04:05Z\n")
        << "is in use by another Quillmar: process 42 on the computer \"far\", since ";
    QTest::newRow("no time")
        << QByteArray("pid=42\nhost=far\n") << "is in use by another Quillmar: process 42 on the computer \"far\".";
    QTest::newRow("nothing")            << QByteArray() << "is in use by another Quillmar.";
    QTest::newRow("no process")         << QByteArray("host=far\n") << "is in use by another Quillmar.";
    QTest::newRow("garbage")            << QByteArray("\xff\xfe<>=\n\n==") << "is in use by another Quillmar.";
    QTest::newRow("control characters")
        << QByteArray("host=f\x01" "a\x1b[2Jr\npid=7\n") << "is in use by another Quillmar: process 7 on the computer \"fa[2Jr\".";
    // clang-format on
}

// The lock file is the other program's words, read only for the message.
void TestHomeLock::theHolderIsNamedAsItsFileSays()
{
    QFETCH(QByteArray, words);
    QFETCH(QString, expected);
    HomeLock holder(m_files, m_home);
    QCOMPARE(holder.state(), HomeLock::State::Held);
    {
        QFile file(lockPath(m_home));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(words);
    }
    HomeLock second(m_files, m_home);
    QCOMPARE(second.state(), HomeLock::State::Taken);
    QVERIFY(!second.allowsWriting());
    const QString start = QStringLiteral("The notes folder \"%1\" ").arg(QDir::toNativeSeparators(m_home)) + expected;
    QVERIFY2(second.refusalMessage().startsWith(start), qPrintable(second.refusalMessage()));
    // The refused program wrote nothing.
    QCOMPARE(contents(lockPath(m_home)), words);
}

void TestHomeLock::somethingElseUnderTheLocksName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("locked");
    QTest::newRow("a link to a file outside") << "link" << true;
    QTest::newRow("a second name of a file outside") << "hard link" << true;
    QTest::newRow("a named pipe") << "pipe" << true;
    QTest::newRow("a folder") << "folder" << false;
}

// The home is untrusted: the lock file is opened without following a link or
// waiting on a pipe, and only a plain file of one name is written.
void TestHomeLock::somethingElseUnderTheLocksName()
{
    QFETCH(QString, kind);
    QFETCH(bool, locked);
    const QString outside = m_dir->filePath(QStringLiteral("outside.txt"));
    QVERIFY(putAtTheLocksName(kind, m_home, outside));

    HomeLock lock(m_files, m_home);
    QCOMPARE(lock.allowsWriting(), locked);
    QCOMPARE(contents(outside), QByteArray("the user's own file"));
    if (!locked) {
        QCOMPARE(lock.state(), HomeLock::State::Failed);
        QVERIFY2(lock.refusalMessage().contains(QLatin1String("could not be locked")),
                 qPrintable(lock.refusalMessage()));
        return;
    }
    QCOMPARE(lock.state(), HomeLock::State::Held);
    // Still one program at a time.
    QCOMPARE(HomeLock(m_files, m_home).state(), HomeLock::State::Taken);
}

void TestHomeLock::aSecondProgramAtTheLocksName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<SecondProgramAt::Moment>("moment");
    for (const char* kind : { "link", "pipe" }) {
        QTest::addRow("%s, the other before the name goes", kind) << kind << SecondProgramAt::Moment::BeforeTheNameGoes;
        QTest::addRow("%s, the other between the name going and the opening", kind)
            << kind << SecondProgramAt::Moment::AfterTheNameGoes;
    }
}

// A link or a pipe at the lock's name is put aside by both programs that find
// it; whichever comes second must not take away the first one's lock file,
// and exactly one of them holds the home.
void TestHomeLock::aSecondProgramAtTheLocksName()
{
    QFETCH(QString, kind);
    QFETCH(SecondProgramAt::Moment, moment);
    const QString outside = m_dir->filePath(QStringLiteral("outside.txt"));
    QVERIFY(putAtTheLocksName(kind, m_home, outside));
    FileOps otherFiles;
    std::unique_ptr<HomeLock> other;
    SecondProgramAt files(moment, lockPath(m_home), [&] { other = std::make_unique<HomeLock>(otherFiles, m_home); });
    HomeLock lock(files, m_home);
    QVERIFY(other);
    const bool first = lock.state() == HomeLock::State::Held;
    const bool second = other->state() == HomeLock::State::Held;
    QVERIFY2(first != second, first ? "both hold the home" : "neither holds the home");
    QCOMPARE(first ? other->state() : lock.state(), HomeLock::State::Taken);
    // The holder's is the file the name leads to: a third is kept off.
    QCOMPARE(HomeLock(otherFiles, m_home).state(), HomeLock::State::Taken);
    QVERIFY(QFileInfo(lockPath(m_home)).isFile() && !QFileInfo(lockPath(m_home)).isSymLink());
    QCOMPARE(contents(outside), QByteArray("the user's own file"));
    // Nothing put aside stays in the home.
    QCOMPARE(QDir(m_home).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({ HomeLock::fileName(), QStringLiteral("Quillmar Documents") }));
}

// A program that removes the lock's name by name and makes its own file
// there, just after this one locked: the lock is checked against the name,
// and the taking starts over on the file that is there now.
void TestHomeLock::theNameReplacedAfterTheLock()
{
    const QString path = lockPath(m_home);
    SecondProgramAt files(SecondProgramAt::Moment::AfterTheLock, path, [&] {
        QVERIFY(QFile::rename(path, m_dir->filePath(QStringLiteral("taken away"))));
        QFile made(path);
        QVERIFY(made.open(QIODevice::WriteOnly));
    });
    HomeLock lock(files, m_home);
    QCOMPARE(lock.state(), HomeLock::State::Held);
    FileOps otherFiles;
    QCOMPARE(HomeLock(otherFiles, m_home).state(), HomeLock::State::Taken);
    QVERIFY(contents(path).contains("pid="));
}

void TestHomeLock::aDiskThatTakesNoChanges_data()
{
    QTest::addColumn<QString>("kind"); // at the lock's name; empty: nothing
    QTest::addColumn<bool>("lockedForReading");
    QTest::newRow("the lock file there") << "file" << true;
    QTest::newRow("no lock file") << "" << false;
    QTest::newRow("a link at the lock's name") << "link" << false;
    QTest::newRow("a pipe at the lock's name") << "pipe" << false;
}

// No program writes a disk that takes no changes (EROFS): the home is read,
// never written, under the lock of a read-only opening where there is a lock
// file, and nothing in it changes.
void TestHomeLock::aDiskThatTakesNoChanges()
{
    QFETCH(QString, kind);
    QFETCH(bool, lockedForReading);
    if (kind == QLatin1String("file")) {
        QFile file(lockPath(m_home));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (!kind.isEmpty()) {
        QVERIFY(putAtTheLocksName(kind, m_home, m_dir->filePath(QStringLiteral("outside.txt"))));
    }
    const QMap<QString, QByteArray> before = treeSnapshot(m_home);
    ReadOnlyDiskFileOps readOnly(m_home);
    NoteStore store(readOnly, m_docs, m_home);
    QCOMPARE(store.homeLock()->state(), HomeLock::State::ReadOnly);
    QVERIFY(store.isReadOnly());
    QVERIFY(!store.holdsHome());
    QVERIFY(store.homeLock()->allowsReading());
    QVERIFY(store.homeLock()->readOnlyMessage().contains(QLatin1String("is on a disk that takes no changes")));
    QString error;
    QVERIFY(!store.writeNote(QStringLiteral(":Work:Plans:Plans.Quillmo"), QByteArrayLiteral("<note/>"), &error));
    QVERIFY2(error.startsWith(QLatin1String("Nothing was changed: the notes folder")), qPrintable(error));
    QVERIFY(recoverInterruptedOperations(store).problems.isEmpty());
    QCOMPARE(treeSnapshot(m_home), before);
    // A program that writes the folder another way (a share writable
    // elsewhere) finds it taken while this one reads, where a lock file is.
    QCOMPARE(HomeLock(m_files, m_home).state(), lockedForReading ? HomeLock::State::Taken : HomeLock::State::Held);
}

// Where the file system keeps no locks, the home is used without one and the
// user is warned; nothing stops a second program then.
void TestHomeLock::aFileSystemWithoutLocks()
{
    NoLockFileOps files;
    NoteStore store(files, m_docs, m_home);
    QVERIFY(store.holdsHome());
    QCOMPARE(store.homeLock()->state(), HomeLock::State::Unlockable);
    QVERIFY(store.homeLock()->unlockedMessage().contains(QLatin1String("cannot lock files")));
    QVERIFY(contents(lockPath(m_home)).contains("pid="));
    NoteStore second(files, m_docs, m_home);
    QVERIFY(second.holdsHome());
}

void TestHomeLock::aStoreMadeBeforeItsHomeLocksOnceItIsThere()
{
    const QString later = m_dir->filePath(QStringLiteral("Later"));
    NoteStore store(m_files, QDir(later).filePath(QStringLiteral("Quillmar Documents")), later);
    QVERIFY(!store.homeLock());
    QVERIFY(!QFileInfo::exists(later));
    QVERIFY(QDir().mkpath(later));
    QVERIFY(store.holdsHome());
    QCOMPARE(HomeLock(m_files, later).state(), HomeLock::State::Taken);
}

QTEST_GUILESS_MAIN(TestHomeLock)
#include "tst_homelock.moc"
