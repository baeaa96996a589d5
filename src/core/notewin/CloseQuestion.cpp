/*
 * Chooses the closing question from a snapshot of the window and supplies the wording. The order
 * of the tests in decide() sets which reason wins.
 */
#include "core/notewin/CloseQuestion.h"

#include "core/notewin_base/NameFilter.h"
#include "core/notewin_base/NoteRecordBuilder.h"

CloseQuestion::Question CloseQuestion::decide(const Window& window)
{
    // Tested before the dirty flag, so an untouched proposal closes silently even if the window is
    // marked changed.
    if (!window.hasRecord && window.asProposed) {
        return None;
    }
    if (window.dirty) {
        return SaveChanges;
    }
    // One filled field is enough, so a lone title still asks.
    if (!window.hasRecord && (!window.noteText.isEmpty() || !window.category.isEmpty() || !window.title.isEmpty())) {
        return ContinueWithoutSaving;
    }
    return None;
}

QString CloseQuestion::noteName(const QString& category, const QString& title, const QString& noteText)
{
    if (category.isEmpty() && title.isEmpty()) {
        // The empty name makes saveMessage choose its wording without a name, which avoids a pair
        // of empty quotes.
        return QString();
    }
    return NameFilter::windowNoteName(category, title, NoteRecordBuilder::displayNameOf(noteText));
}

QString CloseQuestion::saveMessage(const QString& noteName)
{
    if (noteName.isEmpty()) {
        return tr("Changes have been made to the current note.  Click \"Save\" to save the changes.");
    }
    return tr("Changes have been made to the current note \"%1\".  Click \"Save\" to save the changes.").arg(noteName);
}

QString CloseQuestion::saveExplanation()
{
    return tr("If you don't save, your changes will be lost.");
}

QString CloseQuestion::continueMessage()
{
    return tr("Do you want to continue without saving?");
}

QString CloseQuestion::continueExplanation()
{
    return tr("Notes can only be saved if they have a category and a title.  Continuing will NOT save this note. ");
}
