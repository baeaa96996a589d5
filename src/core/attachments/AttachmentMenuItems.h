#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The items of a note window's two attachment menus (the list's contextual
// menu and the toolbar's Attach pop-up), each item's caption, and the flag
// toggle, apart from any widget. Each item is its command, so a caption that
// is translated or reworded still runs the same command; Command::None
// marks a separator. Items that do not apply are left out, never shown
// disabled.
namespace AttachmentMenuItems {

enum class Command
{
    None,
    AttachFile, // "Attach a File..."
    AttachCopy, // "Attach a File as a Copy..."
    AttachAlias, // "Attach a File as an Alias..."
    ShowFolder, // "Show Attachments Folder"
    ToggleFlag, // "Toggle Attachment Flag"
    SaveAttachment, // "Save Attachment to...", the list's menu only
    NewSpreadsheet, // "Attach new Excel File...", the Attach pop-up only
    NewWordDocument, // "Attach new Word File...", the Attach pop-up only
};

// The caption shown for a command.
QString text(Command command);

// The list's menu. The attach items and the folder wait for the index;
// the selection's items do not.
QList<Command> listMenu(bool indexLoading, bool hasFilePath, bool hasSelection);

// The Attach pop-up: the attach items and the new documents always, the
// folder and the toggle for a note that has a file.
QList<Command> attachPopUp(bool hasFilePath, bool hasRows);

struct AttachFlags
{
    bool alias = false;
    bool move = false;
};

// Each attach command attaches the kind its words name, whatever the
// setting for the Option key says; only "Attach a File..." moves the
// user's file in, unless plain attaches store copies.
AttachFlags attachFlags(Command command, bool defaultAttachACopy);

// The flag toggle over the list's flag cells and the note record's flag
// entries. Each selected row is inverted by itself. The record's list is
// padded up to its paths and never written past them, so a row added since
// the note was shown changes its cell only.
struct FlagToggle
{
    QStringList cells; // the rows' flag cells afterwards
    QStringList recordFlags; // the record's entries afterwards
    bool changed = false; // a selected row existed
};
FlagToggle toggleFlags(const QStringList& cells,
                       const QList<int>& selected,
                       const QStringList& recordFlags,
                       qsizetype recordPaths);

} // namespace AttachmentMenuItems
