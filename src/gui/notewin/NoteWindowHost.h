#pragma once

#include "core/model/NoteItem.h"
#include "core/notebook/NoteSave.h"
#include "core/notewin/NewNoteProposal.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class NoteBook;
class NoteWindow;

// What a note window asks of the rest of the program: the notes folder's note
// book (whose announcements the main window's browser follows), the main
// window's browser, preview, lock and commands, and the other note windows. NoteWindowOpener answers for the main
// window. A window holds its host by a guarded pointer: one that has none (or whose host went while the program quits)
// saves, reads and asks nothing.
class NoteWindowHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The notes folder's note book, through which the window saves; null
    // while no folder is open. Asked at each call, never kept: a folder
    // switch makes a new book.
    virtual NoteBook* noteBook() = 0;
    // The main window's browser as a save takes it, read when the save begins.
    virtual SaveContext saveContext() = 0;
    // The note at a stored path read again from its file (after an unlock).
    virtual std::optional<NoteItem> readNote(const QString& storedPath) = 0;
    // Deletes exactly this note, as the Delete command does.
    virtual void deleteNote(const QString& storedPath) = 0;
    // The preview's status buttons take a status while the preview shows this note.
    virtual void previewStatus(const QString& storedPath, int status) = 0;
    // The window was activated by the user (not while it sets itself up).
    virtual void activated(NoteWindow* window) = 0;
    // What the main window shows, for a new note's proposals (the caller's own fields left empty).
    virtual NewNoteProposal::Input newNoteContext() = 0;
    // A new, hidden note window, opened as every note window opens. It
    // cascades from `from` (a note window's own New), or without one it
    // goes over the main window.
    virtual NoteWindow* createWindow(const NoteWindow* from) = 0;
    // The number of the next untitled window (CurrentNoteWindowCtr, raised by each call).
    virtual int takeUntitledNumber() = 0;
    // The user's default "toolbar,header" state for note windows.
    virtual QString defaultToolbarHeaderState() = 0;
    // The window's size for the next note window ("w|h").
    virtual void sizeChanged(const QString& size) = 0;
    // How an unlock asked for by a note window ended.
    enum class UnlockEnd
    {
        Unlocked,
        Cancelled, // a password prompt, or the key store's own, was cancelled or refused
        Failed, // locked still; the lock has said why
    };
    // Unlocks the notes through the main window's lock; done gets how it
    // ended, once, later. False when no unlock could start.
    virtual bool requestUnlock(std::function<void(UnlockEnd end)> done) = 0;
    // Why the notes cannot be unlocked now; empty when they can.
    virtual QString unlockRefusal() = 0;
    // Opens a note in a window of its own, as the browser does.
    virtual void editNote(const NoteItem& note) = 0;
    // The "toolbar,header" state the user set as the note windows' style.
    virtual void toolbarHeaderStateChosen(const QString& state) = 0;
    // The window showed (true) or hid its to-do pane: later windows open alike.
    virtual void toDoShowingChanged(bool shown) = 0;
    // Opens another preferences window, as the main window's command does.
    virtual void openPreferences() = 0;
    // The print command on this note (plain text) with the window's page setup (empty: the main window's).
    virtual void printNote(const NoteItem& note, const QString& pageSetup) = 0;
};
