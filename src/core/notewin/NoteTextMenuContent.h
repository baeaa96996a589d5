#pragma once

#include <QList>
#include <QString>

// What an item of the note text's contextual menu does. The handler
// dispatches on these, never on the item's caption.
enum class NoteTextCommand
{
    None, // separators, submenu titles and items that only inform
    Cut,
    Copy,
    Paste,
    SetLastPasteStyle,
    InsertStamp,
    InsertBullet,
    CreateToDo,
    AttachCopy,
    AttachAlias,
    AttachNewSpreadsheet, // a new spreadsheet document, attached
    AttachNewWordDocument, // a new word-processor document, attached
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
};

// The items of a note text's contextual menu, worked out from what the
// window shows when the menu opens. Each item carries its command.
class NoteTextMenuContent
{
public:
    struct Entry
    {
        QString text; // "-" for a separator
        NoteTextCommand command = NoteTextCommand::None;
        bool enabled = true;
        bool checked = false;
        QList<Entry> submenu;

        bool isSeparator() const { return text == QLatin1String("-"); }
    };

    struct State
    {
        QString selectedText;
        QString noteText;
        QString clipboardText;
        QString lastPasteText;
        bool isNoteDirty = false;
        bool hasCurrentNote = false;
        int status = -1; // the status button on: 0 Open, 1 Closed, 2 Other, -1 none
        QString defaultAttachOption; // "Alias", "Copy" or "Shortcut"; empty reads as "Alias"
        bool optionKeyDown = false;
        bool tesselVersion = false;
        QString addressBookName; // what the data detector found in the selection
    };

    static QList<Entry> build(const State& state);

    // The attach item's label; each label names the kind it attaches.
    static QString attachLabel(const QString& defaultAttachOption, bool optionKeyDown);

    static QString addressEntryPrefix() { return QStringLiteral("Create new Address Book entry for "); }
    static QString noAddressText() { return QStringLiteral("E-Mail to <no valid address highlighted>"); }

    // The items of later features, shown disabled until they come.
    static bool isLaterFeature(NoteTextCommand command);
};
