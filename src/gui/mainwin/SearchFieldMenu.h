#pragma once

#include "core/browser/SearchFieldMenuContent.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QMenu;
class SearchPart;
struct SearchMenuEntry;

// The search field's pop-up menu under the strip's drop-down glyph: scope
// words, bookmarks, keywords, history and the recent searches. Built afresh
// at every press; each action carries out its own entry when triggered, so a
// choice made with the mouse and one triggered by code do the same.
class SearchFieldMenu : public QObject
{
    Q_OBJECT

public:
    explicit SearchFieldMenu(SearchPart& part);
    ~SearchFieldMenu() override;

    // The drop-down's press: builds the menu and pops it up under the glyph.
    // It does not wait for the choice; dismissing the menu changes nothing.
    void TopControls_SearchFieldMenuMouseDown();

    // A fresh menu ("SearchFieldMenu", a child of the window) in place of the
    // last one, which is deleted.
    QMenu* BuildCMForSearchField();
    // The menu last built; null before the first press.
    QMenu* menu() const;

    // The category and title lists' contextual menu ("BookmarksContextMenu"):
    // the bookmark commands, Keywords, History and the bookmarks, whose
    // entries act as the search field menu's do. Built afresh each time.
    QMenu* BuildCMForBookmarks();
    // Pops it up at the pointer; the lists' right-click.
    bool showBookmarksMenu();

    // What choosing the entry does, as its action runs it.
    void carryOut(const SearchMenuEntry& entry);

private:
    SearchFieldMenuContent::Sources sources() const;
    void fill(QMenu* menu, const std::vector<SearchMenuEntry>& entries);
    // caret: the insertion point afterwards; -1 after the text.
    void runSearch(const QString& text, int caret);

    SearchPart& m_part;
    QPointer<QMenu> m_menu;
    QPointer<QMenu> m_bookmarksMenu;
};
