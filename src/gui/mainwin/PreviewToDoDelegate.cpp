/*
 * Paints the preview's to-do rows and the empty slots below them by one set of rules: each is
 * described as a PreviewToDoLook::Row, given a look for the current theme and filled by
 * paintBackground, so the stripes run on unbroken.
 */
#include "gui/mainwin/PreviewToDoDelegate.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/browser/BrowserCellLook.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/preview/PreviewToDoLook.h"
#include "gui/ui/controls/ListFocus.h"

#include <QApplication>
#include <QPainter>

PreviewToDoDelegate::PreviewToDoDelegate(const AppSettings& settings, QObject* parent)
    : ThemedRowDelegate(parent)
    , m_settings(settings)
{
}

void PreviewToDoDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PreviewToDoLook::Row row;
    row.row = index.row();
    row.selected = option.state.testFlag(QStyle::State_Selected);
    row.listHasFocus = listHasFocus(option.widget);
    // Tested on the row's text cell whichever column is painted, so a hit marks the whole row.
    row.searchHit = PreviewToDoLook::matches(m_terms, index.siblingAtColumn(ToDoListCell::Text).data().toString());
    const PreviewToDoLook look = PreviewToDoLook::forCell(currentTheme(&m_settings), row);
    paintBackground(painter, option.rect, look);

    paintContent(painter, option, index, look.text, look.bold);
}

void PreviewToDoDelegate::paintEmptyRows(QPainter* painter, const QRect& area, int firstRow, int rowHeight) const
{
    // With a height of zero the loop below would never end.
    if (rowHeight <= 0) {
        return;
    }
    const WindowThemeObject& theme = currentTheme(&m_settings);
    int row = firstRow;
    // An area from 40 to 99 with rows of 25 gets slots at 40, 65 and 90, the last reaching past
    // the area; from firstRow 2 they are rows 2, 3 and 4.
    for (int top = area.top(); top <= area.bottom(); top += rowHeight, ++row) {
        PreviewToDoLook::Row slot;
        slot.row = row;
        paintBackground(
            painter, QRect(area.left(), top, area.width(), rowHeight), PreviewToDoLook::forCell(theme, slot));
    }
}

void PreviewToDoDelegate::paintBackground(QPainter* painter, const QRect& rect, const PreviewToDoLook& look)
{
    paintFill(painter, rect, look.fill, look.gradient, look.focusedGradient);
}
