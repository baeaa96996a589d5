/*
 * Finds attachments that no known path refers to and moves them into a folder named after the
 * run's time. The work passes through three stages that can also be called apart: a walk of the
 * documents folder lists candidates, a comparison with the known paths leaves the orphans, and a
 * last look at the disk precedes the moves. Nothing is kept between calls; each candidate carries
 * a stored path for the comparison, a native path for the disk and its title folder for the keep
 * test.
 */
#include "core/rebuild/OrphanAttachments.h"

#include "core/files/FileMover.h"
#include "core/files/FileOps.h"
#include "core/rebuild/RebuildFolderHousekeeping.h"
#include "core/storage/TempFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kOrphanedAttachments = QStringLiteral("Orphaned Attachments");
// Serves both as the folder's name on disk and as a part of the stored path, so a change here
// alters which known paths match.
const QString kAttachments = QStringLiteral("Attachments");

// isDir() follows links, so without the second test the walk could leave the documents folder
// through a linked one.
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
    return MoveOrphans(
        listing.fileOps(), FindCandidates(docsPath, listing, keepFolders), knownPaths, keepFolders, homePath, now);
}

QList<OrphanAttachments::Candidate> OrphanAttachments::FindCandidates(const QString& docsPath,
                                                                      RebuildFolderHousekeeping& listing,
                                                                      const QSet<QString>& skipFolders)
{
    QList<Candidate> candidates;
    const QDir docs(docsPath);
    const QFileInfoList categories = docs.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& category : categories) {
        if (!isRealFolder(category) || category.isHidden()) {
            continue;
        }
        const QFileInfoList titles
            = QDir(category.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& title : titles) {
            // Absolute and cleaned, because skipFolders and keepFolders are matched as exact
            // strings; their entries must have the same form.
            const QString titleFolder = QDir::cleanPath(title.absoluteFilePath());
            // A title folder for which the listing gives no visible names yields no candidates,
            // whatever its attachments folder holds.
            if (!isRealFolder(title) || title.isHidden() || skipFolders.contains(titleFolder)
                || listing.GetVisibleFileNames(title.filePath(), false).isEmpty()) {
                continue;
            }
            const QString attachments = QDir(title.filePath()).filePath(kAttachments);
            for (const QString& name : listing.GetVisibleFileNames(attachments, true)) {
                Candidate candidate;
                candidate.category = category.fileName();
                candidate.title = title.fileName();
                // Category "Work", title "Plan" and name "a.png" give
                // ":Work:Plan:Attachments:a.png". The four values go in with one arg() call, so a
                // "%1" within a name stays as it is.
                candidate.storedPath
                    = QStringLiteral(":%1:%2:%3:%4").arg(candidate.category, candidate.title, kAttachments, name);
                candidate.nativePath = QDir(attachments).filePath(name);
                candidate.titleFolder = titleFolder;
                candidates.append(candidate);
            }
        }
    }
    return candidates;
}

QList<OrphanAttachments::Candidate> OrphanAttachments::JudgeOrphans(const QList<Candidate>& candidates,
                                                                    const QStringList& knownPaths,
                                                                    const QSet<QString>& keepFolders)
{
    // Both sides are case-folded: a known ":work:plan:attachments:A.PNG" keeps "a.png" in
    // Work/Plan from being judged an orphan.
    QSet<QString> known;
    for (const QString& path : knownPaths) {
        known.insert(path.toCaseFolded());
    }
    QList<Candidate> orphans;
    for (const Candidate& candidate : candidates) {
        if (keepFolders.contains(candidate.titleFolder) || known.contains(candidate.storedPath.toCaseFolded())) {
            continue;
        }
        const QFileInfo item(candidate.nativePath);
        // An item gone since the walk is dropped. exists() follows links, so the second test is
        // what keeps a dangling link in the list.
        if (item.exists() || item.isSymLink()) {
            orphans.append(candidate);
        }
    }
    return orphans;
}

OrphanAttachments::Result OrphanAttachments::MoveOrphans(FileOps& ops,
                                                         const QList<Candidate>& candidates,
                                                         const QStringList& knownPaths,
                                                         const QSet<QString>& keepFolders,
                                                         const QString& homePath,
                                                         const QDateTime& now,
                                                         const Progress& progress)
{
    // The keep folders were already applied in the judging, hence the empty set.
    return MoveJudged(ops, JudgeOrphans(candidates, knownPaths, keepFolders), {}, homePath, now, progress);
}

OrphanAttachments::Result OrphanAttachments::MoveJudged(FileOps& ops,
                                                        const QList<Candidate>& judged,
                                                        const QSet<QString>& keepFolders,
                                                        const QString& homePath,
                                                        const QDateTime& now,
                                                        const Progress& progress)
{
    QList<Candidate> orphans;
    for (const Candidate& candidate : judged) {
        const QFileInfo item(candidate.nativePath);
        // Judging may have happened earlier, so the keep folders and the disk are checked again
        // just before the moves.
        if (!keepFolders.contains(candidate.titleFolder) && (item.exists() || item.isSymLink())) {
            orphans.append(candidate);
        }
    }
    Result result;
    // Counts the failures too: with 5 orphans of which 2 stay behind, count is 5 and notMoved
    // holds 2.
    result.count = int(orphans.size());
    if (orphans.isEmpty()) {
        return result;
    }
    // For example "2024-03-05 14-07-09", without colons, which Windows does not allow in file
    // names. The result gets this name alone, not the full path.
    result.runFolder = now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString runFolder = QDir(homePath).filePath(kOrphanedAttachments + QLatin1Char('/') + result.runFolder);
    FileMover mover(ops, GetTempFolder(ops, homePath, false));
    for (qsizetype i = 0; i < orphans.size(); ++i) {
        const Candidate& orphan = orphans.at(i);
        if (progress) {
            progress(int(i) + 1, result.count);
        }
        const QFileInfo item(orphan.nativePath);
        const QString target = QDir(runFolder).filePath(orphan.category + QLatin1Char('/') + orphan.title);
        // The order matters: links and vanished items are ruled out before a target folder is made
        // for them. A failure only adds the path to notMoved, and the loop goes on.
        if (item.isSymLink() || !item.exists() || ops.makeFolder(target) != 0
            || !mover.MoveCopyFile(orphan.nativePath, target, true).ok) {
            result.notMoved.append(orphan.nativePath);
        }
    }
    return result;
}
