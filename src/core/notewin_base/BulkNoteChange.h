#pragma once

#include "core/model/NoteItem.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

// One note of a bulk job (rename, status, flag, keyword, a to-do's due date
// or priority): the change its rule makes to the record, and what the job
// takes back of the note's rewrite (NoteRewrite, quiet). Whatever stops a
// note is returned as its reason; nothing is shown, so a job of many notes
// asks nothing per note.
class BulkNoteChange
{
    Q_DECLARE_TR_FUNCTIONS(BulkNoteChange)

public:
    using Change = std::function<void(NoteItem&)>;

    struct Outcome
    {
        bool changed = false;
        QString why; // empty when changed
        QString displayName; // the note's name when it could be read
        std::optional<NoteItem> saved; // the record read back after the save
    };

    // The reasons a note is passed over.
    static QString missingReason();
    static QString emptyReason();
    static QString unreadableReason();
    static QString lockedReason();
    static QString undecryptableReason();
    static QString openInWindowReason();
    // The writer failed; error is its words, or empty.
    static QString saveFailedReason(const QString& error);
};
