#pragma once

#include "gui/menus/MenuCommandTarget.h"

#include <QString>

class QuillmarWindow_SuperClass;

// The File menu's attach items for one window, asked before the window's
// own dispatcher: each names what it attaches, whatever DefaultAttachOption
// says. The note text's attach items come through attachFromNoteText.
class AttachmentMenuCommands : public MenuCommandTarget
{
public:
    explicit AttachmentMenuCommands(QuillmarWindow_SuperClass& window);

    bool answersMenuCommand(const QString& name) const override;
    bool handleMenuCommand(const QString& name) override;

    // The note text's item by its label ("Attach a Copy...", "Attach a File
    // as an Alias...", "Attach File as a Shortcut..."); false for any other.
    bool attachFromNoteText(const QString& label);

    struct Flags
    {
        bool alias = false;
        bool move = false;
    };
    // The flags of a File menu item; false for a name that is not one.
    static bool flagsOf(const QString& name, Flags* flags);

private:
    QuillmarWindow_SuperClass& m_window;
};
