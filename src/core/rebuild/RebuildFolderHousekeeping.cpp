#include "core/rebuild/RebuildFolderHousekeeping.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <numeric>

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
    return visibleNames(folderPath, leaveAliases, m_seconds, &m_badFiles);
}

QStringList RebuildFolderHousekeeping::visibleNames(const QString& folderPath,
                                                    bool leaveAliases,
                                                    const std::function<qint64()>& seconds,
                                                    QStringList* badFiles)
{
    qint64 stamp = seconds();
    QStringList names;
    if (folderPath.isEmpty() || !isRealFolder(QFileInfo(folderPath))) {
        return names;
    }
    // The listing's own item facts: asking each item again costs a call to the
    // system per question.
    const QFileInfoList entries = QDir(folderPath).entryInfoList(kEveryItem, QDir::Name);
    for (const QFileInfo& item : entries) {
        const bool exists = item.exists() || item.isSymLink();
        const qint64 reached = seconds();
        if (reached - stamp > kSlowItemSeconds) {
            badFiles->append(item.absoluteFilePath());
        }
        stamp = reached;
        if (leaveAliases && item.isSymLink()) {
            continue;
        }
        if (exists && !item.isHidden()) {
            names.append(item.fileName());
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
    struct Found
    {
        QStringList attachmentFolders;
        QStringList titleFolders;
        QStringList badFiles;
    };
    const QFileInfoList categories = QDir(m_docsPath).entryInfoList(kEveryItem, QDir::Name);
    // Only looks: each category is examined on a core of its own, and the
    // findings join in listing order.
    const std::function<qint64()> seconds = m_seconds;
    QList<Found> found(categories.size());
    QList<qsizetype> positions(categories.size());
    std::iota(positions.begin(), positions.end(), 0);
    QtConcurrent::blockingMap(positions, [&categories, &found, &seconds](qsizetype i) {
        const QFileInfo& category = categories.at(i);
        Found& here = found[i];
        if (!isRealFolder(category) || category.isHidden() || !holdsAnything(category.filePath())) {
            return;
        }
        const QFileInfoList titles = QDir(category.filePath()).entryInfoList(kEveryItem, QDir::Name);
        for (const QFileInfo& title : titles) {
            if (!isRealFolder(title) || title.isHidden()) {
                continue;
            }
            const QStringList visible = visibleNames(title.filePath(), false, seconds, &here.badFiles);
            if (visible.size() == 1 && visible.first().compare(kAttachments, Qt::CaseInsensitive) == 0) {
                const QString attachments = QDir(title.filePath()).filePath(visible.first());
                if (isRealFolder(QFileInfo(attachments))
                    && visibleNames(attachments, false, seconds, &here.badFiles).isEmpty()) {
                    here.attachmentFolders.append(attachments);
                    here.titleFolders.append(title.filePath());
                }
            } else if (visible.isEmpty()) {
                here.titleFolders.append(title.filePath());
            }
        }
    });
    QStringList attachmentFolders;
    QStringList titleFolders;
    for (const Found& here : found) {
        attachmentFolders += here.attachmentFolders;
        titleFolders += here.titleFolders;
        m_badFiles += here.badFiles;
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
