#include "core/rebuild/RebuildFolderHousekeeping.h"

#include "core/files/FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent>

#include <algorithm>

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

namespace {

// What one title folder adds to the folders to remove.
struct TitleLook
{
    QStringList attachmentFolders;
    QStringList titleFolders;
    QStringList badFiles;
};

} // namespace

void RebuildFolderHousekeeping::KillAllEmptyFolders()
{
    RemoveEmptyFolders(FindEmptyFolders());
}

RebuildFolderHousekeeping::EmptyFolders RebuildFolderHousekeeping::FindEmptyFolders()
{
    EmptyFolders empty;
    empty.categories = QDir(m_docsPath).entryInfoList(kEveryItem, QDir::Name);
    const QFileInfoList& categories = empty.categories;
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
    lookAt(&empty, titles);
    // What each category holds, timed as it is read: whether it is left
    // empty is told after the removals from what went.
    const std::function<qint64()> seconds = m_seconds;
    empty.categoryLooks.resize(categories.size());
    QList<CategoryLook>& looks = empty.categoryLooks;
    QtConcurrent::blockingMap(looks, [&categories, &looks, &seconds](CategoryLook& here) {
        const QFileInfo& category = categories.at(&here - looks.data());
        here.real = isRealFolder(category) && !category.isHidden();
        if (here.real) {
            here.visible = visibleNames(category.filePath(), false, seconds, &here.badFiles);
        }
    });
    return empty;
}

void RebuildFolderHousekeeping::LookAgain(EmptyFolders* found, const QStringList& titleFolders)
{
    QFileInfoList titles;
    QSet<QString> seen;
    for (const QString& title : std::as_const(found->titleFolders)) {
        seen.insert(QDir::cleanPath(title));
    }
    for (const QString& title : titleFolders) {
        if (!seen.contains(QDir::cleanPath(title))) {
            seen.insert(QDir::cleanPath(title));
            titles.append(QFileInfo(title));
        }
    }
    lookAt(found, titles);
}

void RebuildFolderHousekeeping::lookAt(EmptyFolders* empty, const QFileInfoList& titles)
{
    const std::function<qint64()> seconds = m_seconds;
    QList<TitleLook> found(titles.size());
    QtConcurrent::blockingMap(found, [&titles, &found, &seconds](TitleLook& here) {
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
    for (const TitleLook& here : std::as_const(found)) {
        empty->attachmentFolders += here.attachmentFolders;
        empty->titleFolders += here.titleFolders;
        m_badFiles += here.badFiles;
    }
}

void RebuildFolderHousekeeping::RemoveEmptyFolders(const EmptyFolders& found)
{
    // Nothing goes while a folder is being walked.
    QSet<QString> removed;
    for (const QString& folder : std::as_const(found.attachmentFolders)) {
        removeFolder(folder);
    }
    for (const QString& folder : std::as_const(found.titleFolders)) {
        if (removeFolder(folder)) {
            removed.insert(QDir::cleanPath(folder));
        }
    }
    // The categories left empty: a category that held an item which did not
    // go here still holds it; the others are looked at again, on every core,
    // and removed here.
    const QFileInfoList& categories = found.categories;
    const std::function<qint64()> seconds = m_seconds;
    QList<CategoryLook> emptied = found.categoryLooks;
    QtConcurrent::blockingMap(emptied, [&categories, &emptied, &seconds, &removed](CategoryLook& here) {
        const QFileInfo& category = categories.at(&here - emptied.data());
        const QDir folder(category.filePath());
        const bool stays = std::any_of(here.visible.cbegin(), here.visible.cend(), [&](const QString& name) {
            return !removed.contains(QDir::cleanPath(folder.filePath(name)));
        });
        here.empty = here.real && !stays && visibleNames(category.filePath(), false, seconds, &here.badFiles).isEmpty();
    });
    for (qsizetype i = 0; i < categories.size(); ++i) {
        m_badFiles += emptied.at(i).badFiles;
        if (emptied.at(i).empty) {
            removeFolder(categories.at(i).filePath());
        }
    }
}
