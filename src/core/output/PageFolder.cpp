/*
 * Brings a folder on disk in line with a set of pages, rewriting only what differs. Writing runs
 * in a fixed order: check the folders, stage the changed pages in one batch, commit them, and only
 * then delete earlier pages that this run did not produce. A stop or failure before the commit has
 * succeeded returns early, so the deletion never runs against a half-written set.
 */
#include "core/output/PageFolder.h"

#include "core/files/FileOps.h"
#include "core/output/PageTree.h"
#include "core/storage/AtomicBatch.h"
#include "core/storage/AtomicFile.h"
#include "core/ui/CancelToken.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Files of the export's names directly in the content folder, links left out.
QStringList ownContentFiles(const QString& contentPath)
{
    QStringList own;
    const QFileInfoList items
        = QDir(contentPath).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& item : items) {
        // The name pattern decides what counts as the export's own, so a file that matches it may
        // later be deleted as stale, while one that doesn't is never touched.
        if (!item.isSymLink() && PageTree::isOwnContentName(item.fileName())) {
            own.append(item.fileName());
        }
    }
    return own;
}

bool isRealFile(const QFileInfo& item)
{
    return item.exists() && item.isFile() && !item.isSymLink();
}

} // namespace

// Either sign is enough: a real index file, or a real content folder with at least one file of the
// export's names in it.
bool PageFolder::holdsPages(const QString& folderPath)
{
    const QDir folder(folderPath);
    if (isRealFile(QFileInfo(folder.filePath(PageTree::indexPageName())))) {
        return true;
    }
    const QFileInfo content(folder.filePath(PageTree::contentFolderName()));
    return content.isDir() && !content.isSymLink() && !ownContentFiles(content.filePath()).isEmpty();
}

PageFolder::Outcome PageFolder::write(FileOps& ops,
                                      const QString& folderPath,
                                      const QList<HTMLObject>& pages,
                                      const std::function<void(int)>& progress,
                                      const CancelToken* stop)
{
    Outcome outcome;
    const QDir folder(folderPath);
    if (!QFileInfo(folderPath).isDir()) {
        outcome.error = tr("The folder \"%1\" cannot be found.").arg(QDir::toNativeSeparators(folderPath));
        return outcome;
    }
    const QString contentPath = folder.filePath(PageTree::contentFolderName());
    const QFileInfo content(contentPath);
    // Pages are never written through a link to somewhere else.
    if (content.isSymLink() || (content.exists() && !content.isDir())) {
        outcome.error = tr("\"%1\" is not a folder, so the pages cannot be written into it.")
                            .arg(QDir::toNativeSeparators(contentPath));
        return outcome;
    }
    // A nonzero result is a system error code, which qt_error_string turns into text for the
    // message.
    if (const int failure = ops.makeFolder(contentPath); failure != 0) {
        outcome.error = tr("Could not make the folder \"%1\": %2")
                            .arg(QDir::toNativeSeparators(contentPath), qt_error_string(failure));
        return outcome;
    }
    removeWriteLeftovers(ops, folderPath);
    removeWriteLeftovers(ops, contentPath);

    // Every changed page goes to a temporary first, and one flush makes them
    // all durable before any is renamed into place: a sync per page would
    // make a large export take minutes.
    AtomicBatch batch(ops);
    QSet<QString> ours;
    bool wroteIndex = false;
    // The index page is renamed last: a failure among the renames then leaves
    // the old index, which links only to pages that are still there.
    QList<const HTMLObject*> order;
    // Holds pointers into pages, which stays unchanged for the whole call, so no page text is
    // copied.
    order.reserve(pages.size());
    for (const HTMLObject& page : pages) {
        if (page.fileName != PageTree::indexPageName()) {
            order.append(&page);
        }
    }
    for (const HTMLObject& page : pages) {
        if (page.fileName == PageTree::indexPageName()) {
            order.append(&page);
        }
    }
    for (const HTMLObject* staged : order) {
        const HTMLObject& page = *staged;
        if (stop && stop->isCanceled()) {
            outcome.stopped = true;
            // Nothing has been renamed yet at this point, since only commit does that, so the
            // earlier pages are intact.
            return outcome;
        }
        const bool isIndex = page.fileName == PageTree::indexPageName();
        // The index goes directly into the chosen folder and every other page into the content
        // folder.
        const QString path = isIndex ? folder.filePath(page.fileName) : QDir(contentPath).filePath(page.fileName);
        const QByteArray bytes = page.htmlText.toUtf8();
        // An update that changes few notes rewrites few files.
        if (isRealFile(QFileInfo(path)) && readsBackAs(path, bytes)) {
            ++outcome.unchanged;
        } else if (!batch.add(path, bytes, &outcome.error)) {
            return outcome;
        }
        // Unchanged pages are recorded here as well as staged ones. Without that, the cleanup
        // below would take a page that was already up to date for a stale one and delete it.
        wroteIndex = wroteIndex || isIndex;
        if (!isIndex) {
            ours.insert(page.fileName);
        }
        if (progress) {
            // Staged and unchanged pages add up to the pages handled so far: 3 staged and 7
            // unchanged report 10.
            progress(int(batch.pending()) + outcome.unchanged);
        }
    }
    const AtomicBatch::Result committed = batch.commit(&outcome.error, stop);
    // Taken before the result is examined, so a commit that fails partway still reports how many
    // pages were replaced.
    outcome.written = int(batch.renamed());
    if (committed == AtomicBatch::Result::Stopped) {
        outcome.stopped = true;
        return outcome;
    }
    if (committed == AtomicBatch::Result::Failed) {
        return outcome;
    }

    // A file that cannot be removed does not fail the export. Only the first such failure is kept
    // for the message, and the cleanup goes on with the next file.
    auto removeStale = [&ops, &outcome](const QString& path) {
        if (const int failure = ops.remove(path); failure != 0) {
            if (outcome.notRemoved.isEmpty()) {
                outcome.notRemoved
                    = tr("Could not remove \"%1\": %2").arg(QDir::toNativeSeparators(path), qt_error_string(failure));
            }
            return;
        }
        ++outcome.removed;
    };
    const QString indexPath = folder.filePath(PageTree::indexPageName());
    // Applies when the given pages include no index page; an index left from an earlier run would
    // then link to pages that are about to go.
    if (!wroteIndex && isRealFile(QFileInfo(indexPath))) {
        removeStale(indexPath);
    }
    for (const QString& name : ownContentFiles(contentPath)) {
        // If the folder holds note_0.html to note_4.html and this run produced only note_0.html to
        // note_2.html, the last two are removed.
        if (!ours.contains(name)) {
            removeStale(QDir(contentPath).filePath(name));
        }
    }
    outcome.ok = true;
    return outcome;
}
