#include "gui/notewin/ToDoRowDelegate.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/browser/BrowserCellLook.h"
#include "core/notewin/ToDoPaneRules.h"
#include "gui/ui/controls/ListFocus.h"

#include <QApplication>
#include <QPainter>

ToDoRowDelegate::ToDoRowDelegate(const AppSettings* settings, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_settings(settings)
{
}

void ToDoRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    static const WindowThemeObject s_fallback;
    const WindowThemeObject* found = m_settings ? WindowThemeObject::GetTheme(*m_settings, QString()) : nullptr;
    const WindowThemeObject& theme = found ? *found : s_fallback;
    BrowserCellLook::Row row;
    row.row = index.row();
    row.selected = option.state.testFlag(QStyle::State_Selected);
    row.listHasFocus = listHasFocus(option.widget);
    BrowserCellLook look = BrowserCellLook::forCell(BrowserList::DetailsTable, theme, row);
    if (!row.selected) {
        look.fill = ToDoPaneRules::rowFill(row.row, theme.ToDoTableBackColor, theme.ToDoAltBackColor);
    }
    if (look.gradient) {
        for (int y = 0; y < option.rect.height(); ++y) {
            painter->fillRect(QRect(option.rect.left(), option.rect.top() + y, option.rect.width(), 1),
                              BrowserCellLook::gradientColor(y, look.focusedGradient));
        }
    } else {
        painter->fillRect(option.rect, look.fill);
    }

    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    // The background is ours: the style draws no highlight or focus frame.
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
