#pragma once

#include <QString>
#include <QStringList>

class FileOps;

// The temporary folder "Temporary Items" in the notes home folder, its transfer
// folder "xfer", and the housekeeping of note folders. None of these ever
// removes the notes home folder or the documents folder, nor anything that is
// not empty. Every change goes through ops.

// The temporary folder (or, with transfer, its "xfer" folder), made when
// missing. The home folder itself is never made; empty when homePath is empty.
// A link at either name (wherever it leads), a pipe or a device is never
// used: it is removed (RemoveNonFolderAt), a real folder made in its place,
// and mended, given, gets a sentence for the user. Empty when something else
// stays in the way.
QString GetTempFolder(FileOps& ops, const QString& homePath, bool transfer, QStringList* mended = nullptr);

// Where the program keeps a folder of its own: a link (never its target), a
// pipe or a device at path is removed, with a sentence for the user in
// mended. True when path is then free or a real folder; false when something
// stays in the way (a file, which may be someone's, or what cannot go).
bool RemoveNonFolderAt(FileOps& ops, const QString& path, QStringList* mended = nullptr);

// With mode 1, deletes every file directly in the temporary folder (or "xfer");
// folders in it stay with their contents. Any other mode does nothing. A
// temporary folder that is a link or no folder at all, or that is the home or
// documents folder, is left alone (GetTempFolder puts it right). With emptyFoldersToo, empty folders directly in it go
// too (never a folder that holds anything, never a link's target).
void ClearTempFolder(FileOps& ops,
                     const QString& homePath,
                     const QString& docsPath,
                     int mode,
                     bool transfer,
                     bool emptyFoldersToo = false);

// Appends every item of the folder tree to list, depth first in name order,
// with the contents of each folder ahead of the folder. Linked folders are
// listed but not entered. A missing folder or a file adds nothing.
void GetFolderItems(const QString& folderPath, QStringList* list);

// Whether the item is a bundle: a folder with an extension that holds
// "Contents/PkgInfo".
bool IsBundle(const QString& path);

// Removes a note folder whose only item is an empty "Attachments" folder: that
// folder, the note folder, and the folder above when nothing else is left in
// it. Returns whether "Attachments" or the folder above went.
bool DeleteEmptyNoteFolder(FileOps& ops, const QString& homePath, const QString& docsPath, const QString& folderPath);
