#pragma once

#include "platform/contacts/ContactMatch.h"

#include <QList>
#include <QString>

// The user's address book. The real store (a folder of vCards) comes with the
// contacts lookup; until then only the fake exists.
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
};
