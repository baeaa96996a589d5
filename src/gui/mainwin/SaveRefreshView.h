#pragma once

#include "core/index/dObject.h"
#include "core/mainwin/BrowserRestore.h"

#include <QString>

class NoteItem;

// What the main window's browser shows of a save (BrowserFollow), whichever
// window saved, and what a save reads of it before it runs. SetTableState and Search are those of
// BrowserRestore: both keep the main window's own change handlers quiet
// while they refill the lists.
class SaveRefreshView : public BrowserRestore
{
public:
    enum class List
    {
        Category, // CategoryTable
        Title, // TitleTable
        Details, // DetailsTable
    };

    // Main window state.
    virtual bool isIndexLoading() const = 0;
    virtual bool isUnlocked() const = 0;

    // The top strip.
    virtual int GetStatus() const = 0; // 0 Open, 1 Closed, 2 Other, 3 All
    virtual QString GetText() const = 0; // the search text
    virtual bool GetToDoState() const = 0;
    virtual bool GetFlagState() const = 0;
    virtual bool GetSearchFieldState() const = 0; // search mode

    // The text of the selected row of the category or title list; empty
    // when none is selected.
    virtual QString selectedText(List list) const = 0;
    // DetailsTable's sorted column (-1 when none) and a column's direction.
    virtual int sortColumn() const = 0;
    virtual int sortDirection(int column) const = 0;
    // Sorts DetailsTable on the column in the direction.
    virtual void sortDetails(int column, int direction) = 0;
    virtual int scrollPosition(List list) const = 0;
    virtual void setScrollPosition(List list, int position) = 0;
    virtual int rowCount(List list) const = 0;
    // The objectName of the main window's control that has the focus; empty
    // when none has it.
    virtual QString focusName() const = 0;

    // Category or title list: deselects, then selects the row whose text is
    // text (case ignored), or row 0 when it is gone; nothing in an empty list.
    // The list's change handler runs.
    virtual void reselectRow(List list, const QString& text) = 0;
    // DetailsTable: deselects, then selects the first row whose path (column
    // 7, case ignored) is path, with the focus on the table and
    // ForceDetailsChangeEvent set around the selection, so that the preview
    // shows that note read afresh and makes it the current note. False, with
    // nothing selected, when no row holds the path.
    virtual bool selectDetailsRowByPath(const QString& path) = 0;

    // A save that left the note in its category and title and under the
    // browser's filters: the details table's row of that path shows entry
    // (the note's index entry now) instead, where a refill would put it, and
    // the three lists are otherwise left as a refill would leave them. False,
    // with nothing changed, when only a refill can show the save.
    virtual bool replaceSavedRow(const dObjectPtr& entry)
    {
        Q_UNUSED(entry);
        return false;
    }

    // The path of the note the preview shows (PreviewPane::shownPath); empty for none.
    virtual QString shownPath() const = 0;
    // Empties the preview and clears the main window's current note.
    virtual void NewNote() = 0;
    // -1: clears the main window's current note, path, shown path and changed
    // fields. 1: the note becomes the main window's current note and path.
    virtual void ManageCurrentGlobals(int mode, const NoteItem* note) = 0;
    // Records the browser state as a step of the navigation history.
    virtual void HistoryUpdate() = 0;
};
