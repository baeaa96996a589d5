#pragma once

#include <QString>

class NoteItem;

// Where a note file lives and under which name. A plain note goes to
// ":<category>:<title>:", an encrypted one to ":Encrypted Notes:", each with an
// "Attachments" folder; the name comes from the display name (or is
// "Encrypted Note"), made unique in its folder, and ends in ".Quillmo".
// Category, title and display name reach the file system only through
// FilterForWindows and the folder-name check. Nothing is written here: the
// writer makes the folders and moves or renames the file.
class NoteFiling
{
public:
    struct Input
    {
        QString docsPath;
        // The note's stored path before this save; empty for a new note.
        QString previousPath;
        bool fromMainWindow = true;
        bool recordBased = false;
    };

    struct Placement
    {
        QString categoryFolder; // empty for an encrypted note
        QString titleFolder;
        QString noteFolder; // stored path, no separator at its end
        QString attachmentsFolder;
        // The name the record's "FileName" keeps: the name of the file
        // written, ending in ".Quillmo" (an earlier ".brevix" file included).
        QString fileName;
        // The stored path the file is written to, ending in fileName.
        QString targetPath;
        // The folder the note leaves, when it moves; else empty.
        QString oldFolder;
        // Stored copies of attachments must follow the note into its
        // attachments folder.
        bool refileAttachments = false;
    };

    static constexpr QLatin1String kEncryptedFolder { "Encrypted Notes" };
    static constexpr QLatin1String kEncryptedBaseName { "Encrypted Note" };
    static constexpr QLatin1String kExtension { ".Quillmo" };
    static constexpr QLatin1String kEarlierExtension { ".brevix" };

    // note holds plain text. False, with a message, when no place inside the
    // documents folder can be named.
    static bool place(const NoteItem& note, const Input& input, Placement* out, QString* error);

    // A category or title as a folder name: filtered, or the fallback.
    static QString folderName(const QString& name, const QString& fallback);
    // The base of a plain note's file name.
    static QString baseName(const QString& displayName);
};
