#pragma once

#include <QCoreApplication>
#include <QString>

class ContactsStore;
class DialogSeam;

// "Create new Address Book entry for <name>" of the note-text menus: the
// name and phone found in selected note text become a new card of the
// address book. A refusal and a text naming no one are reported; a made
// entry is told with where its card went, and with the words that gave no
// phone number.
class NewContactEntry
{
    Q_DECLARE_TR_FUNCTIONS(NewContactEntry)

public:
    // The name the menu item offers; empty when the text names no one.
    static QString nameFor(const QString& selection);
    // False when the text names no one or the store refused (both reported).
    static bool create(const QString& selection, ContactsStore& contacts, DialogSeam& dialogs);
};
