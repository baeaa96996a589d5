#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteFields.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DialogSeam;
class IndexObject;
class NoteCipher;
class NoteStore;

// Saves one note: builds its record from a window or from a given record,
// seals an encrypted note's fields, files it, stores its attachments beside
// it (AttachmentStorer), writes the note file through
// the note store, reads it back and enters it in the index. Only the record
// read back reaches the caller and the index.
//
// An update first copies the stored version's file aside and takes its entry
// out of the in-memory index. Whatever fails after that, the previous file's
// bytes and the in-memory entry are put back, attachments moved or copied for
// this save are taken back, and no second copy of the note is left. The index
// file changes only once the note file stands: its edit (old entry out, new
// one in) goes to the store's background writer and the save returns; the
// save's logged operation finishes when the written index holds it.
class NoteSaver
{
public:
    struct Request
    {
        // The fields of the window that saves; none for a record-based save by a command.
        std::optional<NoteFields> window;
        bool updateExisting = false;
        QString createdText; // window-based: sortable creation date, empty for now
        std::optional<NoteItem> sourceNote; // given: a record-based save
        qint32 previousSaveCtr = 0;
        bool saveAsNewFromMenu = false;
        bool quiet = false; // no failure message
    };

    // cipher may be null (no encrypted note can then be saved); index may be
    // null while none is loaded.
    NoteSaver(NoteStore& store, DialogSeam& dialogs, const NoteCipher* cipher, IndexObject* index);
    virtual ~NoteSaver();

    // While the index is rebuilt, a save writes its note but leaves the index.
    void setIndexRebuilding(bool rebuilding) { m_indexRebuilding = rebuilding; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Asked at each save once the note is placed and before anything is
    // written, with the record as it goes to the disk (its Path the stored
    // path it is written at): what must be on record before the note names
    // it goes there. False, with why, stops the save with nothing written.
    using BeforeWrite = std::function<bool(const NoteItem& placed, QString* error)>;
    void setBeforeWrite(BeforeWrite beforeWrite) { m_beforeWrite = std::move(beforeWrite); }

    std::optional<NoteItem> SaveNote(const Request& request);

    // What stopped the last save; empty after a save that completed.
    const QString& errorString() const { return m_error; }
    // The attachments the last save could not store, one line each naming
    // the attachment; empty when all were stored. Such a save completes, but
    // a window keeps its note dirty.
    const QStringList& attachmentProblems() const { return m_attachmentProblems; }
    // After a window-based save: the attachment rows as stored (names, paths
    // and states of the copies brought in), and whether every attachment was
    // stored; a window keeps its edits marked while one was not.
    const QList<QStringList>& storedAttachmentRows() const { return m_storedAttachmentRows; }
    bool allAttachmentsStored() const { return m_allAttachmentsStored; }

    static QString failureMessage();
    // The headline where the notes folder takes no changes at all.
    static QString readOnlyMessage();
    // A failed save after which some file could not be put back yet.
    static QString partlyPutBackMessage();
    static QString lockedMessage();

private:
    struct Run;

    bool prepare(const Request& request, Run& run);
    bool takeOutStoredVersion(Run& run);
    void storeAttachments(Run& run);
    bool buildDocument(Run& run);
    void takeBackAttachments(Run& run, QStringList* problems);
    bool writeAndVerify(Run& run);
    bool enterInIndex(Run& run);
    void finish(Run& run);
    void failurePath(Run& run, bool showMessage);
    void report(const Run& run, const QString& message, const QString& explanation);
    // Says once what the store found and put right on the way (a temporary
    // folder that was a link), unless the save is quiet: it then waits for
    // the next save that is not.
    void tellMended(const Run& run);
    bool writeNoteFile(const QString& previousPath, const QString& targetPath, const QByteArray& bytes, QString* error);

    NoteStore& m_store;
    DialogSeam& m_dialogs;
    const NoteCipher* m_cipher;
    IndexObject* m_index;
    bool m_indexRebuilding = false;
    std::function<QDateTime()> m_clock;
    BeforeWrite m_beforeWrite;
    QString m_error;
    QStringList m_attachmentProblems;
    QList<QStringList> m_storedAttachmentRows;
    bool m_allAttachmentsStored = false;
};
