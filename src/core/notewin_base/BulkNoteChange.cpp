/*
 * Each function gives a translated clause without a capital or full stop, because
 * BulkJob::skippedDetails() places it after a colon and adds the full stop itself.
 */
#include "core/notewin_base/BulkNoteChange.h"

QString BulkNoteChange::missingReason()
{
    return tr("its file is missing");
}

QString BulkNoteChange::emptyReason()
{
    return tr("its file is empty");
}

QString BulkNoteChange::unreadableReason()
{
    return tr("its file cannot be read");
}

QString BulkNoteChange::lockedReason()
{
    return tr("it is encrypted and the notes are locked");
}

QString BulkNoteChange::undecryptableReason()
{
    return tr("it could not be decrypted");
}

QString BulkNoteChange::openInWindowReason()
{
    return tr("it is open in a note window");
}

QString BulkNoteChange::saveFailedReason(const QString& error)
{
    // Without error words the colon goes too.
    return error.isEmpty() ? tr("it could not be saved") : tr("it could not be saved: %1").arg(error);
}
