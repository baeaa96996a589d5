#pragma once

#include <QString>

// File names and paths.
//
// Two path forms meet here. A native path begins with "/" and uses "/" between
// its parts. A stored path (the form note and index files keep) uses ":" between
// its parts; a path relative to the documents folder is ":" followed by the parts
// below it, as in ":Work:Budget:Budget.Quillmo". Helpers that split a path pick
// the separator from the path itself. Names compare without regard to case.

// The stored-path separator.
inline constexpr QChar kStoredPathSeparator = QLatin1Char(':');
// The name of the documents folder inside the notes home folder.
inline constexpr QLatin1String kDocumentsFolderName("Quillmar Documents");

// The absolute native path of a file or folder, cleaned of "." and duplicate "/".
QString GetAbPath(const QString& path);
// Whether the path is absolute and already in the form QDir::cleanPath gives
// (no empty, "." or ".." part, no separator at the end): its own GetAbPath.
bool isCleanAbsolutePath(QStringView path);

// The stored relative path of an item under the documents folder (":" alone for
// the folder itself). A path elsewhere is cut after its first part named
// "Quillmar Documents"; a path without such a part comes back as GetAbPath gives it.
QString GetRelPath(const QString& docsPath, const QString& path);

// The stored path from the first part named baseName on (without that part when
// dropBase is true). A path without a part of that name comes back unchanged.
QString GetRelativeFrom(const QString& baseName, const QString& path, bool dropBase);

// The path less its last part, ending with the separator; a path without a
// separator comes back unchanged.
QString GetParentFolderPath(const QString& path);

// The last part of a path; empty when the path ends with its separator.
QString GetFileNameFromPath(const QString& path);

// The name less its last "." and what follows; empty for a name without ".".
QString GetFileNameWithoutExt(const QString& fileName);

// The text after the last "." of the item's name, with the dot when withDot is
// true; empty when the name holds no ".".
QString GetExt(const QString& path, bool withDot);

// A name free in the folder: baseName + ext, or baseName + " N" + ext for the
// first N from 1 up that is free. ext carries its dot (or is empty). ownName,
// the name of the file about to take the result, counts as free: a file never
// stands in its own way.
QString CheckFileName(const QString& folderPath,
                      const QString& baseName,
                      const QString& ext,
                      const QString& ownName = QString());

// Whether the item is a note document: a file whose extension is "quillmo" or
// "brevix" in any case.
bool isQuillmoDoc(const QString& path);
// The same by the name alone, for an item already known not to be a folder.
bool hasQuillmoDocName(const QString& fileName);

// Brings an item's stored name in line with its displayed name. On Linux the two
// never differ, so the item comes back as it was and nothing is renamed.
QString CleanFileName(const QString& path);

// The cleaned native item for an absolute path text, or an empty text when the
// text names no possible item (empty or not absolute).
QString GetCleanFolderItem(const QString& absolutePath);
