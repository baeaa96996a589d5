#include "core/storage/RecoveryCopies.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/files/FileTransfer.h"
#include "core/storage/TempFolder.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/OperationLog.h"
#include "core/storage/TemporaryPart.h"
#include "core/files/FileOps.h"
#include "core/files/HomeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(RecoveryCopies)
};

// Copies are of the store's own files and are its own: never read through a
// link, never from a pipe.
bool readAll(const QString& path, QByteArray* bytes, QString* error)
{
    return HomeFile::read(path, bytes, error);
}

} // namespace

RecoveryCopies::RecoveryCopies(FileOps& ops, const QString& notesHomePath)
    : m_ops(ops)
    , m_homePath(notesHomePath)
{
}

bool RecoveryCopies::removeIfEmpty(const QString& folderPath)
{
    QDir folder(folderPath);
    if (folder.exists() && folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        return m_ops.removeFolder(folderPath) == 0;
    }
    return true;
}

QString RecoveryCopies::noteFolder() const
{
    return folderFor(Kind::Note);
}

QString RecoveryCopies::indexFolder() const
{
    return folderFor(Kind::Index);
}

QString RecoveryCopies::folderFor(Kind kind) const
{
    const QString temp = QDir(m_homePath).filePath(QStringLiteral("Temporary Items"));
    return QDir(temp).filePath(kind == Kind::Note ? QStringLiteral("Quillmar Recovery Files")
                                                  : QStringLiteral("Quillmar Index Recovery"));
}

QString RecoveryCopies::beginOperation()
{
    const QString operation = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz-"))
        + QUuid::createUuid().toString(QUuid::Id128).left(8);
    m_running.insert(operation);
    return operation;
}

bool RecoveryCopies::SaveRecoveryFile(
    const QString& operation, Kind kind, const QString& filePath, QString* copyPath, QString* error)
{
    if (filePath.isEmpty() || operation.isEmpty()) {
        if (error) {
            *error = Messages::tr("No file was given to keep a recovery copy of.");
        }
        return false;
    }
    // Only a file of its own is copied: a link or a pipe at the file's name
    // holds nothing of the note's, and its copy would lead out of the home.
    if (!HomeFile::isRegularFile(filePath)) {
        if (error) {
            const HomeFile::Refusal refusal = HomeFile::refusalOf(filePath);
            *error = refusal != HomeFile::Refusal::Missing
                ? HomeFile::refusalMessage(filePath, refusal)
                : Messages::tr("\"%1\" is not there to keep a copy of.").arg(QDir::toNativeSeparators(filePath));
        }
        return false;
    }
    // Each folder on the way a real one inside the home, never a link.
    const QString folder = QDir(folderFor(kind)).filePath(operation);
    if (GetTempFolder(m_ops, m_homePath, false, &m_mended).isEmpty()
        || !RemoveNonFolderAt(m_ops, folderFor(kind), &m_mended) || !RemoveNonFolderAt(m_ops, folder, &m_mended)
        || m_ops.makeFolder(folder) != 0) {
        if (error) {
            *error = Messages::tr("Could not make the recovery folder \"%1\".").arg(QDir::toNativeSeparators(folder));
        }
        return false;
    }
    const QString copy = copyPathFor(operation, kind, filePath);
    // The first copy an operation takes is the state to go back to; a later
    // write of the same file within the operation must not replace it.
    if (QFileInfo::exists(copy)) {
        if (copyPath) {
            *copyPath = copy;
        }
        return true;
    }
    if (m_ops.link(filePath, copy) == 0) {
        const QFileInfo original(filePath);
        const QFileInfo linked(copy);
        // A second name that a power cut may still take away is no copy.
        if (linked.isFile() && linked.size() == original.size() && m_ops.syncFolder(folder) == 0) {
            if (copyPath) {
                *copyPath = copy;
            }
            return true;
        }
        m_ops.remove(copy);
    }
    // No links here (or the link failed or did not last): a real copy, which
    // checks its own sync.
    QByteArray bytes;
    if (!readAll(filePath, &bytes, error)) {
        return false;
    }
    if (!writeAtomically(m_ops, copy, bytes, error)) {
        return false;
    }
    QByteArray written;
    if (!readAll(copy, &written, error)) {
        return false;
    }
    if (written != bytes) {
        if (error) {
            *error = Messages::tr("The recovery copy \"%1\" does not match its original.")
                         .arg(QDir::toNativeSeparators(copy));
        }
        return false;
    }
    if (copyPath) {
        *copyPath = copy;
    }
    return true;
}

QString RecoveryCopies::copyPathFor(const QString& operation, Kind kind, const QString& filePath) const
{
    return QDir(QDir(folderFor(kind)).filePath(operation)).filePath(QFileInfo(filePath).fileName());
}

bool RecoveryCopies::restore(const QString& copyPath, const QString& path, QString* error)
{
    FileOps& ops = m_ops;
    const QFileInfo target(path);
    // A write's temporary, so a crash here leaves nothing that housekeeping
    // does not clear.
    const QString linked = TemporaryPart::pathFor(path);
    if (ops.link(copyPath, linked) == 0) {
        if (ops.rename(linked, path) == 0) {
            ops.syncFolder(target.absolutePath());
            return true;
        }
        ops.remove(linked);
    }
    QByteArray bytes;
    if (!readAll(copyPath, &bytes, error)) {
        return false;
    }
    return writeAtomically(m_ops, path, bytes, error);
}

bool RecoveryCopies::discard(const QString& operation, QString* error)
{
    m_running.remove(operation);
    if (operation.isEmpty()) {
        return true;
    }
    // The name may come from a log in the notes home: it must name a folder
    // of its own in the recovery folder, and one no link takes elsewhere.
    if (!FileTransfer::isValidName(operation)) {
        return true;
    }
    bool ok = true;
    for (const Kind kind : { Kind::Note, Kind::Index }) {
        const QString folder = QDir(folderFor(kind)).filePath(operation);
        if (!liesWithin(folderFor(kind), folder) || liesWithin(folder, folderFor(kind))) {
            continue;
        }
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& file : files) {
            if (m_ops.remove(file.filePath()) != 0) {
                ok = false;
                if (error) {
                    *error = Messages::tr("Could not remove the recovery copy \"%1\".")
                                 .arg(QDir::toNativeSeparators(file.filePath()));
                }
            }
        }
        if (!removeIfEmpty(folder)) {
            ok = false;
            if (error) {
                *error = Messages::tr("Could not remove the recovery folder \"%1\".")
                             .arg(QDir::toNativeSeparators(folder));
            }
        }
    }
    return ok;
}

QList<RecoveryCopies::Copy> RecoveryCopies::leftCopies(Kind kind) const
{
    QList<Copy> copies;
    const QDir folder(folderFor(kind));
    if (!folder.exists()) {
        return copies;
    }
    // A copy that a link takes out of the notes home is none of its own.
    const auto add = [&copies, this](const QDir& dir) {
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            if (liesWithin(m_homePath, file.filePath())) {
                copies.append({ file.filePath(), file.fileName() });
            }
        }
    };
    add(folder);
    // Copies of an operation the log still holds unfinished wait for the
    // start that settles it (a start that could not write the index file).
    QSet<QString> unsettled;
    for (const OperationLog::Operation& operation :
         OperationLog::readFile(QDir(m_homePath).filePath(OperationLog::fileName()))) {
        if (!operation.finished) {
            unsettled.insert(operation.name);
        }
    }
    for (const QString& operation : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!m_running.contains(operation) && !unsettled.contains(operation)) {
            add(QDir(folder.filePath(operation)));
        }
    }
    return copies;
}

bool RecoveryCopies::removeCopy(const Copy& copy, QString* error)
{
    if (m_ops.remove(copy.copyPath) != 0) {
        if (error) {
            *error = Messages::tr("Could not remove the recovery copy \"%1\".")
                         .arg(QDir::toNativeSeparators(copy.copyPath));
        }
        return false;
    }
    const QString parent = QFileInfo(copy.copyPath).absolutePath();
    if (QDir::cleanPath(parent) != QDir::cleanPath(noteFolder())
        && QDir::cleanPath(parent) != QDir::cleanPath(indexFolder())) {
        removeIfEmpty(parent);
    }
    return true;
}

QString RecoveryCopies::keptAsideFolder() const
{
    return QDir(m_homePath).filePath(QStringLiteral("Kept Recovery Copies"));
}

bool RecoveryCopies::keepAside(const Copy& copy, QString* keptPath, QString* error)
{
    const QString folder = keptAsideFolder();
    const auto fail = [&]() {
        if (error) {
            *error = Messages::tr("The recovery copy \"%1\" could not be moved to \"%2\".")
                         .arg(QDir::toNativeSeparators(copy.copyPath), QDir::toNativeSeparators(folder));
        }
        return false;
    };
    // A real folder of the home, never a link that leads elsewhere.
    if (!RemoveNonFolderAt(m_ops, folder, &m_mended) || m_ops.makeFolder(folder) != 0
        || !liesWithin(m_homePath, folder)) {
        return fail();
    }
    const QString name = copy.fileName.isEmpty() ? QFileInfo(copy.copyPath).fileName() : copy.fileName;
    const QString ext = GetExt(name, true);
    const QString base = ext.isEmpty() ? name : name.left(name.size() - ext.size());
    // A copy kept aside earlier under the same name stays; a free name is
    // taken, and taken again should another program have taken it meanwhile.
    QString target;
    int rc = -1;
    for (int attempt = 0; attempt < 100 && rc != 0; ++attempt) {
        target = QDir(folder).filePath(CheckFileName(folder, base, ext));
        rc = m_ops.renameNoReplace(copy.copyPath, target);
        if (rc != 0 && rc != EEXIST) {
            break;
        }
    }
    if (rc != 0) {
        return fail();
    }
    m_ops.syncFolder(folder);
    const QString parent = QFileInfo(copy.copyPath).absolutePath();
    m_ops.syncFolder(parent);
    if (QDir::cleanPath(parent) != QDir::cleanPath(noteFolder())
        && QDir::cleanPath(parent) != QDir::cleanPath(indexFolder())) {
        removeIfEmpty(parent);
    }
    if (keptPath) {
        *keptPath = target;
    }
    return true;
}
