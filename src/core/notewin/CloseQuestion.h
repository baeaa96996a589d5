#pragma once

#include <QCoreApplication>
#include <QString>

// Which question a note window asks before it closes.
class CloseQuestion
{
    Q_DECLARE_TR_FUNCTIONS(CloseQuestion)

public:
    enum Question
    {
        None, // closes at once
        SaveChanges, // "Changes have been made to the current note. ..."
        ContinueWithoutSaving, // a note that cannot be filed would be dropped
    };

    struct Window
    {
        bool dirty = false;
        bool hasRecord = false; // the window shows a stored note
        QString category;
        QString title;
        QString noteText;
        // A new note whose fields still hold what the window proposed (the
        // main window's category and title): nothing of the user's is lost.
        bool asProposed = false;
    };

    // A changed note asks to be saved. A new note that was never marked
    // changed but holds anything the user typed (text, a category or a
    // title) asks before it is dropped; a stored, unchanged note and a new
    // note the user has not changed from its proposal just close.
    static Question decide(const Window& window);

    // How the save-changes question names a note: as its window's title
    // names it once saved, "Category/Title/Name" with the name its text's
    // first line gives (two notes may share a category and a title); a part
    // still empty is left out, and a note without category and title has none.
    static QString noteName(const QString& category, const QString& title, const QString& noteText);
    // The save-changes question's texts and answers (0 Save, 1 Don't Save, -1 Cancel).
    // The message names the note (noteName), so that a question put about
    // one of several windows in turn says which one it is.
    static QString saveMessage(const QString& noteName);
    static QString saveExplanation();
    static QString continueMessage();
    static QString continueExplanation();
};
