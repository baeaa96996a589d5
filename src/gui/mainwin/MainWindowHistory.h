#pragma once

#include "core/history/HistoryManager.h"
#include "gui/mainwin/MainWindowCommandPart.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class App;
class MainWindow;
class MenuBar1;
class MenuEntryRun;
class QAction;
class QMenu;
struct BrowserState;
struct SearchMenuEntry;

// The main window's navigation history: it records the browser state the
// user settles on, steps back and forward through it (the strip's arrows,
// the History menu's Backward and Forward), goes to an entry chosen from a
// menu or an arrow's list, and fills the History menu. A step back restores
// the browser without recording anything. The history lives for one run.
class MainWindowHistory : public QObject, public MainWindowCommandPart
{
    Q_OBJECT

public:
    MainWindowHistory(MainWindow& window, App& app);
    ~MainWindowHistory() override;

    HistoryManager& NoteHistory() { return m_history; }

    // Records the browser's state, unless a restore is running.
    void HistoryUpdate();
    // What the browser shows now, as a recording or a bookmark takes it.
    BrowserState currentState() const;
    // Steps back (forward) one entry; with an entry, goes to it and leaves
    // the stacks alone. Nothing to go to: a beep.
    void HistoryGoBack(HistoryManager::Entry entry = nullptr);
    void HistoryGoFwd(HistoryManager::Entry entry = nullptr);
    // Empties the stacks, the menu list and the current entry: they named
    // notes of a notes folder that is no longer in use.
    void forgetAll();
    // Goes to the listed entry with this path (a History menu's entry).
    void goToListed(const QString& path);

    // The listed entries whose note the index knows, as the History menus show them.
    std::vector<SearchMenuEntry> historyEntries() const;
    // An arrow's list, built as it pops up (the stack loses lost notes first).
    QMenu* HistoryContextual(HistoryManager::Stack which);
    // Goes to the entry of an arrow's list.
    void jumpTo(HistoryManager::Stack which, const SearchMenuEntry& entry);

    // Backward, Forward, the sort and Clear History.
    bool handles(MenuCommand command) const override;
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;
    // Puts the entries between the menu's separators; the window's pass enables the items.
    void enableMenuItems(MenuBar1& bar);

    // The sound of a step with nowhere to go; QApplication::beep unless replaced.
    void setBeeper(std::function<void()> beeper) { m_beep = std::move(beeper); }

private:
    void restore(const HistoryManager::Entry& entry);
    void redrawArrows();
    bool knows(const QString& path) const;

    MainWindow& m_window;
    App& m_app;
    HistoryManager m_history;
    std::unique_ptr<MenuEntryRun> m_menuEntries;
    QPointer<QMenu> m_arrowMenu;
    std::function<void()> m_beep;
};
