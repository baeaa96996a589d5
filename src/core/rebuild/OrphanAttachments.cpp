#include "core/rebuild/OrphanAttachments.h"

#include "core/app/TempFolder.h"
#include "core/files/FileMover.h"
#include "core/rebuild/RebuildFolderHousekeeping.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kOrphanedAttachments = QStringLiteral("Orphaned Attachments");
const QString kAttachments = QStringLiteral("Attachments");

struct Candidate
{
    QString storedPath;
    QString category;
    QString title;
    QString nativePath;
};

bool isRealFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

} // namespace

OrphanAttachments::Result OrphanAttachments::MoveOrphanAttachments(const QStringList& knownPaths,
                                                                   const QSet<QString>& keepFolders,
                                                                   const QString& docsPath,
                                                                   const QString& homePath,
                                                                   const QDateTime& now,
                                                                   RebuildFolderHousekeeping& listing)
{
    QSet<QString> known;
    for (const QString& path : knownPaths) {
        known.insert(path.toCaseFolded());
    }
    QList<Candidate> orphans;
    const QDir docs(docsPath);
    const QFileInfoList categories = docs.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& category : categories) {
        if (!isRealFolder(category) || category.isHidden()) {
            continue;
        }
        const QFileInfoList titles
            = QDir(category.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& title : titles) {
            if (!isRealFolder(title) || title.isHidden()
                || keepFolders.contains(QDir::cleanPath(title.absoluteFilePath()))
                || listing.GetVisibleFileNames(title.filePath(), false).isEmpty()) {
                continue;
            }
            const QString attachments = QDir(title.filePath()).filePath(kAttachments);
            for (const QString& name : listing.GetVisibleFileNames(attachments, true)) {
                Candidate candidate;
                candidate.category = category.fileName();
                candidate.title = title.fileName();
                candidate.storedPath
                    = QStringLiteral(":%1:%2:%3:%4").arg(candidate.category, candidate.title, kAttachments, name);
                candidate.nativePath = QDir(attachments).filePath(name);
                if (!known.contains(candidate.storedPath.toCaseFolded())) {
                    orphans.append(candidate);
                }
            }
        }
    }
    Result result;
    result.count = int(orphans.size());
    if (orphans.isEmpty()) {
        return result;
    }
    result.runFolder = now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString runFolder = QDir(homePath).filePath(kOrphanedAttachments + QLatin1Char('/') + result.runFolder);
    FileMover mover(GetTempFolder(homePath, false));
    for (const Candidate& orphan : std::as_const(orphans)) {
        const QFileInfo item(orphan.nativePath);
        const QString target = QDir(runFolder).filePath(orphan.category + QLatin1Char('/') + orphan.title);
        if (item.isSymLink() || !item.exists() || !QDir().mkpath(target)
            || !mover.MoveCopyFile(orphan.nativePath, target, true).ok) {
            result.notMoved.append(orphan.nativePath);
        }
    }
    return result;
}
