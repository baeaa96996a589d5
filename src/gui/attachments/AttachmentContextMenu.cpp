/*
 * Builds the attachment list's contextual menu and the attach pop-up, and carries out the command
 * picked from either. Both take the same path: the request goes through PopUpTurns, the menu is
 * filled to suit the note and the list, the chosen action's number becomes a command again, and
 * run dispatches it. The list's menu is one QMenu refilled at each showing, while the attach
 * pop-up is built and deleted each time. A locked note is tested twice, when items are offered and
 * when a command runs. Toggling flags is worked out here; the other commands are passed on.
 */
#include "gui/attachments/AttachmentContextMenu.h"

#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentMenuItems.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/ShownNoteState.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentFileCommands.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/attachments/AttachmentOperations.h"
#include "gui/attachments/AttachmentWindow.h"
#include "gui/menus/MenuRelease.h"
#include "gui/menus/PopUpTurns.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace Items = AttachmentMenuItems;

namespace {

// Null when the window has no attachment operations, or when its section has no list.
AttachmentListView* listOf(const AttachmentWindow& window)
{
    const AttachmentOperations* operations = window.attachmentOperations();
    return operations ? operations->section().list : nullptr;
}

void fill(QMenu& menu, const QList<Items::Command>& items)
{
    for (const Items::Command command : items) {
        // None stands for a separator here and for "nothing chosen" in choose; a separator carries
        // no data, so the two cannot be confused.
        if (command == Items::Command::None) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(Items::text(command));
        // choose reads this number back, so a command is recognised by it and not by the item's
        // wording.
        action->setData(int(command));
    }
}

} // namespace

// The window and the application are held by reference and must outlive this object. attCM may be
// null, in which case a menu is made here.
AttachmentContextMenu::AttachmentContextMenu(AttachmentWindow& window, App& app, QMenu* attCM, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_app(app)
    , m_files(std::make_unique<AttachmentFileCommands>(window, app))
    , m_attCM(attCM)
    , m_turns(new PopUpTurns(this))
{
    setObjectName(QStringLiteral("AttachmentContextMenu"));
    AttachmentListView* list = listOf(window);
    if (!m_attCM) {
        // Owned by the window itself, as its other menus: a pop-up parented
        // inside it takes on what its parent widget wears.
        m_attCM = new QMenu(window.attachmentWidget()->window());
        m_attCM->setObjectName(QStringLiteral("AttCM"));
    }
    if (list) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scrolling view the signal's point is in viewport coordinates, hence the mapping
        // through viewport() and not through the list.
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            openListMenu(list->viewport()->mapToGlobal(at));
        });
    }
}

AttachmentContextMenu::~AttachmentContextMenu() = default;

QMenu* AttachmentContextMenu::AttCM() const
{
    return m_attCM;
}

void AttachmentContextMenu::HandleCMMenuItems(const QString& listName)
{
    AttachmentListView* list = listOf(m_window);
    if (listName != QLatin1String("AttListBox") || !list || !m_attCM) {
        return;
    }
    const AttachmentOperations::Section& section = m_window.attachmentOperations()->section();
    // isIndexLoading may be unset, which counts as not loading.
    const bool loading = section.isIndexLoading && section.isIndexLoading();
    // The menu is kept between showings, so without this the items of earlier ones would pile up.
    MenuRelease::emptyLater(*m_attCM);
    fill(*m_attCM,
         Items::listMenu(loading, !m_window.CurrentFilePath().isEmpty(), !list->selectedRowNumbers().isEmpty()));
    // Has to follow fill, since it disables only the items already in the menu.
    offerWhileLocked(*m_attCM);
}

void AttachmentContextMenu::AttCM_Action(Items::Command command)
{
    run(command);
}

// Adds to base when one is given. Otherwise it makes a menu that the caller should delete;
// showAttachPopUp holds it in a unique_ptr.
QMenu* AttachmentContextMenu::BuildCMForAttach(QMenu* base)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window whose button was clicked, not whichever is active.
    QMenu* menu = base ? base : new QMenu(m_window.attachmentWidget()->window());
    AttachmentListView* list = listOf(m_window);
    // Any row counts here, selected or not, whereas the list's own menu asks about the selection.
    const bool hasRows = list && list->attachments()->rowCount() > 0;
    fill(*menu, Items::attachPopUp(!m_window.CurrentFilePath().isEmpty(), hasRows));
    offerWhileLocked(*menu);
    // Override cursors stack, so each one set needs its own restore; the menu is shown later,
    // under the normal pointer.
    QApplication::restoreOverrideCursor();
    return menu;
}

void AttachmentContextMenu::HandleCMForAttach(Items::Command command)
{
    run(command);
}

Items::Command AttachmentContextMenu::choose(QMenu& menu, const QPoint& globalAt)
{
    // menuExec, when set, replaces QMenu's own loop and supplies the chosen action.
    const QAction* chosen = m_turns->run(
        menu, [this, &menu, &globalAt] { return menuExec ? menuExec(menu, globalAt) : menu.exec(globalAt); });
    // A dismissed menu yields no action and so None, which run ignores. The data is read while the
    // menu, which owns the action, still exists.
    return chosen ? Items::Command(chosen->data().toInt()) : Items::Command::None;
}

void AttachmentContextMenu::openListMenu(const QPoint& globalAt)
{
    // The point is copied into the closure, so showing the menu does not depend on this call still
    // being on the stack.
    m_turns->ask([this, globalAt] { showListMenu(globalAt); });
}

void AttachmentContextMenu::openAttachPopUp(const QPoint& globalAt)
{
    m_turns->ask([this, globalAt] { showAttachPopUp(globalAt); });
}

bool AttachmentContextMenu::opening() const
{
    return m_turns->opening();
}

void AttachmentContextMenu::showListMenu(const QPoint& globalAt)
{
    // Refilled right before showing, so the items match the note and selection of this moment.
    HandleCMMenuItems(QStringLiteral("AttListBox"));
    // An empty menu (the index loads and nothing is selected) is not shown.
    if (!m_attCM || m_attCM->actions().isEmpty()) {
        return;
    }
    AttCM_Action(choose(*m_attCM, globalAt));
}

void AttachmentContextMenu::showAttachPopUp(const QPoint& globalAt)
{
    std::unique_ptr<QMenu> menu(BuildCMForAttach());
    const Items::Command chosen = choose(*menu, globalAt);
    // The command has already been copied out, so the pop-up can go first and none is left on the
    // window while the command runs.
    menu.reset();
    HandleCMForAttach(chosen);
}

bool AttachmentContextMenu::locked() const
{
    const AttachmentOperations* operations = m_window.attachmentOperations();
    return operations && operations->changesRefused();
}

void AttachmentContextMenu::offerWhileLocked(QMenu& menu) const
{
    // A locked note's window shows nothing of its note: every item is there,
    // and none can be chosen.
    if (!locked()) {
        return;
    }
    for (QAction* action : menu.actions()) {
        action->setEnabled(false);
    }
}

void AttachmentContextMenu::run(Items::Command command)
{
    // Asked again because the note may have become locked while the menu was open.
    if (locked()) {
        return;
    }
    switch (command) {
    case Items::Command::None:
        return;
    case Items::Command::AttachFile:
    case Items::Command::AttachCopy:
    case Items::Command::AttachAlias: {
        // The three attach commands differ only in the alias and move flags worked out here, from
        // the command and the application's default at the moment of choice.
        const Items::AttachFlags flags = Items::attachFlags(command, m_app.DefaultAttachACopy);
        m_window.AttachFile(QString(), flags.alias, flags.move);
        return;
    }
    case Items::Command::ShowFolder:
        m_files->ShowAttachmentFolder(m_window.CurrentFilePath());
        return;
    case Items::Command::ToggleFlag:
        ToggleAttachmentFlag();
        return;
    case Items::Command::SaveAttachment:
        m_files->SaveAttachment();
        return;
    case Items::Command::NewSpreadsheet:
        m_files->CreateNewAttachment(QStringLiteral("XL"));
        return;
    case Items::Command::NewWordDocument:
        m_files->CreateNewAttachment(QStringLiteral("Word"));
        return;
    }
}

// Works out the new flags first, then writes them to the list and the record, and last saves or
// marks the change. The old flags stay in cells and recordFlags so that a failed save can be
// undone.
void AttachmentContextMenu::ToggleAttachmentFlag()
{
    AttachmentListView* list = listOf(m_window);
    const QList<int> selected = list ? list->selectedRowNumbers() : QList<int>();
    if (selected.isEmpty()) {
        return;
    }
    AttachmentListModel* model = list->attachments();
    QStringList cells;
    // Takes every row, not just the selected ones, so an index in cells is a row number.
    for (const QStringList& row : model->rows()) {
        cells.append(AttachmentColumns::cell(row, AttachmentColumns::Flag));
    }
    ShownNoteState* shown = m_window.shownNote();
    NoteItem* record = shown && shown->CurrentNoteItem ? &*shown->CurrentNoteItem : nullptr;
    const AttachmentOperations::Section& section = m_window.attachmentOperations()->section();
    // A copy, because setFlagCells overwrites the record's own list.
    const QStringList recordFlags = record ? record->AttachmentFlags : QStringList();
    const qsizetype recordPaths = record ? record->AttachmentPaths.size() : 0;
    QList<int> rows = selected;
    // With rows 0 to 2 selected and two recorded paths, row 2 drops out. Without a record
    // recordPaths is 0 and no row remains.
    if (section.isMainWindow) {
        // The preview's toggle is written at once, so a row the record has no
        // entry for would show a flag that the note never gets.
        rows.removeIf([recordPaths](int row) { return row >= recordPaths; });
    }
    const Items::FlagToggle toggled = Items::toggleFlags(cells, rows, recordFlags, recordPaths);
    if (!toggled.changed) {
        return;
    }
    // save() takes no arguments, so the new flags have to be in place before it is called.
    setFlagCells(toggled.cells, record, toggled.recordFlags);
    if (section.isMainWindow && section.save) {
        // Saving may replace the current note, so after a failure the record is looked up again
        // instead of using the pointer taken earlier.
        if (!section.save()) {
            // The save has said why; the list and the note keep their old flags.
            NoteItem* kept = shown && shown->CurrentNoteItem ? &*shown->CurrentNoteItem : nullptr;
            setFlagCells(cells, kept, recordFlags);
        }
        return;
    }
    // Reached by windows other than the main one, and by the main one if it has no save function:
    // the change is marked, not written.
    if (section.markChanged) {
        // With a record, the new flags are already in it as well as in the list, so the change is
        // marked outright and not left to a check.
        section.markChanged(record ? DirtyComparison::MarkDirty : DirtyComparison::Check);
    }
}

// Serves both the toggle and its undoing. The list is used untested, so callers must have made
// sure that there is one.
void AttachmentContextMenu::setFlagCells(const QStringList& cells, NoteItem* record, const QStringList& recordFlags)
{
    AttachmentListView* list = listOf(m_window);
    AttachmentListModel* model = list->attachments();
    // Bounded by both counts, since the list may have a different number of rows by the time a
    // failed save is undone.
    for (int row = 0; row < cells.size() && row < model->rowCount(); ++row) {
        // Only cells that differ are written, so unchanged rows are not touched.
        if (AttachmentColumns::cell(model->rows().at(row), AttachmentColumns::Flag) != cells.at(row)) {
            model->setCell(row, AttachmentColumns::Flag, cells.at(row));
        }
    }
    // The flag cell is hidden: the row's colour is all that shows it.
    list->viewport()->update();
    if (record) {
        record->AttachmentFlags = recordFlags;
    }
}
