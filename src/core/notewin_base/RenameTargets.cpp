/*
 * Collects the stored paths of the notes a rename covers, taking positions from the index's ranges
 * status by status, and holds the wording shown around it.
 */
#include "core/notewin_base/RenameTargets.h"

#include "core/index/IndexObject.h"

QStringList
RenameTargets::paths(const IndexObject& index, const QString& category, const QString& title, bool allTitles)
{
    QStringList paths;
    const IndexingArrays& arrays = index.arrays();
    for (int status = 0; status < 3; ++status) {
        const auto [first, last]
            = allTitles ? arrays.categoryRange(status, category) : arrays.keyRange(status, category, title);
        // Both ends are inclusive, so 4 to 6 gives three paths; a negative first skips the loop.
        for (int position = first; first >= 0 && position <= last; ++position) {
            paths.append(index.dList().at(position)->Path);
        }
    }
    paths.removeDuplicates();
    return paths;
}

QString RenameTargets::allTitlesEntry()
{
    return tr("All Titles for this Category");
}

QString RenameTargets::noMatchMessage(const QString& category, const QString& title)
{
    // Both values go in at once, so a "%2" inside the category is not replaced by the title.
    return tr("There are no existing notes with a category of %1 and a title of %2.").arg(category, title);
}

QString RenameTargets::lockedNotesWarning()
{
    return tr("Encrypted notes are locked and keep their old category and title.  Unlock first to rename them too.");
}
