/*
 * Builds a popup menu from a snapshot of the main window, shows it at the mouse pointer and
 * carries out the entry picked. The snapshot from click() decides the entries; fill() enables them
 * and numbers their actions, and that number leads back to the entry kept in m_choices. run() then
 * sends the entry to the menu bar, the row commands or the search field's menu. answers() and
 * run() choose the same receiver, so an item's enabled state comes from whoever will carry it out.
 */
#include "gui/mainwin/DetailsContextMenu.h"

#include "core/browser/DetailsColumn.h"
#include "core/index/IndexObject.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsRows.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/mainwin/MainWindowRowCommands.h"
#include "gui/mainwin/RowMenuFill.h"
#include "gui/mainwin/SearchFieldMenu.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/menus/MenuBar1.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

#include <memory>

namespace {

// The dynamic property through which a chosen action names its place in m_choices.
const char* const kEntryIndex = "quillmarEntryIndex";

} // namespace

DetailsContextMenu::DetailsContextMenu(MainWindow& window, App& app)
    : QObject(&window)
    , m_window(window)
    , m_app(app)
{
}

// An empty result does not mean the command is unavailable: fill() and run() take it as the sign
// to ask the row commands instead.
std::optional<MenuCommand> DetailsContextMenu::menuCommandOf(DetailsMenuContent::Command command)
{
    using C = DetailsMenuContent::Command;
    switch (command) {
    case C::EditNote:
        return MenuCommand::EditEditNote;
    case C::NewToDo:
        return MenuCommand::FileNewToDo;
    case C::SortDetails:
        return MenuCommand::ViewSortDetails;
    case C::GetInfo:
        return MenuCommand::FileGetInfo;
    case C::ToggleFlag:
        return MenuCommand::EditToggleFlag;
    case C::StatusOpen:
        return MenuCommand::ChangeStatusToOpen;
    case C::StatusClosed:
        return MenuCommand::ChangeStatusToClosed;
    case C::StatusOther:
        return MenuCommand::ChangeStatusToOther;
    case C::Duplicate:
        return MenuCommand::FileDuplicate;
    case C::Print:
        return MenuCommand::FilePrint;
    case C::Delete:
        return MenuCommand::EditDeleteNote;
    // The to-do items are the row commands' own.
    case C::EditToDo:
    case C::PriorityNone:
    case C::PriorityLow:
    case C::PriorityMedium:
    case C::PriorityHigh:
    case C::DueDate:
        return std::nullopt;
    }
    // The switch has no default, so compiler warnings can point to a newly added command; this
    // return is for a value that matches no case.
    return std::nullopt;
}

DetailsMenuContent::Click DetailsContextMenu::click() const
{
    DetailsMenuContent::Click c
        = MainWindowRowCommands::windowClick(m_window, m_app, DetailsMenuContent::List::DetailsTable);
    if (BrowserPane* browser = m_window.browserPane()) {
        // The first row shown selected, never a row the table only remembers;
        // none while the preview shows a note that no selected row names.
        const ShownNotes shown = browser->shownNotes();
        c.selectedRows = int(shown.selected.size());
        // The count above is kept even when the path is not. With three rows selected and the
        // preview on some other note, selectedRows is 3 while rowPath stays empty, and
        // noteOpenElsewhere below is then false without the app being asked.
        if (!shown.selected.isEmpty() && !shown.disagree()) {
            const int first = shown.selected.first().row;
            const DetailsRows& rows = browser->detailsRows();
            c.rowPath = rows.cellText(first, DetailsColumn::Path);
            if (c.toDoView) {
                c.toDoText = rows.cellText(first, DetailsColumn::DueDateOrText);
                c.priorityCell = rows.cellText(first, DetailsColumn::Priority);
            }
        }
        c.noteOpenElsewhere = !c.rowPath.isEmpty() && m_app.CheckForThisNoteWindow(c.rowPath);
        if (const IndexObject* index = browser->thisIndex()) {
            c.sources.keywords = index->keywordList();
        }
    }
    if (const MainWindowHistory* history = m_window.history()) {
        c.sources.history = history->historyEntries();
    }
    if (const MainWindowBookmarks* bookmarks = m_window.bookmarks()) {
        c.sources.bookmarks = bookmarks->menuEntries();
        c.sources.bookmarkCommands = bookmarks->answers(MenuCommand::BookmarksAddBookmark);
    }
    return c;
}

bool DetailsContextMenu::HandleCMMenuItems(const QString& listName)
{
    if (listName.compare(QLatin1String("DetailsTable"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    const std::vector<SearchMenuEntry> entries = DetailsMenuContent::HandleCMMenuItems(click());
    // No entries means no menu, and the caller hears false. Once a menu has been shown the answer
    // is true, even if the user dismissed it.
    if (entries.empty()) {
        return false;
    }
    auto menu = std::make_unique<QMenu>(&m_window);
    menu->setObjectName(QStringLiteral("DetailsContextMenu"));
    // Emptied before filling, because the actions are numbered by the size of this list as it
    // grows.
    m_choices.clear();
    fill(*menu, entries);
    const QPoint at = QCursor::pos();
    const QAction* chosen = menuExec ? menuExec(*menu, at) : menu->exec(at);
    const QVariant chosenIndex = chosen ? chosen->property(kEntryIndex) : QVariant();
    // An action without the property must not count as a choice. Its invalid variant would convert
    // to 0, which is the first entry, so it is turned into -1 here.
    const int index = chosenIndex.isValid() ? chosenIndex.toInt() : -1;
    // The index has been read by now, so the action is no longer needed and the menu can go before
    // the command runs.
    menu.reset();
    if (index >= 0 && index < int(m_choices.size())) {
        run(m_choices.at(size_t(index)));
    }
    return true;
}

bool DetailsContextMenu::answers(MenuCommand command) const
{
    // The menu bar is asked first and the window stands in when there is none, the same order in
    // which run() dispatches.
    const MenuBar1* bar = m_app.menuBar();
    return bar ? bar->isAnswered(command) : m_window.answersMenuCommand(command);
}

void DetailsContextMenu::fill(QMenu& menu, const std::vector<SearchMenuEntry>& entries)
{
    RowMenuFill::fill(menu, entries, [this](QAction& action, const SearchMenuEntry& entry) {
        bool enabled = entry.enabled;
        if (const std::optional<DetailsMenuContent::Command> command = DetailsMenuContent::commandOf(entry)) {
            const std::optional<MenuCommand> menuCommand = menuCommandOf(*command);
            // This can only narrow what the content decided: an entry that arrives disabled stays
            // disabled, even if its command is answered.
            enabled = enabled
                && (menuCommand ? answers(*menuCommand)
                                : m_window.rowCommands().answers(*command, MainWindowRowCommands::List::Details));
        }
        action.setEnabled(enabled);
        // The number is taken before the entry is appended, so the first action gets 0 and finds
        // its entry at m_choices[0].
        action.setProperty(kEntryIndex, int(m_choices.size()));
        m_choices.push_back(entry);
    });
}

void DetailsContextMenu::run(const SearchMenuEntry& entry)
{
    if (const std::optional<DetailsMenuContent::Command> command = DetailsMenuContent::commandOf(entry)) {
        if (const std::optional<MenuCommand> menuCommand = menuCommandOf(*command)) {
            // Taken as the menu bar takes its item, by whoever answers it.
            if (MenuBar1* bar = m_app.menuBar()) {
                bar->dispatch(*menuCommand);
            } else {
                m_window.handleMenuCommand(*menuCommand);
            }
        } else {
            // The to-do items, which no menu-bar item carries.
            m_window.rowCommands().run(*command, MainWindowRowCommands::List::Details);
        }
        return;
    }
    // Bookmarks, keywords and history entries: their own action only.
    if (SearchPart* search = m_window.searchPart()) {
        search->fieldMenu().carryOut(entry);
    }
}
