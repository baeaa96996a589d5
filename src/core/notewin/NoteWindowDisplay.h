#pragma once

#include "core/model/NoteItem.h"
#include "core/security/SecurityError.h"

#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class NoteCipher;

// Everything a note window shows of one note, decided before any control is
// touched, so that a window is filled completely or not at all. Built on a
// copy: the caller's record, its to-dos included, is never changed.
struct NoteWindowDisplay
{
    QString theCategory;
    QString theTitle;
    QString theKeyword;
    QString noteText; // CR line ends
    QString styleString;
    QString theDateCreated; // the sortable date exactly as stored
    QString displayDateBlack; // "Created <long date> at <long time>", or the stored text
    int status = -1; // the status button to select; -1 none (also for 3, All)
    bool theFlagged = false;
    bool theEncryption = false;
    QList<QStringList> attachmentRows; // AttListBox, cells by AttachmentColumns
    QString attachmentLabel; // AttLabelBlack
    QColor attachmentLabelColor; // red while one is missing
    NoteItem note; // the opened record: the window's own copy
    bool saveImmediate = false;
};

class NoteWindowDisplayBuilder
{
    Q_DECLARE_TR_FUNCTIONS(NoteWindowDisplayBuilder)

public:
    enum class Fields
    {
        AsRead, // straight from the note file: an encrypted note is opened here
        Opened, // already opened (a record read back after a save)
    };

    enum class Failure
    {
        None,
        Locked, // encrypted, and the notes are locked
        NotOpened, // encrypted, and a field did not open
    };

    struct Context
    {
        QString docsPath;
        QString homePath; // base of alias references
        const NoteCipher* cipher = nullptr; // none: encrypted notes count as locked
    };

    struct Result
    {
        std::optional<NoteWindowDisplay> display;
        Failure failure = Failure::None;
        SecurityFailure securityFailure = SecurityFailure::None;

        bool ok() const { return display.has_value(); }
    };

    static Result build(const NoteItem& note, Fields fields, const Context& context);

    // Said when an encrypted note is opened while the notes are locked.
    static QString lockedMessage();
    // The title of a window whose encrypted note the lock has emptied: it
    // names nothing of the note, as its empty fields show nothing.
    static QString lockedWindowTitle();
    // Asked when a note cannot be shown; "Delete" or "Ignore".
    static QString cannotDisplayMessage();
    static QString cannotDisplayExplanation();
};
