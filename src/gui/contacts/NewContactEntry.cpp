/*
 * Turns selected text into an address book card and tells the user how it went. create() has the
 * detector read the selection, hands what it found to the store, and ends in one notice whichever
 * way it goes. It returns true only when the store took the card. Both methods are static and keep
 * nothing between calls; the store and the dialogs belong to the caller.
 */
#include "gui/contacts/NewContactEntry.h"

#include "core/app/DialogSeam.h"
#include "core/contacts/ContactDetector.h"
#include "platform/contacts/ContactsStore.h"

QString NewContactEntry::nameFor(const QString& selection)
{
    return ContactDetector::nameFor(selection);
}

bool NewContactEntry::create(const QString& selection, ContactsStore& contacts, DialogSeam& dialogs)
{
    const ContactDetector::Contact found = ContactDetector::detect(selection);
    // Without a name the store is never touched.
    if (!found.nameFound) {
        NoticeRequest notice;
        notice.message = tr("No name was found in the selected text, so no Address Book entry was made.");
        notice.explanation = tr("Select a first and a last name, each beginning with a capital letter, and "
                                "a phone number after them if you like: \"John Smith 555 123 4567 (cell)\".");
        notice.icon = DialogIcon::Note;
        dialogs.showNotice(notice);
        return false;
    }
    // The store's own reason for a refusal; it becomes the explanation of the caution at the end.
    QString error;
    if (contacts.addContact(found.firstName, found.lastName, found.phone, found.email, found.phoneLabel, &error)) {
        // Said every time, with where the card went: nothing else shows that it was made.
        const QString name = found.firstName + QLatin1Char(' ') + found.lastName;
        const QString rest = selection.mid(name.size()).trimmed();
        // Asked only after the card was added. An empty place leaves the notice with a general
        // sentence instead of a folder name.
        const QString place = contacts.newEntryPlace();
        const QString where = place.isEmpty()
            ? tr("The Address Book window finds it from now on.")
            : tr("It is a new card in the contacts folder \"%1\", where the Address Book window finds it.").arg(place);
        NoticeRequest notice;
        notice.icon = DialogIcon::Note;
        // Words past the name that gave no phone number would otherwise be lost without a word.
        if (!found.phoneFound && !rest.isEmpty()) {
            notice.message = tr("The Address Book entry for %1 was made with the name only.").arg(name);
            // Passing both values to one arg() call fills them in a single pass, so a "%2" inside
            // the user's own text stays as typed. Chained calls would replace it.
            notice.explanation = tr("No phone number was found in \"%1\". %2").arg(rest, where);
        } else if (found.phoneFound) {
            notice.message
                = tr("The Address Book entry for %1 was made, with the phone number %2.").arg(name, found.phone);
            notice.explanation = where;
        } else {
            notice.message = tr("The Address Book entry for %1 was made.").arg(name);
            notice.explanation = where;
        }
        dialogs.showNotice(notice);
        return true;
    }
    NoticeRequest notice;
    notice.message = tr("The Address Book entry for %1 %2 could not be made.").arg(found.firstName, found.lastName);
    notice.explanation = error;
    notice.icon = DialogIcon::Caution;
    dialogs.showNotice(notice);
    return false;
}
