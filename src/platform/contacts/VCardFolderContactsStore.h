#pragma once

#include "platform/contacts/ContactsStore.h"
#include "platform/contacts/FolderChangeWatch.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <functional>

class DesktopServices;
class FileOps;
class VCard;

// The address book as a folder of vCard files (*.vcf, versions 3.0 and 4.0):
// the cards in the folder itself and in its subfolders one level down, as
// contacts sync tools lay them out (one subfolder per address book). Files
// are read again when their size or modification time changes; a file that
// is not readable, or over 1 MB, is left out and named once per run. Cards
// are never changed; a new entry is a new file. Safe to call from several
// threads: calls take turns.
class VCardFolderContactsStore : public ContactsStore
{
    Q_DECLARE_TR_FUNCTIONS(VCardFolderContactsStore)

public:
    // desktop is asked at each showContact, so it follows the one App holds.
    VCardFolderContactsStore(FileOps& ops, QString root, std::function<DesktopServices&()> desktop);

    // "Quillmar/contacts" in the user's data folder ($XDG_DATA_HOME, ~/.local/share).
    static QString defaultRoot();

    // Matches the name (FN), its parts (N), the organisation (ORG), e-mail
    // addresses, phone numbers and postal addresses. Labels are "E-Mail",
    // "Phone" or "Address" and the first type the card gives ("E-Mail work").
    QList<ContactMatch> search(const QString& text, QString* error) override;
    // Opens the contact's file with the desktop's application for vCards.
    bool showContact(const QString& id, QString* error) override;
    // Writes "<uuid>.vcf" into the folder.
    bool addContact(const QString& firstName,
                    const QString& lastName,
                    const QString& phone,
                    const QString& email,
                    const QString& phoneLabel,
                    QString* error) override;
    QStringList takeUnreadable() override;
    QString newEntryPlace() const override;

private:
    struct Contact
    {
        ContactMatch match;
        QStringList searched; // the texts a search looks in
    };
    struct File
    {
        qint64 stamp = -1; // modification time in ns when read; -1: read again
        qint64 size = -1;
        QList<Contact> contacts;
    };

    void refresh();
    void readFile(const QString& relativePath, File& file);
    static Contact contactOf(const VCard& card, const QString& id);
    void leaveOut(const QString& relativePath, const QString& reason);

    FileOps& m_ops;
    const QString m_root;
    std::function<DesktopServices&()> m_desktop;
    QMutex m_mutex;
    QHash<QString, File> m_files; // by path below the root
    QStringList m_order; // the paths in reading order
    QSet<QString> m_named; // files left out and named already
    FolderChangeWatch m_watch;
    bool m_listed = false; // the folder was looked at once
    QStringList m_unreadable; // not yet taken
};
