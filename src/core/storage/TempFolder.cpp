#include "core/storage/TempFolder.h"

#include "core/app/FilePaths.h"
#include "core/files/FileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The messages of this file, under its translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(TempFolder)
};

const QString kTemporaryItems = QStringLiteral("Temporary Items");
const QString kTransfer = QStringLiteral("xfer");
const QString kAttachments = QStringLiteral("Attachments");

constexpr QDir::Filters kEveryItem = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QString canonical(const QString& path)
{
    if (path.isEmpty()) {
        return QString();
    }
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : resolved;
}

// Whether path is the home or the documents folder, however it is reached.
bool isProtected(const QString& path, const QString& homePath, const QString& docsPath)
{
    const QString target = canonical(path);
    return target.isEmpty() || (!homePath.isEmpty() && target == canonical(homePath))
        || (!docsPath.isEmpty() && target == canonical(docsPath));
}

bool isRealFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

// Makes folder inside an existing parent (never the parent itself).
void makeFolder(FileOps& ops, const QString& parent, const QString& name)
{
    if (QFileInfo(parent).isDir()) {
        ops.makeFolder(QDir(parent).filePath(name));
    }
}

} // namespace

bool RemoveNonFolderAt(FileOps& ops, const QString& path, QStringList* mended)
{
    const QFileInfo info(path);
    if (isRealFolder(info) || (!info.exists() && !info.isSymLink())) {
        return true;
    }
    // A file may be someone's: it stays, and the folder cannot be had.
    if (info.isFile() && !info.isSymLink()) {
        return false;
    }
    // A link (its target is never entered), a pipe or a device where the
    // program keeps a folder of its own holds nothing: the name goes.
    if (ops.remove(path) != 0) {
        return false;
    }
    if (mended) {
        mended->append(info.isSymLink()
                           ? Messages::tr("\"%1\" was a link. Quillmar keeps its temporary files only in a folder of "
                                          "its own inside the notes folder: it removed the link (not what it led to), "
                                          "and makes the folder there.")
                                 .arg(QDir::toNativeSeparators(path))
                           : Messages::tr("\"%1\" was a named pipe or a device, not a folder. Quillmar keeps its "
                                          "temporary files in a folder of that name: it removed the item, and makes "
                                          "the folder there.")
                                 .arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

namespace {

// Removes an empty folder unless it is protected; true when it went.
bool removeEmptyFolder(FileOps& ops, const QString& path, const QString& homePath, const QString& docsPath)
{
    if (isProtected(path, homePath, docsPath) || !isRealFolder(QFileInfo(path))) {
        return false;
    }
    return ops.removeFolder(path) == 0;
}

} // namespace

QString GetTempFolder(FileOps& ops, const QString& homePath, bool transfer, QStringList* mended)
{
    if (homePath.isEmpty()) {
        return QString();
    }
    const QString temporary = QDir(homePath).filePath(kTemporaryItems);
    const QString xfer = QDir(temporary).filePath(kTransfer);
    // Every save puts copies here: a folder that a link takes anywhere else is
    // no place of the home's, and is never used.
    if (!RemoveNonFolderAt(ops, temporary, mended) || (transfer && !RemoveNonFolderAt(ops, xfer, mended))) {
        return QString();
    }
    if (!QFileInfo::exists(temporary)) {
        makeFolder(ops, homePath, kTemporaryItems);
    }
    if (!transfer) {
        return temporary;
    }
    if (!QFileInfo::exists(xfer)) {
        makeFolder(ops, temporary, kTransfer);
    }
    return xfer;
}

void ClearTempFolder(
    FileOps& ops, const QString& homePath, const QString& docsPath, int mode, bool transfer, bool emptyFoldersToo)
{
    if (mode != 1) {
        return;
    }
    if (homePath.isEmpty()) {
        return;
    }
    // A link or anything else at these names is left alone here: the start
    // puts it right, and says so (GetTempFolder).
    const QString temporary = QDir(homePath).filePath(kTemporaryItems);
    for (const QString& level : { temporary, QDir(temporary).filePath(kTransfer) }) {
        const QFileInfo item(level);
        if ((item.exists() || item.isSymLink()) && !isRealFolder(item)) {
            return;
        }
        if (!transfer) {
            break;
        }
    }
    const QString folder = GetTempFolder(ops, homePath, transfer);
    const QFileInfo info(folder);
    if (folder.isEmpty() || !isRealFolder(info) || isProtected(folder, homePath, docsPath)) {
        return;
    }
    const QFileInfoList entries = QDir(folder).entryInfoList(kEveryItem);
    for (const QFileInfo& entry : entries) {
        // A link to a folder is removed as a link; its target is never entered.
        if (!entry.isDir() || entry.isSymLink()) {
            ops.remove(entry.filePath());
        } else if (emptyFoldersToo) {
            ops.removeFolder(entry.filePath()); // fails, and keeps it, unless it is empty
        }
    }
}

void GetFolderItems(const QString& folderPath, QStringList* list)
{
    if (!list || folderPath.isEmpty() || !QFileInfo(folderPath).isDir()) {
        return;
    }
    const QFileInfoList entries = QDir(folderPath).entryInfoList(kEveryItem, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (isRealFolder(entry)) {
            GetFolderItems(entry.filePath(), list);
        }
        list->append(entry.filePath());
    }
}

bool IsBundle(const QString& path)
{
    if (!QFileInfo(path).isDir() || GetExt(path, false).isEmpty()) {
        return false;
    }
    const QString contents = QDir(path).filePath(QStringLiteral("Contents"));
    return QFileInfo::exists(contents) && QFileInfo::exists(QDir(contents).filePath(QStringLiteral("PkgInfo")));
}

bool DeleteEmptyNoteFolder(FileOps& ops, const QString& homePath, const QString& docsPath, const QString& folderPath)
{
    if (folderPath.isEmpty() || !isRealFolder(QFileInfo(folderPath))) {
        return false;
    }
    const QFileInfoList items = QDir(folderPath).entryInfoList(kEveryItem);
    if (items.size() != 1) {
        return false;
    }
    bool removed = false;
    const QFileInfo& only = items.first();
    if (only.fileName().compare(kAttachments, Qt::CaseInsensitive) == 0 && isRealFolder(only)
        && QDir(only.filePath()).isEmpty(kEveryItem)) {
        removed = removeEmptyFolder(ops, only.filePath(), homePath, docsPath);
    }
    const QString parent = QFileInfo(QDir::cleanPath(QFileInfo(folderPath).absoluteFilePath())).path();
    removeEmptyFolder(ops, folderPath, homePath, docsPath);
    if (QDir(parent).isEmpty(kEveryItem) && removeEmptyFolder(ops, parent, homePath, docsPath)) {
        removed = true;
    }
    return removed;
}
