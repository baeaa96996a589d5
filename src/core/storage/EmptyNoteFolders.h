#pragma once

#include <QString>

class FileOps;

// Removes a note folder that holds nothing but an empty "Attachments" folder,
// then each folder above it that is left empty, up to but never including the
// documents folder; nothing outside it is touched.
void removeEmptiedNoteFolders(FileOps& ops, const QString& docsPath, const QString& noteFolder);
