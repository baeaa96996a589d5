/*
 * Works in three steps whenever the bar asks for enabling: snapshot() copies the state of window,
 * browser, preview, history and application into one plain value, MenuEnabling::pass() decides
 * from that value alone, and apply() writes the decision onto the actions. A new enabling rule
 * therefore needs its input read in snapshot(), not in apply(). Two other entries come from Qt:
 * the window's own ShortcutOverride events, which make the bar refresh itself, and the opening of
 * the Keywords submenu, which fills it from the index.
 */
#include "gui/mainwin/MainWindowMenus.h"

#include "core/browser/SearchFieldMenuContent.h"
#include "core/index/IndexObject.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewUndo.h"
#include "gui/mainwin/SearchFieldMenu.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/menus/MenuBar1.h"
#include "gui/menus/MenuEntryRun.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QTextEdit>

namespace {

// "Update Pages" names the pages folder itself.
QString iPodVolume(const QString& path)
{
    if (path.isEmpty()) {
        return QString();
    }
    // The preferences keep the folder with a closing "/", which has no name of its own.
    const QFileInfo folder(QDir::cleanPath(path));
    // A setting of "/media/pages/" is cleaned to "/media/pages" and gives "pages". A path that is
    // missing or names a plain file gives an empty string, the same answer as no setting.
    return folder.isDir() ? folder.fileName() : QString();
}

} // namespace

MainWindowMenus::MainWindowMenus(MainWindow& window, App& app)
    : QObject(&window)
    , m_window(window)
    , m_app(app)
{
    m_window.installEventFilter(this);
    if (MenuBar1* bar = m_app.menuBar()) {
        if (QMenu* keywords = bar->findMenu(QStringLiteral("BookmarksKeywords"))) {
            // With this object as the connection's context, Qt drops the connection when the
            // object is destroyed, so the longer-lived menu cannot call back into it.
            connect(keywords, &QMenu::aboutToShow, this, [this, keywords] { fillKeywords(*keywords); });
        }
    }
}

// Defined here, where MenuEntryRun is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
MainWindowMenus::~MainWindowMenus() = default;

void MainWindowMenus::fillKeywords(QMenu& menu)
{
    // The submenu is shared; only the open main window fills it.
    if (MainWindow::instance() != &m_window) {
        return;
    }
    // Made at the first opening and kept. It stays bound to the menu passed then; later calls only
    // replace the entries.
    if (!m_keywords) {
        m_keywords
            = std::make_unique<MenuEntryRun>(menu, QStringLiteral("KeywordItem"), [this](const SearchMenuEntry& entry) {
                  // The search part is looked up when an entry is chosen, not when the menu is
                  // filled, so a window without one ignores the choice.
                  if (SearchPart* search = m_window.searchPart()) {
                      search->fieldMenu().carryOut(entry);
                  }
              });
    }
    const IndexObject* index = m_window.shownIndex();
    m_keywords->fill(SearchFieldMenuContent::keywordsSubmenu(index ? index->keywordList() : QStringList()).submenu);
}

// Only reads. Parts of the window that may be absent are tested first, and their fields then keep
// the defaults of State.
MenuEnabling::State MainWindowMenus::snapshot(const MenuBar1& bar) const
{
    MenuEnabling::State s;
    for (const QAction* item : bar.allItems()) {
        // Actions that carry no command, and commands for which the bar finds no target, stay out
        // of the set.
        if (const std::optional<MenuCommand> command = MenuCommands::of(item); command && bar.isAnswered(*command)) {
            s.answered.insert(*command);
        }
    }
    const MainWindowState& state = m_window.state();
    const ShownNoteState& shown = *m_window.shownNote();
    s.loading = state.isIndexLoading;
    s.toDoView = state.ToDoFlag;
    if (BrowserPane* browser = m_window.browserPane()) {
        const ShownNotes notes = browser->shownNotes();
        s.selectedRows = int(notes.selected.size());
        s.rowNotes = int(notes.rowNotes().size());
        s.notesActedOn = int(notes.notes().size());
        if (s.toDoView) {
            const ToDoViewModel& rows = *browser->toDoModel();
            for (int row = 0; row < rows.rowCount(); ++row) {
                // Both flags can end up true: one open group and one closed group set one each, so
                // neither is the opposite of the other.
                if (rows.isGroupRow(row)) {
                    (rows.isExpanded(row) ? s.groupRowExpanded : s.groupRowCollapsed) = true;
                }
            }
        }
    }
    s.noteShown = shown.CurrentNoteItem.has_value();
    const QString shownPath = shown.CurrentFilePath;
    s.previewPathShown = s.noteShown && !shownPath.isEmpty();
    // The tests before the call keep an empty path from being looked up among the note windows.
    s.shownNoteInWindow = s.noteShown && s.previewPathShown && m_app.CheckForThisNoteWindow(shownPath);
    s.noteDirty = shown.isNoteDirty;
    // "Undo Typing": the edit pending, else the last one recorded.
    s.undoLabel = state.TriggerUndo;
    if (s.undoLabel.isEmpty() && m_window.previewPane()) {
        s.undoLabel = m_window.previewPane()->editing().undoSteps().lastStepLabel();
    }
    s.detailsDateColumn = m_app.DetailsDateCol;
    s.preferencesShown = m_app.GetWindowByTitle(QStringLiteral("Preferences"), true) != nullptr;
    if (MainWindowBookmarks* bookmarks = m_window.bookmarks()) {
        s.hasBookmarks = !bookmarks->bookmarkNames().isEmpty();
    }
    if (MainWindowHistory* history = m_window.history()) {
        const HistoryManager& manager = history->NoteHistory();
        s.historyExists = true;
        s.canGoBack = !manager.BackStack.isEmpty();
        s.canGoForward = !manager.FwdStack.isEmpty();
        s.hasHistoryEntries = !manager.HistoryMenuStack.isEmpty();
    }
    s.historySort = m_app.DefaultHistoryMenuSort;
    const AttachmentListView* attachments = m_window.controls().AttListBox;
    s.attachmentsSelected = int(attachments->selectedRowNumbers().size());
    s.attachmentCurrentRow = attachments->currentIndex().isValid();
    // QWidget::focusWidget() gives the child this window remembers as focused, even while another
    // window is active; it is null when no child has had the focus.
    const QWidget* focus = m_window.focusWidget();
    s.notesTextFocused = focus && focus->objectName().compare(QLatin1String("theNotes"), Qt::CaseInsensitive) == 0;
    s.iPodVolume = iPodVolume(m_app.DefaultiPodPath);
    return s;
}

void MainWindowMenus::enableMenuItems(MenuBar1& bar)
{
    const MenuEnabling::Outcome outcome = MenuEnabling::pass(snapshot(bar));
    apply(bar, outcome);
    // The pass returns the history sort along with the items. Storing it matters because the next
    // snapshot reads it from here again.
    m_app.DefaultHistoryMenuSort = outcome.historySort;
}

void MainWindowMenus::apply(MenuBar1& bar, const MenuEnabling::Outcome& outcome)
{
    for (const MenuEnabling::Item& item : outcome.items) {
        QAction* action = bar.findItem(item.command);
        if (!action) {
            continue;
        }
        action->setEnabled(item.enabled);
        // An absent value leaves the check mark as it stands, while a value of false clears it.
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(*item.checked);
        }
        if (!item.caption.isEmpty()) {
            action->setText(item.caption);
        } else if (item.command == MenuCommand::EditUndo) {
            // No step left to name: the item reads as built again.
            bar.restoreCaption(QStringLiteral("EditUndo"));
        }
    }
    for (const MenuEnabling::SubmenuItem& item : outcome.submenus) {
        QMenu* menu = bar.findMenu(MenuEnabling::nameOf(item.submenu));
        if (!menu) {
            continue;
        }
        // Enabling and title are set independently: a submenu with no enabled value, or with an
        // empty caption, keeps what it had.
        if (item.enabled) {
            menu->menuAction()->setEnabled(*item.enabled);
        }
        if (!item.caption.isEmpty()) {
            menu->setTitle(item.caption);
        }
    }
}

bool MainWindowMenus::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before it matches the key to a shortcut, so an item enabled by
    // this refresh can still answer the same key press. The event is then passed on and not
    // consumed.
    if (watched == &m_window && event->type() == QEvent::ShortcutOverride) {
        if (MenuBar1* bar = m_app.menuBar()) {
            bar->refreshEnabling();
        }
    }
    return QObject::eventFilter(watched, event);
}
