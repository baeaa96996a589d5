#include "core/storage/EmptyNoteFolders.h"

#include <QDir>
#include <QFileInfo>

void removeEmptiedNoteFolders(const QString& docsPath, const QString& noteFolder)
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
            dir.rmdir(QStringLiteral("Attachments")); // only succeeds when it is empty
        }
        first = false;
        const QString parent = QFileInfo(folder).path();
        if (!QDir(parent).rmdir(QFileInfo(folder).fileName())) {
            return; // not empty: everything above stays too
        }
        folder = parent;
    }
}
