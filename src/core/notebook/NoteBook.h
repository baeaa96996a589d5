#pragma once

#include "core/notebook/NoteEdit.h"

#include <QString>

#include <functional>

class CalendarExchange;
class DialogSeam;
class IndexObject;
class IndexUpkeep;
class NoteCipher;
class NoteStore;
struct AppSettings;

// The one door through which the windows change or read the notes of one
// notes folder. Each call runs its whole way (ask, write, calendar, index)
// and returns a plain outcome value that the window applies; no call reaches
// back into a window. One per notes folder, made beside the folder's store
// and index upkeep.
class NoteBook
{
public:
    struct Parts
    {
        NoteStore& store;
        IndexUpkeep& upkeep; // holds the index in use, which a rebuild replaces
        const AppSettings& settings; // the documents folder, the exchange's switches
        const NoteCipher* cipher = nullptr; // null: no encrypted note can be opened or saved
        // Asked at each call, so a seam or calendar installed later is used.
        std::function<DialogSeam&()> dialogs;
        std::function<CalendarExchange*()> calendar;
        // The index is still being loaded: nothing may be saved into it yet.
        std::function<bool()> indexLoading;
        // The index no longer agrees with the folder and must be rebuilt
        // before notes are saved into it.
        std::function<bool()> indexNeedsRebuild;
    };

    explicit NoteBook(Parts parts);
    NoteBook(const NoteBook&) = delete;
    NoteBook& operator=(const NoteBook&) = delete;

    NoteStore& store() const { return m_parts.store; }
    // Null while no index is loaded.
    IndexObject* index() const;
    bool isIndexRebuilding() const;
    bool isIndexLoading() const { return m_parts.indexLoading && m_parts.indexLoading(); }
    bool indexNeedsRebuild() const { return m_parts.indexNeedsRebuild && m_parts.indexNeedsRebuild(); }
    const QString& docsPath() const;
    const NoteCipher* cipher() const { return m_parts.cipher; }
    DialogSeam& dialogs() const { return m_parts.dialogs(); }
    CalendarExchange* calendar() const { return m_parts.calendar ? m_parts.calendar() : nullptr; }

    // Editing
    // Reads the note at storedPath, applies the change, writes it, lets its
    // changed to-dos follow in their calendars and writes back what the
    // calendar answered; the index follows each write.
    NoteEdit::Outcome edit(const QString& storedPath, const NoteEdit::Change& change);
    // The to-do at position of a note the window has just saved follows in
    // its calendar; the window writes the note again when relinked says so.
    NoteEdit::CalendarStep sendToCalendar(QList<ToDoObject>& toDos, bool encrypted, int position);
    // An opened note saved again as a new note of its own; its to-dos lose
    // their calendar links, which belong to the source.
    NoteEdit::Outcome duplicate(NoteItem opened);

private:
    Parts m_parts;
};
