#include "core/rebuild/RebuildFolderHousekeeping.h"

#include "core/files/FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#ifdef Q_OS_LINUX
#include <dirent.h>
#endif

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

// Whether the folder plainly holds more than an "Attachments" folder: two
// visible items, or one of another name. Told from the listing's own types
// where the system gives them, without a question per item; false whenever
// that is not certain, and the folder is then looked at in full.
bool plainlyOccupied(const QString& folderPath)
{
#ifdef Q_OS_LINUX
    DIR* listing = ::opendir(QFile::encodeName(folderPath).constData());
    if (!listing) {
        return false;
    }
    int visible = 0;
    bool other = false;
    bool certain = true;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.') {
            continue; // hidden, or the folder itself and its parent
        }
        if (entry->d_type != DT_REG && entry->d_type != DT_DIR) {
            certain = false; // a link may lead nowhere; an unknown type is asked
            break;
        }
        ++visible;
        other = other || QFile::decodeName(entry->d_name).compare(kAttachments, Qt::CaseInsensitive) != 0;
        if (visible >= 2 || other) {
            break;
        }
    }
    ::closedir(listing);
    return certain && (visible >= 2 || other);
#else
    Q_UNUSED(folderPath);
    return false;
#endif
}

QString canonical(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : resolved;
}

} // namespace

RebuildFolderHousekeeping::RebuildFolderHousekeeping(FileOps& ops,
                                                     const QString& docsPath,
                                                     const QString& homePath,
                                                     std::function<qint64()> seconds)
    : m_ops(ops)
    , m_docsPath(docsPath)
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
            m_ops.removeFolder(item.filePath());
        } else {
            m_ops.remove(item.filePath());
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
    return m_ops.removeFolder(folderPath) == 0;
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
    const std::function<qint64()> seconds = m_seconds;
    // Only looks: the categories are listed on every core, then each title
    // folder is examined on a core of its own (one category can hold most of
    // the notes); the findings join in listing order.
    QList<QFileInfoList> titlesOf(categories.size());
    QtConcurrent::blockingMap(titlesOf, [&categories, &titlesOf](QFileInfoList& titles) {
        const QFileInfo& category = categories.at(&titles - titlesOf.data());
        if (isRealFolder(category) && !category.isHidden() && holdsAnything(category.filePath())) {
            titles = QDir(category.filePath()).entryInfoList(kEveryItem, QDir::Name);
        }
    });
    QFileInfoList titles;
    for (const QFileInfoList& some : std::as_const(titlesOf)) {
        titles += some;
    }
    QList<Found> found(titles.size());
    QtConcurrent::blockingMap(found, [&titles, &found, &seconds](Found& here) {
        const QFileInfo& title = titles.at(&here - found.data());
        if (!isRealFolder(title) || title.isHidden() || plainlyOccupied(title.filePath())) {
            return;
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
    // The categories left empty: looked at on every core, removed here.
    struct Emptied
    {
        bool empty = false;
        QStringList badFiles;
    };
    QList<Emptied> emptied(categories.size());
    QtConcurrent::blockingMap(emptied, [&categories, &emptied, &seconds](Emptied& here) {
        const QFileInfo& category = categories.at(&here - emptied.data());
        here.empty = isRealFolder(category) && !category.isHidden()
            && visibleNames(category.filePath(), false, seconds, &here.badFiles).isEmpty();
    });
    for (qsizetype i = 0; i < categories.size(); ++i) {
        m_badFiles += emptied.at(i).badFiles;
        if (emptied.at(i).empty) {
            removeFolder(categories.at(i).filePath());
        }
    }
}
