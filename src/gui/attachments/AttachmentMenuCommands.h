#pragma once

#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/menus/MenuCommandTarget.h"

#include <QPointer>
#include <QString>

struct AppSettings;
class AttachmentWindow;

// The File menu's attach items for one window, asked before the window's
// own dispatcher: each names what it attaches, whatever DefaultAttachOption
// says, and "Attach a File..." moves the file unless DefaultAttachACopy asks
// for a copy. The note text's attach items come through attachFromNoteText. Once
// a window gives it its attachment menus, it answers the File menu's save,
// folder and new-document items and the Edit menu's flag toggle too.
class AttachmentMenuCommands : public MenuCommandTarget
{
public:
    AttachmentMenuCommands(AttachmentWindow& window, const AppSettings& settings);

    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;

    // The menus that run the save, folder, new-document and flag items;
    // without them those items stay unanswered.
    void setContextMenu(AttachmentContextMenu* menus);

    // The note text's attach items: a copy, or an alias (a shortcut).
    void attachFromNoteText(bool alias);

private:
    bool answersFileItem(MenuCommand command) const;

    AttachmentWindow& m_window;
    const AppSettings& m_settings;
    QPointer<AttachmentContextMenu> m_menus;
};
