/*
 * Gathers what the preview shows of a note into one PreviewDisplayRecord. build first obtains an
 * opened copy of the note and stops with a failure and its wording if that cannot be had; the
 * other steps read only that copy, which finally moves into the record. noNote and newNote fill
 * the same record without a stored note.
 */
#include "core/preview/PreviewDisplayBuilder.h"

#include "core/attachments/AttachmentRules.h"
#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/preview/PreviewAttachmentList.h"
#include "core/preview/PreviewCreatedDate.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/todos/ToDoObject.h"

#include <algorithm>

namespace {

constexpr int s_radioOther = 2;
constexpr int s_statusAll = 3;

// The reason text is made here, so a failed result carries wording that agrees with its two codes.
PreviewDisplayBuilder::Result failed(PreviewDisplayBuilder::Failure failure, SecurityFailure securityFailure)
{
    PreviewDisplayBuilder::Result result;
    result.failure = failure;
    result.securityFailure = securityFailure;
    result.reason = PreviewDisplayBuilder::reasonText(failure, securityFailure);
    return result;
}

} // namespace

// Statuses 0, 1 and 2 are their own radio index, 3 shares index 2, and another value gives -1.
int PreviewDisplayBuilder::radioForStatus(int status)
{
    if (status >= 0 && status <= s_radioOther) {
        return status;
    }
    return status == s_statusAll ? s_radioOther : -1;
}

QString PreviewDisplayBuilder::reasonText(Failure failure, SecurityFailure securityFailure)
{
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::Locked:
        return tr("This note is encrypted and the notes are locked. Unlock them to show it.");
    case Failure::NotOpened:
        return tr("This encrypted note cannot be shown. %1").arg(securityFailureText(securityFailure));
    }
    return QString();
}

QString PreviewDisplayBuilder::toDoLabel(const QList<ToDoObject>& toDos)
{
    if (toDos.isEmpty()) {
        return tr("No To-Dos");
    }
    // A false status counts as open: three to-dos with one done give "2 Open To-Dos", and with all
    // done the label carries no number.
    const auto open = std::count_if(toDos.cbegin(), toDos.cend(), [](const ToDoObject& toDo) { return !toDo.status; });
    if (open == 0) {
        return tr("To-Dos");
    }
    return open == 1 ? tr("1 Open To-Do") : tr("%1 Open To-Dos").arg(open);
}

PreviewDisplayRecord PreviewDisplayBuilder::noNote()
{
    PreviewDisplayRecord record;
    record.attachmentLabel = AttachmentRules::countLabel(0);
    record.attachmentLabelColor = QColor(Qt::black);
    return record;
}

PreviewDisplayRecord PreviewDisplayBuilder::newNote(int stripStatus, const QDateTime& now)
{
    PreviewDisplayRecord record;
    record.status = radioForStatus(stripStatus);
    // Read back from its own text, as a stored date would be.
    record.theDateCreated = NoteRecordBuilder::sortableDate(now);
    // Both date fields come from the one text, so the line shown agrees with the date stored.
    record.displayDate = PreviewCreatedDate::linesFor(record.theDateCreated, now.date()).longLine;
    record.attachmentLabel = PreviewAttachmentList::newNoteLabel();
    record.attachmentsOpen = false;
    return record;
}

PreviewDisplayBuilder::Result PreviewDisplayBuilder::build(const NoteItem& note, Fields fields, const Context& context)
{
    NoteItem opened;
    SecurityFailure why = SecurityFailure::None;
    // The caller's note is const and stays as it was; the opened fields exist only in the copy.
    if (!EncryptedFields::openedCopy(note, fields == Fields::AsRead, context.cipher, &opened, &why)) {
        // A missing password is the one reason reported as Locked, which asks the user to unlock;
        // the others become NotOpened with their own text.
        return failed(why == SecurityFailure::NoPassword ? Failure::Locked : Failure::NotOpened, why);
    }

    PreviewDisplayRecord record;
    record.theCategoryDisplay = opened.Category;
    record.theTitleDisplay = opened.Title;
    const PreviewCreatedDate::Lines date = PreviewCreatedDate::linesFor(opened.CreationDateNum, context.today);
    record.theCreatedDisplay = date.created;
    record.theDateCreated = opened.CreationDateNum;
    record.displayDate = date.longLine;
    record.storedPath = opened.Path;
    record.theKeyword = opened.Keyword;
    record.status = radioForStatus(opened.Status);
    record.icons
        = PreviewHeaderIcons::place(opened.Flag, opened.Encryption, context.detailsTableLeft, context.categoryLabelTop);

    record.noteText = opened.Note;
    record.styleString = opened.StyleString;
    record.toDoLabel = toDoLabel(opened.ToDos);

    const PreviewAttachmentList::Result attachments
        = PreviewAttachmentList::build(opened, context.docsPath, context.homePath);
    record.attachmentRows = attachments.rows;
    record.attachmentLabel = attachments.label;
    // In search mode the label keeps the record's initial colour, even when an attachment is
    // missing.
    if (!context.inSearchMode) {
        record.attachmentLabelColor = attachments.anyMissing ? QColor(255, 0, 0) : QColor(0, 0, 0);
    }
    // Without auto-fit the record's initial attachmentsOpen stands, whatever the number of rows.
    if (context.autoFitAttachments) {
        record.attachmentsOpen = !attachments.rows.isEmpty();
    }

    record.saveImmediate = opened.SaveImmediate;
    // This move has to stay after the last read of opened, as the copy's contents are not to be
    // relied on afterwards.
    record.note = std::move(opened);

    Result result;
    result.record = std::move(record);
    return result;
}
