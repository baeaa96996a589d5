/*
 * Composes the folded header's summary line from category, title and status word.
 */
#include "core/notewin/NoteWindowHeaderText.h"

QString NoteWindowHeaderText::statusWord(int selectedStatus)
{
    switch (selectedStatus) {
    case 0:
        return tr("Open");
    case 1:
        return tr("Closed");
    case 2:
        return tr("Other");
    default:
        return QString();
    }
}

QString NoteWindowHeaderText::UpdateHeaderInfo(const QString& category, const QString& title, int selectedStatus)
{
    // One arg call fills all three places at once, so a "%1" typed in a title stays as it is.
    return tr("%1 : %2 (%3)").arg(category, title, statusWord(selectedStatus));
}
