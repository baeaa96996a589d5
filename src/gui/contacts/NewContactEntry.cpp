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
    if (!found.nameFound) {
        return false;
    }
    QString error;
    if (contacts.addContact(found.firstName, found.lastName, found.phone, found.email, found.phoneLabel, &error)) {
        return true;
    }
    NoticeRequest notice;
    notice.message = tr("The Address Book entry for %1 %2 could not be made.").arg(found.firstName, found.lastName);
    notice.explanation = error;
    notice.icon = DialogIcon::Caution;
    dialogs.showNotice(notice);
    return false;
}
