#include "gui/notewin/ToDoRowDelegate.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/browser/BrowserCellLook.h"
#include "core/notewin/ToDoPaneRules.h"
#include "gui/ui/controls/ListFocus.h"

#include <QApplication>
#include <QPainter>

ToDoRowDelegate::ToDoRowDelegate(const AppSettings* settings, QObject* parent)
    : ThemedRowDelegate(parent)
    , m_settings(settings)
{
}

void ToDoRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const WindowThemeObject& theme = currentTheme(m_settings);
    BrowserCellLook::Row row;
    row.row = index.row();
    row.selected = option.state.testFlag(QStyle::State_Selected);
    row.listHasFocus = listHasFocus(option.widget);
    BrowserCellLook look = BrowserCellLook::forCell(BrowserList::DetailsTable, theme, row);
    if (!row.selected) {
        look.fill = ToDoPaneRules::rowFill(row.row, theme.ToDoTableBackColor, theme.ToDoAltBackColor);
    }
    paintFill(painter, option.rect, look.fill, look.gradient, look.focusedGradient);
    paintContent(painter, option, index, look.text, look.bold);
}
