#pragma once

#include <QMetaType>
#include <QString>

// What an item of the preview's note-text menu, or a Text menu item, asks of
// the note text. The handler dispatches on these, never on a caption.
enum class PreviewTextCommand
{
    None, // separators, submenu titles, items that only inform, unknown words
    Cut,
    Copy,
    Paste,
    SetLastPasteStyle,
    Plain,
    Bold,
    Underline,
    Italic,
    Color,
    Bigger,
    Smaller,
    Size, // with its points
    SetSelectionStyle,
    InsertBulletPoint, // a bullet and a tab before the selection
    InsertReturnBullet, // a Return in place of the selection, then the bullet
    InsertStamp, // the date and time stamp before the selection
    InsertReturnStamp, // a Return in place of the selection, then the stamp
    AttachFile,
    AttachNewSpreadsheet, // "Attach new Excel File...": a new spreadsheet document, attached
    AttachNewWordDocument, // "Attach new Word File...": a new word-processor document, attached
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
    Font, // an entry of the Font submenu, which applies itself
};

// A command with what it needs beyond its name: the points of a size.
struct PreviewTextChoice
{
    PreviewTextCommand command = PreviewTextCommand::None;
    int points = 0;

    friend bool operator==(const PreviewTextChoice&, const PreviewTextChoice&) = default;
};

Q_DECLARE_METATYPE(PreviewTextCommand)
Q_DECLARE_METATYPE(PreviewTextChoice)

// The command words the note text's commands are also known by (a word that
// arrives as text, such as a Text menu item's), matched ignoring case.
namespace PreviewTextWords {

// The command a word names; None for any other word ("15", a font name, "").
// Every word that begins "Create new Address Book entry for " creates an entry.
PreviewTextChoice parse(const QString& word);

// The sizes the Size submenu offers, which are also the size words.
const QList<int>& sizes();

} // namespace PreviewTextWords
