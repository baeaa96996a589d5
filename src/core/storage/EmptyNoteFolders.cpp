#include "core/storage/EmptyNoteFolders.h"

#include "core/files/FileOps.h"

#include <QDir>
#include <QFileInfo>

void removeEmptiedNoteFolders(FileOps& ops, const QString& docsPath, const QString& noteFolder)
{
    const QString docs = QFileInfo(docsPath).canonicalFilePath();
    if (docs.isEmpty()) {
        return;
    }
    const QString inside = docs + QLatin1Char('/');
    QString folder = QFileInfo(noteFolder).canonicalFilePath();
    bool first = true;
    // Canonical paths, so neither a link nor ".." can lead the climb out.
    while (folder.startsWith(inside)) {
        QDir dir(folder);
        const QFileInfoList items
            = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (first && items.size() == 1 && items.first().fileName() == QLatin1String("Attachments")
            && items.first().isDir() && !items.first().isSymLink()) {
            ops.removeFolder(dir.filePath(QStringLiteral("Attachments"))); // only succeeds when it is empty
        }
        first = false;
        const QString parent = QFileInfo(folder).path();
        if (ops.removeFolder(folder) != 0) {
            return; // not empty: everything above stays too
        }
        folder = parent;
    }
}
