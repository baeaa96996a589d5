#include "core/app/FilePaths.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileReader.h"
#include "core/security/NoteCipher.h"
#include "core/storage/InPlaceIndexWrite.h"
#include "core/storage/IndexFileName.h"
#include "core/storage/OperationLog.h"
#include "support/CrashScenarios.h"
#include "support/ForkServer.h"
#include "support/HeadlessStartUp.h"
#include "support/IndexAgreement.h"
#include "support/OperationLogFixture.h"
#include "support/TreeCopy.h"
#include "support/TreeSnapshot.h"
#include "support/UnattendedDialogs.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// A notes home may hold a link, a hard link, a named pipe or a folder where
// the store keeps its own files (the index, the operation log, the index's
// redo record, the temporary folder, a note), and a document handed over may
// be any of these too. Each case runs, in a child process (forked from a
// server that is this program again; see ForkServer), a start, a read, saves
// and a deletion, and a second start. A child that does not end is stopped by
// the server's alarm and counts as blocked. Afterwards nothing outside the
// home has changed, and the user was told of what was not used.

namespace {

const char* const kRoleVariable = "QUILLMAR_SPECIALFILES_CHILD";
const char* const kServerVariable = "QUILLMAR_SPECIALFILES_SERVER";

enum class Special
{
    LinkInside, // a symbolic link to an item of the same kind inside the home
    LinkOutside, // a symbolic link to another home's item
    HardLink, // a second name of another home's file (a snapshot backup's)
    Pipe, // a named pipe
    Folder, // a folder where a file belongs (a file where a folder belongs)
};

enum class Place
{
    Index,
    Log,
    Record,
    Temporary,
    Note,
    HandedOver, // a document handed over from outside the home
};

const QString kOtherHome = QStringLiteral("Other Home");

// The name the user is told of for each place.
QString nameOf(Place place)
{
    switch (place) {
    case Place::Index:
        return indexFileName();
    case Place::Log:
        return OperationLog::fileName();
    case Place::Record:
        return QFileInfo(InPlaceIndexWrite::recordPath(indexFileName())).fileName();
    case Place::Temporary:
        return QStringLiteral("Temporary Items");
    case Place::Note:
        return QFileInfo(CrashScenarios::kGarden.section(QLatin1Char(':'), -1)).fileName();
    case Place::HandedOver:
        return QStringLiteral("Handed.Quillmo");
    }
    return {};
}

// Where the place's item lies in a home, relative to it.
QString relativeOf(Place place)
{
    switch (place) {
    case Place::Note:
        return QStringLiteral("Quillmar Documents")
            + QString(CrashScenarios::kGarden).replace(QLatin1Char(':'), QLatin1Char('/'));
    case Place::HandedOver:
        return QStringLiteral("Handed.Quillmo");
    default:
        return nameOf(place);
    }
}

// What stands at path, never opened: "missing", "link", "pipe", "folder",
// "note" (a file that reads as a note) or "file".
QString kindOf(const QString& path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return QStringLiteral("missing");
    }
    if (S_ISLNK(info.st_mode)) {
        return QStringLiteral("link");
    }
    if (S_ISFIFO(info.st_mode)) {
        return QStringLiteral("pipe");
    }
    if (S_ISDIR(info.st_mode)) {
        return QStringLiteral("folder");
    }
    QFile file(path);
    return S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly) && NoteFileParser::parseNoteFile(file.readAll()).item
        ? QStringLiteral("note")
        : QStringLiteral("file");
}

// The log another home left: an operation that, settled here, would remove
// this home's Garden note.
QByteArray foreignLog()
{
    using Type = OperationLog::Record::Type;
    const QString garden = relativeOf(Place::Note);
    return OperationLogFixture::record(Type::Begin, QStringLiteral("elsewhere"), OperationLog::Kind::Housekeeping)
        + OperationLogFixture::record(Type::Step,
                                      QStringLiteral("elsewhere"),
                                      OperationLog::Kind::Housekeeping,
                                      0,
                                      OperationLog::Action::Remove,
                                      garden);
}

// A redo record for the index file at indexPath: one blank over its first byte.
QByteArray recordFor(const QString& indexPath)
{
    struct stat info
    {
    };
    ::stat(QFile::encodeName(indexPath).constData(), &info);
    InPlaceIndexWrite::Record record;
    record.device = quint64(info.st_dev);
    record.inode = quint64(info.st_ino);
    record.patch.oldSize = qint64(info.st_size);
    record.patch.blanks.append({ 0, 1 });
    return InPlaceIndexWrite::encode(record);
}

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// Makes the special item at the place in home (a handed-over document: in the
// desktop folder beside it); outside: the other home.
bool makeSpecial(const QString& home, const QString& outside, Special special, Place place)
{
    const QString run = QFileInfo(home).absolutePath();
    const bool handed = place == Place::HandedOver;
    const QString at = handed ? QDir(run).filePath(QStringLiteral("Desktop/Handed.Quillmo"))
                              : QDir(home).filePath(relativeOf(place));
    // What a link leads to, or a second name is given to.
    const QString other = handed ? QDir(run).filePath(QStringLiteral("Desktop/Sent.Quillmo"))
                                 : QDir(outside).filePath(relativeOf(place));
    const QString inside = place == Place::Note || handed
        ? QDir(home).filePath(QStringLiteral("Quillmar Documents/Work/Plans/Agenda.Quillmo"))
        : QDir(home).filePath(QStringLiteral("Backup/") + nameOf(place));
    if (place == Place::Temporary) {
        QDir(at).removeRecursively();
    }
    QFile::remove(at);
    const QByteArray here = QFile::encodeName(at);
    switch (special) {
    case Special::LinkInside:
        return ::symlink(QFile::encodeName(inside).constData(), here.constData()) == 0;
    case Special::LinkOutside:
        return ::symlink(QFile::encodeName(other).constData(), here.constData()) == 0;
    case Special::HardLink:
        if (place == Place::Temporary) {
            // A folder has no second name: a file in it has.
            return QDir().mkpath(at)
                && ::link(QFile::encodeName(QDir(other).filePath(QStringLiteral("held.txt"))).constData(),
                          QFile::encodeName(QDir(at).filePath(QStringLiteral("held.txt"))).constData())
                == 0;
        }
        return ::link(QFile::encodeName(other).constData(), here.constData()) == 0;
    case Special::Pipe:
        return ::mkfifo(here.constData(), 0600) == 0;
    case Special::Folder:
        if (place == Place::Temporary) {
            put(at, "a file where the temporary folder belongs");
            return true;
        }
        put(QDir(at).filePath(QStringLiteral("kept.txt")), "a folder where a file belongs");
        return true;
    }
    return false;
}

// The child's side: makes the item, runs the program's steps, reports.
int runChild()
{
    const QString home = qEnvironmentVariable("SPECIAL_HOME");
    const QString outside = qEnvironmentVariable("SPECIAL_OUTSIDE");
    const Special special = Special(qEnvironmentVariableIntValue("SPECIAL_KIND"));
    const Place place = Place(qEnvironmentVariableIntValue("SPECIAL_PLACE"));
    QTextStream out(stdout);
    const auto tell = [&out](const QString& what, const QStringList& lines) {
        for (const QString& line : lines) {
            out << "told: " << what << ": " << QString(line).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
        }
    };
    NoteCipher cipher;
    QString error;
    if (!CrashScenarios::unlock(cipher, qEnvironmentVariable("SPECIAL_SALT"), &error)) {
        out << "setup failed: " << error << Qt::endl;
        return 3;
    }
    if (!makeSpecial(home, outside, special, place)) {
        out << "setup failed: no special item" << Qt::endl;
        return 3;
    }
    // The first start.
    const HeadlessStart first = headlessStartUp(home, &cipher);
    tell(QStringLiteral("start"), first.notices + first.questions + first.indexErrors);
    out << "garden: " << kindOf(QDir(home).filePath(relativeOf(Place::Note))) << '\n';
    // The temporary folder turns into the item again while the program runs.
    if (place == Place::Temporary && !makeSpecial(home, outside, special, place)) {
        out << "setup failed: no special item" << Qt::endl;
        return 3;
    }

    {
        CrashScenarios::Session session(home, cipher);
        if (!session.loadIndex(&error)) {
            tell(QStringLiteral("load"), { error });
        }
        // Read as the browser reads a note, and as a document handed over.
        UnattendedDialogs reading;
        NoteFileReader reader(QDir(home).filePath(kDocumentsFolderName), reading);
        reader.MakeNoteItemFromXML(CrashScenarios::kGarden);
        if (place == Place::HandedOver) {
            reader.MakeNoteItemFromXML(
                QDir(QFileInfo(home).absolutePath()).filePath(QStringLiteral("Desktop/Handed.Quillmo")));
        }
        tell(QStringLiteral("read"), reading.notices);
        // Saves, a moving update with an attachment, a change and a deletion
        // of the note at the place, and a rebuild.
        for (const QString& scenario :
             { QStringLiteral("new plain note"), QStringLiteral("plain update moves and adds attachment") }) {
            if (!session.run(scenario, &error)) {
                tell(scenario, { error });
            }
        }
        QString garden = CrashScenarios::kGarden;
        if (!session.renameCategory(garden, QStringLiteral("Yard"), &error)) {
            tell(QStringLiteral("rename"), { error });
        } else {
            garden.replace(QStringLiteral(":Home:"), QStringLiteral(":Yard:"));
        }
        if (!session.deleteNote(garden, &error)) {
            tell(QStringLiteral("delete"), { error });
        }
        if (!session.rebuild(&error)) {
            tell(QStringLiteral("rebuild"), { error });
        }
        tell(QStringLiteral("session"), session.dialogs().notices + session.dialogs().questions);
    }

    // The next start settles whatever the run left.
    const HeadlessStart second = headlessStartUp(home, &cipher);
    tell(QStringLiteral("next start"), second.notices + second.questions);
    if (second.index) {
        const QStringList differences = IndexAgreement::differences(
            IndexAgreement::entryLines(*second.index),
            IndexAgreement::entryLines(*IndexAgreement::rebuildOf(QDir(home).filePath(kDocumentsFolderName), &cipher)));
        out << "index: " << (differences.isEmpty() ? "agrees" : "differs") << '\n';
    }
    out << "done" << Qt::endl;
    return 0;
}

} // namespace

class TestOddFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_salt;
    QString m_fixture;
    NoteCipher m_cipher;
    int m_runs = 0;
    ForkServer::Client m_server { QCoreApplication::applicationFilePath(), QString::fromLatin1(kServerVariable) };

private Q_SLOTS:
    void initTestCase();
    void nothingOutsideChangesAndNothingBlocks_data();
    void nothingOutsideChangesAndNothingBlocks();
};

void TestOddFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(CrashScenarios::prepare(m_dir.path(), m_cipher, &m_salt, &m_fixture, &error), qPrintable(error));
}

void TestOddFiles::nothingOutsideChangesAndNothingBlocks_data()
{
    QTest::addColumn<int>("special");
    QTest::addColumn<int>("place");
    // Whether something is not used as it stands, which the user is told of.
    QTest::addColumn<bool>("told");
    const struct
    {
        Special special;
        const char* name;
    } specials[] = {
        { Special::LinkInside, "a link inside the home" },
        { Special::LinkOutside, "a link to another home" },
        { Special::HardLink, "a hard link" },
        { Special::Pipe, "a named pipe" },
        { Special::Folder, "a folder for a file" },
    };
    const struct
    {
        Place place;
        const char* name;
    } places[] = {
        { Place::Index, "the index" },
        { Place::Log, "the operation log" },
        { Place::Record, "the redo record" },
        { Place::Temporary, "Temporary Items" },
        { Place::Note, "a note" },
        { Place::HandedOver, "a handed-over file" },
    };
    for (const auto& special : specials) {
        for (const auto& place : places) {
            // A second name is a file like any other, and so is a handed-over
            // file reached through a link: nothing to tell.
            const bool told = special.special != Special::HardLink
                && (place.place != Place::HandedOver
                    || (special.special != Special::LinkInside && special.special != Special::LinkOutside));
            QTest::newRow(
                qPrintable(QStringLiteral("%1 as %2").arg(QLatin1String(special.name), QLatin1String(place.name))))
                << int(special.special) << int(place.place) << told;
        }
    }
}

void TestOddFiles::nothingOutsideChangesAndNothingBlocks()
{
    QFETCH(int, special);
    QFETCH(int, place);
    QFETCH(bool, told);
    const QString run = m_dir.filePath(QStringLiteral("run-%1").arg(++m_runs));
    const QString home = QDir(run).filePath(QStringLiteral("Home"));
    const QString outside = QDir(run).filePath(kOtherHome);
    copyTree(m_fixture, home);
    copyTree(m_fixture, outside);
    // The other home's own files, each as its program would leave them, and
    // their like inside this home for the links that stay in it.
    put(QDir(outside).filePath(OperationLog::fileName()), foreignLog());
    put(QDir(outside).filePath(relativeOf(Place::Record)), recordFor(QDir(outside).filePath(indexFileName())));
    put(QDir(outside).filePath(QStringLiteral("Temporary Items/held.txt")), "the other home's temporary file");
    const QString desktop = QDir(run).filePath(QStringLiteral("Desktop"));
    put(QDir(desktop).filePath(QStringLiteral("Sent.Quillmo")),
        OperationLogFixture::bytesOf(
            OperationLogFixture::note(QStringLiteral("Sent"), QStringLiteral("Handed"), QStringLiteral("x"))));
    const QString backup = QDir(home).filePath(QStringLiteral("Backup"));
    QVERIFY(QDir().mkpath(QDir(backup).filePath(nameOf(Place::Temporary))));
    QVERIFY(QFile::copy(QDir(home).filePath(indexFileName()), QDir(backup).filePath(indexFileName())));
    put(QDir(backup).filePath(OperationLog::fileName()), foreignLog());
    put(QDir(backup).filePath(nameOf(Place::Record)), recordFor(QDir(home).filePath(indexFileName())));
    const QMap<QString, QByteArray> before = treeSnapshot(outside);
    const QMap<QString, QByteArray> backupBefore = treeSnapshot(backup);
    const QMap<QString, QByteArray> desktopBefore = treeSnapshot(desktop);

    ForkServer::Job job;
    job.outputPath = QDir(run).filePath(QStringLiteral("output"));
    job.environment = { { QString::fromLatin1(kRoleVariable), QStringLiteral("1") },
                        { QStringLiteral("SPECIAL_HOME"), home },
                        { QStringLiteral("SPECIAL_OUTSIDE"), outside },
                        { QStringLiteral("SPECIAL_KIND"), QString::number(special) },
                        { QStringLiteral("SPECIAL_PLACE"), QString::number(place) },
                        { QStringLiteral("SPECIAL_SALT"), m_salt } };
    const ForkServer::Result result = m_server.run({ job }).first();
    const QStringList lines = QString::fromUtf8(result.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // No call blocked: the child ran to its end before the alarm.
    QVERIFY2(result.ended && result.exitCode == 0 && lines.contains(QStringLiteral("done")),
             qPrintable(QStringLiteral("the run did not end: ") + lines.join(QLatin1Char('\n'))));
    // Nothing outside the home changed, byte for byte, and nothing in the
    // home that a link inside it leads to.
    QCOMPARE(treeSnapshot(outside), before);
    QCOMPARE(treeSnapshot(backup), backupBefore);
    QMap<QString, QByteArray> desktopAfter = treeSnapshot(desktop);
    desktopAfter.removeIf([](const auto& item) { return item.key().startsWith(QLatin1String("Handed.Quillmo")); });
    QCOMPARE(desktopAfter, desktopBefore);
    // A log read through a link would have removed this home's Garden note.
    if (Place(place) == Place::Log && Special(special) != Special::HardLink) {
        QVERIFY2(lines.contains(QStringLiteral("garden: note")), qPrintable(lines.join(QLatin1Char('\n'))));
    }
    // Told, naming what was not used.
    if (told) {
        const QString name = nameOf(Place(place));
        const bool named = std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) {
            return line.startsWith(QLatin1String("told: ")) && line.contains(name);
        });
        QVERIFY2(named, qPrintable(QStringLiteral("nothing told of %1:\n%2").arg(name, lines.join(QLatin1Char('\n')))));
    }
    // A second name shares nothing of what the run changed, and the next
    // start's index is a rebuild's.
    if (Special(special) == Special::HardLink) {
        QVERIFY2(lines.contains(QStringLiteral("index: agrees")), qPrintable(lines.join(QLatin1Char('\n'))));
    }
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kServerVariable)) {
        // No application object here: the server forks, each child makes its own.
        return ForkServer::serve(4, [&] {
            QCoreApplication app(argc, argv);
            return runChild();
        });
    }
    QCoreApplication app(argc, argv);
    TestOddFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_oddfiles.moc"
