/*
 * Turns key presses in the three browser lists into focus moves, note windows and type-ahead
 * selections. The constructor hooks one handler per list into the event filter. A handler compares
 * the key's code with the keys it knows and hands the rest to the type-ahead, which adds to a
 * buffer in the window state and selects the row found. A handler answers true to keep the key
 * from the list and false to let the list act on it as well. The user-action flags are raised
 * before a selection moves, because the pane's change handlers run during the move and read them.
 */
#include "gui/mainwin/BrowserKeys.h"

#include "core/browser/DetailsColumn.h"
#include "core/browser/ScrollPositions.h"
#include "core/browser/TypeAhead.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/NameListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserRowCommands.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/windows/ControlEventFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeView>

using BrowserViews::ListCount;
using BrowserViews::ListIndex;

namespace {

// These codes lie below 32, so no printable character, whose code keyCode returns as it is, can be
// mistaken for Return or an arrow.
constexpr int kReturn = 13;
constexpr int kLeft = 28;
constexpr int kRight = 29;
constexpr int kUp = 30;
constexpr int kDown = 31;

bool optionHeld(const QKeyEvent* event)
{
    return event && event->modifiers().testFlag(Qt::AltModifier);
}

} // namespace

BrowserKeys::BrowserKeys(BrowserPane& pane, ControlEventFilter& events)
    : m_pane(pane)
{
    const auto key = [this, &events](QTreeView* list, bool (BrowserKeys::*handler)(const QString&, const QKeyEvent*)) {
        events.on(list, ControlEventFilter::Event::KeyDown, [this, handler](QEvent* event, QPoint) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            return (this->*handler)(key->text(), key);
        });
    };
    key(pane.categoryTable(), &BrowserKeys::CategoryTable_KeyDown);
    key(pane.titleTable(), &BrowserKeys::TitleTable_KeyDown);
    key(pane.detailsTable(), &BrowserKeys::DetailsTable_KeyDown);
    connect(pane.controls().TableNavTimerClear, &QTimer::timeout, this, &BrowserKeys::TableNavTimerClear_Action);
}

// The event's key is asked first because arrows carry no usable text. The keypad's Enter gets 3,
// not 13, so the Return branches do not take it. A plain "a" falls through to its character code,
// 97.
int BrowserKeys::keyCode(const QString& key, const QKeyEvent* event)
{
    if (event) {
        switch (event->key()) {
        case Qt::Key_Return:
            return kReturn;
        case Qt::Key_Enter:
            return 3;
        case Qt::Key_Left:
            return kLeft;
        case Qt::Key_Right:
            return kRight;
        case Qt::Key_Up:
            return kUp;
        case Qt::Key_Down:
            return kDown;
        default:
            break;
        }
    }
    return key.isEmpty() ? 0 : int(key.at(0).unicode());
}

// An empty table is refused before the focus moves. The row is deselected first so that choosing
// row 0 is a fresh selection change even when row 0 was the selected one. That change runs the
// pane's DetailsTable_Change, so the note is normally in the preview when this returns.
bool BrowserKeys::enterDetails()
{
    QTreeView* details = m_pane.detailsTable();
    if (ListCount(details) == 0) {
        return false;
    }
    details->setFocus();
    const int selected = ListIndex(details);
    if (selected >= 0) {
        BrowserViews::deselectRow(details, selected);
    }
    BrowserViews::selectRow(details, 0);
    return true;
}

bool BrowserKeys::CategoryTable_KeyDown(const QString& key, const QKeyEvent* event)
{
    MainWindowState& state = m_pane.state();
    switch (keyCode(key, event)) {
    case kRight: {
        QTreeView* titles = m_pane.titleTable();
        titles->setFocus();
        if (ListCount(titles) > 0) {
            // With no title selected ListIndex is -1, and max turns that into row 0; a title
            // already selected is kept.
            BrowserViews::selectRow(titles, std::max(0, ListIndex(titles)));
        }
        return false;
    }
    case kReturn:
        enterDetails();
        return false;
    default: {
        // Raised before the search: a match changes the selection at once, and
        // CategoryTable_Change lowers the flag and saves the selection. Up and Down also come
        // here; the list moves its own selection after this handler returns false.
        state.UserActionInCategoryTable = true;
        const bool typed = typeAhead(key, m_pane.categoryTable());
        AdjustScrollPositions(1);
        // Taken, so that the view's own search by letters does not move the selection too.
        return typed;
    }
    }
}

bool BrowserKeys::TitleTable_KeyDown(const QString& key, const QKeyEvent* event)
{
    MainWindowState& state = m_pane.state();
    state.UserActionInTitleTable = true;
    const int code = keyCode(key, event);
    if (code == kLeft) {
        QTreeView* categories = m_pane.categoryTable();
        if (ListCount(categories) > 0) {
            BrowserViews::selectRow(categories, std::max(0, ListIndex(categories)));
        }
        categories->setFocus();
        return false;
    }
    if (code == kDown && optionHeld(event)) {
        QTreeView* details = m_pane.detailsTable();
        details->setFocus();
        if (ListCount(details) > 0) {
            BrowserViews::selectRow(details, 0);
        }
        // Taken, so that the title list does not also move its selection down.
        return true;
    }
    if (code == kReturn) {
        // A single note opens in its own window. enterDetails has to come first, since its
        // selection is what brings that note's path into shownPath.
        if (enterDetails() && ListCount(m_pane.detailsTable()) == 1) {
            m_pane.rowCommands().openNoteWindow(m_pane.shownPath(), QString());
        }
        // TitleTable_Change is what lowers this flag. If no title change ran since the key came
        // in, the focus goes back from the details to the titles.
        if (state.UserActionInTitleTable) {
            m_pane.titleTable()->setFocus();
        }
        return false;
    }
    const bool typed = typeAhead(key, m_pane.titleTable());
    m_pane.titleTable()->setFocus();
    AdjustScrollPositions(2);
    // A type-ahead match has already run TitleTable_Change, which lowers the flag, so it is raised
    // again for the next title change.
    state.UserActionInTitleTable = true;
    // Read before the list acts on the key itself: for Up or Down this is the row the selection is
    // leaving.
    m_lastTitleIndex = ListIndex(m_pane.titleTable());
    return typed;
}

bool BrowserKeys::DetailsTable_KeyDown(const QString& key, const QKeyEvent* event)
{
    m_pane.state().UserActionInDetailsTable = true;
    const int code = keyCode(key, event);
    if (code == kReturn) {
        // Return opens the note the preview shows, which need not be the selected row's; with an
        // empty preview nothing opens.
        if (!m_pane.shownPath().isEmpty()) {
            m_pane.rowCommands().openNoteWindow(m_pane.shownPath(), QString());
        }
        return false;
    }
    if (code == kUp && optionHeld(event)) {
        m_pane.titleTable()->setFocus();
        return true;
    }
    if (endOfTable(event)) {
        return true;
    }
    if (typeAhead(key, m_pane.detailsTable())) {
        // The table that was searched is the one to scroll.
        AdjustScrollPositions(4);
        return true;
    }
    return false;
}

// The keypad modifier is let through because Home and End on the keypad carry it. Shift is not, so
// Shift+End still reaches the view and extends the selection. In an empty table the key is taken
// without effect; with 5 rows End selects row 4.
bool BrowserKeys::endOfTable(const QKeyEvent* event)
{
    // Home and End, with Control or without, select the first or the last row
    // alone; the view's own handling moves only the focus under Control.
    if (!event || (event->key() != Qt::Key_Home && event->key() != Qt::Key_End)
        || (event->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) != Qt::NoModifier) {
        return false;
    }
    QTreeView* details = m_pane.detailsTable();
    const int rows = ListCount(details);
    if (rows == 0) {
        return true;
    }
    const int row = event->key() == Qt::Key_Home ? 0 : rows - 1;
    BrowserViews::selectOnly(details, row);
    details->scrollTo(details->model()->index(row, 0));
    return true;
}

// True means the key was a type-ahead key, not that a row matched, so a failed search does not
// reach the view either. Quick "R", "e", "p" search for "r", "re" and "rep" in turn.
bool BrowserKeys::typeAhead(const QString& key, QTreeView* list)
{
    if (!TypeAhead::isTypeAheadKey(key)) {
        return false;
    }
    m_pane.state().TableNavTimerKeyDown += key.left(1).toLower();
    HandleListBoxKeydown(list);
    return true;
}

void BrowserKeys::HandleListBoxKeydown(QTreeView* list)
{
    // Every type-ahead key restarts the countdown to the clear.
    m_pane.controls().TableNavTimerClear->start();

    QTreeView* focused = nullptr;
    for (QTreeView* candidate : { m_pane.categoryTable(), m_pane.titleTable(), m_pane.detailsTable() }) {
        if (QApplication::focusWidget() == candidate) {
            focused = candidate;
        }
    }
    if (!focused) {
        focused = list;
    }

    // Codes 1, 2 and 4 tell AdjustScrollPositions which lists to scroll; 4, the details table,
    // stands unless one of the name lists is searched.
    std::function<QString(int)> rowText;
    int code = 4;
    if (focused == m_pane.categoryTable()) {
        rowText = [this](int row) { return m_pane.categoryModel()->nameAt(row); };
        code = 1;
    } else if (focused == m_pane.titleTable()) {
        rowText = [this](int row) { return m_pane.titleModel()->nameAt(row); };
        code = 2;
    } else {
        const int column = m_pane.state().ToDoFlag ? int(DetailsColumn::DueDateOrText) : int(DetailsColumn::Note);
        rowText = [this, column](int row) { return m_pane.detailsModel()->cellText(row, column); };
    }
    const TypeAhead::Match match = TypeAhead::find(m_pane.state().TableNavTimerKeyDown, ListCount(focused), rowText);
    // The selection stays and the buffer keeps the failed letter: after "rx", an "e" searches for
    // "rxe" until the timer clears it.
    if (match.beep || match.row < 0) {
        QApplication::beep();
        return;
    }
    BrowserViews::selectOnly(focused, match.row);
    AdjustScrollPositions(code);
}

void BrowserKeys::TableNavTimerClear_Action()
{
    m_pane.state().TableNavTimerKeyDown.clear();
}

void BrowserKeys::AdjustScrollPositions(int which)
{
    for (const BrowserList list : ScrollPositions::listsFor(which)) {
        QTreeView* view = list == BrowserList::CategoryTable ? m_pane.categoryTable()
            : list == BrowserList::TitleTable                ? m_pane.titleTable()
                                                             : m_pane.detailsTable();
        // The row height is looked up by the view's object name, so the views must keep the names
        // BrowserPane::listNamed knows; another name gives a height of 0.
        const int top = ScrollPositions::AdjustScrollPosition(ListIndex(view),
                                                              BrowserViews::ScrollPosition(view),
                                                              view->viewport()->height(),
                                                              m_pane.GetRowHeight(view->objectName()));
        BrowserViews::setScrollPosition(view, top);
    }
}
