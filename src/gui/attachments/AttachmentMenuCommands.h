#pragma once

#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/menus/MenuCommandTarget.h"

#include <QPointer>
#include <QString>

class AttachmentWindow;

// The File menu's attach items for one window, asked before the window's
// own dispatcher: each names what it attaches, whatever DefaultAttachOption
// says. The note text's attach items come through attachFromNoteText. Once
// a window gives it its attachment menus, it answers the File menu's save,
// folder and new-document items and the Edit menu's flag toggle too.
class AttachmentMenuCommands : public MenuCommandTarget
{
public:
    explicit AttachmentMenuCommands(AttachmentWindow& window);

    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;

    // The menus that run the save, folder, new-document and flag items;
    // without them those items stay unanswered.
    void setContextMenu(AttachmentContextMenu* menus);

    // The note text's attach items: a copy, or an alias (a shortcut).
    void attachFromNoteText(bool alias);

    struct Flags
    {
        bool alias = false;
        bool move = false;
    };
    // The flags of a File menu attach command; false for any other command.
    static bool flagsOf(MenuCommand command, Flags* flags);

private:
    bool answersFileItem(MenuCommand command) const;

    AttachmentWindow& m_window;
    QPointer<AttachmentContextMenu> m_menus;
};
