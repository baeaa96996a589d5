#pragma once

#include "core/attachments/AttachmentUsers.h"
#include "core/files/FileResult.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class NoteCipher;
class NoteItem;
class NoteStore;

// The attachment step of a save: brings copies into the note's
// "Attachments" folder and fills the note's attachment lists (paths, kinds,
// flags) with what was stored, one entry per attachment in order.
//
// A copy that another note still lists is copied, never moved; the user's own
// file is moved only when the user asked for it. A copy's name never keeps
// a ":" (the stored-path separator). Every transfer is recorded so that a
// save that fails later can take it back. A failed attachment is recorded
// too, never passed over in silence.
class AttachmentStorer
{
    Q_DECLARE_TR_FUNCTIONS(AttachmentStorer)

public:
    struct Input
    {
        QString attachmentsFolder; // stored path, no separator at its end
        // Window: the note moves, so its stored copies follow it.
        // Record: the re-file mark, stored copies elsewhere come in.
        bool refile = false;
        // Stored paths of the note being saved (previous and new place).
        QStringList excludedNotes;
    };

    struct Transfer
    {
        QString storedPath; // where the item is now
        QString originalPath; // native path it came from
        bool moved = false;
    };

    struct Failure
    {
        QString name; // the attachment, as the user knows it
        QString reason; // what failed
        QString explanation;
    };

    AttachmentStorer(NoteStore& store, const NoteCipher* cipher);

    // A window-based save: the rows of the window's attachment list (cells by
    // AttachmentColumns) are stored and updated in place; the note's three
    // lists are rebuilt from the rows that were stored. A new copy that could
    // not be stored keeps its row as it was and gets no entry; a stored copy
    // that could not follow the note keeps its row and its old path.
    void storeRows(QList<QStringList>& rows, const Input& input, NoteItem& note);

    // A record-based save: the note's own lists, in order. Empty kinds become
    // "0"; flags stay as given. With the re-file mark, stored copies that lie
    // elsewhere are brought in; one that cannot be keeps its path.
    void storeEntries(NoteItem& note, const Input& input);

    const QList<Transfer>& transfers() const { return m_transfers; }
    const QList<Failure>& failures() const { return m_failures; }

    // The stored relative path of a copy from the path a row shows: the
    // documents folder's path followed by a stored or a native path.
    static QString storedPathOf(const QString& docsPath, const QString& shownPath);

private:
    // The name the copy has in the attachments folder, or what failed.
    FileResult bringIn(const QString& nativeFile, const Input& input, bool move);
    bool liesIn(const QString& nativeFile, const QString& nativeFolder) const;

    NoteStore& m_store;
    const NoteCipher* m_cipher;
    QList<Transfer> m_transfers;
    QList<Failure> m_failures;
};
