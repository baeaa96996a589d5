#pragma once

#include "core/model/NoteItem.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

class NoteCipher;
class NoteSaver;

// One note of a bulk job (rename, status, flag): read without dialogs,
// opened when encrypted, changed, and saved record-based through the note
// saver, which keeps the creation date, counts the save counter up and files
// the note where its new names call for. Whatever stops a note is returned as
// its reason; nothing is shown, so a job of many notes asks nothing per note.
class BulkNoteChange
{
    Q_DECLARE_TR_FUNCTIONS(BulkNoteChange)

public:
    using Change = std::function<void(NoteItem&)>;

    struct Services
    {
        NoteSaver& saver; // quiet saves; its failure text becomes the reason
        const NoteCipher* cipher = nullptr; // opens encrypted notes; null: none can be
        QString docsPath;
        // Whether a note window holds the note (stored path): such a note is
        // left alone, so the window's edits and the file cannot part.
        std::function<bool(const QString& storedPath)> isOpenInNoteWindow;
    };

    struct Outcome
    {
        bool changed = false;
        QString why; // empty when changed
        QString displayName; // the note's name when it could be read
        std::optional<NoteItem> saved; // the record read back after the save
    };

    static Outcome apply(const Services& services, const QString& storedPath, const Change& change);

    // The reasons a note is passed over.
    static QString missingReason();
    static QString emptyReason();
    static QString unreadableReason();
    static QString lockedReason();
    static QString undecryptableReason();
    static QString openInWindowReason();
};
