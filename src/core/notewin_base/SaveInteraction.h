#pragma once

#include "core/notewin_base/NoteFields.h"
#include "core/notewin_base/SaveOutcome.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class DialogSeam;
class NoteSaver;

// The one command through which a window saves the note it shows: it refuses
// when saving is not allowed, decides between updating the note's file and
// writing a new note (asking when told to), and calls the note writer with the
// window's fields. It never touches the window: the outcome says what the
// window and the browser show afterwards, and the window applies it.
class SaveInteraction
{
    Q_DECLARE_TR_FUNCTIONS(SaveInteraction)

public:
    // What the caller wants.
    enum Mode
    {
        Ask = 0, // "Save as New" or "Update Existing" for a note with a file
        SaveAsNew = 1,
        UpdateExisting = 2, // a note never saved is written as new
        SaveAsNewFromMenu = 3, // a duplicate: the outcome carries both notes
    };

    SaveInteraction(NoteSaver& writer, DialogSeam& dialogs);

    // Asked once the save is allowed and decided, before anything is written,
    // with whether it updates the note's own file; false cancels the save.
    using BeforeWrite = std::function<bool(bool updateExisting)>;
    void setBeforeWrite(BeforeWrite beforeWrite) { m_beforeWrite = std::move(beforeWrite); }

    // dropAttachments: the main window writes the note without attachments
    // (a duplicate whose attachments the user declined).
    SaveOutcome SaveNote_Interaction(int mode,
                                     const NoteFields& fields,
                                     const SaveBrowserState& browser,
                                     bool dropAttachments = false);

    static QString loadingMessage();
    static QString lockedMessage();
    static QString askMessage();

private:
    struct Decision;

    bool decide(int mode, const std::optional<NoteItem>& windowNote, const QString& notePath, Decision& decision);

    NoteSaver& m_writer;
    DialogSeam& m_dialogs;
    BeforeWrite m_beforeWrite;
};
