#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class NoteCipher;

// Which stored copies other notes still list. The copies of all notes of one
// category and title share one attachments folder (":Category:Title:Attachments"),
// and those notes are the note files beside it, so that folder's notes are
// read straight from disk: the answer holds during an index rebuild too.
// When in doubt (a note that cannot be opened because it is encrypted and the
// notes are locked) a copy counts as used, so it is copied and never moved
// away from a note that needs it.
class AttachmentUsers
{
public:
    // cipher may be null. excludedNotes: stored paths of notes that do not
    // count (the note being saved, at its previous and its new place).
    AttachmentUsers(const QString& docsPath, const NoteCipher* cipher, const QStringList& excludedNotes);

    // Whether another note lists the copy at this stored path.
    bool othersUse(const QString& storedCopyPath);

private:
    struct FolderUse
    {
        QStringList paths;
        bool unsure = false;
    };

    FolderUse readFolder(const QString& storedNoteFolder) const;

    QString m_docsPath;
    const NoteCipher* m_cipher;
    QStringList m_excluded;
    QHash<QString, FolderUse> m_folders;
};
