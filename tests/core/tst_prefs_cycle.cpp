/*
 * Runs the start-up cycle of the preferences against real files in a temporary place, with a
 * script standing in for the user. A test typically prepares the disk, queues answers in
 * ScriptedDialogs, calls loadPreferencesLoop and then compares three things: the AppSettings it
 * filled, the files left behind and the questions or notices shown. Other tests drive NotesFolder
 * and PrefsFile directly; these share the same settings, dialogs and places, and PrefsFile is
 * built on a NotesFolder, so the folder object comes first. Answers have to be queued before the
 * call that asks for them.
 */
#include "core/files/FileOps.h"
#include "core/app/AppSettings.h"
#include "core/prefs/NotesFolder.h"
#include "core/prefs/PreferencesLoadLoop.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsWriter.h"
#include "core/app/WindowThemeObject.h"
#include "support/FileSizeLimit.h"
#include "support/PipeGuard.h"
#include "support/ScriptedDialogs.h"
#include "support/TempPrefsLocations.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

using Kind = ScriptedDialogs::Kind;

namespace {

// Keeps each question's explanation as well.
struct ExplainedDialogs : ScriptedDialogs
{
    // Filled before the base class answers, in the order the questions come, so first() belongs to
    // the first question.
    QStringList explanations;
    Answer choose(const ChoiceRequest& request) override
    {
        explanations.append(request.explanation);
        return ScriptedDialogs::choose(request);
    }
};

} // namespace

class TestPrefsCycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standardPlaces();
    void firstRunCreatesEverything();
    void laterRunReadsWithoutWriting();
    void userThemesSurviveRestart();
    void damagedFile_data();
    void damagedFile();
    void prefsFileThatIsNoFile_data();
    void prefsFileThatIsNoFile();
    void unwritablePrefsFolder_data();
    void unwritablePrefsFolder();
    void failedSaveKeepsOldFile();
    void emptyHomePathAsks_data();
    void emptyHomePathAsks();
    void deletedHomeIsMadeAgain();
    void unreachableHome_data();
    void unreachableHome();
    void folderPath_data();
    void folderPath();
    void indexFileCreatedOnceAndKept();
    void indexThatCannotBePlacedEndsTheRun();

private:
    // One FileOps is passed to the calls of the tests; what differs between them, such as places,
    // settings and dialogs, is created locally in the test.
    FileOps m_files;
};

namespace {

// Cut off in the middle of an element: the value 2 is there, but no tag is closed. damagedFile()
// relies on that 2 to show that a value read before the break does not stay in the settings.
const QByteArray kDamaged = "<QuillmarPrefs><StartupPrefs><DefaultStatus>2";

// Returns the bytes of a complete preferences file without writing it; the caller decides where
// they go. The default themes are set first so that the file carries them as a saved one would.
QByteArray savedPrefs(const QString& homePath, int minutesToLock)
{
    AppSettings settings;
    WindowThemeObject::SetDefaultThemes(settings);
    settings.MinutesToLock = minutesToLock;
    // A side effect callers must know: the home folder exists on disk afterwards. Tests about a
    // missing home therefore remove it again after calling this.
    QDir().mkpath(homePath);
    return PrefsWriter::build(settings, true, homePath, {});
}

} // namespace

void TestPrefsCycle::standardPlaces()
{
    // Test mode moves the config location away from the user's own settings and stays on for the
    // rest of the process. The expected paths below are asked for after this switch, so both sides
    // see the same locations.
    QStandardPaths::setTestModeEnabled(true);
    const PrefsLocations places = PrefsLocations::standard();
    QCOMPARE(places.prefsFilePath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                 + QStringLiteral("/Quillmar/Quillmar Prefs.xml"));
    QCOMPARE(places.documentsFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(places.backupFilePath(), places.prefsFilePath() + QStringLiteral(".bak"));
}

void TestPrefsCycle::firstRunCreatesEverything()
{
    TempPrefsLocations temp;
    ScriptedDialogs dialogs;
    AppSettings settings;
    // Nothing is on disk and no answer is queued: a first run has to set up the home, the index
    // and the preferences file without a question or a notice.
    QVERIFY(loadPreferencesLoop(settings, dialogs, temp.places, m_files));
    QVERIFY(dialogs.asked.isEmpty());
    QVERIFY(dialogs.notices.isEmpty());

    const QString home = temp.defaultHome();
    QCOMPARE(settings.QuillmarFolderPath, home);
    QCOMPARE(settings.QuillmarDocsPath, home + QStringLiteral("Quillmar Documents"));
    QVERIFY(QFileInfo(home + QStringLiteral("Quillmar Documents")).isDir());
    const QFileInfo index(home + QStringLiteral("Quillmar Index.xml"));
    QVERIFY(index.isFile());
    // The index starts as a zero-byte file; its mere presence is what start-up provides.
    QCOMPARE(index.size(), 0);
    QVERIFY(QFileInfo(temp.places.prefsFilePath()).isFile());
    QCOMPARE(temp.places.prefsFilePath(), temp.path(QStringLiteral("config/Quillmar/Quillmar Prefs.xml")));

    // The first-run values were read back.
    QCOMPARE(settings.MinutesToLock, 10);
    QCOMPARE(settings.DefaultHistoryMax, 25);
    QCOMPARE(settings.DetailsTableTop, 192);
    QCOMPARE(settings.DefaultShowCellHelpTag, false);
    QCOMPARE(settings.MainWinLoc, QStringLiteral("52,7"));
    QCOMPARE(settings.VersionFromPrefs, 200);
    QCOMPARE(settings.WindowTheme, QStringLiteral("Built-in Standard"));
    QCOMPARE(settings.WindowThemes.size(), 5);
    // A file just written by this program must not count as one from an older version.
    QVERIFY(!PrefsFile::storedVersionIsOlder(settings));
}

void TestPrefsCycle::laterRunReadsWithoutWriting()
{
    TempPrefsLocations temp;
    // 42 differs from the first-run value of 10, so finding it later proves that it came from the
    // file.
    const QByteArray bytes = savedPrefs(temp.defaultHome(), 42);
    QVERIFY(TempPrefsLocations::writeFile(temp.places.prefsFilePath(), bytes));
    ScriptedDialogs dialogs;
    AppSettings settings;
    settings.DefaultToDoSyncStatus = true;
    QVERIFY(loadPreferencesLoop(settings, dialogs, temp.places, m_files));
    QCOMPARE(settings.MinutesToLock, 42);
    // Comparing the bytes catches a rewrite even when it would store the same values.
    QCOMPARE(TempPrefsLocations::readAll(temp.places.prefsFilePath()), bytes);
    QVERIFY(settings.UseICal);
}

void TestPrefsCycle::userThemesSurviveRestart()
{
    TempPrefsLocations temp;
    ScriptedDialogs dialogs;
    {
        // The inner block ends the first run: its settings are destroyed, so what the second run
        // knows can only have come from the file.
        AppSettings settings;
        QVERIFY(loadPreferencesLoop(settings, dialogs, temp.places, m_files));
        // The ampersand and angle brackets have a meaning in XML, so the name survives only if it
        // is escaped on writing and restored on reading, both as a theme's name and as the chosen
        // WindowTheme.
        WindowThemeObject::DuplicateTheme(settings, QStringLiteral("Sea & <Sky>"));
        WindowThemeObject::SetProperty(settings, QStringLiteral("FlagColor"), QColor(1, 2, 3), "Sea & <Sky>");
        settings.WindowTheme = QStringLiteral("Sea & <Sky>");
        NotesFolder folder(settings, dialogs, temp.places, m_files);
        PrefsFile prefs(settings, dialogs, temp.places, folder);
        QVERIFY(prefs.savePreferences());
    }
    AppSettings next;
    QVERIFY(loadPreferencesLoop(next, dialogs, temp.places, m_files));
    QCOMPARE(WindowThemeObject::GetThemeNames(next, 1), QStringList({ "Sea & <Sky>" }));
    QCOMPARE(WindowThemeObject::GetTheme(next, QString())->FlagColor, QColor(1, 2, 3));
    // The five themes of a first run plus the duplicate; a sixth that replaced a default, or
    // defaults added twice, would change the count.
    QCOMPARE(next.WindowThemes.size(), 6);
    QVERIFY(dialogs.notices.isEmpty());
}

void TestPrefsCycle::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("goesOn");
    // True where the damaged file is expected to be found under the backup path afterwards.
    QTest::addColumn<bool>("keptAside");
    QTest::newRow("use defaults") << kDamaged << QList<Answer>({ Answer::UseDefaults }) << true << true;
    // The file does not change between attempts, so both retries fail again and the question comes
    // three times in total.
    QTest::newRow("try again, then use defaults")
        << kDamaged << QList<Answer>({ Answer::TryAgain, Answer::TryAgain, Answer::UseDefaults }) << true << true;
    QTest::newRow("cancel") << kDamaged << QList<Answer>({ Answer::Cancel }) << false << false;
    QTest::newRow("try again, then cancel")
        << kDamaged << QList<Answer>({ Answer::TryAgain, Answer::Cancel }) << false << false;
    // A file of zero bytes counts as damaged. It is not treated as a first run, which would ask
    // nothing.
    QTest::newRow("empty file, use defaults") << QByteArray() << QList<Answer>({ Answer::UseDefaults }) << true << true;
}

void TestPrefsCycle::damagedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, goesOn);
    QFETCH(bool, keptAside);
    TempPrefsLocations temp;
    const QString path = temp.places.prefsFilePath();
    QVERIFY(TempPrefsLocations::writeFile(path, bytes));
    ExplainedDialogs dialogs;
    for (const Answer answer : answers) {
        dialogs.answerChoice(answer);
    }
    AppSettings settings;
    QCOMPARE(loadPreferencesLoop(settings, dialogs, temp.places, m_files), goesOn);
    // Together with the next check this pins one question to one answer: no answer left over, and
    // no question beyond the script.
    QVERIFY(dialogs.allAnswersUsed());
    QCOMPARE(dialogs.asked.size(), answers.size());
    QVERIFY(dialogs.asked.first().message.startsWith(
        QLatin1String("Your prefs file could not be loaded, it may be damaged.  Please select")));
    QVERIFY(dialogs.explanations.first().startsWith(
        QLatin1String("Selecting \"Use Defaults\" will set your preferences to the way it was when you first launched "
                      "Quillmar.  Selecting \"Try Again\" will try to load your existing preferences in again.  "
                      "Pressing \"Cancel\" will shut down the program.")));
    // Only "Use Defaults" puts the old file aside. After a cancel there must be no backup, as the
    // original is still in its place.
    QCOMPARE(QFileInfo::exists(temp.places.backupFilePath()), keptAside);
    if (keptAside) {
        QCOMPARE(TempPrefsLocations::readAll(temp.places.backupFilePath()), bytes);
        QCOMPARE(settings.MinutesToLock, 10);
        // The defaults are also written to the normal path, so the next start finds a readable
        // file there.
        QVERIFY(TempPrefsLocations::readAll(path).contains("<MinutesToLock>10</MinutesToLock>"));
    } else {
        QCOMPARE(TempPrefsLocations::readAll(path), bytes);
        // Still 0 although the damaged text holds a 2 for it: a failed load must not leave part of
        // its values behind.
        QCOMPARE(settings.DefaultStatus, 0);
    }
}

void TestPrefsCycle::prefsFileThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::newRow("a named pipe, cancel") << "pipe" << QList<Answer>({ Answer::Cancel });
    QTest::newRow("a named pipe, try again, cancel") << "pipe" << QList<Answer>({ Answer::TryAgain, Answer::Cancel });
    QTest::newRow("a folder, cancel") << "folder" << QList<Answer>({ Answer::Cancel });
}

// A preferences file that is a pipe or a folder is not read (a pipe would
// hold the start until something wrote to it): the start asks at once, as
// for a damaged file, saying what the file is, and leaves it as it is.
void TestPrefsCycle::prefsFileThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QList<Answer>, answers);
    TempPrefsLocations temp;
    const QString path = temp.places.prefsFilePath();
    // Only the parent folder is made here, since mkfifo() does not create missing folders and the
    // last part of the path must become the pipe or the folder under test.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    std::unique_ptr<PipeGuard> guard;
    if (kind == QLatin1String("pipe")) {
        // mkfifo() takes bytes, so the path is converted to the encoding used for file names. It
        // returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        guard = std::make_unique<PipeGuard>(path);
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    ExplainedDialogs dialogs;
    for (const Answer answer : answers) {
        dialogs.answerChoice(answer);
    }
    AppSettings settings;
    QVERIFY(!loadPreferencesLoop(settings, dialogs, temp.places, m_files));
    // The guard exists for the pipe rows only and is null in the folder row.
    if (guard) {
        QVERIFY(!guard->released());
    }
    QVERIFY(dialogs.allAnswersUsed());
    QCOMPARE(dialogs.asked.size(), answers.size());
    QVERIFY(dialogs.asked.first().message.startsWith(QLatin1String("Your prefs file could not be loaded")));
    for (const QString& explanation : std::as_const(dialogs.explanations)) {
        // The folder row expects the words "named pipe" too, so the explanation has to be one that
        // covers both cases, and it has to name the path.
        QVERIFY2(explanation.contains(path) && explanation.contains(QLatin1String("named pipe")),
                 qPrintable(explanation));
    }
    QCOMPARE(QFileInfo(path).isDir(), kind == QLatin1String("folder"));
    // Neither kind may have been replaced by a regular file, which is what writing defaults would
    // leave here.
    QVERIFY(!QFileInfo(path).isFile());
}

void TestPrefsCycle::unwritablePrefsFolder_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("continue with defaults") << QList<Answer>({ Answer::Continue }) << true;
    QTest::newRow("try again, then cancel") << QList<Answer>({ Answer::TryAgain, Answer::Cancel }) << false;
}

void TestPrefsCycle::unwritablePrefsFolder()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, goesOn);
    TempPrefsLocations temp;
    // A regular file where a parent folder is needed makes creating the preferences folder fail
    // whatever the permissions are, so the test also holds when run by a user who may write
    // anywhere.
    QVERIFY(TempPrefsLocations::writeFile(temp.path(QStringLiteral("plain-file")), "x"));
    // Has to be set before the load, which takes its paths from these places.
    temp.places.preferencesFolder = temp.path(QStringLiteral("plain-file/Quillmar"));
    ExplainedDialogs dialogs;
    for (const Answer answer : answers) {
        dialogs.answerChoice(answer);
    }
    AppSettings settings;
    QCOMPARE(loadPreferencesLoop(settings, dialogs, temp.places, m_files), goesOn);
    QVERIFY(dialogs.allAnswersUsed());
    // The cause is creating the file, not reading it, so the wording differs from that for a
    // damaged file, and "Continue" is offered where damagedFile() has "Use Defaults".
    QCOMPARE(dialogs.asked.first().message, QStringLiteral("Your prefs file could not be created."));
    QVERIFY(dialogs.explanations.first().endsWith(
        QLatin1String("\n\nQuillmar can go on with the default settings, but changes to them will not be kept.")));
    QCOMPARE(TempPrefsLocations::readAll(temp.path(QStringLiteral("plain-file"))), QByteArray("x"));
    // Going on means working from memory: the default values are in force and the home is the
    // default one, though no preferences file could be stored.
    if (goesOn) {
        QCOMPARE(settings.MinutesToLock, 10);
        QCOMPARE(settings.QuillmarFolderPath, temp.defaultHome());
    }
}

void TestPrefsCycle::failedSaveKeepsOldFile()
{
    TempPrefsLocations temp;
    const QByteArray old = savedPrefs(temp.defaultHome(), 33);
    QVERIFY(TempPrefsLocations::writeFile(temp.places.prefsFilePath(), old));
    ScriptedDialogs dialogs;
    AppSettings settings;
    QVERIFY(loadPreferencesLoop(settings, dialogs, temp.places, m_files));
    // Changed after loading, so a save that got through would replace the 33 on disk with 1.
    settings.MinutesToLock = 1;
    NotesFolder folder(settings, dialogs, temp.places, m_files);
    PrefsFile prefs(settings, dialogs, temp.places, folder);

    bool saved = false;
    {
        // The limit lives only for this inner scope. It covers the save and is gone before the
        // checks below read files or print results.
        const FileSizeLimit limit;
        saved = prefs.savePreferences();
    }

    QVERIFY(!saved);
    QCOMPARE(dialogs.notices.size(), 1);
    QCOMPARE(dialogs.notices.first().message, QStringLiteral("Your preferences could not be saved."));
    QVERIFY(dialogs.notices.first().explanation.contains(QLatin1String("Quillmar Prefs.xml")));
    // The old file must be whole, byte for byte: a save that fails halfway may not have shortened
    // or emptied it.
    QCOMPARE(TempPrefsLocations::readAll(temp.places.prefsFilePath()), old);

    // The same through a folder that cannot exist.
    temp.places.preferencesFolder = temp.places.prefsFilePath() + QStringLiteral("/inside");
    PrefsFile misplaced(settings, dialogs, temp.places, folder);
    QString error;
    QCOMPARE(misplaced.CheckForPrefs(true, &error), PrefsFile::Status::NotWritten);
    QVERIFY(error.contains(QLatin1String("could not be created")));
    // The path is spelled out because prefsFilePath() now points at the misplaced location.
    QCOMPARE(TempPrefsLocations::readAll(temp.path(QStringLiteral("config/Quillmar/Quillmar Prefs.xml"))), old);
}

void TestPrefsCycle::emptyHomePathAsks_data()
{
    QTest::addColumn<Answer>("button");
    QTest::addColumn<QString>("chosen"); // relative to the temporary home; empty: chooser cancelled
    QTest::addColumn<QString>("expectedHome"); // empty: start-up ends
    QTest::addColumn<bool>("toldOfNewHome"); // a new, empty home is made inside the chosen folder
    // With "Create New" the chosen folder is the parent: "elsewhere" gives "elsewhere/Quillmar/".
    QTest::newRow("create new") << Answer::CreateNew << "elsewhere"
                                << "elsewhere/Quillmar/" << false;
    QTest::newRow("create new where one exists") << Answer::CreateNew << "has"
                                                 << "has/Quillmar/" << false;
    // The folder already bears the name, apart from its case, so it is taken as the home and no
    // second level is added.
    QTest::newRow("select the folder itself") << Answer::Select << "QUILLMAR"
                                              << "QUILLMAR/" << false;
    QTest::newRow("select its parent") << Answer::Select << "other"
                                       << "other/Quillmar/" << true;
    QTest::newRow("select the parent of one") << Answer::Select << "has"
                                              << "has/Quillmar/" << false;
    // Recognised by its content, the "Quillmar Documents" folder inside, and not by its name.
    QTest::newRow("select a home under another name") << Answer::Select << "backup"
                                                      << "backup/" << false;
    QTest::newRow("select a home with only its index") << Answer::Select << "indexed"
                                                       << "indexed/" << false;
    QTest::newRow("cancel") << Answer::Cancel << ""
                            << "" << false;
    QTest::newRow("cancel the chooser") << Answer::CreateNew << ""
                                        << "" << false;
}

void TestPrefsCycle::emptyHomePathAsks()
{
    QFETCH(Answer, button);
    QFETCH(QString, chosen);
    QFETCH(QString, expectedHome);
    QFETCH(bool, toldOfNewHome);
    TempPrefsLocations temp;
    // "has" holds a home by name, "backup" one by its documents folder, and "indexed" gets its
    // index file below; "elsewhere" and "other" stay empty.
    for (const char* folder :
         { "elsewhere", "has/Quillmar", "QUILLMAR", "other", "backup/Quillmar Documents/Work", "indexed" }) {
        QDir(temp.dir.path()).mkpath(QLatin1String(folder));
    }
    QVERIFY(TempPrefsLocations::writeFile(temp.path(QStringLiteral("indexed/Quillmar Index.xml")), QByteArray()));
    // Two path entries, one empty and one holding only a line break; neither may pass for a home.
    // The 7 shows that the rest of the file is still used when the path is not.
    QVERIFY(TempPrefsLocations::writeFile(temp.places.prefsFilePath(),
                                          "<QuillmarPrefs><StartupPrefs><DefaultPath></DefaultPath>"
                                          "<DefaultPath>\n</DefaultPath><MinutesToLock>7</MinutesToLock>"
                                          "</StartupPrefs></QuillmarPrefs>"));
    ScriptedDialogs dialogs;
    dialogs.answerChoice(button);
    // After a cancel no folder chooser follows, so an answer queued for it would be left over and
    // fail the allAnswersUsed() check. An empty optional stands for a chooser that was cancelled.
    if (button != Answer::Cancel) {
        dialogs.answer(Kind::Folder, chosen.isEmpty() ? std::nullopt : std::optional<QString>(temp.path(chosen)));
    }
    AppSettings settings;
    QCOMPARE(loadPreferencesLoop(settings, dialogs, temp.places, m_files), !expectedHome.isEmpty());
    QVERIFY(dialogs.allAnswersUsed());
    QCOMPARE(dialogs.asked.first().message, QStringLiteral("Quillmar Home Folder"));
    // Without a home start-up stops, and both paths must stay empty rather than hold a guess. The
    // checks further down need a home, hence the early return.
    if (expectedHome.isEmpty()) {
        QVERIFY(settings.QuillmarFolderPath.isEmpty());
        QVERIFY(settings.QuillmarDocsPath.isEmpty());
        return;
    }
    QCOMPARE(dialogs.asked.at(1).message,
             button == Answer::Select ? QStringLiteral("Select Existing Quillmar Folder")
                                      : QStringLiteral("Select Location for Quillmar Folder"));
    QCOMPARE(settings.QuillmarFolderPath, temp.path(expectedHome));
    // Holds for the row that had only an index as well: the missing documents folder is added to
    // an existing home.
    QVERIFY(QFileInfo(temp.path(expectedHome) + QStringLiteral("Quillmar Documents")).isDir());
    QCOMPARE(settings.MinutesToLock, 7);
    // No empty home inside a full one; one made anew is said, before it is made.
    QVERIFY(!QFileInfo::exists(temp.path(QStringLiteral("backup/Quillmar"))));
    QCOMPARE(dialogs.notices.size(), toldOfNewHome ? 1 : 0);
    if (toldOfNewHome) {
        QCOMPARE(
            dialogs.notices.first().message,
            QStringLiteral("\"%1\" holds no notes folder, so Quillmar makes a new, empty one inside it: \"%2\".")
                .arg(QDir::toNativeSeparators(temp.path(chosen)), QDir::toNativeSeparators(temp.path(expectedHome))));
    }
}

void TestPrefsCycle::deletedHomeIsMadeAgain()
{
    TempPrefsLocations temp;
    const QString home = temp.path(QStringLiteral("notes/Quillmar/"));
    QVERIFY(TempPrefsLocations::writeFile(temp.places.prefsFilePath(), savedPrefs(home, 5)));
    // Only the home goes; its parent "notes" stays. That is the difference from unreachableHome(),
    // where the parents are gone too and the user is asked.
    QVERIFY(QDir(home).removeRecursively());
    ScriptedDialogs dialogs;
    AppSettings settings;
    QVERIFY(loadPreferencesLoop(settings, dialogs, temp.places, m_files));
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(settings.QuillmarFolderPath, home);
    QVERIFY(QFileInfo(home + QStringLiteral("Quillmar Index.xml")).isFile());
}

void TestPrefsCycle::unreachableHome_data()
{
    QTest::addColumn<QList<Answer>>("choices");
    QTest::addColumn<QString>("chosenFolder");
    QTest::addColumn<QString>("expectedHome"); // empty: start-up ends, stored path kept
    // The folder is still missing at the retry, so the same choice comes again and the second
    // answer settles it.
    QTest::newRow("retry, then default place") << QList<Answer>({ Answer::Retry, Answer::UseDefaults }) << ""
                                               << "Documents/Quillmar/";
    // "Choose Folder" leads on to the question about creating or selecting a home, which takes the
    // second answer, and then to the folder chooser.
    QTest::newRow("choose another folder") << QList<Answer>({ Answer::ChooseFolder, Answer::CreateNew }) << "elsewhere"
                                           << "elsewhere/Quillmar/";
    QTest::newRow("choose, then cancel") << QList<Answer>({ Answer::ChooseFolder, Answer::Cancel }) << ""
                                         << "";
    QTest::newRow("cancel") << QList<Answer>({ Answer::Cancel }) << ""
                            << "";
}

void TestPrefsCycle::unreachableHome()
{
    QFETCH(QList<Answer>, choices);
    QFETCH(QString, chosenFolder);
    QFETCH(QString, expectedHome);
    TempPrefsLocations temp;
    QDir(temp.dir.path()).mkpath(QStringLiteral("elsewhere"));
    const QString lost = temp.path(QStringLiteral("media/drive/Quillmar/"));
    QVERIFY(TempPrefsLocations::writeFile(temp.places.prefsFilePath(), savedPrefs(lost, 5)));
    // Removes the whole branch from "media" down, as if a drive were no longer mounted.
    QVERIFY(QDir(temp.path(QStringLiteral("media"))).removeRecursively());
    ScriptedDialogs dialogs;
    for (const Answer choice : choices) {
        dialogs.answerChoice(choice);
    }
    if (!chosenFolder.isEmpty()) {
        dialogs.answer(Kind::Folder, temp.path(chosenFolder));
    }
    AppSettings settings;
    QCOMPARE(loadPreferencesLoop(settings, dialogs, temp.places, m_files), !expectedHome.isEmpty());
    QVERIFY(dialogs.allAnswersUsed());
    QVERIFY(dialogs.asked.first().message.contains(QLatin1String("cannot be reached")));
    // Start-up must not build the lost path anew: a plain folder there would look like the drive
    // while holding none of its notes.
    QVERIFY(!QFileInfo::exists(temp.path(QStringLiteral("media"))));
    // After a cancel the stored path is kept, so a later start can find the home again once it is
    // back.
    QCOMPARE(settings.QuillmarFolderPath, expectedHome.isEmpty() ? lost : temp.path(expectedHome));
}

void TestPrefsCycle::folderPath_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected"); // below the documents folder; "!" + text: an error holding text
    QTest::newRow("documents folder itself") << QStringList() << "";
    QTest::newRow("category and title") << QStringList({ "Work", "Budget" }) << "/Work/Budget";
    QTest::newRow("attachments level") << QStringList({ "Work", "Budget", "Attachments" })
                                       << "/Work/Budget/Attachments";
    QTest::newRow("a level that is a file") << QStringList({ "AFile", "Budget" }) << "!is a file";
    // ".." is refused as a name, even though following it from Work would end at the documents
    // folder.
    QTest::newRow("parent folder name") << QStringList({ "Work", ".." }) << "!cannot be used";
    QTest::newRow("separator in a name") << QStringList({ "a/b" }) << "!/";
    QTest::newRow("link leading outside") << QStringList({ "Out", "Title" }) << "!outside";
}

void TestPrefsCycle::folderPath()
{
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    TempPrefsLocations temp;
    ScriptedDialogs dialogs;
    AppSettings settings;
    NotesFolder folder(settings, dialogs, temp.places, m_files);
    // Has to run first: it makes the home and fills QuillmarDocsPath, which the next line reads
    // and CheckFolderPath builds on.
    QVERIFY(!folder.CheckForQuillmarFolder(true).isEmpty());
    const QString docs = settings.QuillmarDocsPath;
    QVERIFY(TempPrefsLocations::writeFile(docs + QStringLiteral("/AFile"), "x"));
    // Points at the temporary root, which lies above the documents folder and so outside it.
    QVERIFY(QFile::link(temp.dir.path(), docs + QStringLiteral("/Out")));
    QString error;
    const QString path = folder.CheckFolderPath(names, &error);
    if (expected.startsWith(QLatin1Char('!'))) {
        QVERIFY(path.isEmpty());
        // mid(1) drops the marker: "!outside" asks for an error that contains "outside".
        QVERIFY2(error.contains(expected.mid(1)), qPrintable(error));
        // Had the link "Out" been followed, the new folder would have appeared here, in the
        // temporary root.
        QVERIFY(!QFileInfo::exists(temp.path(QStringLiteral("Title"))));
        return;
    }
    QCOMPARE(path, docs + expected);
    // A fresh home has no Work folder, so the call must have made the missing levels itself.
    QVERIFY(QFileInfo(path).isDir());
}

void TestPrefsCycle::indexFileCreatedOnceAndKept()
{
    TempPrefsLocations temp;
    ScriptedDialogs dialogs;
    AppSettings settings;
    NotesFolder folder(settings, dialogs, temp.places, m_files);
    QVERIFY(!folder.CheckForQuillmarFolder(true).isEmpty());
    QString error;
    const QString index = folder.CheckForIndexFolderItem(&error);
    QCOMPARE(index, temp.defaultHome() + QStringLiteral("Quillmar Index.xml"));
    QCOMPARE(QFileInfo(index).size(), 0);
    // The content is deliberately no XML: an existing index is returned as it stands, without
    // being checked or emptied.
    QVERIFY(TempPrefsLocations::writeFile(index, "not xml at all"));
    QCOMPARE(folder.CheckForIndexFolderItem(&error), index);
    QCOMPARE(TempPrefsLocations::readAll(index), QByteArray("not xml at all"));
}

void TestPrefsCycle::indexThatCannotBePlacedEndsTheRun()
{
    TempPrefsLocations temp;
    ScriptedDialogs dialogs;
    AppSettings settings;
    QVERIFY(loadPreferencesLoop(settings, dialogs, temp.places, m_files));
    // Kept from before the failure, to be compared with the backup at the end.
    const QByteArray prefs = TempPrefsLocations::readAll(temp.places.prefsFilePath());
    // Something that is not a file stands where the index belongs, at the default place too.
    const QString index = temp.defaultHome() + QStringLiteral("Quillmar Index.xml");
    // The file has to go first, as mkpath() cannot make a folder where a file of that name exists.
    QVERIFY(QFile::remove(index));
    QVERIFY(QDir().mkpath(index));

    NotesFolder folder(settings, dialogs, temp.places, m_files);
    QString error;
    // The failure is reported twice over: an empty path for the caller, and quitRequested() to say
    // that the run should end.
    QVERIFY(folder.CheckForIndexFolderItem(&error).isEmpty());
    QVERIFY(folder.quitRequested());
    QCOMPARE(dialogs.notices.size(), 1);
    // Compared in full, so a change to the wording in the program has to be made here as well.
    QCOMPARE(dialogs.notices.first().message,
             QStringLiteral("The index file could not be created after multiple attempts.  You prefs file has been "
                            "deleted.  Please relauch and try again."));
    QVERIFY(!QFileInfo::exists(temp.places.prefsFilePath()));
    // The preferences file is gone from its place, but its bytes remain under the backup path, so
    // the user's settings are not lost.
    QCOMPARE(TempPrefsLocations::readAll(temp.places.backupFilePath()), prefs);
}

// No GUI application object is created; the dialogs are scripted, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TestPrefsCycle)
#include "tst_prefs_cycle.moc"
