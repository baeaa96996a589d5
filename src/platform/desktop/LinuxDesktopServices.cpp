/*
 * Carries out desktop requests through Qt's opener, detached processes, FileTransfer and the
 * system Trash. The public methods check their input first, so a missing file or bad name gets its
 * own message instead of a general failure, and they report through one helper that fills the
 * caller's error text. Launching falls back to opening for whatever is not an executable file.
 * Mail addresses take an extra step: the desktop is asked for its mail program before the address
 * is handed over.
 */
#include "platform/desktop/LinuxDesktopServices.h"

#include "core/files/FileTransfer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <optional>

namespace {

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

// Follows symbolic links, so a link whose target is gone counts as missing.
bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// The desktop's program for mailto addresses, as xdg-open would pick it;
// nullopt when that cannot be asked. xdg-open itself starts whatever it finds
// and reports nothing back, so a missing mail program is looked for first.
std::optional<QString> mailProgram()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto") });
    // Blocks for at most 2 s until the start and 5 s until the end. If xdg-mime is not installed,
    // hangs or crashes, the answer is unknown, which is not the same as "no mail program".
    if (!query.waitForStarted(2000) || !query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit) {
        query.kill();
        return std::nullopt;
    }
    // Trimming removes the trailing newline, so that no default set gives an empty string, which
    // openAllowedUrl tests for.
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

bool isMail(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
}

} // namespace

// m_system is declared before m_transfer, so it is already built when FileTransfer receives it.
LinuxDesktopServices::LinuxDesktopServices()
    : m_transfer(std::make_unique<FileTransfer>(m_system))
{
}

// Defined here because unique_ptr needs the complete FileTransfer to delete it, and the header
// only declares that class.
LinuxDesktopServices::~LinuxDesktopServices() = default;

bool LinuxDesktopServices::openPath(const QString& path, QString* error)
{
    if (!exists(path)) {
        return fail(error, tr("Could not open \"%1\": %2").arg(path, fileErrorText(FileErrorCode::NotFound)));
    }
    // The path is made absolute first, since a file URL has no working directory to resolve a
    // relative one against.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))) {
        return fail(error, tr("No application could open \"%1\".").arg(path));
    }
    return true;
}

bool LinuxDesktopServices::revealPath(const QString& path, QString* error)
{
    if (!exists(path)) {
        return fail(error, tr("Could not show \"%1\": %2").arg(path, fileErrorText(FileErrorCode::NotFound)));
    }
    // File managers differ in how they select an item; showing its folder works everywhere.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        return fail(error, tr("The file manager could not show \"%1\".").arg(folder));
    }
    return true;
}

bool LinuxDesktopServices::launchPath(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return fail(error, tr("Could not open \"%1\": %2").arg(path, fileErrorText(FileErrorCode::NotFound)));
    }
    // Folders usually carry the execute bit as well, so isFile keeps them on the openPath route. A
    // program starts with its own folder as working directory and no arguments.
    if (info.isFile() && info.isExecutable()) {
        if (!QProcess::startDetached(info.absoluteFilePath(), QStringList(), info.absolutePath())) {
            return fail(error, tr("Could not start \"%1\".").arg(path));
        }
        return true;
    }
    return openPath(path, error);
}

bool LinuxDesktopServices::copyIntoFolder(
    const QString& source, const QString& folder, const QString& newName, bool move, QString* error)
{
    FileErrorCode code = FileErrorCode::None;
    // Name and folder are checked before the target path is put together, so a transfer is tried
    // only with a valid name inside an existing folder.
    if (!FileTransfer::isValidName(newName)) {
        code = FileErrorCode::InvalidName;
    } else if (!QFileInfo(folder).isDir()) {
        code = FileErrorCode::DestinationMissing;
    } else {
        const QString target = QDir(folder).filePath(newName);
        code = move ? m_transfer->moveVerified(source, target) : m_transfer->copyVerified(source, target);
    }
    if (code != FileErrorCode::None) {
        return fail(error, tr("Could not copy \"%1\" to \"%2\": %3").arg(source, folder, fileErrorText(code)));
    }
    return true;
}

bool LinuxDesktopServices::moveToTrash(const QString& path, QString* error)
{
    // A link with a missing target fails exists but is still an item that can be thrown away,
    // hence the second test.
    if (!exists(path) && !QFileInfo(path).isSymLink()) {
        return fail(error,
                    tr("Could not move \"%1\" to the Trash: %2").arg(path, fileErrorText(FileErrorCode::NotFound)));
    }
    if (!QFile::moveToTrash(path)) {
        return fail(error,
                    tr("Could not move \"%1\" to the Trash: %2").arg(path, fileErrorText(FileErrorCode::AccessDenied)));
    }
    return true;
}

bool LinuxDesktopServices::openAllowedUrl(const QUrl& url, QString* error)
{
    if (isMail(url)) {
        const std::optional<QString> program = mailProgram();
        // Three cases: an empty answer fails without trying to open, a name such as "mail.desktop"
        // goes on to the opener, and nullopt does too, because a failed query does not prove that
        // no program is set.
        if ((program && program->isEmpty()) || !QDesktopServices::openUrl(url)) {
            return fail(error,
                        tr("No mail program is set up on this computer, so the message could not be started.  "
                           "Choose a mail program in your desktop's settings for default applications."));
        }
        return true;
    }
    if (!QDesktopServices::openUrl(url)) {
        return fail(error, tr("No application could open \"%1\".").arg(url.toDisplayString()));
    }
    return true;
}
