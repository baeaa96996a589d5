#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The decisions of the attachment commands, apart from any window: the count
// label, the row an attach makes, which selected rows a removal handles how,
// and what opening a row does. Rows are lists of cells by AttachmentColumns.
class AttachmentRules
{
    Q_DECLARE_TR_FUNCTIONS(AttachmentRules)

public:
    // "Attachments" for none, "1 Attachment", "3 Attachments".
    static QString countLabel(qsizetype count);

    // "[Report.pdf alias]".
    static QString decoratedName(const QString& displayName);

    // The open dialog's button: it always says what the command will make.
    static QString attachCaption(bool alias);

    // What is known of the item to attach; the caller looks at the disk.
    struct Item
    {
        QString path; // absolute
        bool exists = false;
        bool isFolder = false; // a folder (a link to one counts)
        bool isRegularFile = false; // a regular file (a link to one counts)
        bool isNoteDocument = false;
        // For a note document: whether it is encrypted; none when it cannot be read.
        std::optional<bool> noteEncrypted;
    };

    enum class AttachResult
    {
        Row, // `row` is the new row
        Duplicate, // a row already carries the item's name
        NotAttachable, // neither a regular file nor a folder
        UnreadableNote, // a note document that cannot be read
    };

    struct Attach
    {
        AttachResult result = AttachResult::Row;
        QStringList row; // eight cells
        QString message; // for the refusals
    };

    // The row attaching item makes. A folder always becomes an alias (the
    // caller asked first); a note document always a link, of kind "2" when
    // encrypted. homePath: the base of stored references.
    static Attach
    attach(const Item& item, bool alias, bool move, const QList<QStringList>& rows, const QString& homePath);

    // How a removal handles one selected row.
    enum class RowKind
    {
        NewCopy, // the user's own file, not filed yet: only the row goes
        Reference, // an alias or a note link: only the row goes
        StoredCopy, // a copy in the note's folder: the user is asked
    };
    static RowKind rowKind(const QStringList& row);

    struct RemovalPlan
    {
        QList<int> quiet; // rows that leave without a question, ascending
        QList<int> stored; // stored copies, ascending; the question comes when any
        bool asks() const { return !stored.isEmpty(); }
    };
    // selected: the selected row numbers in any order; rows out of range are ignored.
    static RemovalPlan removalPlan(const QList<QStringList>& rows, const QList<int>& selected);

    // What "Remove + Trash" does with one stored copy.
    enum class TrashStep
    {
        Trash, // the file goes to the Trash, then the row
        KeepShared, // another note lists it: the row goes, the file stays
        KeepMissing, // nothing there in this note's folder: the row goes, nothing is touched
    };
    // nativePath: the copy's file, empty when the row names nothing inside the
    // documents folder; attachmentsFolder: the native "Attachments" folder of this note.
    static TrashStep trashStep(const QString& nativePath, const QString& attachmentsFolder, bool othersUse);

    // The remove question's explanation, word for word.
    static QString removeExplanation();
    // What the question adds for a selected copy that another note still
    // lists, which "Remove + Trash" leaves in place.
    static QString sharedCopyExplanation(const QString& fileName);

    // The native file a copy row names: the user's own file for a new copy,
    // the stored copy inside the documents folder otherwise; empty when the
    // row names nothing there (a stored path that leaves the folder included).
    static QString copyFile(const QStringList& row, const QString& docsPath);

    enum class OpenAction
    {
        Nothing, // nothing to open (a row of an unknown kind)
        Notice, // tell the user `message`, with a beep when `beep`
        OpenNote, // a note document: the main window shows it
        OpenPath, // the desktop's application opens it (programs are asked about first)
    };

    struct Open
    {
        OpenAction action = OpenAction::Nothing;
        QString path;
        QString message;
        bool beep = false;
    };

    static Open open(const QStringList& row, const QString& docsPath, const QString& homePath, bool unlocked);
};
