/*
 * Real and empty rows get their colours from the same place, BrowserCellLook::forCell(), which is
 * given the theme and a few facts about the row. paint() gathers the facts from the option and the
 * model, then draws the fill and the content over it. paintEmptyRows() has no index to ask, so it
 * builds them from the row number and draws a plain fill.
 */
#include "gui/browser/BrowserTableDelegate.h"

#include "core/app/AppSettings.h"
#include "core/browser/BrowserCellLook.h"
#include "core/browser/DetailsColumn.h"
#include "core/browser/ScrollPositions.h"
#include "core/app/WindowThemeObject.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/ui/controls/ListFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

BrowserTableDelegate::BrowserTableDelegate(BrowserList list, const AppSettings* settings, QObject* parent)
    : ThemedRowDelegate(parent)
    , m_list(list)
    , m_settings(settings)
{
}

int BrowserTableDelegate::rowHeightFor(const QFont& font)
{
    return ScrollPositions::rowHeight(QFontMetrics(font).height());
}

QSize BrowserTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The view's own font sets the height, whatever font the option carries; the option's serves
    // only when there is no widget.
    const QFont& font = option.widget ? option.widget->font() : option.font;
    size.setHeight(rowHeightFor(font));
    return size;
}

void BrowserTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    BrowserCellLook::Row row;
    row.row = index.row();
    row.selected = option.state.testFlag(QStyle::State_Selected);
    row.listHasFocus = listHasFocus(option.widget);
    if (m_list == BrowserList::DetailsTable) {
        row.toDoView = index.data(DetailsTableModel::ToDoViewRole).toBool();
        row.flagged = index.siblingAtColumn(DetailsColumn::FlagMark).data(DetailsTableModel::RawValueRole).toBool();
        // A folder row of the to-do view is known by its empty path cell; in the note view the
        // path is not read.
        row.groupRow = row.toDoView && index.siblingAtColumn(DetailsColumn::Path).data().toString().isEmpty();
    }
    const BrowserCellLook look = BrowserCellLook::forCell(m_list, currentTheme(m_settings), row);
    paintBackground(painter, option.rect, look);

    paintContent(painter, option, index, look.text, look.bold);
}

void BrowserTableDelegate::paintBackground(QPainter* painter, const QRect& rect, const BrowserCellLook& look)
{
    paintFill(painter, rect, look.fill, look.gradient, look.focusedGradient);
}

void BrowserTableDelegate::paintEmptyRows(
    QPainter* painter, const QRect& area, int firstRow, int rowHeight, bool toDoView) const
{
    // With a height of 0 or less, top would never pass the bottom of the area and the loop would
    // not end.
    if (rowHeight <= 0) {
        return;
    }
    const WindowThemeObject& theme = currentTheme(m_settings);
    int row = firstRow;
    // With area from 100 to 149, rows of 20 and firstRow 7, rows 7, 8 and 9 start at 100, 120 and
    // 140. Counting on from firstRow keeps the alternate colours in step with the rows above.
    for (int top = area.top(); top <= area.bottom(); top += rowHeight, ++row) {
        BrowserCellLook::Row facts;
        facts.row = row;
        facts.exists = false;
        facts.toDoView = toDoView;
        const BrowserCellLook look = BrowserCellLook::forCell(m_list, theme, facts);
        painter->fillRect(QRect(area.left(), top, area.width(), rowHeight), look.fill);
    }
}
