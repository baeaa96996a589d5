#pragma once

#include <QString>

// The saved reference of an attachment that links to a file, a folder or
// another note (kinds "1" and "2") instead of keeping a copy. The note file
// carries it in "AttPath" in quoted-printable form (UTF-8 underneath).
//
// File format of the decoded text, lines separated by LF:
//
//     Quillmar-Reference 1
//     Relative: <path of the item relative to the notes home folder, "/" between parts>
//     Absolute: <absolute path of the item>
//
// The first line is fixed and marks the text as ours. Either path line may be
// missing or empty, but not both. Resolving tries the relative path against
// the present notes home folder first, so a reference survives the notes home
// folder moving (with the items inside it), then the absolute path. A text
// that is not ours (the alias data of the old platform) resolves to nothing
// and is always written back exactly as it was read.
namespace AttachmentReference {

inline constexpr QLatin1String kHeader("Quillmar-Reference 1");
inline constexpr QLatin1String kRelativeKey("Relative: ");
inline constexpr QLatin1String kAbsoluteKey("Absolute: ");

// The name shown for a reference that leads nowhere.
inline constexpr QLatin1String kMissingName("Alias File Missing");

// The quoted-printable reference to the item at itemPath; empty when
// itemPath is not an absolute path.
QString make(const QString& homePath, const QString& itemPath);

// Whether the quoted-printable text is a reference of this format.
bool isOurs(const QString& storedText);

// The absolute path of the existing item the reference leads to, or empty.
QString resolve(const QString& homePath, const QString& storedText);

// The display name of the item the reference leads to, or "Alias File Missing".
QString displayName(const QString& homePath, const QString& storedText);

// The name of the item as the reference recorded it (the last part of its
// absolute path, else of its relative one), whether or not it is there;
// empty for a text that is not ours.
QString recordedName(const QString& storedText);

} // namespace AttachmentReference
