#pragma once

#include "core/notewin_base/NoteTextCommand.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The items of a note text's contextual menu, in the preview and in a note
// window, worked out afresh at each right-click from what the text shows
// then. Both menus end alike (the web, mail, print and Address Book items);
// they differ in what comes before. Each item carries its command; the window
// disables an item of a command it cannot run.
class NoteTextMenuContent
{
public:
    enum class Host
    {
        NoteWindow, // the clipboard items only where they act; spelling, save and status items
        Preview, // every clipboard item, the Text Formats submenu; nothing that changes a read-only text
    };

    struct Entry
    {
        QString text; // "-" for a separator
        NoteTextChoice choice;
        bool enabled = true;
        bool checked = false;
        bool isSubmenu = false; // also when it has no items (no fonts)
        QList<Entry> submenu;

        bool isSeparator() const { return text == QLatin1String("-"); }
    };

    struct State
    {
        Host host = Host::Preview;
        bool readOnly = false; // the text may not change (the preview's)
        QString selectedText;
        bool hasText = false; // the note text is not empty
        QString clipboardText;
        // The last paste is still in place in the note text, where its
        // default-style command acts.
        bool lastPasteInPlace = false;
        bool tesselVersion = false;
        // The name a new Address Book entry is for; unset, the one the
        // contact detector finds in the selection.
        std::optional<QString> addressBookName;

        // The note window's save, status and attach items.
        bool isNoteDirty = false;
        bool hasCurrentNote = false;
        int status = -1; // the status button on: 0 Open, 1 Closed, 2 Other, -1 none
        // The window shows a locked note: nothing of it is there to change.
        bool noteLocked = false;
        QString defaultAttachOption; // "Alias", "Copy" or "Shortcut"; empty reads as "Alias"
        bool optionKeyDown = false;

        // The preview's Text Formats submenu: the selection's font and size,
        // and the application's Font menu, in its order.
        QString selectionFont;
        double selectionSize = 0;
        QStringList fontNames;
    };

    static QList<Entry> build(const State& state);

    // The "Text Formats" submenu: the Text menu's items, with their commands.
    static QList<Entry> textFormats(const State& state);

    // The note window's attach item's label; each label names the kind it attaches.
    static QString attachLabel(const QString& defaultAttachOption, bool optionKeyDown);
    // Whether the note window's last paste is still in its text, where the
    // default-style item acts; letter case ignored.
    static bool lastPasteFound(const QString& noteText, const QString& lastPasteText);

    // The items a note window disables until it is given their command.
    static bool isLaterFeature(NoteTextCommand command);

    static QString addressEntryPrefix() { return QStringLiteral("Create new Address Book entry for "); }
    static QString noAddressText() { return QStringLiteral("E-Mail to <no valid address highlighted>"); }
    static QString noContactText() { return QStringLiteral("No Address Book data detected for new entry"); }
};
