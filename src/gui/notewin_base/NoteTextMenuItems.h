#pragma once

#include "core/notewin_base/NoteTextMenuContent.h"

#include <QList>

#include <functional>

class QAction;
class QMenu;

// A note text's contextual menu as actions, in the preview and in a note
// window alike: each action holds its choice as data, and the window's
// handler dispatches on that, never on a caption.
class NoteTextMenuItems
{
public:
    // Whether the window runs a command now; an item of one it does not is disabled.
    using Available = std::function<bool(NoteTextCommand command)>;

    // Appends the entries to menu. The Font entries take the application's
    // font items in their order (each applies itself, and its mark is the
    // menu bar's too). Returns how many font items it placed.
    static int fill(QMenu& menu,
                    const QList<NoteTextMenuContent::Entry>& entries,
                    const Available& available,
                    const QList<QAction*>& fonts = {});
    // The choice an action of the menu holds; None for any other action.
    static NoteTextChoice choiceOf(const QAction* action);
};
