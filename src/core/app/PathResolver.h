#pragma once

#include <QString>

// The one way from a stored path to the file system. storedPath is relative to
// the documents folder with ":" between its parts (a leading ":" is expected and
// ":" alone is the documents folder). Empty parts, "." and "..", and parts that
// hold "/" or NUL are refused, and so is a result that lies outside the
// documents folder, also when a symbolic link inside it points elsewhere.
bool resolveStoredPath(const QString& docsPath, const QString& storedPath, QString* nativePath, QString* error);

// Whether storedPath has the form of a place inside the documents folder,
// asking nothing of the file system: a leading ":" and at least one part,
// each refused as resolveStoredPath refuses it. What is stored in the index
// has this form; a native path, "..", or the documents folder itself has not.
bool isStoredPathInside(const QString& storedPath, QString* error = nullptr);

// Whether a category or title can be used as a folder name as it stands. The
// name is never rewritten: an empty name, "." and "..", a leading ".", "/",
// ":" (the stored-path separator) and NUL are refused, with the reason in why.
bool isValidFolderName(const QString& name, QString* why = nullptr);

// Whether path lies in the folder at folderPath (or is that folder), both
// resolved through every symbolic link; the parts of path that do not exist
// yet are taken as they stand. A dangling link lies nowhere.
bool liesWithin(const QString& folderPath, const QString& path);

// Where the item at path lies, named as the file system has it: the folder
// it is in resolved through every symbolic link (the parts that do not exist
// yet taken as they stand), its own name as it is, so that a link is the link
// and not what it leads to. Empty when a dangling link is on the way.
QString placeOfName(const QString& path);

// A path that a file of the notes home records about the home (the operation
// log's), relative to the home with "/" between its parts. Refused: a path
// with a ".." part or a NUL, an absolute path outside the home, a path that a
// symbolic link takes out of it, and the home itself. An absolute path inside the home, as
// earlier versions recorded it, is taken as it stands. Empty gives empty.
bool resolveHomePath(const QString& homePath, const QString& recorded, QString* nativePath);
