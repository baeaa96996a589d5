/*
 * Brings the whole browser to a requested state: strip, category list, title list, details rows,
 * selected note and focus. The strip is set first, because the queries read the window's flag and
 * to-do filters, which the strip's buttons change. Each list then narrows the next: the category
 * is checked against the new categories, the title against that category's titles, and the rows
 * come from both. A name that is no longer listed becomes All.
 */
#include "gui/mainwin/SearchTableRestore.h"

#include "core/app/ScopedFlag.h"
#include "core/browser/BrowserListCache.h"
#include "core/browser/BrowserNames.h"
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexLists.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/browser/NameListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QTreeView>

SearchTableRestore::SearchTableRestore(SearchPart& part)
    : m_part(part)
{
}

void SearchTableRestore::SetTableState(const BrowserTableState& target)
{
    MainWindow& window = m_part.window();
    const MainWindowState& state = m_part.state();
    QuillmarControls& strip = m_part.strip();
    BrowserPane& pane = m_part.pane();
    const IndexObject* index = pane.thisIndex();
    // Returns before the strip is touched, so without an index nothing changes at all.
    if (!index) {
        return;
    }
    const QString all = BrowserNames::allEntry();
    QString category = all;
    QString title = all;
    // Taken before setStrip, whose flag click may rebuild the lists and change their selection.
    // With the flag already on, both names stay All.
    if (!strip.GetFlagState()) {
        category = pane.selectedName(pane.categoryTable());
        title = pane.selectedName(pane.titleTable());
    }
    setStrip(target);

    QStringList categories;
    // The state is a reference, so these tests see the filters as setStrip left them. Without
    // text, flag or to-do code the cache supplies the categories; a to-do code queries across All;
    // otherwise the query stays within the names read above.
    if (target.searchString.isEmpty() && !state.Flagged && state.ToDoCode.isEmpty()) {
        categories = pane.listCache().categories(*index, target.status, target.isUnlocked);
    } else if (!state.ToDoCode.isEmpty()) {
        categories = m_part.qryIndex(all, all, target.status, target.searchString).cNames;
    } else {
        categories = m_part.qryIndex(category, title, target.status, target.searchString).cNames;
    }
    // For example, a target category "Work" that has no place among the new categories gives All,
    // and the titles are then those of All. Letter case is ignored.
    category = categories.contains(target.category, Qt::CaseInsensitive) ? target.category : all;
    const IndexQryResult titled = m_part.qryIndex(category, all, target.status, target.searchString);
    const QStringList titles = titled.tNames;
    // With an empty list the category above has become All, so the titles' query already covers
    // everything and can supply the names.
    if (categories.isEmpty()) {
        categories = titled.cNames;
    }
    title = titles.contains(target.title, Qt::CaseInsensitive) ? target.title : all;
    // With no title chosen the details query is the titles' query again,
    // unless the strip's filters moved after it; at All that saves one pass
    // over every entry.
    const bool sameQuery
        = IndexLists::isAll(title) && strip.GetStatus() == target.status && strip.GetText() == target.searchString;
    const IndexQryResult details
        = sameQuery ? titled : m_part.qryIndex(category, title, strip.GetStatus(), strip.GetText());

    {
        // The lists do not match each other until the last of them is filled and selected, so
        // change handling waits until the block ends.
        ScopedFlag kill(window.KillChangeEvent);
        pane.PopulateListBox(BrowserPane::List::Categories, categories);
        pane.PopulateListBox(BrowserPane::List::Titles, titles);
        pane.PopulateDetailsTable(details.dItemList, -1, DetailsColumn::DateKey);
        selectAtTop(BrowserPane::List::Categories, category);
        selectAtTop(BrowserPane::List::Titles, title);
    }
    // Outside the guarded block, so the usual handling of a selection change can run for this
    // note. A path that is not listed leaves the selection alone.
    if (!target.path.isEmpty()) {
        reselectByPath(target.path);
    }
    m_part.focusList(target.focusName);
}

void SearchTableRestore::setStrip(const BrowserTableState& target)
{
    MainWindow& window = m_part.window();
    QuillmarControls& strip = m_part.strip();
    // The field's own change handling follows a changed text.
    strip.SetText(target.searchString);
    if (target.isFlagged != strip.GetFlagState()) {
        // The flag's handling rebuilds the browser once by itself; this
        // rebuild comes after it and decides.
        strip.CallEvent_FlagBtnClicked();
    }
    // The lock is set directly, while the flag and to-do differences go through the buttons' own
    // click handling.
    if (target.isUnlocked != strip.GetLockState()) {
        strip.SetLockState(target.isUnlocked);
    }
    if (target.isToDo != strip.GetToDoState()) {
        strip.CallEvent_ToDoClicked();
    }
    // A status outside 0 to 3, such as -1, leaves the slider where it is. The guard keeps the move
    // from starting a rebuild through TopControls_StatusChanged, as the caller is about to do its
    // own.
    if (target.status != strip.GetStatus() && target.status >= 0 && target.status <= 3) {
        ScopedFlag kill(window.KillChangeEvent);
        strip.SetStatus(target.status);
    }
}

void SearchTableRestore::selectAtTop(BrowserPane::List which, const QString& name)
{
    BrowserPane& pane = m_part.pane();
    QTreeView* list = pane.view(which);
    const NameListModel* model = which == BrowserPane::List::Categories ? pane.categoryModel() : pane.titleModel();
    // There is no fallback to row 0 as in SearchRun::selectName, because SetTableState passes a
    // name it has found in the list, or All.
    const int row = model->rowOfName(name);
    BrowserViews::selectOnly(list, row);
    BrowserViews::setScrollPosition(list, row);
}

bool SearchTableRestore::reselectByPath(const QString& path)
{
    BrowserPane& pane = m_part.pane();
    // The note is found by its path and not by a row number, so it is found again after the rows
    // have moved. An empty path skips the lookup and counts as not found.
    const int row
        = path.isEmpty() ? -1 : pane.GetListBoxIndex(BrowserPane::List::Details, path, BrowserPane::RowKey::Path);
    if (row < 0) {
        return false;
    }
    BrowserViews::selectOnly(pane.detailsTable(), row);
    return true;
}
