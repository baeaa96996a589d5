#pragma once

#include "platform/contacts/ContactMatch.h"

#include <QList>
#include <QString>
#include <QStringList>

// The user's address book: a folder of vCards (VCardFolderContactsStore);
// tests use the in-memory fake.
class ContactsStore
{
public:
    virtual ~ContactsStore() = default;

    // Contacts whose name or values contain text, letter case ignored.
    virtual QList<ContactMatch> search(const QString& text, QString* error) = 0;

    // Shows the contact in the desktop's address book.
    virtual bool showContact(const QString& id, QString* error) = 0;

    virtual bool addContact(const QString& firstName,
                            const QString& lastName,
                            const QString& phone,
                            const QString& email,
                            const QString& phoneLabel,
                            QString* error)
        = 0;

    // What searches since the last call had to leave out (unreadable or
    // oversized files), each named once per run, in the user's words.
    virtual QStringList takeUnreadable() { return {}; }

    // Where a new entry goes, as the user finds it on the desktop (a folder);
    // empty when there is no such place to name.
    virtual QString newEntryPlace() const { return {}; }
};
