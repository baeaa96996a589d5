/*
 * Finds, chooses or creates the folder that holds the user's notes, and the documents folder and
 * index file inside it. CheckForQuillmarFolder is the base: CheckFolderPath and
 * CheckForIndexFolderItem call it first and go on only with a home folder that is there. The
 * chosen place lives in the settings, where setHome and clearHome change the folder path and the
 * documents path as a pair. An empty return means that the user cancelled or a step failed;
 * m_quitRequested is set in addition where the program cannot go on.
 */
#include "core/prefs/NotesFolder.h"

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"
#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/files/FileOps.h"
#include "core/storage/IndexFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {

const QString kHomeName = QStringLiteral("Quillmar");

// Paths here are joined by plain concatenation, so a home path without its final slash would run
// into the name that follows.
QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString quoted(const char* caption)
{
    return QLatin1Char('"') + QLatin1String(caption) + QLatin1Char('"');
}

// A notes home's own files: its documents folder or its index file.
bool holdsNotesHome(const QString& folder)
{
    const QDir dir(folder);
    return QFileInfo(dir.filePath(kDocumentsFolderName)).isDir() || QFileInfo(dir.filePath(indexFileName())).isFile();
}

// Succeeds at once for a folder that is already there, so a chain can be checked again without
// harm to its contents. A file of the same name is left alone and reported. error may be null.
bool makeLevel(FileOps& ops, const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        return true;
    }
    if (!info.exists() && ops.makeFolder(path) == 0) {
        return true;
    }
    if (error) {
        *error = info.exists() ? NotesFolder::tr("\"%1\" is a file, not a folder.").arg(path)
                               : NotesFolder::tr("The folder \"%1\" could not be created.").arg(path);
    }
    return false;
}

} // namespace

QString NotesFolder::documentsFolderName()
{
    return kDocumentsFolderName;
}

// The settings, dialogs and file operations are held by reference and must outlive this object;
// the locations are its own copy.
NotesFolder::NotesFolder(AppSettings& settings, DialogSeam& dialogs, PrefsLocations locations, FileOps& ops)
    : m_settings(settings)
    , m_dialogs(dialogs)
    , m_ops(ops)
    , m_locations(std::move(locations))
{
}

// A stored path is tried first, and useDefaultPlace counts only when there is none. The loop
// repeats only after Retry; every other branch returns.
QString NotesFolder::CheckForQuillmarFolder(bool useDefaultPlace)
{
    while (!m_settings.QuillmarFolderPath.isEmpty()) {
        const QString stored = withSlash(m_settings.QuillmarFolderPath);
        // Storing the path again adds a missing final slash and rebuilds the documents path from
        // it, so the two settings agree even if they were loaded in different states.
        if (QFileInfo(stored).isDir()) {
            setHome(stored);
            return stored;
        }
        // A folder deleted from a place that is still there is simply made again.
        const QFileInfo parent(QFileInfo(QDir::cleanPath(stored)).absolutePath());
        // cleanPath has dropped the final slash, so absolutePath gives the real parent:
        // "/data/Quillmar/" leads to "/data". With the slash left on, it would give the folder
        // itself, and a deleted folder would look like a lost drive.
        if (parent.isDir()) {
            return settle(stored);
        }
        switch (askAboutLostFolder(stored)) {
        case LostChoice::Retry:
            // Goes round the while loop, not just out of the switch, so the disk is looked at
            // afresh.
            continue;
        case LostChoice::DefaultPlace:
            return settle(defaultHomePath());
        case LostChoice::Choose: {
            // Cancelling here, as with Cancel below, leaves the stored path as it was, so the next
            // call asks about the same folder again if it is still out of reach.
            const QString chosen = askForHomeFolder();
            return chosen.isEmpty() ? QString() : settle(chosen);
        }
        case LostChoice::Cancel:
            return QString();
        }
    }

    // Reached only with no stored path. The user's home folder is the starting point of the folder
    // dialog and the fallback for the default place, so without it the program is asked to quit.
    const QString userHome = m_locations.userHomeFolder;
    if (userHome.isEmpty() || !QFileInfo(userHome).isDir()) {
        NoticeRequest notice;
        notice.actionCaption = QStringLiteral("Quit");
        notice.message = QStringLiteral("No home folder exists for this user.  Quillmar is being canceled.");
        m_dialogs.showNotice(notice);
        m_quitRequested = true;
        return QString();
    }
    // The folder path is already empty at this point; this also drops a documents path that may
    // have been left behind.
    clearHome();
    if (useDefaultPlace) {
        return settle(defaultHomePath());
    }
    const QString chosen = askForHomeFolder();
    return chosen.isEmpty() ? QString() : settle(chosen);
}

QString NotesFolder::chooseOtherHomeFolder(const QString& message, const QString& lead)
{
    return askForHomeFolder(message, lead);
}

// Takes one name per level: "Work" then "Plans" makes Work first and Plans inside it. Levels made
// before a refused name stay on disk.
QString NotesFolder::CheckFolderPath(const QStringList& folderNames, QString* error)
{
    const QString home = CheckForQuillmarFolder(false);
    if (home.isEmpty()) {
        if (error) {
            *error = tr("The Quillmar folder cannot be located.");
        }
        return QString();
    }
    const QString docs = home + documentsFolderName();
    if (!makeLevel(m_ops, docs, error)) {
        return QString();
    }
    // Starting from the documents folder makes an empty list of names return it.
    QString path = docs;
    QStringList parts;
    for (const QString& name : folderNames) {
        QString why;
        if (!isValidFolderName(name, &why)) {
            if (error) {
                *error = why;
            }
            return QString();
        }
        // The whole chain so far is resolved from the documents folder each time, not just the new
        // name, and the level above already exists by then.
        parts.append(name);
        // Checked level by level, so that no folder is ever made through a link that leads outside.
        if (!resolveStoredPath(docs, kStoredPathSeparator + parts.join(kStoredPathSeparator), &path, error)
            || !makeLevel(m_ops, path, error)) {
            return QString();
        }
    }
    return path;
}

// A missing index is created, and a failure to create it is returned at once. Only something other
// than a file standing at its path leads to the move to the default place and another pass.
QString NotesFolder::CheckForIndexFolderItem(QString* error)
{
    for (;;) {
        const QString home = CheckForQuillmarFolder(false);
        if (home.isEmpty()) {
            if (error) {
                *error = tr("The Quillmar folder cannot be located.");
            }
            return QString();
        }
        const QString path = home + indexFileName();
        const QFileInfo info(path);
        if (info.isFile()) {
            return path;
        }
        if (!info.exists()) {
            int failure = 0;
            // A failed close counts as a failed creation too, since failure then takes the result
            // of the close.
            const int fd = m_ops.createNew(path, &failure);
            if (fd >= 0) {
                failure = m_ops.close(fd);
            }
            if (failure == 0) {
                // An empty index is the rebuild's to fill; it must not vanish with a power cut.
                m_ops.syncFolder(home);
                return path;
            }
            if (error) {
                *error = tr("The index file \"%1\" could not be created: %2").arg(path, qt_error_string(failure));
            }
            return QString();
        }
        // Something else stands where the index belongs: try the default place once.
        clearHome();
        // The stored path had to be cleared first, or the same folder would be found again and the
        // default place never considered. The result is not needed here: the next pass calls
        // CheckForQuillmarFolder again and handles an empty one.
        CheckForQuillmarFolder(true);
        // The count belongs to the object and is not reset. The first obstruction makes it 1 and
        // the loop goes on; the next makes it 2 and ends the attempts, even if it comes in a later
        // call.
        if (++m_indexAttempts < 2) {
            continue;
        }
        QString moveError;
        NoticeRequest notice;
        notice.message = QStringLiteral("The index file could not be created after multiple attempts.  You prefs "
                                        "file has been deleted.  Please relauch and try again.");
        notice.explanation = m_locations.movePrefsFileAside(&moveError)
            ? tr("A copy of it was kept as \"%1\".").arg(m_locations.backupFilePath())
            : moveError;
        m_dialogs.showNotice(notice);
        // Set whether or not the preferences file could be moved. Callers can test quitRequested
        // to avoid telling the user a second time.
        m_quitRequested = true;
        if (error) {
            *error = notice.message;
        }
        return QString();
    }
}

QString NotesFolder::defaultHomePath() const
{
    const QString documents
        = m_locations.documentsFolder.isEmpty() ? m_locations.userHomeFolder : m_locations.documentsFolder;
    return withSlash(documents) + kHomeName + QLatin1Char('/');
}

// Asks first for the way, then for the folder, and returns a path without touching settings or
// disk. Create New in "/data" gives "/data/Quillmar/". Select gives "/data/quillmar/" for that
// folder itself, since letter case is ignored, but "/data/Quillmar/" for a plain "/data".
QString NotesFolder::askForHomeFolder(const QString& message, const QString& lead)
{
    ChoiceRequest choice;
    choice.icon = DialogIcon::Caution;
    choice.message = message.isEmpty() ? QStringLiteral("Quillmar Home Folder") : message;
    choice.explanation = (lead.isEmpty() ? QString() : lead + QStringLiteral("  ")) + QStringLiteral("The ")
        + quoted("Create New") + QStringLiteral(" button will create a new folder to store all your notes. ")
        + QStringLiteral("  Use the ") + quoted("Select")
        + QStringLiteral(" button if you already have a folder with notes in it or press the ") + quoted("Cancel")
        + QStringLiteral(" button.");
    choice.buttons = { { Answer::CreateNew, QStringLiteral("Create New") },
                       { Answer::Select, QStringLiteral("Select") },
                       { Answer::Cancel, QStringLiteral("Cancel") } };
    choice.cancelButton = Answer::Cancel;
    const Answer button = m_dialogs.choose(choice);
    const bool select = button == Answer::Select;
    // Any answer but the two offered ways counts as a cancel.
    if (!select && button != Answer::CreateNew) {
        return QString();
    }
    FileRequest request;
    request.caption = select ? QStringLiteral("Select Existing Quillmar Folder")
                             : QStringLiteral("Select Location for Quillmar Folder");
    request.prompt = select
        ? QStringLiteral("Select the current Quillmar folder.  If you can't find it select the ") + quoted("Cancel")
            + QStringLiteral(" button.")
        : QStringLiteral("Select the location where you would like your Quillmar folder to be created.");
    request.acceptCaption = select ? QStringLiteral("Select") : QStringLiteral("Create New");
    request.directory = m_locations.userHomeFolder;
    const std::optional<QString> folder = m_dialogs.chooseFolder(request);
    if (!folder || folder->isEmpty()) {
        return QString();
    }
    // The name test below needs the final slash gone, as fileName is empty for a path that ends
    // with one.
    const QString chosen = QDir::cleanPath(*folder);
    // A folder that holds a notes home's own files is that home, whatever its name.
    if (select
        && (QFileInfo(chosen).fileName().compare(kHomeName, Qt::CaseInsensitive) == 0 || holdsNotesHome(chosen))) {
        return chosen + QLatin1Char('/');
    }
    const QString home = chosen + QLatin1Char('/') + kHomeName + QLatin1Char('/');
    if (select && !QFileInfo::exists(home)) {
        // The user meant notes they have: an empty home made instead is said.
        NoticeRequest notice;
        notice.icon = DialogIcon::Caution;
        notice.message = tr("\"%1\" holds no notes folder, so Quillmar makes a new, empty one inside it: \"%2\".")
                             .arg(QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(home));
        notice.explanation = tr("To use the notes you have, select the folder that holds \"%1\" and \"%2\" instead.")
                                 .arg(documentsFolderName(), indexFileName());
        m_dialogs.showNotice(notice);
    }
    return home;
}

NotesFolder::LostChoice NotesFolder::askAboutLostFolder(const QString& path)
{
    ChoiceRequest choice;
    choice.icon = DialogIcon::Caution;
    choice.message = tr("The Quillmar folder \"%1\" cannot be reached.").arg(QDir::toNativeSeparators(path));
    choice.explanation = tr("It may be on a drive that is not connected. Connect it and press \"Retry\", "
                            "choose another folder, or start a new Quillmar folder in your Documents folder.");
    choice.buttons = { { Answer::Retry, QStringLiteral("Retry") },
                       { Answer::ChooseFolder, QStringLiteral("Choose Folder") },
                       { Answer::UseDefaults, QStringLiteral("Use Default") },
                       { Answer::Cancel, QStringLiteral("Cancel") } };
    choice.cancelButton = Answer::Cancel;
    const Answer button = m_dialogs.choose(choice);
    if (button == Answer::Retry) {
        return LostChoice::Retry;
    }
    if (button == Answer::ChooseFolder) {
        return LostChoice::Choose;
    }
    if (button == Answer::UseDefaults) {
        return LostChoice::DefaultPlace;
    }
    // An unexpected answer ends up here too, and the caller then changes no setting.
    return LostChoice::Cancel;
}

// The path is recorded before the folder is made and stays recorded if that fails, so the next
// check starts from it.
QString NotesFolder::settle(const QString& path)
{
    setHome(path);
    return makeHomeFolder(path) ? path : QString();
}

bool NotesFolder::makeHomeFolder(const QString& path)
{
    // A zero from makeFolder is not enough: a new QFileInfo looks at the disk again to confirm
    // that a folder is really there.
    if (QFileInfo(path).isDir() || (m_ops.makeFolder(path) == 0 && QFileInfo(path).isDir())) {
        return true;
    }
    NoticeRequest notice;
    notice.message = QStringLiteral("The ") + quoted("Quillmar") + QStringLiteral(" cannot be created.");
    notice.explanation = QDir::toNativeSeparators(path);
    m_dialogs.showNotice(notice);
    return false;
}

// path must end with a slash, because the documents folder's name is appended directly.
void NotesFolder::setHome(const QString& path)
{
    m_settings.QuillmarFolderPath = path;
    m_settings.QuillmarDocsPath = path + documentsFolderName();
}

// An empty folder path is what makes CheckForQuillmarFolder take the default place or ask the
// user.
void NotesFolder::clearHome()
{
    m_settings.QuillmarFolderPath.clear();
    m_settings.QuillmarDocsPath.clear();
}
