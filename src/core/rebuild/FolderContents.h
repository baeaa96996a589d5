#pragma once

#include <QString>
#include <QStringList>

// Appends every file below folderPath to list, depth first in name order: a
// folder's files in its own order, each subfolder's files in the subfolder's
// place. Folders themselves are not listed. A symbolic link below the folder is
// listed as a file and never entered. Hidden and empty files are listed too; the caller
// filters. A missing folder or an empty path leaves the list as it was.
void GetFolderContents(const QString& folderPath, QStringList* list);
