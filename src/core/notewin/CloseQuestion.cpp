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

QString CloseQuestion::noteName(const QString& category, const QString& title)
{
    if (category.isEmpty() || title.isEmpty()) {
        return category + title;
    }
    return category + QLatin1Char('/') + title;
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
