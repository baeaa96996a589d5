#include "core/storage/TempFolder.h"

#include "core/app/FilePaths.h"
#include "core/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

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

// Makes folder inside an existing parent (never the parent itself).
void makeFolder(FileOps& ops, const QString& parent, const QString& name)
{
    if (QFileInfo(parent).isDir()) {
        ops.makeFolder(QDir(parent).filePath(name));
    }
}

bool isRealFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

// Removes an empty folder unless it is protected; true when it went.
bool removeEmptyFolder(FileOps& ops, const QString& path, const QString& homePath, const QString& docsPath)
{
    if (isProtected(path, homePath, docsPath) || !isRealFolder(QFileInfo(path))) {
        return false;
    }
    return ops.removeFolder(path) == 0;
}

} // namespace

QString GetTempFolder(FileOps& ops, const QString& homePath, bool transfer)
{
    if (homePath.isEmpty()) {
        return QString();
    }
    const QString temporary = QDir(homePath).filePath(kTemporaryItems);
    if (!QFileInfo::exists(temporary)) {
        makeFolder(ops, homePath, kTemporaryItems);
    }
    if (!transfer) {
        return temporary;
    }
    const QString xfer = QDir(temporary).filePath(kTransfer);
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
