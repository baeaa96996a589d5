/*
 * Walks a folder tree by recursion, with one list handed down through all levels to collect the
 * paths.
 */
#include "core/rebuild/FolderContents.h"

#include <QDir>
#include <QFileInfo>

void GetFolderContents(const QString& folderPath, QStringList* list)
{
    if (!list || folderPath.isEmpty()) {
        return;
    }
    if (!QFileInfo(folderPath).isDir()) {
        return;
    }
    const QFileInfoList entries
        = QDir(folderPath)
              .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // isDir() follows symbolic links, so without the second test a link to a folder above
        // would lead the recursion round in circles.
        if (entry.isDir() && !entry.isSymLink()) {
            GetFolderContents(entry.filePath(), list);
        } else {
            list->append(entry.filePath());
        }
    }
}
