/*
 * Builds the search field's pop-up menu and the bookmarks menu from the current keywords, recent
 * searches, history and bookmarks, and carries out the chosen entry. Each build releases the menu
 * made before it, collects fresh sources and turns the entries into actions that carry their own
 * entry. A choice arrives later through the action's signal and is routed by the entry's tag:
 * bookmarks and history go to their own objects, and the remainder either changes the field's
 * text, starts a search through SearchFieldHandlers or clears the recent searches.
 */
#include "gui/mainwin/SearchFieldMenu.h"

#include "core/browser/SearchFieldMenuChoice.h"
#include "core/browser/SearchMenuEntry.h"
#include "core/history/BookmarkList.h"
#include "core/history/HistoryMenus.h"
#include "core/index/IndexObject.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/MainWindowFrame.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/mainwin/SearchFieldHandlers.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/menus/MenuText.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>

SearchFieldMenu::SearchFieldMenu(SearchPart& part)
    : m_part(part)
{
}

SearchFieldMenu::~SearchFieldMenu()
{
    // The menus are also children of the window. If the window has deleted them first, the guarded
    // pointers are null and these deletes do nothing.
    delete m_menu;
    delete m_bookmarksMenu;
}

void SearchFieldMenu::TopControls_SearchFieldMenuMouseDown()
{
    QMenu* menu = BuildCMForSearchField();
    const QuillmarControls& strip = m_part.strip();
    const QRect glyph = strip.elementRect(QuillmarControls::Element::SearchFieldMenu);
    // The glyph's rectangle is in the strip's coordinates and is mapped to the screen; without a
    // valid one the menu opens at the cursor. popup() returns at once, before anything is chosen.
    menu->popup(glyph.isValid() ? strip.mapToGlobal(glyph.bottomLeft()) : QCursor::pos());
}

SearchFieldMenuContent::Sources SearchFieldMenu::sources() const
{
    SearchFieldMenuContent::Sources sources;
    // An absent index, history or bookmarks object just leaves its part of the sources at its
    // default.
    if (const IndexObject* index = m_part.pane().thisIndex()) {
        sources.keywords = index->keywordList();
    }
    sources.recentSearches = m_part.state().RecentSearches;
    if (const MainWindowHistory* history = m_part.window().history()) {
        sources.history = history->historyEntries();
    }
    if (const MainWindowBookmarks* bookmarks = m_part.window().bookmarks()) {
        sources.bookmarks = bookmarks->menuEntries();
        sources.bookmarkCommands = bookmarks->answers(MenuCommand::BookmarksAddBookmark);
    }
    return sources;
}

namespace {

// The menu built before may still be closing from its own choice: it goes
// after the event that runs.
void releaseMenu(QPointer<QMenu>& menu)
{
    if (menu) {
        // Until the deferred deletion runs, the old menu is still a child of the window. Without
        // its name, a search by object name finds only the new one.
        menu->setObjectName(QString());
        menu->deleteLater();
    }
    menu = nullptr;
}

} // namespace

QMenu* SearchFieldMenu::BuildCMForSearchField()
{
    releaseMenu(m_menu);
    m_menu = new QMenu(&m_part.window());
    m_menu->setObjectName(QStringLiteral("SearchFieldMenu"));
    // The sources are gathered anew for each build, so the menu reflects the state at the time it
    // is opened.
    fill(m_menu, SearchFieldMenuContent::BuildCMForSearchField(sources()));
    return m_menu;
}

QMenu* SearchFieldMenu::BuildCMForBookmarks()
{
    releaseMenu(m_bookmarksMenu);
    m_bookmarksMenu = new QMenu(&m_part.window());
    m_bookmarksMenu->setObjectName(QStringLiteral("BookmarksContextMenu"));
    fill(m_bookmarksMenu, SearchFieldMenuContent::BuildCMForBookmarks(sources(), false));
    return m_bookmarksMenu;
}

bool SearchFieldMenu::showBookmarksMenu()
{
    BuildCMForBookmarks()->popup(QCursor::pos());
    return true;
}

QMenu* SearchFieldMenu::menu() const
{
    return m_menu;
}

void SearchFieldMenu::fill(QMenu* menu, const std::vector<SearchMenuEntry>& entries)
{
    for (const SearchMenuEntry& entry : entries) {
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        if (entry.isSubmenu()) {
            QMenu* sub = menu->addMenu(MenuText::asTyped(entry.Text));
            sub->setObjectName(entry.Name);
            // Submenus are filled right away and to any depth, by the same rules as the menu
            // itself.
            fill(sub, entry.submenu);
            continue;
        }
        QAction* action = menu->addAction(MenuText::asTyped(entry.Text));
        action->setObjectName(entry.Name);
        action->setEnabled(entry.enabled);
        // The entry is captured by value, because the list it comes from is a temporary that is
        // gone before the user can choose.
        connect(action, &QAction::triggered, this, [this, entry] { carryOut(entry); });
    }
}

void SearchFieldMenu::carryOut(const SearchMenuEntry& entry)
{
    // The tagged commands are settled first and each returns, even when the object that would
    // serve it is absent, so they never reach the search choices below.
    if (entry.Tag == SearchFieldMenuContent::AddBookmarkTag || entry.Tag == SearchFieldMenuContent::EditBookmarksTag) {
        if (MainWindowBookmarks* bookmarks = m_part.window().bookmarks()) {
            bookmarks->run(entry.Tag == SearchFieldMenuContent::AddBookmarkTag ? MenuCommand::BookmarksAddBookmark
                                                                               : MenuCommand::BookmarksEditBookmarks);
        }
        return;
    }
    if (entry.Tag == BookmarkList::BookmarkTag) {
        if (MainWindowBookmarks* bookmarks = m_part.window().bookmarks()) {
            bookmarks->open(entry);
        }
        return;
    }
    if (entry.Tag == HistoryMenus::EntryTag) {
        if (MainWindowHistory* history = m_part.window().history()) {
            history->goToListed(entry.Name);
        }
        return;
    }
    QuillmarControls& strip = m_part.strip();
    // The choice depends on the field's text at the moment of the click, not on the text when the
    // menu was built.
    const SearchFieldMenuChoice choice = SearchFieldMenuChoice::of(entry, strip.GetText());
    switch (choice.action) {
    case SearchFieldMenuChoice::Action::Nothing:
        break;
    case SearchFieldMenuChoice::Action::SetText:
        // The field's change event decides whether and when the search runs.
        strip.SetText(choice.text);
        break;
    case SearchFieldMenuChoice::Action::RunSearch:
        runSearch(choice.text, choice.caret);
        break;
    case SearchFieldMenuChoice::Action::ClearRecentSearches:
        m_part.state().RecentSearches.clear();
        // The search in progress has to go too, or emptying the field would record it in the list
        // just cleared.
        m_part.state().RecentSearchesTemp.clear();
        break;
    }
}

void SearchFieldMenu::runSearch(const QString& text, int caret)
{
    QuillmarControls& strip = m_part.strip();
    strip.SetText(text);
    strip.setInSearchMode(true);
    m_part.window().frame().ResizeWindowItems(0, QString());
    strip.SetSearchFieldFocus();
    // A negative caret means the end: for the text "abc", -1 gives 3 and 1 gives 1. It is set
    // after the text, since a line edit moves its caret to the end when it is given new text.
    strip.searchField()->setCursorPosition(caret < 0 ? int(text.size()) : caret);
    // Called directly, because setting the text the field already holds signals no change. If the
    // change did schedule a search, this only restarts the same timer, so one search runs.
    m_part.fieldHandlers().TopControls_SearchFieldHitReturn();
}
