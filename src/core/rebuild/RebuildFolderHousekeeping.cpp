#include "core/rebuild/RebuildFolderHousekeeping.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QDir::Filters kEveryItem = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
constexpr qint64 kSlowItemSeconds = 5;
const QString kAttachments = QStringLiteral("Attachments");

bool isRealFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

bool holdsAnything(const QString& folderPath)
{
    return !QDir(folderPath).isEmpty(kEveryItem);
}

QString canonical(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : resolved;
}

} // namespace

RebuildFolderHousekeeping::RebuildFolderHousekeeping(const QString& docsPath,
                                                     const QString& homePath,
                                                     std::function<qint64()> seconds)
    : m_docsPath(docsPath)
    , m_homePath(homePath)
    , m_seconds(std::move(seconds))
{
    if (!m_seconds) {
        m_seconds = [] { return QDateTime::currentSecsSinceEpoch(); };
    }
}

QStringList RebuildFolderHousekeeping::GetVisibleFileNames(const QString& folderPath, bool leaveAliases)
{
    qint64 stamp = m_seconds();
    QStringList names;
    if (folderPath.isEmpty() || !isRealFolder(QFileInfo(folderPath))) {
        return names;
    }
    const QStringList entries = QDir(folderPath).entryList(kEveryItem, QDir::Name);
    for (const QString& name : entries) {
        const QFileInfo item(QDir(folderPath).filePath(name));
        const bool exists = item.exists() || item.isSymLink();
        const qint64 reached = m_seconds();
        if (reached - stamp > kSlowItemSeconds) {
            m_badFiles.append(item.absoluteFilePath());
        }
        stamp = reached;
        if (leaveAliases && item.isSymLink()) {
            continue;
        }
        if (exists && !item.isHidden()) {
            names.append(name);
        }
    }
    return names;
}

void RebuildFolderHousekeeping::DeleteInvisibleFiles(const QString& folderPath)
{
    if (folderPath.isEmpty() || !isRealFolder(QFileInfo(folderPath))) {
        return;
    }
    const QFileInfoList items = QDir(folderPath).entryInfoList(kEveryItem);
    QFileInfoList hidden;
    for (const QFileInfo& item : items) {
        if (item.isHidden()) {
            hidden.append(item);
        }
    }
    for (const QFileInfo& item : std::as_const(hidden)) {
        if (isRealFolder(item)) {
            QDir().rmdir(item.filePath());
        } else {
            QFile::remove(item.filePath());
        }
    }
}

bool RebuildFolderHousekeeping::removeFolder(const QString& folderPath)
{
    const QString target = canonical(folderPath);
    if (target == canonical(m_docsPath) || (!m_homePath.isEmpty() && target == canonical(m_homePath))
        || !isRealFolder(QFileInfo(folderPath))) {
        return false;
    }
    if (holdsAnything(folderPath)) {
        DeleteInvisibleFiles(folderPath);
    }
    return QDir().rmdir(folderPath);
}

void RebuildFolderHousekeeping::KillAllEmptyFolders()
{
    QStringList attachmentFolders;
    QStringList titleFolders;
    const QFileInfoList categories = QDir(m_docsPath).entryInfoList(kEveryItem, QDir::Name);
    for (const QFileInfo& category : categories) {
        if (!isRealFolder(category) || category.isHidden() || !holdsAnything(category.filePath())) {
            continue;
        }
        const QFileInfoList titles = QDir(category.filePath()).entryInfoList(kEveryItem, QDir::Name);
        for (const QFileInfo& title : titles) {
            if (!isRealFolder(title) || title.isHidden()) {
                continue;
            }
            const QStringList visible = GetVisibleFileNames(title.filePath(), false);
            if (visible.size() == 1 && visible.first().compare(kAttachments, Qt::CaseInsensitive) == 0) {
                const QString attachments = QDir(title.filePath()).filePath(visible.first());
                if (isRealFolder(QFileInfo(attachments)) && GetVisibleFileNames(attachments, false).isEmpty()) {
                    attachmentFolders.append(attachments);
                    titleFolders.append(title.filePath());
                }
            } else if (visible.isEmpty()) {
                titleFolders.append(title.filePath());
            }
        }
    }
    // Nothing goes while a folder is being walked.
    for (const QString& folder : std::as_const(attachmentFolders)) {
        removeFolder(folder);
    }
    for (const QString& folder : std::as_const(titleFolders)) {
        removeFolder(folder);
    }
    QStringList categoryFolders;
    for (const QFileInfo& category : categories) {
        if (isRealFolder(category) && !category.isHidden()
            && GetVisibleFileNames(category.filePath(), false).isEmpty()) {
            categoryFolders.append(category.filePath());
        }
    }
    for (const QString& folder : std::as_const(categoryFolders)) {
        removeFolder(folder);
    }
}
