/*
 * Prepares the complete contents of a note window from one note record. build first obtains an
 * opened copy through EncryptedFields and stops there with a failure if that does not succeed;
 * only then does it copy the fields, work out the date line and list the attachments. A result
 * therefore holds either a full display or a failure, never a half-filled display.
 */
#include "core/notewin/NoteWindowDisplay.h"

#include "core/preview/PreviewAttachmentList.h"
#include "core/preview/PreviewCreatedDate.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"

#include <QDate>

namespace {

// The display stays unset, which is what makes ok() return false.
NoteWindowDisplayBuilder::Result failed(NoteWindowDisplayBuilder::Failure failure, SecurityFailure securityFailure)
{
    NoteWindowDisplayBuilder::Result result;
    result.failure = failure;
    result.securityFailure = securityFailure;
    return result;
}

} // namespace

QString NoteWindowDisplayBuilder::lockedMessage()
{
    return tr("You cannot open this file because it is encrypted or it is not a Quillmar file.  "
              "Unlock Quillmar and open the file again.");
}

QString NoteWindowDisplayBuilder::lockedWindowTitle()
{
    return tr("Locked Note");
}

QString NoteWindowDisplayBuilder::cannotDisplayMessage()
{
    return tr("The note you selected cannot be displayed.");
}

QString NoteWindowDisplayBuilder::cannotDisplayExplanation()
{
    return tr("If you select Ignore the note is not displayed and its file is left as it is.");
}

NoteWindowDisplayBuilder::Result
NoteWindowDisplayBuilder::build(const NoteItem& note, Fields fields, const Context& context)
{
    // The key is checked first, and only a copy is opened.
    NoteItem opened;
    SecurityFailure why = SecurityFailure::None;
    // A missing password is reported as Locked, which has its own message; any other reason
    // becomes NotOpened. The exact reason travels along in securityFailure.
    if (!EncryptedFields::openedCopy(note, fields == Fields::AsRead, context.cipher, &opened, &why)) {
        return failed(why == SecurityFailure::NoPassword ? Failure::Locked : Failure::NotOpened, why);
    }

    NoteWindowDisplay display;
    display.theCategory = opened.Category;
    display.theTitle = opened.Title;
    display.theKeyword = opened.Keyword;
    display.noteText = opened.Note;
    display.styleString = opened.StyleString;
    display.theDateCreated = opened.CreationDateNum;
    // All six parts at once: a damaged date is shown as stored, never carried into another day.
    display.displayDateBlack = PreviewCreatedDate::linesFor(opened.CreationDateNum, QDate()).longLine;
    // Just 0 to 2 have a button; 3 or a damaged value such as 7 becomes -1 and selects none.
    display.status = opened.Status >= 0 && opened.Status <= 2 ? opened.Status : -1;
    display.theFlagged = opened.Flag;
    display.theEncryption = opened.Encryption;

    // Each attachment gets its own name and item; an unknown kind counts as missing.
    const PreviewAttachmentList::Result attachments
        = PreviewAttachmentList::build(opened, context.docsPath, context.homePath);
    display.attachmentRows = attachments.rows;
    display.attachmentLabel = attachments.label;
    display.attachmentLabelColor = attachments.anyMissing ? QColor(255, 0, 0) : QColor(0, 0, 0);

    display.saveImmediate = opened.SaveImmediate;
    // This move has to come last: the fields and the attachment list above are read from opened,
    // which must not be read once it has been moved from.
    display.note = std::move(opened);
    Result result;
    result.display = std::move(display);
    return result;
}
