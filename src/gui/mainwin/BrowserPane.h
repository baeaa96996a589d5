#pragma once

#include "core/browser/BrowserStrip.h"
#include "core/index/IndexQryResult.h"
#include "core/mainwin/ShownNotes.h"
#include "core/notebook/NoteRead.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class App;
class BrowserListCache;
class BrowserKeys;
class BrowserRowCommands;
class BrowserTableDelegate;
class ControlEventFilter;
class DetailsColumnSizer;
class DetailsRows;
class DetailsTableModel;
class IndexObject;
class MainWindow;
class NameListModel;
class NoteItem;
class QAbstractItemModel;
class QAbstractItemView;
class QIdentityProxyModel;
class ToDoViewModel;
class QTreeView;
struct MainWindowControls;
struct MainWindowState;

// The main window's browser: the category and title lists and the details
// table, filled from the loaded index under the strip's filters. A choice in
// one list narrows the next; a selected details row goes to the preview
// through the window's PreviewSink. Keys and type-ahead are BrowserKeys, the
// row gestures and deletion BrowserRowCommands.
class BrowserPane : public QObject
{
    Q_OBJECT

public:
    using IndexSource = std::function<IndexObject*()>;

    // The three lists.
    enum class List
    {
        Categories,
        Titles,
        Details,
    };
    // The list a control name ("CategoryTable", "TitleTable", "DetailsTable",
    // letter case ignored) stands for, as access by name gives it.
    static std::optional<List> listNamed(const QString& name);

    // Work of the window's other parts, which it hands in. An unset hook does nothing.
    struct Hooks
    {
        // Opens the note in a note window (or brings its window forward), the
        // to-do text selected in it.
        std::function<void(const NoteItem& note, const QString& toDoText)> EditNote;
        // Opens the notes of every selected row, each with the to-do text selected.
        std::function<void(const QString& toDoText)> EditNote_Preface;
        // Pops up the bookmarks menu of the category and title lists; true when shown.
        std::function<bool()> showBookmarksMenu;
        // Pops up the details table's contextual menu (HandleCMMenuItems); true when shown.
        std::function<bool(const QString& listName)> HandleCMMenuItems;
        // Records a step of the navigation history.
        std::function<void()> HistoryUpdate;
        // Saves the lists' selection for the current status (mode 1).
        std::function<void()> SaveSelectionForStatus;
        // Redraws the bottom bar's counts after a fill.
        std::function<void()> BottomBarPaint;
    };

    // index gives the loaded index, or null while none is loaded.
    BrowserPane(const MainWindowControls& controls,
                MainWindowState& state,
                MainWindow& window,
                ControlEventFilter& events,
                App& app,
                IndexSource index,
                QObject* parent = nullptr);
    ~BrowserPane() override;

    void setIndexSource(IndexSource index);
    IndexObject* thisIndex() const { return m_index ? m_index() : nullptr; }
    // The top strip's values; until the strip is drawn the pane holds them.
    void setStrip(BrowserStrip* strip);
    BrowserStrip& strip() const { return *m_strip; }
    void setHooks(Hooks hooks);
    const Hooks& hooks() const { return m_hooks; }

    // Refills the category or title list with "All" and the names, sorted;
    // the details table is filled by PopulateDetailsTable.
    void PopulateListBox(List list, const QStringList& names);
    // Refills the details table with one row per entry, sorted by sortColumn
    // in sortDirection. No row is selected afterwards.
    void PopulateDetailsTable(const QList<dObjectPtr>& entries, int sortDirection = -1, int sortColumn = 1);
    // While set, a refill of the details table that differs from the shown
    // rows in a few notes only moves those rows instead of resetting the
    // table (a save's refresh). The result is the fill's: the same rows in
    // the same order, none selected.
    void setDetailsInPlace(bool inPlace) { m_detailsInPlace = inPlace; }

    // The browser's change handlers, connected to the lists' selection changes.
    void CategoryTable_Change();
    void TitleTable_Change();
    void DetailsTable_Change();
    // A click on a heading of the details table sorts by that column.
    void DetailsTable_SortColumn(int column);

    // What a details row is found by.
    enum class RowKey
    {
        Id, // the ID cell
        Path, // the stored path
        DisplayName,
    };
    // The first row of the list whose key equals value, letter case ignored:
    // a category or title by its name, a details row by key; -1 for none.
    int GetListBoxIndex(List list, const QString& value, RowKey key = RowKey::Id) const;

    // Keeps each chosen list's selected row in view: 1 categories, 2 titles,
    // 3 both, 4 details.
    void AdjustScrollPositions(int which);
    // Row height of a list by name (letter case ignored); 0 for another name.
    int GetRowHeight(const QString& listName) const;

    // The note file at a stored path, read through the note book; failures
    // have been reported unless quiet.
    std::optional<NoteItem> MakeNoteItemFromXML(const QString& storedPath, bool quiet);
    // A note file read through the folder's note book as mode says, silent
    // while this window keeps quiet; the empty file's "Delete" answer is the
    // book's Delete command on it.
    NoteRead::Outcome readNote(const QString& path, NoteRead::Mode mode);

    // The pieces, for the helpers and the tests.
    QTreeView* view(List list) const;
    QTreeView* categoryTable() const;
    QTreeView* titleTable() const;
    QTreeView* detailsTable() const;
    NameListModel* categoryModel() const { return m_categories; }
    NameListModel* titleModel() const { return m_titles; }
    DetailsTableModel* detailsModel() const { return m_details; }
    // A to-do view group's rows shown or taken away: its label leaves or joins
    // the collapsed groups that refills keep collapsed.
    void ExpandToDoRow(const QString& label);
    void CollapseToDoRow(const QString& label);
    // The rows the table shows, in either view.
    const DetailsRows& detailsRows() const;
    // The to-do view's rows, which the table shows while ToDoFlag is set.
    ToDoViewModel* toDoModel() const { return m_toDoRows; }
    BrowserKeys& keys() const { return *m_keys; }
    BrowserRowCommands& rowCommands() const { return *m_rows; }
    MainWindowState& state() const { return m_state; }
    MainWindow& window() const { return m_window; }
    App& app() const { return m_app; }
    const MainWindowControls& controls() const { return m_controls; }
    // QryIndex on the loaded index under the strip's filters; empty without an index.
    IndexQryResult query(const QString& category, const QString& title) const;
    // The plain lists of each status kept between refills, and their date
    // orders, which the details model takes instead of sorting again.
    BrowserListCache& listCache() const { return *m_listCache; }
    // The name selected in the category or title list; empty before any selection.
    QString selectedName(const QTreeView* list) const;
    // The relative path of the note in the preview (PreviewPane::shownPath); empty when none.
    QString shownPath() const;
    // The preview's note and the details rows shown selected, which every
    // note command and its enabling read.
    ShownNotes shownNotes() const;
    // The selection back on the shown note's row, without loading anything.
    void reselectShownRow();
    // Shows a note read from its file, opening it first when it is encrypted;
    // a note that does not open is reported and not shown (false).
    bool showReadNote(NoteItem note);

public Q_SLOTS:
    // Fills the three lists from the whole index under the strip's status,
    // after the index has been loaded or rebuilt or changed as a whole.
    void PopulateInitialState(bool resetSelection = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installModels();
    void showDetailsOf(QAbstractItemModel* rows);
    void spanFolderRows();
    void connectLists();
    void loadNote(const QString& path);
    void paintEmptyRows(QAbstractItemView* view, BrowserTableDelegate* delegate);

    const MainWindowControls& m_controls;
    MainWindowState& m_state;
    MainWindow& m_window;
    App& m_app;
    IndexSource m_index;
    HeldStrip m_heldStrip;
    BrowserStrip* m_strip = &m_heldStrip;
    Hooks m_hooks;

    NameListModel* m_categories = nullptr;
    NameListModel* m_titles = nullptr;
    DetailsTableModel* m_details = nullptr;
    ToDoViewModel* m_toDoRows = nullptr;
    // What the table shows: the notes or the to-dos. The table keeps this
    // model and its selection model for the window's life.
    QIdentityProxyModel* m_detailsShown = nullptr;
    DetailsColumnSizer* m_sizer = nullptr;
    BrowserTableDelegate* m_delegates[3] = {};
    bool m_detailsInPlace = false;

    std::unique_ptr<BrowserListCache> m_listCache;
    std::unique_ptr<BrowserKeys> m_keys;
    std::unique_ptr<BrowserRowCommands> m_rows;
};
