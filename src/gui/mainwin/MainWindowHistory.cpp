/*
 * Records what the browser shows as history entries and puts a recorded one back. HistoryUpdate
 * turns the result of currentState into an entry for the stacks; the strip's arrows, the menu
 * commands and the listed entries lead to restore. While restore works, it holds SkipHistoryUpdate
 * in the window's shared state, so the changes it causes are not recorded as new steps. Code here
 * that may have changed the stacks then calls redrawArrows, which enables each arrow by whether
 * its stack has entries.
 */
#include "gui/mainwin/MainWindowHistory.h"

#include "core/app/ScopedFlag.h"
#include "core/browser/DetailsColumn.h"
#include "core/browser/SearchMenuEntry.h"
#include "core/history/BrowserState.h"
#include "core/history/HistoryMenus.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/menus/MenuBar1.h"
#include "gui/menus/MenuEntryRun.h"
#include "gui/menus/MenuText.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTreeView>

MainWindowHistory::MainWindowHistory(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
    , m_beep([] { QApplication::beep(); })
{
    QuillmarControls* strip = window.controls().TopControls;
    connect(strip, &QuillmarControls::BackClicked, this, [this] { HistoryGoBack(); });
    connect(strip, &QuillmarControls::FwdClicked, this, [this] { HistoryGoFwd(); });
    // popup returns at once, unlike exec, so the menu has to outlive this call; m_arrowMenu keeps
    // hold of it until the next list is built.
    connect(strip, &QuillmarControls::BackContextualClicked, this, [this] {
        HistoryContextual(HistoryManager::Stack::Back)->popup(QCursor::pos());
    });
    connect(strip, &QuillmarControls::FwdContextualClicked, this, [this] {
        HistoryContextual(HistoryManager::Stack::Fwd)->popup(QCursor::pos());
    });
    redrawArrows();
}

MainWindowHistory::~MainWindowHistory() = default;

void MainWindowHistory::HistoryUpdate()
{
    // Without a browser pane currentState would give only default values, and such an entry would
    // lead nowhere.
    if (m_window.state().SkipHistoryUpdate || !m_window.browserPane()) {
        return;
    }
    const HistoryObject entry = HistoryObject::fromBrowser(currentState(), m_window.state().isUnlocked);
    // The limit is handed over with each recording, so a changed setting counts from the next one.
    // The arrows are redrawn only when AddToStack answers true.
    if (m_history.AddToStack(entry, m_app.DefaultHistoryMax)) {
        redrawArrows();
    }
}

void MainWindowHistory::forgetAll()
{
    m_history.ClearHistory();
    // The Clear History command in run stops after ClearHistory; a change of folder must drop the
    // current entry as well.
    m_history.Holder.reset();
    redrawArrows();
}

BrowserState MainWindowHistory::currentState() const
{
    BrowserState state;
    const BrowserPane* pane = m_window.browserPane();
    if (!pane) {
        return state;
    }
    const QuillmarControls& strip = *m_window.controls().TopControls;
    // A list without a selected row gives an empty text.
    state.category = pane->selectedName(pane->categoryTable());
    state.title = pane->selectedName(pane->titleTable());
    state.status = strip.GetStatus();
    state.searchText = strip.GetText();
    state.flagged = strip.GetFlagState();
    state.toDo = strip.GetToDoState();
    state.lockToggle = strip.GetLockState();
    state.cScroll = BrowserViews::ScrollPosition(pane->categoryTable());
    state.tScroll = BrowserViews::ScrollPosition(pane->titleTable());
    state.dScroll = BrowserViews::ScrollPosition(pane->detailsTable());
    const QWidget* focus = QApplication::focusWidget();
    // Focus in another window, or none at all, leaves focusName at its default.
    if (focus && m_window.isAncestorOf(focus)) {
        state.focusName = focus->objectName();
    }
    // With no row chosen the index is negative and the row fields keep their defaults. Otherwise
    // they take the cell texts as shown; restore compares texts from the same columns to find a
    // to-do row again.
    if (const int row = BrowserViews::ListIndex(pane->detailsTable()); row >= 0) {
        const DetailsTableModel* details = pane->detailsModel();
        state.rowPath = details->cellText(row, DetailsColumn::Path);
        state.rowCategory = details->cellText(row, DetailsColumn::Category);
        state.rowTitle = details->cellText(row, DetailsColumn::Title);
        state.rowText = details->cellText(row, DetailsColumn::Note);
    }
    return state;
}

void MainWindowHistory::HistoryGoBack(HistoryManager::Entry entry)
{
    // GoBack runs only when no entry is given, which is why a chosen entry does not move the
    // stacks.
    restore(entry ? entry : m_history.GoBack());
}

void MainWindowHistory::HistoryGoFwd(HistoryManager::Entry entry)
{
    restore(entry ? entry : m_history.GoFwd());
}

void MainWindowHistory::goToListed(const QString& path)
{
    // A path that is no longer listed must stop here: passed on as a null entry, it would make
    // HistoryGoBack take an ordinary step back.
    if (const HistoryManager::Entry entry = m_history.listedEntry(path)) {
        HistoryGoBack(entry);
    }
}

void MainWindowHistory::restore(const HistoryManager::Entry& entry)
{
    if (!entry) {
        m_beep();
        return;
    }
    BrowserPane* pane = m_window.browserPane();
    MainWindowState& state = m_window.state();
    {
        // Held until the end of this block, so it also covers the row selection and the scrolling
        // below.
        ScopedFlag skipHistory(state.SkipHistoryUpdate);
        {
            // This flag covers SetTableState alone and is released before a row is selected. The
            // lock state is read now, so the tables are set for the present lock, not the one at
            // the time of recording.
            ScopedFlag skipSearch(state.SkipSearch);
            m_window.browser().SetTableState(entry->tableState(state.isUnlocked));
        }
        if (pane) {
            // The scroll places follow SetTableState because they belong to the lists as that call
            // leaves them.
            BrowserViews::setScrollPosition(pane->categoryTable(), entry->cScroll);
            BrowserViews::setScrollPosition(pane->titleTable(), entry->tScroll);
            const DetailsTableModel* details = pane->detailsModel();
            const int rows = BrowserViews::ListCount(pane->detailsTable());
            // An entry without a path ends the loop before its first turn: no row is selected, and
            // only the scroll place is restored.
            for (int row = 0; !entry->Path.isEmpty() && row < rows; ++row) {
                // Letter case counts: another note's path may differ only in case.
                // The entry's own path, not its cell: a cell is formatted for
                // showing, which over every row of a large list costs the step.
                const dObjectPtr shown = details->entryAt(row);
                if (!shown || shown->Path != entry->Path) {
                    continue;
                }
                // Several to-do rows can belong to one note, so the path alone does not settle the
                // row. If rows 4 and 5 both have the entry's path but only row 5 has its display
                // name, row 4 is passed over here and row 5 is selected.
                if (entry->isToDo
                    && HistoryObject::displayNameOf(details->cellText(row, DetailsColumn::Category),
                                                    details->cellText(row, DetailsColumn::Title),
                                                    details->cellText(row, DetailsColumn::Note))
                        != entry->DisplayName) {
                    continue;
                }
                // Its change handling shows the note, and records nothing now.
                BrowserViews::selectOnly(pane->detailsTable(), row);
                break;
            }
            // Set last, because selecting a row can itself scroll the table and would lose the
            // recorded place.
            BrowserViews::setScrollPosition(pane->detailsTable(), entry->dScroll);
        }
    }
    // Runs even without a pane, since the step that led here may already have moved the stacks.
    redrawArrows();
}

std::vector<SearchMenuEntry> MainWindowHistory::historyEntries() const
{
    return HistoryMenus::BuildHistoryMenu(
        m_history, m_app.DefaultHistoryMenuSort, [this](const QString& path) { return knows(path); });
}

QMenu* MainWindowHistory::HistoryContextual(HistoryManager::Stack which)
{
    // The list before may still be closing from its own choice.
    if (m_arrowMenu) {
        // Without its name, the old menu is not found in place of the new one by a search for the
        // object name. deleteLater waits for the event loop, so a menu still emitting its own
        // signal is not destroyed under it.
        m_arrowMenu->setObjectName(QString());
        m_arrowMenu->deleteLater();
    }
    m_arrowMenu = new QMenu(&m_window);
    m_arrowMenu->setObjectName(which == HistoryManager::Stack::Back ? QStringLiteral("BackHistoryMenu")
                                                                    : QStringLiteral("FwdHistoryMenu"));
    const auto entries = HistoryMenus::arrowMenu(
        &m_history, which, m_app.DefaultHistoryMenuSort, [this](const QString& path) { return knows(path); });
    for (const SearchMenuEntry& entry : entries) {
        QAction* action = m_arrowMenu->addAction(MenuText::asTyped(entry.Text));
        action->setEnabled(entry.enabled);
        // The entry is captured by value, because the list it comes from is gone by the time the
        // user picks an action.
        connect(action, &QAction::triggered, this, [this, which, entry] { jumpTo(which, entry); });
    }
    // Building the list can drop lost notes from the stack, perhaps its last entry, so the arrows
    // may have to change.
    redrawArrows();
    return m_arrowMenu;
}

void MainWindowHistory::jumpTo(HistoryManager::Stack which, const SearchMenuEntry& entry)
{
    const int position = HistoryMenus::stackPosition(entry);
    if (position < 0) {
        return;
    }
    // Read before jump rearranges the stacks, after which the same position could hold another
    // entry or none. A position past the end gives a null entry, caught below.
    const HistoryManager::Entry chosen = m_history.stack(which).value(position);
    if (!chosen) {
        return;
    }
    // A given entry leaves the stacks alone: they are arranged first, as
    // the single steps would have left them.
    m_history.jump(which, position);
    restore(chosen);
}

bool MainWindowHistory::handles(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::HistoryBackward:
    case MenuCommand::HistoryForward:
    case MenuCommand::SortChronologically:
    case MenuCommand::SortAlphabetically:
    case MenuCommand::HistoryClearHistory:
        return true;
    default:
        return false;
    }
}

bool MainWindowHistory::answers(MenuCommand command) const
{
    // The commands are answered with empty stacks too; a step then ends in the beep.
    return handles(command);
}

bool MainWindowHistory::run(MenuCommand command)
{
    switch (command) {
    case MenuCommand::HistoryBackward:
        HistoryGoBack();
        return true;
    case MenuCommand::HistoryForward:
        HistoryGoFwd();
        return true;
    case MenuCommand::SortChronologically:
        // Only the setting changes here; the menus read it the next time they are built.
        m_app.DefaultHistoryMenuSort = QStringLiteral("c");
        return true;
    case MenuCommand::SortAlphabetically:
        m_app.DefaultHistoryMenuSort = QStringLiteral("a");
        return true;
    case MenuCommand::HistoryClearHistory:
        m_history.ClearHistory();
        redrawArrows();
        return true;
    default:
        return false;
    }
}

void MainWindowHistory::enableMenuItems(MenuBar1& bar)
{
    QMenu* menu = bar.findMenu(QStringLiteral("HistoryMenu"));
    QAction* bottom = bar.findItem(QStringLiteral("HistoryBotSep"));
    if (!menu || !bottom) {
        return;
    }
    // Made on the first pass that finds both menu items, then kept, so later passes refill the
    // same run of entries.
    if (!m_menuEntries) {
        m_menuEntries = std::make_unique<MenuEntryRun>(
            *menu, QStringLiteral("HistoryEntry"), [this](const SearchMenuEntry& entry) { goToListed(entry.Name); });
    }
    m_menuEntries->fill(historyEntries(), bottom);
}

void MainWindowHistory::redrawArrows()
{
    m_window.controls().TopControls->SetEnabledHistoryButtonState(!m_history.BackStack.isEmpty(),
                                                                  !m_history.FwdStack.isEmpty());
}

bool MainWindowHistory::knows(const QString& path) const
{
    const BrowserPane* pane = m_window.browserPane();
    const IndexObject* index = pane ? pane->thisIndex() : nullptr;
    // Position 0 is a valid place in the index. Without a pane or an index, no path counts as
    // known.
    return index && index->GetPathIndex(path) >= 0;
}
