/*
 * Turns a snapshot of the note window into the ordered entries of its contextual menu. build
 * appends group after group and reads nothing but the State it is given; some items are left out
 * when they do not apply, others stay in place disabled. attachesCopy settles the kind of
 * attachment for both the caption and the command, so the two cannot disagree.
 */
#include "core/notewin/NoteTextMenuContent.h"

#include <QStringList>

namespace {

using Entry = NoteTextMenuContent::Entry;
using Command = NoteTextCommand;

Entry item(const QString& text, Command command, bool enabled = true, bool checked = false)
{
    Entry entry;
    entry.text = text;
    entry.command = command;
    entry.enabled = enabled;
    entry.checked = checked;
    return entry;
}

// The setting names what the Option key attaches; without the key the item
// offers the other kind. No setting reads as "Alias".
bool attachesCopy(const QString& defaultAttachOption, bool optionKeyDown)
{
    const bool optionGivesCopy = defaultAttachOption.compare(QLatin1String("Copy"), Qt::CaseInsensitive) == 0;
    // With "Copy" stored, the plain menu attaches an alias and the Option key a copy. With
    // "Alias", "Shortcut" or nothing stored it is the reverse: a copy without the key, an alias
    // with it.
    return optionKeyDown ? optionGivesCopy : !optionGivesCopy;
}

// The caption "-" is what Entry::isSeparator tests, so it must stay exactly this text.
Entry separator()
{
    return item(QStringLiteral("-"), Command::None);
}

// True when at least one part occurs anywhere in the text, not just at its start, with case
// ignored: "see HTTP:" matches "http:".
bool containsAny(const QString& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts) {
        if (text.contains(QLatin1String(part), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace

QString NoteTextMenuContent::attachLabel(const QString& defaultAttachOption, bool optionKeyDown)
{
    return attachesCopy(defaultAttachOption, optionKeyDown) ? QStringLiteral("Attach a Copy...")
                                                            : QStringLiteral("Attach a File as an Alias...");
}

// build does not consult this list, so the enabled flag it sets speaks only for the window's
// state. A command added to the enum counts as available until it is listed here.
bool NoteTextMenuContent::isLaterFeature(NoteTextCommand command)
{
    switch (command) {
    case Command::SetLastPasteStyle:
    case Command::InsertStamp:
    case Command::InsertBullet:
    case Command::CreateToDo:
    case Command::AttachCopy:
    case Command::AttachAlias:
    case Command::AttachNewSpreadsheet:
    case Command::AttachNewWordDocument:
    case Command::CheckSpelling:
    case Command::Print:
    case Command::LookupVexadir:
    case Command::LookInAddressBook:
    case Command::CreateAddressEntry:
        return true;
    default:
        return false;
    }
}

QList<NoteTextMenuContent::Entry> NoteTextMenuContent::build(const State& state)
{
    const bool selection = !state.selectedText.isEmpty();
    const bool text = !state.noteText.isEmpty();
    QList<Entry> menu;
    if (selection) {
        menu << item(QStringLiteral("Cut"), Command::Cut) << item(QStringLiteral("Copy"), Command::Copy);
    }
    if (!state.clipboardText.isEmpty()) {
        menu << item(QStringLiteral("Paste"), Command::Paste);
        // Offered only while the last pasted text can still be found in the note. The empty test
        // is needed because every string contains the empty string, which would show the item
        // before anything was pasted.
        if (!state.lastPasteText.isEmpty() && state.noteText.contains(state.lastPasteText, Qt::CaseInsensitive)) {
            menu << item(QStringLiteral("Set Last Paste to Default Style"), Command::SetLastPasteStyle);
        }
    }
    menu << separator() << item(QStringLiteral("Insert Time/Date Stamp"), Command::InsertStamp)
         << item(QStringLiteral("Insert Bullet Point"), Command::InsertBullet);
    if (selection) {
        menu << item(QStringLiteral("Create To-Do Item"), Command::CreateToDo);
    }
    // Worked out from the same two values as the label below; choosing the command in another way
    // could make the caption promise a copy while an alias is attached.
    const bool copy = attachesCopy(state.defaultAttachOption, state.optionKeyDown);
    menu << separator()
         << item(attachLabel(state.defaultAttachOption, state.optionKeyDown),
                 copy ? Command::AttachCopy : Command::AttachAlias)
         << item(QStringLiteral("Attach new Excel File..."), Command::AttachNewSpreadsheet)
         << item(QStringLiteral("Attach new Word File..."), Command::AttachNewWordDocument);
    menu << separator() << item(QStringLiteral("Check Spelling..."), Command::CheckSpelling) << separator();
    // Saving needs unsaved changes, saving as new needs a current note, and updating needs both.
    menu << item(QStringLiteral("Save Note..."), Command::SaveNote, state.isNoteDirty)
         << item(QStringLiteral("Save as New Note"), Command::SaveAsNew, state.hasCurrentNote)
         << item(QStringLiteral("Update Existing Note"),
                 Command::UpdateExisting,
                 state.isNoteDirty && state.hasCurrentNote);
    // The title entry has no command of its own; the submenu does the work. At most one status is
    // checked, and a status of -1 leaves all three unchecked.
    Entry status = item(QStringLiteral("Change Status to"), Command::None);
    status.submenu << item(QStringLiteral("Open"), Command::StatusOpen, true, state.status == 0)
                   << item(QStringLiteral("Closed"), Command::StatusClosed, true, state.status == 1)
                   << item(QStringLiteral("Other"), Command::StatusOther, true, state.status == 2);
    menu << status << separator();
    // The item is always listed, but enabled only when the note has text and the selection holds
    // one of these parts.
    menu << item(QStringLiteral("Open Selection in Web Browser"),
                 Command::OpenInBrowser,
                 text && containsAny(state.selectedText, { "http:", "www", "https:" }));
    menu << separator() << item(QStringLiteral("E-Mail Note Text"), Command::EMailNoteText, text)
         << item(QStringLiteral("E-Mail Selected Text"), Command::EMailSelectedText, text && selection);
    // A single "@" anywhere in the selection is the whole test. The selection then goes
    // unshortened into the caption; otherwise a disabled line takes the submenu's place, so the
    // menu keeps an entry here either way.
    if (text && state.selectedText.contains(QLatin1Char('@'))) {
        Entry to = item(QStringLiteral("E-Mail to ") + state.selectedText, Command::None);
        to.submenu << item(QStringLiteral("New Blank E-Mail..."), Command::NewBlankEMail)
                   << item(QStringLiteral("New E-Mail with Note Text..."), Command::NewEMailWithNoteText)
                   << item(QStringLiteral("New E-Mail with Selected Text..."), Command::NewEMailWithSelectedText);
        menu << to;
    } else {
        menu << item(noAddressText(), Command::None, false);
    }
    menu << separator() << item(QStringLiteral("Print this Note"), Command::Print, text) << separator();
    if (state.tesselVersion) {
        menu << item(QStringLiteral("Lookup in Vexadir"), Command::LookupVexadir, selection);
    }
    menu << item(QStringLiteral("Look in Address Book..."), Command::LookInAddressBook);
    if (selection) {
        // With a selection one of the two lines always appears: the command when a name was found,
        // else a disabled line saying that none was.
        if (!state.addressBookName.isEmpty()) {
            menu << item(addressEntryPrefix() + state.addressBookName, Command::CreateAddressEntry);
        } else {
            menu << item(QStringLiteral("No Address Book data detected for new entry"), Command::None, false);
        }
    }
    return menu;
}
