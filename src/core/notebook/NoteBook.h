#pragma once

#include "core/notebook/BookChange.h"
#include "core/notebook/NoteEdit.h"
#include "core/notebook/NoteRead.h"
#include "core/notebook/NoteRemove.h"
#include "core/notebook/NoteSave.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/todos/CalendarFollow.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CalendarExchange;
class DialogSeam;
class IndexObject;
class IndexUpkeep;
class NoteCalendarSends;
class NoteCipher;
class NoteStore;
struct AppSettings;

// The one door through which the windows change or read the notes of one
// notes folder. Each call runs its whole way (ask, write, calendar, index)
// and returns a plain outcome value that the window applies; no call reaches
// back into a window. Each write and removal is announced (changed) as a
// plain value, which the windows that show the notes follow. One per notes
// folder, made beside the folder's store and index upkeep.
class NoteBook : public QObject
{
    Q_OBJECT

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
    ~NoteBook() override;
    NoteBook(const NoteBook&) = delete;
    NoteBook& operator=(const NoteBook&) = delete;

    // Holds the announcements while it lives: a caller that applies its
    // outcome before the windows follow (a save, a tick, a deletion, a job
    // over many notes) holds them, and they go out together, in order, when
    // the last hold ends. A book that went meanwhile announces nothing.
    class Hold
    {
    public:
        explicit Hold(NoteBook* book);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        QPointer<NoteBook> m_book;
    };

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

    // Saving
    // A window's save (modes of SaveInteraction): asks when the mode says,
    // writes the note, sends a note window's linked to-dos to their calendars
    // and writes the links they got, starts deleting the calendar copies of
    // its removed rows, and brings the index's keyword list up to date; the
    // outcome says what the window and the browser show.
    NoteSaveOutcome save(const NoteFields& fields, int mode, const SaveContext& context);
    // The preview's pending edits saved, taken into its current note or
    // dropped, as the mode says (MainWindowNoteSaver); fields are read only
    // when hasEditsToSave(preview).
    FlushOutcome
    flush(PreviewSink::FlushMode mode, const FlushState& preview, const NoteFields& fields, const SaveContext& context);
    static bool hasEditsToSave(const FlushState& preview) { return MainWindowNoteSaver::hasEditsToSave(preview); }
    // Saves are refused until the index has been rebuilt (the window beeps).
    bool savesWaitForRebuild() const { return indexNeedsRebuild() && !isIndexLoading(); }
    // What a window says of a save refused until the rebuild.
    static QString rebuildMessage() { return MainWindowNoteSaver::rebuildMessage(); }
    // The edited field that says the shown note's to-dos hold changes its
    // file has not (a quick to-do whose save did not happen).
    static QString toDosFieldName() { return MainWindowNoteSaver::toDosFieldName(); }
    // A record-based update of a note a window shows (the calendar changed
    // its to-dos); the record read back, none when it failed.
    std::optional<NoteItem> saveRecord(const NoteItem& note);
    // Saves and flushes date their notes by this clock (the system's when unset).
    void setSaveClock(std::function<QDateTime()> clock) { m_saveClock = std::move(clock); }
    QDateTime saveTime() const { return m_saveClock ? m_saveClock() : QDateTime::currentDateTime(); }

    // Reading
    // The note file at path, read as mode says; whatever went wrong has been told.
    NoteRead::Outcome read(const QString& path, const NoteRead::Mode& mode);
    // A file read without a notes folder's book (none is open yet, or the file
    // is only looked at, as a dropped attachment is): as it stands, listed as
    // index says, never rebuilt.
    static NoteRead::Outcome readAsItStands(const QString& docsPath,
                                            DialogSeam& dialogs,
                                            const NoteCipher* cipher,
                                            const IndexObject* index,
                                            const QString& path,
                                            const NoteRead::Mode& mode);
    // A note read as RebuiltUnsaved and shown: written over its file once the
    // index takes saves (writeHeldBacks), unless the file got content meanwhile.
    void holdWriteBack(const NoteItem& rebuilt);
    // Writes the held notes if the index takes saves now; the notes written.
    QList<NoteRead::WrittenBack> writeHeldBacks();
    // A document opened from outside the folder's index, its protected fields
    // open, filed as a new note: the note as filed, or none when the save
    // failed (the user was told). ownPlace: the document's stored path when it
    // lies at its own place in the documents folder; filed elsewhere, it would
    // be the note's double, and goes. The note comes back opened; one filed
    // that does not open comes back as none too.
    std::optional<NoteItem> fileAsNewNote(NoteItem plain, const QString& ownPlace);

    // Editing
    // Reads the note at storedPath, applies the change, writes it, lets its
    // changed to-dos follow in their calendars and writes back what the
    // calendar answered; the index follows each write.
    NoteEdit::Outcome edit(const QString& storedPath, const NoteEdit::Change& change);
    // A linked to-do the user changed from before into mine, before it is
    // written and sent: the fields the user left alone come from its
    // calendar's copy when that holds something newer, as showing the note
    // takes them, so the send carries only what the user changed. mine as it
    // is while the exchange is off, for an encrypted note, or when the
    // calendar has nothing newer or cannot be read (the send then says why).
    // The rule is CalendarFollow::withCalendarChanges, which every send keeps.
    ToDoObject withCalendarChanges(const ToDoObject& before, const ToDoObject& mine, bool encrypted);
    // An opened note saved again as a new note of its own; its to-dos lose
    // their calendar links, which belong to the source.
    NoteEdit::Outcome duplicate(NoteItem opened);
    // The quick to-do: the preview's fields (Window::Main, its current note
    // the shown note) saved with toDo put at position (appended for -1) in
    // one write; a linked to-do then follows in its calendar, and the
    // calendar's answer is written at once. A picked calendar without a link
    // gets its marker here.
    ToDoSaveOutcome saveToDo(NoteFields fields, ToDoObject toDo, int position, const SaveContext& context);

    // Removing
    // The Delete command on these notes (stored paths): refuses while the
    // index loads or the preview's note is open in a window, asks once
    // naming every note as the index lists it, deletes each (its file, its
    // index entries, its linked to-dos' calendar copies) and tells the user
    // of each that could not go.
    NoteRemove::Outcome remove(const QStringList& paths, const NoteRemove::Context& context);

    // A record a window holds with its fields sealed, opened as a window
    // holds it; false with the reason when it cannot be (locked, another
    // password, a damaged field). A note that is not sealed stays as it is.
    static bool openFields(NoteItem& note, const NoteCipher* cipher, SecurityError* error);

Q_SIGNALS:
    // What a call wrote or removed, once it is done (or once the last hold ends).
    void changed(const BookChanges& changes);

private:
    void announce(BookChange change);
    void announceSaved(const SaveOutcome& outcome);
    // The following to-dos of a note just written sent to their calendars
    // (NoteCalendarSends::send); the caller writes the note again when
    // relinked says so, a failed send's notice or not.
    static NoteEdit::CalendarStep sendToCalendar(NoteCalendarSends& sends, QList<ToDoObject>& toDos, bool encrypted);
    // The window's save, its note's sends recorded by recordSends (a
    // to-do saved from its details) when given.
    NoteSaveOutcome
    saveFields(const NoteFields& fields, int mode, const SaveContext& context, NoteSaver::BeforeWrite recordSends);
    // A window's fields written (SaveInteraction), and announced when they were.
    SaveOutcome writeFields(const NoteFields& fields,
                            int mode,
                            const SaveContext& context,
                            SaveInteraction::BeforeWrite beforeWrite = {},
                            NoteSaver::BeforeWrite recordSends = {});

    Parts m_parts;
    int m_holds = 0;
    BookChanges m_held; // announced while held
    std::function<QDateTime()> m_saveClock; // Saving
    // Reading
    std::optional<NoteItem> rebuildFromIndex(const QString& storedPath);
    std::optional<NoteItem> writeBack(const NoteItem& rebuilt);
    bool takesSaves() const;
    QList<NoteItem> m_writeBacks; // rebuilt notes shown while the index could take no save
};
