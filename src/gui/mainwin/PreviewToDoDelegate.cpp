#include "gui/mainwin/PreviewToDoDelegate.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/browser/BrowserCellLook.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/preview/PreviewToDoLook.h"
#include "gui/ui/controls/ListFocus.h"

#include <QApplication>
#include <QPainter>

namespace {

const WindowThemeObject& currentTheme(const AppSettings& settings)
{
    static const WindowThemeObject s_fallback;
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(settings, QString());
    return theme ? *theme : s_fallback;
}

} // namespace

PreviewToDoDelegate::PreviewToDoDelegate(const AppSettings& settings, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_settings(settings)
{
}

void PreviewToDoDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PreviewToDoLook::Row row;
    row.row = index.row();
    row.selected = option.state.testFlag(QStyle::State_Selected);
    row.listHasFocus = listHasFocus(option.widget);
    row.searchHit = PreviewToDoLook::matches(m_terms, index.siblingAtColumn(ToDoListCell::Text).data().toString());
    const PreviewToDoLook look = PreviewToDoLook::forCell(currentTheme(m_settings), row);
    paintBackground(painter, option.rect, look);

    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    // The background is ours: the style draws no highlight, stripe or focus frame.
    text.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    text.features &= ~QStyleOptionViewItem::Alternate;
    text.backgroundBrush = QBrush();
    text.palette.setColor(QPalette::Text, look.text);
    text.palette.setColor(QPalette::HighlightedText, look.text);
    text.font.setBold(look.bold);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
}

void PreviewToDoDelegate::paintEmptyRows(QPainter* painter, const QRect& area, int firstRow, int rowHeight) const
{
    if (rowHeight <= 0) {
        return;
    }
    const WindowThemeObject& theme = currentTheme(m_settings);
    int row = firstRow;
    for (int top = area.top(); top <= area.bottom(); top += rowHeight, ++row) {
        PreviewToDoLook::Row slot;
        slot.row = row;
        paintBackground(
            painter, QRect(area.left(), top, area.width(), rowHeight), PreviewToDoLook::forCell(theme, slot));
    }
}

void PreviewToDoDelegate::paintBackground(QPainter* painter, const QRect& rect, const PreviewToDoLook& look)
{
    if (!look.gradient) {
        painter->fillRect(rect, look.fill);
        return;
    }
    for (int y = 0; y < rect.height(); ++y) {
        painter->fillRect(QRect(rect.left(), rect.top() + y, rect.width(), 1),
                          BrowserCellLook::gradientColor(y, look.focusedGradient));
    }
}
