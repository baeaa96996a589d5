#pragma once

#include <QMetaType>
#include <QString>

// What an item of a note text's contextual menu, or a Text menu item, asks of
// the note text, in the preview and in a note window alike. The handlers
// dispatch on these, never on a caption.
enum class NoteTextCommand
{
    None, // separators, submenu titles, items that only inform, unknown words
    Cut,
    Copy,
    Paste,
    SetLastPasteStyle,
    InsertStamp, // the date and time stamp before the selection
    InsertBullet, // a bullet and a tab before the selection
    CreateToDo,
    AttachCopy,
    AttachAlias,
    AttachNewSpreadsheet, // "Attach new Excel File...": a new spreadsheet document, attached
    AttachNewWordDocument, // "Attach new Word File...": a new word-processor document, attached
    CheckSpelling,
    SaveNote,
    SaveAsNew,
    UpdateExisting,
    StatusOpen,
    StatusClosed,
    StatusOther,
    OpenInBrowser,
    EMailNoteText,
    EMailSelectedText,
    NewBlankEMail,
    NewEMailWithNoteText,
    NewEMailWithSelectedText,
    Print,
    LookupVexadir,
    LookInAddressBook,
    CreateAddressEntry,
    // The preview's own: the Text Formats submenu and the attach item.
    Plain,
    Bold,
    Underline,
    Italic,
    Color,
    Bigger,
    Smaller,
    Size, // with its points
    SetSelectionStyle,
    InsertReturnBullet, // a Return in place of the selection, then the bullet
    InsertReturnStamp, // a Return in place of the selection, then the stamp
    AttachFile,
    Font, // an entry of the Font submenu, which applies itself
};

// A command with what it needs beyond its name: the points of a size.
struct NoteTextChoice
{
    NoteTextCommand command = NoteTextCommand::None;
    int points = 0;

    friend bool operator==(const NoteTextChoice&, const NoteTextChoice&) = default;
};

Q_DECLARE_METATYPE(NoteTextCommand)
Q_DECLARE_METATYPE(NoteTextChoice)

// The command words the note text's commands are also known by (a word that
// arrives as text, such as a Text menu item's), matched ignoring case.
namespace NoteTextWords {

// The command a word names; None for any other word ("15", a font name, "").
// Every word that begins "Create new Address Book entry for " creates an entry.
NoteTextChoice parse(const QString& word);

// The sizes the Size submenu offers, which are also the size words.
const QList<int>& sizes();

} // namespace NoteTextWords
