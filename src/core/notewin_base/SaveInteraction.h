#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/SaveNote_Interaction_Result.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class DialogSeam;
class IndexObject;
class NoteCipher;
class NoteSaver;
class SaveInteractionWindow;
class SaveRefreshView;

// The one command through which a window saves the note it shows: it refuses
// when saving is not allowed, decides between updating the note's file and
// writing a new note (asking when told to), calls the note writer, and then
// shows the result: the window takes the saved note, the main window's
// browser is refilled under its filters and the saved note's row selected
// again. One object serves one window; each call is one save.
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
        SaveAsNewFromMenu = 3, // a duplicate: the result carries both notes
    };

    struct Services
    {
        NoteSaver& writer;
        DialogSeam& dialogs;
        SaveRefreshView& browser; // the main window's
        IndexObject* index = nullptr; // null while none is loaded
        const NoteCipher* cipher = nullptr; // opens an encrypted note read back
        QString docsPath;
    };

    SaveInteraction(SaveInteractionWindow& window, Services services);

    // dropAttachments: the main window writes the note without attachments
    // (a duplicate whose attachments the user declined).
    SaveNote_Interaction_Result SaveNote_Interaction(int mode, bool dropAttachments = false);

    static QString loadingMessage();
    static QString lockedMessage();
    static QString askMessage();

private:
    struct Snapshot;

    bool decide(int mode, Snapshot& snap);
    void refresh(const Snapshot& snap, const NoteItem& written);
    void refillForLeftFilter(const Snapshot& snap);
    void refill(const Snapshot& snap, const NoteItem& written);
    std::optional<NoteItem> readBack(const QString& path);

    SaveInteractionWindow& m_window;
    Services m_services;
};
