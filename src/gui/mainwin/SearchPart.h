#pragma once

#include "core/index/IndexQryResult.h"
#include "core/mainwin/BrowserRestore.h"

#include <QObject>

#include <memory>

class App;
class BrowserPane;
class MainWindow;
class QTimer;
class QuillmarControls;
class SavedSelections;
class SearchFieldHandlers;
class SearchFieldMenu;
class SearchFilters;
class SearchRun;
class SearchSelections;
class SearchTableRestore;
class SearchToDoView;
struct MainWindowState;

// The main window's search and filters: the search field's events with the
// deferred search, the search itself, the status slider and the flag filter,
// whole browser states (SetTableState), the selection kept per slider
// position and the search field's menu. It is the window's BrowserRestore.
// Each concern is a helper; this class connects the strip's signals straight
// to the helpers' handlers (connectStrip) and holds what they share.
class SearchPart : public QObject, public BrowserRestore
{
    Q_OBJECT

public:
    SearchPart(MainWindow& window, BrowserPane& pane, App& app);
    ~SearchPart() override;

    // BrowserRestore.
    void SetTableState(const BrowserTableState& state) override;
    void Search(bool allCategories, bool forceAllStatuses) override;
    bool reselectByPath(const QString& path) override;

    // Switches the flagged-only filter and rebuilds the browser under it, as
    // the strip's flag does (the lock's command asks for it too).
    void ToggleFlag();

    // Mode 1 saves the lists' selection for the slider's position, mode 2
    // restores it; any other mode does nothing, and so does either while
    // KillChangeEvent is set.
    void SetSavedListboxState(int mode);
    const SavedSelections& savedSelections() const;
    SearchSelections& selections() const { return *m_selections; }
    SearchFieldMenu& fieldMenu() const { return *m_menu; }
    // The details table's to-do view, switched on and off.
    SearchToDoView& toDoView() const { return *m_toDoView; }
    // The search field's handlers; the menu and the slider ask them for a search.
    SearchFieldHandlers& fieldHandlers() const { return *m_field; }

    // What the helpers share.
    MainWindow& window() const { return m_window; }
    BrowserPane& pane() const { return m_pane; }
    QuillmarControls& strip() const { return *m_strip; }
    App& app() const { return m_app; }
    MainWindowState& state() const;
    QTimer* searchTimer() const;
    // The objectName of the window's focused control; empty when none has the focus.
    QString focusName() const;
    // Focus to the list named (letter case ignored); other names change nothing.
    void focusList(const QString& name) const;
    // QryIndex on the loaded index with the window's flag and to-do filters;
    // empty without an index.
    IndexQryResult qryIndex(const QString& category, const QString& title, int status, const QString& text) const;

protected:
    // Runs before the strip sees a key in its field: the preview's edits are
    // saved first, and a key that the user's answer stops is not taken.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectStrip();

    MainWindow& m_window;
    BrowserPane& m_pane;
    QuillmarControls* m_strip = nullptr;
    App& m_app;
    std::unique_ptr<SearchFieldHandlers> m_field;
    std::unique_ptr<SearchRun> m_run;
    std::unique_ptr<SearchTableRestore> m_restore;
    std::unique_ptr<SearchSelections> m_selections;
    std::unique_ptr<SearchFilters> m_filters;
    std::unique_ptr<SearchToDoView> m_toDoView;
    std::unique_ptr<SearchFieldMenu> m_menu;
};
