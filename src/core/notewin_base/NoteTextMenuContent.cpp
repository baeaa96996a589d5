/*
 * Builds the contextual menu of a note text as a list of plain entries, worked out from a State
 * snapshot alone. The host decides the first part, for a note window or for the preview, and the
 * web, mail, print and Address Book items are appended to either. Each entry carries the command
 * it stands for, so nothing is carried out here and a caption can change without changing what its
 * item does. Items that don't apply are left out in some places and disabled in others, as noted
 * at each.
 */
#include "core/notewin_base/NoteTextMenuContent.h"

#include "core/contacts/ContactDetector.h"

namespace {

using Entry = NoteTextMenuContent::Entry;
using Command = NoteTextCommand;
using Host = NoteTextMenuContent::Host;

// The choice's points stay 0 here; textFormats fills them in for the sizes, the one command that
// needs them.
Entry item(const QString& text, Command command, bool enabled = true, bool checked = false)
{
    Entry entry;
    entry.text = text;
    entry.choice.command = command;
    entry.enabled = enabled;
    entry.checked = checked;
    return entry;
}

// A separator is recognised by its "-" text; its command is None, so choosing it could ask for
// nothing.
Entry separator()
{
    return item(QStringLiteral("-"), Command::None);
}

// The title carries None because only the entries below it act. It starts out enabled, so a caller
// that wants the whole submenu off must clear that itself.
Entry submenu(const QString& text, QList<Entry> items)
{
    Entry entry = item(text, Command::None);
    entry.isSubmenu = true;
    entry.submenu = std::move(items);
    return entry;
}

// The setting names what the Option key attaches; without the key the item
// offers the other kind. No setting reads as "Alias".
bool attachesCopy(const QString& defaultAttachOption, bool optionKeyDown)
{
    // Only "Copy", in any letter case, counts as copy; every other setting, the empty one
    // included, counts as alias. With "Copy" the plain item attaches an alias and the Option key a
    // copy; with an empty setting the plain item attaches a copy and the Option key an alias.
    const bool optionGivesCopy = defaultAttachOption.compare(QLatin1String("Copy"), Qt::CaseInsensitive) == 0;
    return optionKeyDown ? optionGivesCopy : !optionGivesCopy;
}

// Only the text is folded, so the second argument must already be lower case or it can never
// match.
bool startsWithFolded(QStringView text, QLatin1StringView lower)
{
    // Keeps at(i) within the text when the selection ends partway through a candidate, such as
    // "ww" at its very end.
    if (text.size() < lower.size()) {
        return false;
    }
    for (qsizetype i = 0; i < lower.size(); ++i) {
        if (text.at(i).toLower() != QLatin1Char(lower.at(i))) {
            return false;
        }
    }
    return true;
}

// "http:", "https:" or "www" anywhere, letter case ignored; one pass, as a
// selection may be the whole of a long note.
bool offersWebAddress(QStringView selection)
{
    for (qsizetype i = 0; i < selection.size(); ++i) {
        const QChar c = selection.at(i).toLower();
        // The first letter is checked before the longer comparison, so most positions cost one
        // test. The match may lie inside a word: "awwward" counts as holding "www".
        if (c == QLatin1Char('w') && startsWithFolded(selection.mid(i), QLatin1StringView("www"))) {
            return true;
        }
        // Both forms are needed because the colon is part of the match: "https:" does not begin
        // with "http:", and "http" without a colon is not enough.
        if (c == QLatin1Char('h')
            && (startsWithFolded(selection.mid(i), QLatin1StringView("http:"))
                || startsWithFolded(selection.mid(i), QLatin1StringView("https:")))) {
            return true;
        }
    }
    return false;
}

QList<Entry> insertItems()
{
    return { item(QStringLiteral("Insert Time/Date Stamp"), Command::InsertStamp),
             item(QStringLiteral("Insert Bullet Point"), Command::InsertBullet) };
}

QList<Entry> newDocumentItems()
{
    return { item(QStringLiteral("Attach new Excel File..."), Command::AttachNewSpreadsheet),
             item(QStringLiteral("Attach new Word File..."), Command::AttachNewWordDocument) };
}

// A note window offers only the clipboard items that act; its text is never
// read-only to the menu. Spelling, saving and the status follow the attach items.
QList<Entry> noteWindowItems(const NoteTextMenuContent::State& state)
{
    // The selection decides which items exist at all here, so the menu's length changes with it.
    const bool selection = !state.selectedText.isEmpty();
    QList<Entry> menu;
    if (selection) {
        menu << item(QStringLiteral("Cut"), Command::Cut) << item(QStringLiteral("Copy"), Command::Copy);
    }
    if (!state.clipboardText.isEmpty()) {
        menu << item(QStringLiteral("Paste"), Command::Paste);
        // Nested in the clipboard test: with an empty clipboard the style item is missing even
        // while the last paste is still in the text.
        if (state.lastPasteInPlace) {
            menu << item(QStringLiteral("Set Last Paste to Default Style"), Command::SetLastPasteStyle);
        }
    }
    menu << separator() << insertItems();
    if (selection) {
        menu << item(QStringLiteral("Create To-Do Item"), Command::CreateToDo);
    }
    // Caption and command are both derived from attachesCopy with the same two values, so the item
    // can't say "Copy" and attach an alias.
    menu << separator()
         << item(NoteTextMenuContent::attachLabel(state.defaultAttachOption, state.optionKeyDown),
                 attachesCopy(state.defaultAttachOption, state.optionKeyDown) ? Command::AttachCopy
                                                                              : Command::AttachAlias)
         << newDocumentItems();
    menu << separator() << item(QStringLiteral("Check Spelling..."), Command::CheckSpelling) << separator();
    // Saving needs unsaved edits, saving as new needs a current note, and updating needs both. An
    // unedited current note can therefore be saved as new but not updated.
    menu << item(QStringLiteral("Save Note..."), Command::SaveNote, state.isNoteDirty)
         << item(QStringLiteral("Save as New Note"), Command::SaveAsNew, state.hasCurrentNote)
         << item(QStringLiteral("Update Existing Note"),
                 Command::UpdateExisting,
                 state.isNoteDirty && state.hasCurrentNote);
    // A locked note still shows which status is checked, but neither the submenu nor its items can
    // be chosen. A status other than 0, 1 or 2 leaves all three unchecked.
    const bool statusChangeable = !state.noteLocked;
    Entry statuses
        = submenu(QStringLiteral("Change Status to"),
                  { item(QStringLiteral("Open"), Command::StatusOpen, statusChangeable, state.status == 0),
                    item(QStringLiteral("Closed"), Command::StatusClosed, statusChangeable, state.status == 1),
                    item(QStringLiteral("Other"), Command::StatusOther, statusChangeable, state.status == 2) });
    statuses.enabled = statusChangeable;
    // The closing separator sets the status submenu apart from the shared items that build appends
    // next.
    menu << statuses << separator();
    return menu;
}

// The preview shows every clipboard item, disabled where it would not act,
// and nothing that would change a read-only text.
QList<Entry> previewItems(const NoteTextMenuContent::State& state)
{
    // Unlike in the note window, the selection mostly switches items on and off here, so the
    // clipboard items keep their places.
    const bool selection = !state.selectedText.isEmpty();
    const bool editable = !state.readOnly;
    QList<Entry> menu;
    // Cutting from a text that may not change would only copy.
    menu << item(QStringLiteral("Cut"), Command::Cut, selection && editable)
         << item(QStringLiteral("Copy"), Command::Copy, selection)
         << item(QStringLiteral("Paste"), Command::Paste, !state.clipboardText.isEmpty() && editable);
    // Left out rather than disabled, because formatting needs both a selection to act on and a
    // text that may change.
    if (editable && selection) {
        menu << submenu(QStringLiteral("Text Formats"), NoteTextMenuContent::textFormats(state));
    }
    menu << separator();
    if (editable) {
        menu << insertItems() << separator() << item(QStringLiteral("Attach File..."), Command::AttachFile)
             << newDocumentItems();
    }
    return menu;
}

// The web, mail, print and Address Book items, which end both menus.
QList<Entry> sharedItems(const NoteTextMenuContent::State& state)
{
    const bool selection = !state.selectedText.isEmpty();
    const bool text = state.hasText;
    QList<Entry> menu;
    // The text flag is tested first, so the selection is not scanned when there is no text.
    menu << item(QStringLiteral("Open Selection in Web Browser"),
                 Command::OpenInBrowser,
                 text && offersWebAddress(state.selectedText));
    menu << separator() << item(QStringLiteral("E-Mail Note Text"), Command::EMailNoteText, text)
         << item(QStringLiteral("E-Mail Selected Text"), Command::EMailSelectedText, text && selection);
    // An "@" anywhere in the selection is enough, and the whole selection goes into the submenu's
    // title. Without one, a disabled line takes the submenu's place and says why.
    if (text && state.selectedText.contains(QLatin1Char('@'))) {
        menu << submenu(
            QStringLiteral("E-Mail to ") + state.selectedText,
            { item(QStringLiteral("New Blank E-Mail..."), Command::NewBlankEMail),
              item(QStringLiteral("New E-Mail with Note Text..."), Command::NewEMailWithNoteText),
              item(QStringLiteral("New E-Mail with Selected Text..."), Command::NewEMailWithSelectedText) });
    } else {
        menu << item(NoteTextMenuContent::noAddressText(), Command::None, false);
    }
    menu << separator() << item(QStringLiteral("Print this Note"), Command::Print, text) << separator();
    // Without this flag the lookup item is absent, not disabled; with it, the item still needs a
    // selection.
    if (state.tesselVersion) {
        menu << item(QStringLiteral("Lookup in Vexadir"), Command::LookupVexadir, selection);
    }
    menu << item(QStringLiteral("Look in Address Book..."), Command::LookInAddressBook);
    if (selection) {
        // A name already set in the state wins over the detector, even an empty one, which then
        // leads to the no-contact line. The detector runs in both cases, because value_or's
        // argument is evaluated before the call.
        const QString name = state.addressBookName.value_or(ContactDetector::nameFor(state.selectedText));
        if (!name.isEmpty()) {
            menu << item(NoteTextMenuContent::addressEntryPrefix() + name, Command::CreateAddressEntry);
        } else {
            menu << item(NoteTextMenuContent::noContactText(), Command::None, false);
        }
    }
    return menu;
}

} // namespace

QString NoteTextMenuContent::attachLabel(const QString& defaultAttachOption, bool optionKeyDown)
{
    return attachesCopy(defaultAttachOption, optionKeyDown) ? QStringLiteral("Attach a Copy...")
                                                            : QStringLiteral("Attach a File as an Alias...");
}

// The empty check is needed because every string contains the empty string, so without it a note
// with no last paste would report one. Letter case is ignored, so a paste that was only recased
// still counts as in place.
bool NoteTextMenuContent::lastPasteFound(const QString& noteText, const QString& lastPasteText)
{
    return !lastPasteText.isEmpty() && noteText.contains(lastPasteText, Qt::CaseInsensitive);
}

// A command not listed here, including one newly added to the enum, falls to the default and
// answers false.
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

QList<Entry> NoteTextMenuContent::textFormats(const State& state)
{
    QList<Entry> menu;
    // The separator is added together with the item, so the submenu doesn't open with a stray line
    // when there is no last paste.
    if (state.lastPasteInPlace) {
        menu << item(QStringLiteral("Set Last Paste to Default Style"), Command::SetLastPasteStyle) << separator();
    }
    menu << item(QStringLiteral("Plain"), Command::Plain) << item(QStringLiteral("Bold"), Command::Bold)
         << item(QStringLiteral("Underline"), Command::Underline) << item(QStringLiteral("Italic"), Command::Italic)
         << separator();

    QList<Entry> fonts;
    for (const QString& name : state.fontNames) {
        // All fonts share one command and differ only in their text. The name comparison ignores
        // case, and a selection font that isn't in the list leaves every entry unchecked.
        fonts << item(name, Command::Font, true, name.compare(state.selectionFont, Qt::CaseInsensitive) == 0);
    }
    QList<Entry> sizes;
    for (const int points : NoteTextWords::sizes()) {
        // The selection's size is a floating-point value, so it is compared with a tolerance: 12.0
        // checks "12", while 12.5 checks nothing.
        Entry size
            = item(QString::number(points), Command::Size, true, qFuzzyCompare(double(points), state.selectionSize));
        // The handler gets the size from here, not from the caption; without this line every size
        // would ask for 0 points.
        size.choice.points = points;
        sizes << size;
    }
    menu << submenu(QStringLiteral("Font"), fonts) << submenu(QStringLiteral("Size"), sizes);

    // The same commands as the Text menu's items of the same captions.
    menu << item(QStringLiteral("Color"), Command::Color) << item(QStringLiteral("Bigger"), Command::Bigger)
         << item(QStringLiteral("Smaller"), Command::Smaller)
         << item(QStringLiteral("Set Selection to Default Style"), Command::SetSelectionStyle) << separator()
         << item(QStringLiteral("Insert Bullet"), Command::InsertBullet)
         << item(QStringLiteral("Insert Return-Bullet"), Command::InsertReturnBullet)
         << item(QStringLiteral("Insert Date/Time Stamp"), Command::InsertStamp)
         << item(QStringLiteral("Insert Return-Date/Time Stamp"), Command::InsertReturnStamp);
    return menu;
}

// Any host other than the note window gets the preview's items. The shared items go last in both
// cases.
QList<Entry> NoteTextMenuContent::build(const State& state)
{
    QList<Entry> menu = state.host == Host::NoteWindow ? noteWindowItems(state) : previewItems(state);
    menu << sharedItems(state);
    return menu;
}
