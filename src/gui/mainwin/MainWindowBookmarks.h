#pragma once

#include "core/history/BookmarkList.h"
#include "gui/mainwin/MainWindowCommandPart.h"
#include "gui/ui/dialogs/ListBoxDialog.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class App;
class MainWindow;
class MenuBar1;
class MenuEntryRun;
struct SearchMenuEntry;

// The main window's bookmarks: read from the notes home at the window's
// opening, one Bookmarks menu item each below the menu's separator, added
// from the current browser state ("Add Bookmark...") and opened again by
// their items, edited in "Manage Lists" ("Edit Bookmarks..."), where the
// keywords of all notes can be removed too. Every change is written at once;
// a failure is told.
class MainWindowBookmarks : public ListBoxDialog::Lists, public MainWindowCommandPart
{
    Q_DECLARE_TR_FUNCTIONS(MainWindowBookmarks)

public:
    MainWindowBookmarks(MainWindow& window, App& app);
    ~MainWindowBookmarks() override;

    // Reads the bookmarks file (made empty at a first start); a damaged one
    // is kept aside and the user told.
    void load();
    // Asks for a name and adds a bookmark of what the browser shows.
    void addBookmark();
    // Restores the browser to the bookmark a menu entry names.
    void open(const SearchMenuEntry& entry);
    // Opens "Manage Lists" on the bookmarks; with none, nothing happens.
    void editBookmarks();
    ListBoxDialog* manageListsDialog() const { return m_dialog; }

    // What the dialog edits.
    QStringList bookmarkNames() const override;
    QStringList keywords() const override;
    void reorderBookmarks(const QList<int>& recordedPositions) override;
    void removeBookmarks(const QList<int>& positions) override;
    bool removeKeywords(const QStringList& keywords) override;

    const BookmarkList* list() const { return m_list.get(); }
    std::vector<SearchMenuEntry> menuEntries() const;

    bool handles(MenuCommand command) const override
    {
        return command == MenuCommand::BookmarksAddBookmark || command == MenuCommand::BookmarksEditBookmarks;
    }
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;
    // Puts one item per bookmark below the Bookmarks menu's separator.
    void enableMenuItems(MenuBar1& bar);

    void setBeeper(std::function<void()> beeper) { m_beep = std::move(beeper); }

private:
    void tell(const QString& message) const;

    MainWindow& m_window;
    App& m_app;
    std::unique_ptr<BookmarkList> m_list;
    std::unique_ptr<MenuEntryRun> m_items;
    std::function<void()> m_beep;
    QPointer<ListBoxDialog> m_dialog;
    // Off the keyword list from the confirmation until the notes lost them.
    QStringList m_removingKeywords;
};
