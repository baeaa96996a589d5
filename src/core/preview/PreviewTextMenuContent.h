#pragma once

#include "core/preview/PreviewTextCommand.h"

#include <QList>
#include <QString>
#include <QStringList>

// The items of the preview's note-text contextual menu, worked out afresh at
// each right-click from what the text shows then. Each item carries its
// command; an item of a feature still to come is disabled by the window.
class PreviewTextMenuContent
{
public:
    struct Entry
    {
        QString text; // "-" for a separator
        PreviewTextChoice choice;
        bool enabled = true;
        bool checked = false;
        bool isSubmenu = false; // also when it has no items (no fonts)
        QList<Entry> submenu;

        bool isSeparator() const { return text == QLatin1String("-"); }
    };

    struct State
    {
        bool readOnly = false;
        QString selectedText;
        bool hasText = false; // the note text is not empty
        QString clipboardText;
        // The last paste is still in place in the note text, where its
        // default-style command acts.
        bool lastPasteInPlace = false;
        QString selectionFont;
        double selectionSize = 0;
        // The application's Font menu, in its order.
        QStringList fontNames;
        bool tesselVersion = false;
    };

    static QList<Entry> build(const State& state);

    // The "Text Formats" submenu: the Text menu's items, with their commands.
    static QList<Entry> textFormats(const State& state);

    static QString addressEntryPrefix() { return QStringLiteral("Create new Address Book entry for "); }
    static QString noAddressText() { return QStringLiteral("E-Mail to <no valid address highlighted>"); }
    static QString noContactText() { return QStringLiteral("No Address Book data detected for new entry"); }
};
