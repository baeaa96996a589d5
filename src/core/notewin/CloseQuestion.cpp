#include "core/notewin/CloseQuestion.h"

CloseQuestion::Question CloseQuestion::decide(const Window& window)
{
    if (!window.hasRecord && window.asProposed) {
        return None;
    }
    if (window.dirty) {
        return SaveChanges;
    }
    if (!window.hasRecord && (!window.noteText.isEmpty() || !window.category.isEmpty() || !window.title.isEmpty())) {
        return ContinueWithoutSaving;
    }
    return None;
}

QString CloseQuestion::saveMessage()
{
    return tr("Changes have been made to the current note.  Click \"Save\" to save the changes.");
}

QString CloseQuestion::saveExplanation()
{
    return tr("If you don't save, your note will be lost.");
}

QString CloseQuestion::continueMessage()
{
    return tr("Do you want to continue without saving?");
}

QString CloseQuestion::continueExplanation()
{
    return tr("Notes can only be saved if they have a category and a title.  Continuing will NOT save this note. ");
}
