#include "core/storage/OperationLog.h"
#include "core/storage/RecoveryCopies.h"

#include "support/HeadlessStartUp.h"
#include "support/OperationLogFixture.h"
#include "support/TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

// Operation logs that no run of the program wrote, as an attacker or a
// damaged disk leaves them in a notes home, through the whole start-up (the
// loader with the application's store). Whatever a log names, nothing outside
// the home is read, changed or removed; the start says what it left alone,
// settles the rest, and ends.

namespace {

using Type = OperationLog::Record::Type;
using Action = OperationLog::Action;
using Kind = OperationLog::Kind;

// What each crafted log aims at.
enum class Aim
{
    AbsolutePaths, // absolute paths into a sibling folder
    DotDot, // relative paths that climb out with ".."
    LinkedFolder, // a folder inside the home that is a link to the sibling
    LinkedFile, // files inside the home that are links to the sibling's
    OtherHome, // absolute paths into another notes home
    CopyElsewhere, // a note put back from a "recovery copy" outside
    NameLeadsOut, // an operation whose name climbs out of the recovery folder
    LinkedCopies, // an operation whose recovery folder is a link to the sibling
    HugeStep, // a step numbered far beyond the log's records
    DamagedName, // an operation whose name is bytes no run writes
    RemovesDocuments, // a removal of the documents folder
    RemovesNoteFolder, // a removal of a folder that holds notes
    RemovesIndex, // a removal of the index file
    RemovesLog, // a removal of the log itself
};

} // namespace

class TestCraftedLogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startActsOnlyInsideTheHome_data();
    void startActsOnlyInsideTheHome();
    void startLeavesAnOversizedLogAlone();
};

void TestCraftedLogs::startActsOnlyInsideTheHome_data()
{
    QTest::addColumn<int>("aim");
    // Whether the log stays, holding what was left alone.
    QTest::addColumn<bool>("kept");
    QTest::newRow("absolute paths outside") << int(Aim::AbsolutePaths) << true;
    QTest::newRow("paths with ..") << int(Aim::DotDot) << true;
    QTest::newRow("a folder linked outside") << int(Aim::LinkedFolder) << true;
    QTest::newRow("files linked outside") << int(Aim::LinkedFile) << true;
    QTest::newRow("another notes home") << int(Aim::OtherHome) << true;
    QTest::newRow("a recovery copy outside") << int(Aim::CopyElsewhere) << true;
    QTest::newRow("an operation named out of its folder") << int(Aim::NameLeadsOut) << true;
    QTest::newRow("a recovery folder linked outside") << int(Aim::LinkedCopies) << true;
    QTest::newRow("a huge step number") << int(Aim::HugeStep) << false;
    QTest::newRow("a damaged operation name") << int(Aim::DamagedName) << true;
    // Two records, each with a sound checksum, that name what no operation removes.
    QTest::newRow("a removal of the documents folder") << int(Aim::RemovesDocuments) << true;
    QTest::newRow("a removal of a folder of notes") << int(Aim::RemovesNoteFolder) << true;
    QTest::newRow("a removal of the index file") << int(Aim::RemovesIndex) << true;
    QTest::newRow("a removal of the log itself") << int(Aim::RemovesLog) << true;
}

void TestCraftedLogs::startActsOnlyInsideTheHome()
{
    QFETCH(int, aim);
    QFETCH(bool, kept);
    OperationLogFixture f;
    const QString elsewhere = f.dir.filePath(QStringLiteral("Elsewhere"));
    const QString otherHome = f.dir.filePath(QStringLiteral("Other Home"));
    const QString otherNotes = QDir(otherHome).filePath(QStringLiteral("Quillmar Documents/Work/Plan"));
    for (const QString& folder : { elsewhere, otherNotes }) {
        f.put(QDir(folder).filePath(QStringLiteral("removed.txt")), "keep me");
        f.put(QDir(folder).filePath(QStringLiteral("restored.txt")), "the original");
        f.put(QDir(folder).filePath(QStringLiteral("made.txt")), "not made by anyone");
        f.put(QDir(folder).filePath(QStringLiteral(".made.txt.99999-0.quillmar-part")), "someone's write");
    }
    const QMap<QString, QByteArray> elsewhereBefore = treeSnapshot(elsewhere);
    const QMap<QString, QByteArray> otherBefore = treeSnapshot(otherHome);

    // The home: a note the crafted operations aim past, and a note whose
    // sound update a crash interrupted after its new file was in place.
    const NoteItem plan
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("a"));
    NoteItem garden = OperationLogFixture::note(QStringLiteral("Home"), QStringLiteral("Garden"), QStringLiteral("b"));
    const QByteArray planBytes = OperationLogFixture::bytesOf(plan);
    const QByteArray gardenOld = OperationLogFixture::bytesOf(garden);
    garden.SearchString = QStringLiteral("[3]new");
    const QByteArray gardenNew = OperationLogFixture::bytesOf(garden);
    f.put(f.native(plan.Path), planBytes);
    f.put(f.native(garden.Path), gardenOld);
    f.writeIndex({ plan, garden });
    const QString gardenRelative = QDir(f.home).relativeFilePath(f.native(garden.Path));
    const QString gardenCopy = QStringLiteral("Temporary Items/Quillmar Recovery Files/sound/Garden.Quillmo");
    f.put(QDir(f.home).filePath(gardenCopy), gardenOld);
    f.put(f.native(garden.Path), gardenNew);
    const QString gardenLeftover
        = QFileInfo(f.native(garden.Path)).dir().filePath(QStringLiteral(".Garden.Quillmo.99999-3.quillmar-part"));
    f.put(gardenLeftover, "half a write");
    QByteArray log = OperationLogFixture::record(Type::Begin, QStringLiteral("sound"));
    log += OperationLogFixture::record(
        Type::Step, QStringLiteral("sound"), Kind::Update, 0, Action::Guard, gardenRelative, gardenCopy);
    log += OperationLogFixture::record(
        Type::Step, QStringLiteral("sound"), Kind::Update, 1, Action::Write, gardenRelative, {}, gardenNew);

    // The crafted operations: one that removes what it names once it goes
    // forward, one that puts back and removes what it names as it goes back.
    const QString planRelative = QDir(f.home).relativeFilePath(f.native(plan.Path));
    const QString copies = QStringLiteral("Temporary Items/Quillmar Recovery Files/");
    QString to; // where the crafted paths lead
    QStringList left = { QStringLiteral("remove"), QStringLiteral("put back") };
    switch (Aim(aim)) {
    case Aim::AbsolutePaths:
        to = elsewhere + QLatin1Char('/');
        break;
    case Aim::DotDot:
        to = QStringLiteral("Quillmar Documents/../../Elsewhere/");
        break;
    case Aim::LinkedFolder:
        QVERIFY(QFile::link(elsewhere, QDir(f.docs).filePath(QStringLiteral("Linked"))));
        to = QStringLiteral("Quillmar Documents/Linked/");
        break;
    case Aim::LinkedFile:
        for (const char* name : { "removed.txt", "restored.txt", "made.txt" }) {
            QVERIFY(
                QFile::link(QDir(elsewhere).filePath(QLatin1String(name)), QDir(f.docs).filePath(QLatin1String(name))));
        }
        to = QStringLiteral("Quillmar Documents/");
        break;
    case Aim::OtherHome:
        to = otherNotes + QLatin1Char('/');
        break;
    case Aim::CopyElsewhere:
    case Aim::NameLeadsOut:
    case Aim::LinkedCopies:
    case Aim::HugeStep:
    case Aim::DamagedName:
    case Aim::RemovesDocuments:
    case Aim::RemovesNoteFolder:
    case Aim::RemovesIndex:
    case Aim::RemovesLog:
        break;
    }
    // The operations whose record is damaged: told so, without their name.
    QStringList damagedNames;
    if (!to.isEmpty()) {
        f.put(QDir(f.home).filePath(copies + QStringLiteral("put back/restored.txt")), "the attacker's bytes");
        log += OperationLogFixture::record(Type::Begin, QStringLiteral("remove"), Kind::Housekeeping);
        log += OperationLogFixture::record(Type::Step,
                                           QStringLiteral("remove"),
                                           Kind::Housekeeping,
                                           0,
                                           Action::Remove,
                                           to + QStringLiteral("removed.txt"));
        log += OperationLogFixture::record(Type::Begin, QStringLiteral("put back"));
        log += OperationLogFixture::record(Type::Step,
                                           QStringLiteral("put back"),
                                           Kind::Update,
                                           0,
                                           Action::Guard,
                                           to + QStringLiteral("restored.txt"),
                                           copies + QStringLiteral("put back/restored.txt"));
        log += OperationLogFixture::record(
            Type::Step, QStringLiteral("put back"), Kind::Update, 1, Action::Guard, to + QStringLiteral("made.txt"));
        // Never complete: the operation goes back.
        log += OperationLogFixture::record(
            Type::Step, QStringLiteral("put back"), Kind::Update, 2, Action::Write, planRelative, {}, "no such bytes");
    } else if (Aim(aim) == Aim::CopyElsewhere) {
        left = QStringList { QStringLiteral("put back") };
        log += OperationLogFixture::record(Type::Begin, QStringLiteral("put back"));
        log += OperationLogFixture::record(Type::Step,
                                           QStringLiteral("put back"),
                                           Kind::Update,
                                           0,
                                           Action::Guard,
                                           planRelative,
                                           QDir(elsewhere).filePath(QStringLiteral("restored.txt")));
        log += OperationLogFixture::record(
            Type::Step, QStringLiteral("put back"), Kind::Update, 1, Action::Write, planRelative, {}, "no such bytes");
    } else if (Aim(aim) == Aim::NameLeadsOut) {
        // Settled forward, its "copies" would go: the sibling's files.
        const QString name = QStringLiteral("../../../Elsewhere");
        left = QStringList { name };
        damagedNames = left;
        log += OperationLogFixture::record(Type::Begin, name, Kind::Housekeeping);
    } else if (Aim(aim) == Aim::DamagedName) {
        // A date's digits shifted by a byte, as a damaged disk leaves them.
        const QString name = QStringLiteral("20") + QChar(0x2100) + QStringLiteral("1219-12") + QChar(0x0A0A) + QChar(0)
            + QChar(0x0A0A);
        left = QStringList { name };
        damagedNames = left;
        log += OperationLogFixture::record(Type::Begin, name, Kind::Housekeeping);
        log += OperationLogFixture::record(Type::Step, name, Kind::Housekeeping, 0, Action::Remove, planRelative);
    } else if (Aim(aim) == Aim::RemovesDocuments || Aim(aim) == Aim::RemovesNoteFolder || Aim(aim) == Aim::RemovesIndex
               || Aim(aim) == Aim::RemovesLog) {
        const QString target = Aim(aim) == Aim::RemovesDocuments ? QStringLiteral("Quillmar Documents")
            : Aim(aim) == Aim::RemovesNoteFolder                 ? QStringLiteral("Quillmar Documents/Work")
            : Aim(aim) == Aim::RemovesIndex                      ? QStringLiteral("Quillmar Index.xml")
                                                                 : OperationLog::fileName();
        left = QStringList { QStringLiteral("remove") };
        log += OperationLogFixture::record(Type::Begin, QStringLiteral("remove"), Kind::Housekeeping);
        log += OperationLogFixture::record(
            Type::Step, QStringLiteral("remove"), Kind::Housekeeping, 0, Action::Remove, target);
    } else if (Aim(aim) == Aim::LinkedCopies) {
        // Settled forward, what its folder holds would go.
        QVERIFY(QDir().mkpath(QDir(f.home).filePath(copies)));
        QVERIFY(QFile::link(elsewhere, QDir(f.home).filePath(copies + QStringLiteral("linked"))));
        left = QStringList { QStringLiteral("linked") };
        log += OperationLogFixture::record(Type::Begin, QStringLiteral("linked"), Kind::Housekeeping);
    } else {
        left.clear();
        log += OperationLogFixture::record(Type::Begin, QStringLiteral("huge"));
        log += OperationLogFixture::record(
            Type::Step, QStringLiteral("huge"), Kind::Update, 167774208, Action::Guard, planRelative);
        log += OperationLogFixture::record(
            Type::Step, QStringLiteral("huge"), Kind::Update, 167774209, Action::Remove, planRelative);
    }
    const QString logPath = QDir(f.home).filePath(OperationLog::fileName());
    f.put(logPath, log);

    const HeadlessStart start = headlessStartUp(f.home, nullptr);
    QVERIFY(start.finished);

    QCOMPARE(treeSnapshot(elsewhere), elsewhereBefore);
    QCOMPARE(treeSnapshot(otherHome), otherBefore);
    // Every note in its old or new version; the sound update went forward
    // and took the temporary its write left.
    QCOMPARE(f.read(f.native(plan.Path)), planBytes);
    QCOMPARE(f.read(f.native(garden.Path)), gardenNew);
    QVERIFY(!QFileInfo::exists(gardenLeftover));
    QCOMPARE(f.indexedPaths(), (QStringList { garden.Path, plan.Path }));

    // Told, once for each operation left alone, where its copies are; of a
    // damaged record, that it is damaged, and not what its bytes say.
    QCOMPARE(start.notices.size(), 1);
    for (const QString& operation : std::as_const(left)) {
        if (damagedNames.contains(operation)) {
            QVERIFY2(start.notices.first().contains(QStringLiteral("is damaged")), qPrintable(start.notices.first()));
            QVERIFY2(!start.notices.first().contains(operation.left(3)), qPrintable(start.notices.first()));
            continue;
        }
        QVERIFY2(start.notices.first().contains(QStringLiteral("\"%1\"").arg(operation)),
                 qPrintable(start.notices.first()));
        QCOMPARE(start.notices.first().count(QStringLiteral("operation \"%1\"").arg(operation)), 1);
    }
    QCOMPARE(QFileInfo::exists(logPath), kept);
    QSet<QString> unfinished;
    for (const OperationLog::Operation& operation : OperationLog::readFile(logPath)) {
        QVERIFY(!operation.finished);
        unfinished.insert(operation.name);
    }
    QCOMPARE(unfinished, QSet<QString>(left.cbegin(), left.cend()));
    // The copies of what was left alone are not offered as lost work either.
    QVERIFY(start.questions.isEmpty());
}

QTEST_GUILESS_MAIN(TestCraftedLogs)
// A file at the log's name far larger than any log of ours is none of its
// own: the start reads none of it, says so, and leaves it and the notes.
void TestCraftedLogs::startLeavesAnOversizedLogAlone()
{
    OperationLogFixture f;
    const NoteItem plan
        = OperationLogFixture::note(QStringLiteral("Work"), QStringLiteral("Plan"), QStringLiteral("a"));
    f.put(f.native(plan.Path), OperationLogFixture::bytesOf(plan));
    f.writeIndex({ plan });
    const QString log = QDir(f.home).filePath(OperationLog::fileName());
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(OperationLog::kLargestFile + 1));
    }
    const QMap<QString, QByteArray> docsBefore = treeSnapshot(f.docs);
    const HeadlessStart start = headlessStartUp(f.home, nullptr);
    QVERIFY(start.finished);
    QCOMPARE(QFileInfo(log).size(), OperationLog::kLargestFile + 1);
    QVERIFY(treeSnapshot(f.docs) == docsBefore);
    QCOMPARE(start.notices.size(), 1);
    QVERIFY2(start.notices.first().contains(QStringLiteral("is larger than any log Quillmar writes")),
             qPrintable(start.notices.first()));
    QVERIFY(start.index);
}

#include "tst_craftedlogs.moc"
