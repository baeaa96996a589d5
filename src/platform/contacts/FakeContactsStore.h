/*
 * Keeps contacts in a plain list that a test can fill and read directly, with no locking, files or
 * errors. Searching scans that list, adding appends to it, and showing a contact only records its
 * id, known or not.
 */
#pragma once

#include "platform/contacts/ContactsStore.h"

#include <QStringList>

// An in-memory address book; `shown` records the ids shown.
class FakeContactsStore : public ContactsStore
{
public:
    QList<ContactMatch> contacts;
    QStringList shown;

    QList<ContactMatch> search(const QString& text, QString*) override
    {
        QList<ContactMatch> found;
        for (const ContactMatch& contact : contacts) {
            // An empty text is contained in every name, so it finds every contact.
            bool hit = contact.name.contains(text, Qt::CaseInsensitive);
            for (const ContactMatch::Item& item : contact.items) {
                hit = hit || item.value.contains(text, Qt::CaseInsensitive);
            }
            if (hit) {
                found.append(contact);
            }
        }
        return found;
    }

    bool showContact(const QString& id, QString*) override
    {
        shown.append(id);
        return true;
    }

    bool addContact(const QString& firstName,
                    const QString& lastName,
                    const QString& phone,
                    const QString& email,
                    const QString& phoneLabel,
                    QString*) override
    {
        ContactMatch contact;
        // Numbered from the list's size: with two contacts held, the next is "fake-3". Ids stay
        // unique only while contacts are appended and not removed.
        contact.id = QStringLiteral("fake-%1").arg(contacts.size() + 1);
        contact.name = firstName + QLatin1Char(' ') + lastName;
        if (!phone.isEmpty()) {
            contact.items.append({ phoneLabel, phone });
        }
        if (!email.isEmpty()) {
            contact.items.append({ QStringLiteral("Work"), email });
        }
        contacts.append(contact);
        return true;
    }
};
