#pragma once

#include "core/preview/PreviewDisplayRecord.h"
#include "core/security/SecurityError.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class NoteCipher;
class NoteItem;
struct ToDoObject;

// Turns a note record into what the preview pane shows. Pure work on copies:
// the caller's record is never changed, and a note that cannot be shown gives
// no record at all, only the reason. The widget clears the pane for a failure
// and applies a record in one pass.
class PreviewDisplayBuilder
{
    Q_DECLARE_TR_FUNCTIONS(PreviewDisplayBuilder)

public:
    // Whether an encrypted record still holds its protected fields as stored.
    enum class Fields
    {
        AsRead, // straight from the note file: an encrypted note is opened here
        Opened, // already opened (CurrentNoteItem, a record read back after a save)
    };

    struct Context
    {
        QString docsPath; // the documents folder
        QString homePath; // the notes home folder, base of alias references
        const NoteCipher* cipher = nullptr; // none: encrypted notes count as locked
        QDate today; // decides "Today" and "Yesterday"
        bool inSearchMode = false; // the top strip holds a search
        bool autoFitAttachments = false; // DefaultsAutoAttachmentField
        int detailsTableLeft = 0; // DetailsTable's Left, window coordinates
        int categoryLabelTop = 0; // StaticText1's Top, window coordinates
    };

    enum class Failure
    {
        None,
        Locked, // encrypted, and the notes are locked
        NotOpened, // encrypted, and a field did not open (wrong password, damaged)
    };

    struct Result
    {
        std::optional<PreviewDisplayRecord> record;
        Failure failure = Failure::None;
        SecurityFailure securityFailure = SecurityFailure::None;
        QString reason; // a sentence for the pane's placeholder

        bool ok() const { return record.has_value(); }
    };

    static Result build(const NoteItem& note, Fields fields, const Context& context);

    // The pane with no note: every field empty, no radio selected, the label
    // "Attachments" in black, no icons. The state after a failure.
    static PreviewDisplayRecord noNote();

    // The pane emptied for a new note: the radio of the top strip's status
    // (All selects Other), the present moment as the created date, the label
    // "Attachment", and the Attachments section folded.
    static PreviewDisplayRecord newNote(int stripStatus, const QDateTime& now);

    // The radio a stored status selects: 0, 1 and 2 their own, 3 (All) Other,
    // anything else none, so no earlier selection survives.
    static int radioForStatus(int status);

    // The to-do section's label for a note's to-dos: its open ones, shown or not.
    static QString toDoLabel(const QList<ToDoObject>& toDos);

    // The placeholder's sentence for a failure.
    static QString reasonText(Failure failure, SecurityFailure securityFailure);
};
