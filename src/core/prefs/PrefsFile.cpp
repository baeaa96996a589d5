/*
 * Moves the preferences between the shared AppSettings and their XML file, and turns each failure
 * into a Status the caller can act on. CheckForPrefs chooses the route: an existing file is read,
 * a save is written, and a missing file is written with first-run values and then read back, so
 * either kind of start fills the settings through PrefsReader. Writing needs the notes home folder
 * first, because its path goes into the document.
 */
#include "core/prefs/PrefsFile.h"

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"
#include "core/files/FileOps.h"
#include "core/files/HomeFile.h"
#include "core/prefs/NotesFolder.h"
#include "core/prefs/PrefsReader.h"
#include "core/prefs/PrefsValues.h"
#include "core/storage/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {

// A preferences file is a few kilobytes; anything this large is not one.
constexpr qint64 kMaxPrefsBytes = 16 * 1024 * 1024;

} // namespace

// Settings, dialogs and notes folder are held by reference, so they have to outlive this object;
// the locations are its own copy.
PrefsFile::PrefsFile(AppSettings& settings, DialogSeam& dialogs, PrefsLocations locations, NotesFolder& notesFolder)
    : m_settings(settings)
    , m_dialogs(dialogs)
    , m_locations(std::move(locations))
    , m_notesFolder(notesFolder)
{
}

PrefsFile::Status PrefsFile::CheckForPrefs(bool save, QString* error)
{
    const QString path = m_locations.prefsFilePath();
    if (path.isEmpty()) {
        if (error) {
            *error = tr("There is no folder for the preferences.");
        }
        return Status::NoPrefsFolder;
    }
    if (QFileInfo::exists(path) && !save) {
        return readPass(path, error);
    }
    // Reached for a save or for a missing file; in the second case save is false and the writer
    // puts out first-run values.
    const Status written = writePass(save, path, error);
    if (written != Status::Ok || save) {
        return written;
    }
    return readPass(path, error);
}

bool PrefsFile::savePreferences()
{
    QString error;
    const Status status = CheckForPrefs(true, &error);
    // Quit gets no second notice, since writePass has already told the user that the home folder
    // is missing.
    if (status == Status::Ok || status == Status::Quit) {
        return status == Status::Ok;
    }
    NoticeRequest notice;
    notice.message = tr("Your preferences could not be saved.");
    notice.explanation = error;
    m_dialogs.showNotice(notice);
    return false;
}

bool PrefsFile::applyFirstRunValues(QString* error)
{
    const QString home = m_notesFolder.CheckForQuillmarFolder(true);
    if (home.isEmpty()) {
        if (error) {
            *error = tr("The Quillmar folder cannot be located.");
        }
        return false;
    }
    // The first-run document is built and parsed in memory, so these values pass the same checks
    // as those of a real file.
    const QByteArray bytes = PrefsWriter::build(m_settings, false, home, m_context);
    return PrefsReader::read(bytes, m_settings, nullptr, error);
}

void PrefsFile::UpdateUseICal(AppSettings& settings)
{
    settings.UseICal = settings.DefaultToDoSyncStatus;
}

bool PrefsFile::storedVersionIsOlder(const AppSettings& settings)
{
    return settings.VersionTextFromPrefs.isEmpty()
        || PrefsValues::compareVersions(settings.VersionTextFromPrefs, PrefsValues::runningVersion()) < 0;
}

PrefsFile::Status PrefsFile::readPass(const QString& path, QString* error)
{
    // Outside the notes home, but a pipe there would hold the start until
    // something wrote to it: read as the home's files are, a regular file only.
    QByteArray bytes;
    HomeFile::Failure failure;
    if (!HomeFile::read(path, &bytes, HomeFile::Links::Follow, kMaxPrefsBytes, &failure)) {
        if (error) {
            *error = failure.refusal == HomeFile::Refusal::TooLarge
                ? tr("\"%1\" is far too large to be a preferences file.").arg(path)
                : failure.message;
        }
        return Status::Unreadable;
    }
    PrefsReader::Result result;
    QString parseError;
    if (!PrefsReader::read(bytes, m_settings, &result, &parseError)) {
        if (error) {
            *error = tr("\"%1\" could not be read. %2").arg(path, parseError);
        }
        return Status::Unreadable;
    }
    if (result.homePathEmpty) {
        // The settings have already been replaced by this point, and the reader leaves both paths
        // alone when the stored one is blank. Clearing them keeps an earlier path from standing in
        // for the missing one.
        m_settings.QuillmarFolderPath.clear();
        m_settings.QuillmarDocsPath.clear();
        if (m_notesFolder.CheckForQuillmarFolder(false).isEmpty()) {
            return Status::Quit;
        }
    }
    return Status::Ok;
}

PrefsFile::Status PrefsFile::writePass(bool save, const QString& path, QString* error)
{
    const QString home = m_notesFolder.CheckForQuillmarFolder(true);
    if (home.isEmpty()) {
        NoticeRequest notice;
        notice.message = QStringLiteral("The Quillmar folder cannot be located.  Try restarting.");
        m_dialogs.showNotice(notice);
        return Status::Quit;
    }
    // The preferences live outside the notes home, so the system's own
    // operations write them, not the notes folder's store.
    FileOps system;
    // A missing configuration folder is ours to make, not a damaged file.
    if (system.makeFolder(m_locations.preferencesFolder) != 0) {
        if (error) {
            *error = tr("The folder \"%1\" could not be created.").arg(m_locations.preferencesFolder);
        }
        return Status::NotWritten;
    }
    // Building also sets the folder paths in m_settings and fills in some zero values, so the
    // settings can change even when the write after it fails.
    const QByteArray bytes = PrefsWriter::build(m_settings, save, home, m_context);
    return writeAtomically(system, path, bytes, error) ? Status::Ok : Status::NotWritten;
}
