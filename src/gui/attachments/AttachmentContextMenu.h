#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class App;
class AttachmentFileCommands;
class QAction;
class QMenu;
class QPoint;
class AttachmentWindow;
class NoteItem;
class PopUpTurns;

namespace AttachmentMenuItems {
enum class Command;
} // namespace AttachmentMenuItems

// A note window's two attachment menus: the attachment list's contextual
// menu (AttCM, refilled before every showing) and the pop-up of the
// toolbar's Attach button (built anew per click). Each item's action holds
// its command, so a translated caption runs the same command; the Edit
// menu's Toggle Attachment Flag comes through HandleCMForAttach.
class AttachmentContextMenu : public QObject
{
    Q_OBJECT

public:
    // Right-clicks on the window's attachment list open attCM, the window's
    // own contextual-menu control (one is made when it has none).
    AttachmentContextMenu(AttachmentWindow& window, App& app, QMenu* attCM, QObject* parent = nullptr);
    ~AttachmentContextMenu() override;

    // Fills AttCM for the named list; only "AttListBox" is one.
    void HandleCMMenuItems(const QString& listName);
    void AttCM_Action(AttachmentMenuItems::Command command);
    // Appends the pop-up's items to base, or to a new menu (the caller's) when none.
    QMenu* BuildCMForAttach(QMenu* base = nullptr);
    void HandleCMForAttach(AttachmentMenuItems::Command command);

    QMenu* AttCM() const;
    AttachmentFileCommands& files() const { return *m_files; }

    // Shows AttCM at a global point and runs the chosen item.
    void showListMenu(const QPoint& globalAt);
    // Shows the Attach pop-up at a global point and runs the chosen item.
    void showAttachPopUp(const QPoint& globalAt);
    // As the two above, once the right-click, the button's press or a screen
    // reader's press that asks has returned; while one of the two is up, no
    // other comes over it (PopUpTurns).
    void openListMenu(const QPoint& globalAt);
    void openAttachPopUp(const QPoint& globalAt);
    // Whether an opening asked for is still to come.
    bool opening() const;

    // Shows a menu and answers the chosen action, null when none was
    // chosen; unset, QMenu::exec. Tests choose here.
    std::function<QAction*(QMenu& menu, const QPoint& globalAt)> menuExec;

private:
    bool locked() const;
    void offerWhileLocked(QMenu& menu) const;
    void run(AttachmentMenuItems::Command command);
    // In the preview the toggle is saved at once, and a failed save puts the
    // old flags back; a note window's toggle marks its note changed.
    void ToggleAttachmentFlag();
    void setFlagCells(const QStringList& cells, NoteItem* record, const QStringList& recordFlags);
    AttachmentMenuItems::Command choose(QMenu& menu, const QPoint& globalAt);

    AttachmentWindow& m_window;
    App& m_app;
    std::unique_ptr<AttachmentFileCommands> m_files;
    QPointer<QMenu> m_attCM;
    PopUpTurns* m_turns;
};
