#pragma once

#include "core/app/DialogSeam.h"
#include "core/model/NoteItem.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

// Reads one note file for the GUI thread: checks the file, parses it with
// NoteFileParser and reports a failure once through the dialog seam. No
// result means no note; the message, if any, has been shown.
class NoteFileReader
{
    Q_DECLARE_TR_FUNCTIONS(NoteFileReader)

public:
    // What the reader needs of the index and the main window. Unset hooks
    // stand for work that is not available: the answers that need them say so.
    struct Hooks
    {
        // Whether the index lists the note (stored path, ":" form).
        std::function<bool(const QString& storedPath)> isListedInIndex;
        // A record rebuilt from the note's index entry, or none.
        std::function<std::optional<NoteItem>(const QString& storedPath)> RebuildNoteItemFromIndex;
        // The delete command for the note at this stored path.
        std::function<void(const QString& storedPath)> deleteNote;
        // True while failures must stay silent: the program is quitting during
        // an index load, or a progress window is showing.
        std::function<bool()> isSilent;
    };

    NoteFileReader(const QString& docsPath, DialogSeam& dialogs, Hooks hooks = {});

    // path: a native absolute path, or a stored path relative to the documents
    // folder beginning with ":" (backslash-separated earlier paths included).
    // quiet suppresses the missing-file and empty-file dialogs only.
    std::optional<NoteItem> MakeNoteItemFromXML(const QString& path, bool quiet = false);

    // The native path a path argument names, or empty when it names none.
    QString adjustedPath(const QString& path, QString* error = nullptr) const;

    // Why a file that is there gave no note.
    enum class Problem
    {
        Unreadable, // the system would not let it be read (permissions and the like); the file may be whole
        Empty,
        CutOff, // it ends before its note does
        Damaged, // anything else that is no note
        TooLarge, // larger than any note: not read at all
        Link, // a link in the documents folder: not followed
        NotAFile, // a folder, a named pipe or a device: not read
    };
    // The message for such a file: the path after a blank, then the cause
    // (reason: the system's words for an unreadable file, the XML reader's
    // for a damaged one, the file's size in bytes for one too large) with
    // advice that fits it. Only a file that holds no
    // note is ever offered for deletion.
    static NoticeRequest problemNotice(const QString& nativePath, Problem problem, const QString& reason = {});
    // Where the file lies: a file handed over from outside the documents
    // folder is the user's own, and one that holds no note is only refused.
    enum class Place
    {
        Home,
        Elsewhere,
    };
    static NoticeRequest
    problemNotice(const QString& nativePath, Problem problem, Place place, const QString& reason = {});

private:
    std::optional<NoteItem> emptyFile(const QString& nativePath, bool quiet);
    void report(const QString& nativePath, Problem problem, const QString& reason = {});
    bool silent() const;
    QString storedPathOf(const QString& nativePath) const;

    QString m_docsPath;
    DialogSeam& m_dialogs;
    Hooks m_hooks;
};
